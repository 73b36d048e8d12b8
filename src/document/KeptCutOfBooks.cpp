#include "document/KeptCutOfBooks.h"

#include <filesystem>

#include "bridge/CTrnSItem.h"
#include "bridge/DeveloperLog.h"
#include "document/BookingNotice.h"
#include "document/KeptCutCheck.h"
#include "document/KeptCutTaker.h"
#include "document/MyDocument.h"
#include "document/app/CutsKeptThisRun.h"
#include "document/app/KeptCutClaim.h"
#include "document/app/KeptCuts.h"
#include "document/commands/GXCommandHistoryItem.h"
#include "document/commands/GXCommandLogger.h"
#include "document/CutTransactionLinks.h"
#include "document/WaitingCutNote.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"

namespace ch {

namespace {

std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The cut could not be kept on the disk: it waits for its books in this
// run, closed and opened again, until the program ends.
void holdForThisRun(const KeptCut& kept)
{
    cuts_kept_this_run::hold(kept);
}

// True when this run holds a cut for the state: taken back, or told (618)
// that other books of the run have it.
bool takeBackCutKeptThisRun(MyDocument& books, const std::optional<KeptCuts>& store, const std::string& stamp)
{
    const std::optional<KeptCut> kept = cuts_kept_this_run::forState(stamp);
    if (!kept) return false;
    // One cut, one taker in this run as on the disk; a record kept for the
    // state before is the same cut.
    const bool revert = books.keptCutClaim() != nullptr;
    if (store && !claimKeptCut(books, *store, *kept, true)) return true;
    if (store && !revert && !claimEarlierRecord(books, *store, *kept, cuts_kept_this_run::earlierStateOf(stamp))) {
        forgetKeptCutClaim(books);
        return true;
    }
    if (books.takeBackWaitingCut(kept->cut)) return true;
    forgetKeptCutClaim(books);
    return false;
}

// A journal of changes made on the very state the file holds, offered now,
// shows a save of them stopped before the file took them: a cut kept by
// that save is in the journal, whose replay puts it back on the clipboard.
// Told that it is not (583), the person would hear the opposite of what
// happens next.
bool journalOffersWhatWasKept(MyDocument& books)
{
    return !books.commandExecutor().commandsToRecover().empty();
}

// Whether the journal offered now pastes a cut back: its replay books what
// the record was to bring back.
bool journalPastesACutBack(MyDocument& books)
{
    for (const GXCommandHistoryItem& item : books.commandExecutor().commandsToRecover())
        if (item.mParameters && item.mParameters->find(transaction_key::kCutPastedBack) != std::string::npos)
            return true;
    return false;
}

// The cut the books' file says waited for its Paste is lost to them (622):
// `why` says what became of its record.
void tellNotedCutLost(const WaitingCutNote& noted, const std::string& why)
{
    developerLog("The cut " + noted.name + " noted in the books could not be taken back: " + why);
    tellAboutBooking(kKeptCutLost, {noted.name, noted.dateAndAmount(), why});
}

// The books' file says a cut waited for its Paste when they were saved, and
// no record of it was found: told lost, once, unless this program let the
// record go, other books took the cut, or it is kept for another state.
void tellNotedCutGone(const KeptCuts& store, const std::string& stamp, bool keptElsewhere)
{
    const std::optional<WaitingCutNote> noted = notedFor(stamp);
    if (!noted || keptElsewhere || store.accountedFor(stamp)) return;
    if (KeptCutClaim::namedIn(store.claimFile(stamp))) return;
    tellNotedCutLost(*noted, formatMessage(localized("KEPTCUTRECORDGONE"), {store.recordOf(stamp).string()}));
    store.markToldLost(stamp);
}

} // namespace

std::optional<std::string> keepWaitingCutFor(MyDocument& books, const std::string& stamp, const std::string& path)
{
    const std::optional<WaitingCut> cut = books.waitingCutToKeep();
    if (!cut) return std::nullopt;
    const KeptCut kept{stamp, path, GXCommandLogger::timeStamp(), *cut};
    const std::optional<KeptCuts> store = KeptCuts::ofThisUser();
    std::optional<std::string> problem = store ? store->keep(kept) : std::string("no home folder to keep it in");
    if (problem) {
        developerLog("The cut could not be kept for " + path + ": " + *problem);
        holdForThisRun(kept);
    }
    return problem;
}

void forgetKeptFor(const std::string& before, const std::string& stamp)
{
    if (stamp == before) return;
    cuts_kept_this_run::release(stamp);
    if (const std::optional<KeptCuts> store = KeptCuts::ofThisUser()) store->release(stamp);
}

void booksSavedAs(MyDocument& books, const std::string& before, const std::string& stamp, const std::string& path,
                  bool overTheirFile, const std::optional<std::string>& notKept)
{
    // Held for this run, a cut waits for the newest state saved only; the
    // record kept of it for an earlier state goes on with it.
    const std::string keptBefore = cuts_kept_this_run::earlierStateOf(before);
    if (before != stamp) cuts_kept_this_run::release(before);
    if (const std::optional<KeptCuts> store = KeptCuts::ofThisUser()) {
        // A cut still waiting was kept for the new state; one pasted back
        // or let go waits for nothing. Kept nowhere else, it stays where it
        // was kept last, and is held by this run for the new state: the
        // books claim it for the run, and the record kept last with it.
        if (before != stamp && !notKept) store->release(before);
        // Saved as the same state under another name, the claim names the
        // books as they are now.
        if ((before != stamp || !overTheirFile) && !notKept) passKeptCutClaim(books, *store, stamp, path);
        if (before != stamp && notKept) claimCutHeldThisRun(books, *store, before, keptBefore, stamp, path);
        // Held by the run still, saved as the same state under another name:
        // the claims name the books as they are now.
        if (before == stamp && !overTheirFile && notKept) passKeptCutClaim(books, *store, stamp, path, true);
        // What waited for other states of this file waited for what the
        // save has just replaced.
        if (overTheirFile) store->releaseOtherStatesOf(path, stamp, notKept ? before : std::string());
    }
    if (notKept)
        if (const std::shared_ptr<CTrnSItem> cut = books.waitingCut())
            tellAboutBooking(kCutNotKept, {cut->getName(), *notKept});
}

void takeBackKeptCut(MyDocument& books)
{
    const std::string& stamp = books.commandExecutor().fileStamp();
    const std::optional<KeptCuts> store = KeptCuts::ofThisUser();
    if (store) keepKeptCutClaimOnlyFor(books, *store, stamp);
    if (takeBackCutKeptThisRun(books, store, stamp)) return;
    const std::optional<WaitingCutNote> noted = notedFor(stamp);
    if (!store) {
        if (noted) tellNotedCutLost(*noted, localized("KEPTCUTNOFOLDER"));
        return;
    }
    const KeptCuts::Found found = store->forState(stamp);
    // One cut, one taker: held by other books, it is theirs.
    if (found.kept && !claimKeptCut(books, *store, *found.kept)) return;
    // What no sheet would book is not booked from the disk either.
    if (found.kept)
        if (const std::optional<std::string> why = whyKeptCutCannotBeBooked(books, found.kept->cut)) {
            forgetKeptCutClaim(books);
            tellAboutBooking(kKeptCutUnreadable, {store->setAside(stamp), *why});
            return;
        }
    // A record of another cut than the books were saved without is never
    // booked in its place.
    if (found.kept && noted && !noted->notes(found.kept->cut)) {
        forgetKeptCutClaim(books);
        tellNotedCutLost(*noted, formatMessage(localized("KEPTCUTRECORDOTHER"), {store->setAside(stamp)}));
        return;
    }
    if (found.kept && books.takeBackWaitingCut(found.kept->cut)) return;
    if (found.kept) {
        // Read, but the books make no transaction of it.
        forgetKeptCutClaim(books);
        tellAboutBooking(kKeptCutUnreadable, {store->setAside(stamp), "not a transaction these books can hold"});
        return;
    }
    if (!found.unreadable.empty()) {
        developerLog("The cut kept for " + books.fileName() + " could not be read: " + found.why);
        tellAboutBooking(kKeptCutUnreadable, {found.unreadable, found.why});
        forgetClaimLeftBeside(*store, stamp);
        return;
    }
    if (journalOffersWhatWasKept(books)) {
        if (!journalPastesACutBack(books)) tellNotedCutGone(*store, stamp, false);
        return;
    }
    if (tellWhereKeptCutWent(books, *store, stamp)) return;
    bool keptElsewhere = false;
    for (const KeptCut& other : store->forOtherStatesOf(books.fileName(), stamp)) {
        tellAboutBooking(kCutKeptForOtherState, {other.name(), fileNameOf(books.fileName()), other.keptAt});
        keptElsewhere = keptElsewhere || (noted && noted->notes(other.cut));
    }
    tellNotedCutGone(*store, stamp, keptElsewhere);
}

void keepWaitingCutAsBooksClose(MyDocument& books)
{
    // Pasted back and closed unsaved, the books leave their file without
    // the cut: the record must still bring it back.
    const std::optional<WaitingCut> cut = books.cutTheFileLacks();
    if (!cut) return;
    const std::string& stamp = books.commandExecutor().fileStamp();
    const std::optional<KeptCuts> store = KeptCuts::ofThisUser();
    // Only the books holding the claim write the record: others may take
    // it from the disk meanwhile.
    const std::unique_ptr<KeptCutClaim>& held = books.keptCutClaim();
    if (!store || cutKeptOnlyThisRun(stamp) || !held || held->file() != store->claimFile(stamp)) return;
    // Deleted counts as damaged: the books hold the claim, so nothing of
    // theirs let the record go.
    if (store->readsBack(stamp)) return;
    // Kept when it was: told so when other books are told where it went.
    const std::optional<KeptCutClaim::Taker> taker = KeptCutClaim::namedIn(held->file());
    const std::string keptAt = taker && !taker->keptAt.empty() ? taker->keptAt : GXCommandLogger::timeStamp();
    developerLog("The cut kept for " + books.fileName() + " was damaged on the disk and is kept again");
    const KeptCut kept{stamp, books.fileName(), keptAt, *cut};
    const std::optional<std::string> problem = store->keep(kept);
    if (!problem) return;
    // Not to be lost unsaid: it waits for the books in this run, as when a
    // save could not keep it.
    developerLog("The cut could not be kept again for " + books.fileName() + ": " + *problem);
    holdForThisRun(kept);
    tellAboutBooking(kCutNotKept, {kept.name(), *problem});
}

void releaseKeptCut(MyDocument& books)
{
    const std::string& stamp = books.commandExecutor().fileStamp();
    // Held by the run, the cut is still kept on the disk for the state
    // before: the same cut, let go with it.
    const std::string earlier = cuts_kept_this_run::earlierStateOf(stamp);
    cuts_kept_this_run::release(stamp);
    if (const std::optional<KeptCuts> store = KeptCuts::ofThisUser()) {
        store->release(stamp);
        store->release(earlier);
    }
    forgetKeptCutClaim(books);
}

bool waitingCutKeptOnlyThisRun(MyDocument& books)
{
    return books.waitingCutSaved() && cutKeptOnlyThisRun(books.commandExecutor().fileStamp());
}

bool cutKeptOnlyThisRun(const std::string& stamp)
{
    return !stamp.empty() && cuts_kept_this_run::holds(stamp);
}

} // namespace ch
