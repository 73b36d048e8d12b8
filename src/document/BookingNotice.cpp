/*
 * Shows a numbered information notice built from localized text, and formats names in quotes for
 * such notices.
 */
#include "document/BookingNotice.h"

#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {

void tellAboutBooking(long number, const std::vector<std::string>& texts)
{
    // Returns without showing anything while CErrorManager's mode is set.
    if (CErrorManager::GetMode()) return;
    const std::vector<FormatArg> arguments(texts.begin(), texts.end());
    alertPresenter().showInfo(
        {number, localized("INFO"), formatMessage(localized(std::to_string(number)), arguments), localized("OK"), ""});
}

std::string quotedNames(const std::vector<std::string>& names)
{
    std::string text;
    // Quotes each name and separates them with commas; e.g. {"a","b"} gives “a”, “b”, and an empty
    // list gives an empty string.
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + std::string("\u201C") + name + "\u201D";
    return text;
}

} // namespace ch
