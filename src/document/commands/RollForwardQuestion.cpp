/*
 * Builds the alerts of the journal roll-forward: the question that lists the journal's entries,
 * the summary of what failed, and the numbered messages about the journal's file. Each numbered
 * message uses its number both as the alert's number and as the key of its localized text, and
 * fills in the path plus, for two of them, a reason.
 */
#include "document/commands/RollForwardQuestion.h"

#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {

int askRollForward(const std::vector<GXCommandHistoryItem>& items)
{
    std::string message = localized("ROLLFORWARD");
    // Each entry adds one line: the command text, a space, then the listed name. An entry without
    // a name leaves a trailing space.
    for (const GXCommandHistoryItem& item : items) {
        message += '\n';
        message += item.commandText();
        message += ' ';
        message += item.listedName().value_or("");
    }
    Alert alert{0, localized("QUESTION"), message, localized("OK"), localized("CANCEL")};
    // Only the default button gives 1; any other answer gives -1.
    return alertPresenter().askQuestion(alert) == AlertAnswer::Default ? 1 : -1;
}

void showRollForwardSummary(const std::vector<std::string>& lines)
{
    std::string message = localized("ROLLFORWARDSUMMARY");
    for (const std::string& line : lines) {
        message += '\n';
        message += line;
    }
    // The summary is information only, with an empty second button.
    alertPresenter().showInfo(Alert{0, localized("INFO"), message, localized("OK"), {}});
}

namespace {

// The numbered message about the journal at the path, as information.
void showJournalInfo(long number, const std::string& path)
{
    // Example: 298 looks up the text stored under "298" and puts the path in as its first
    // argument.
    alertPresenter().showInfo(
        Alert{number, localized("INFO"), formatMessage(localized(std::to_string(number)), {path}), localized("OK"), {}});
}

} // namespace

void showJournalSetAside(const std::string& path)
{
    showJournalInfo(kJournalSetAside, path);
}

void showJournalWithoutStamp(const std::string& path)
{
    showJournalInfo(kJournalWithoutStamp, path);
}

void showJournalWriteFailed(const std::string& path, const std::string& reason)
{
    // The reason is the second argument of the text, which showJournalInfo cannot pass, so this
    // alert is built here.
    alertPresenter().showInfo(Alert{kJournalWriteFailed, localized("INFO"),
                                    formatMessage(localized(std::to_string(kJournalWriteFailed)), {path, reason}),
                                    localized("OK"), {}});
}

void showJournalNotSetAside(const std::string& path, const std::string& reason)
{
    alertPresenter().showInfo(Alert{kJournalNotSetAside, localized("INFO"),
                                    formatMessage(localized(std::to_string(kJournalNotSetAside)), {path, reason}),
                                    localized("OK"), {}});
}

void showJournalNameHeld(const std::string& path)
{
    showJournalInfo(kJournalNameHeld, path);
}

void showJournalNameTakenByBooks(const std::string& path)
{
    showJournalInfo(kJournalNameTakenByBooks, path);
}

void showJournalNotWritten(const std::string& path)
{
    showJournalInfo(kNotJournaled, path);
}

} // namespace ch
