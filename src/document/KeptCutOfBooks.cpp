#include "document/KeptCutOfBooks.h"

#include <filesystem>

#include "bridge/CTrnSItem.h"
#include "bridge/DeveloperLog.h"
#include "document/BookingNotice.h"
#include "document/KeptCutCheck.h"
#include "document/KeptCutTaker.h"
#include "document/MyDocument.h"
#include "document/app/KeptCuts.h"
#include "document/commands/GXCommandLogger.h"

namespace ch {

namespace {

std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

std::optional<std::string> keepWaitingCutFor(MyDocument& books, const std::string& stamp, const std::string& path)
{
    const std::optional<WaitingCut> cut = books.waitingCutToKeep();
    if (!cut) return std::nullopt;
    const std::optional<KeptCuts> store = KeptCuts::ofThisUser();
    if (!store) return std::string("no home folder to keep it in");
    std::optional<std::string> problem = store->keep({stamp, path, GXCommandLogger::timeStamp(), *cut});
    if (problem) developerLog("The cut could not be kept for " + path + ": " + *problem);
    return problem;
}

void forgetKeptFor(const std::string& before, const std::string& stamp)
{
    if (stamp == before) return;
    if (const std::optional<KeptCuts> store = KeptCuts::ofThisUser()) store->release(stamp);
}

void booksSavedAs(MyDocument& books, const std::string& before, const std::string& stamp, const std::string& path,
                  bool overTheirFile, const std::optional<std::string>& notKept)
{
    if (const std::optional<KeptCuts> store = KeptCuts::ofThisUser()) {
        // A cut still waiting was kept for the new state; one pasted back
        // or let go waits for nothing. Kept nowhere else, it stays where it
        // was kept last.
        if (before != stamp && !notKept) store->release(before);
        if (before != stamp && !notKept) passKeptCutClaim(books, *store, stamp, path);
        // What waited for other states of this file waited for what the
        // save has just replaced.
        if (overTheirFile) store->releaseOtherStatesOf(path, stamp);
    }
    if (notKept)
        if (const std::shared_ptr<CTrnSItem> cut = books.waitingCut())
            tellAboutBooking(kCutNotKept, {cut->getName(), *notKept});
}

void takeBackKeptCut(MyDocument& books)
{
    const std::optional<KeptCuts> store = KeptCuts::ofThisUser();
    if (!store) return;
    const std::string& stamp = books.commandExecutor().fileStamp();
    keepKeptCutClaimOnlyFor(books, *store, stamp);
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
    if (found.kept && books.takeBackWaitingCut(found.kept->cut)) return;
    if (found.kept) {
        // Read, but the books make no transaction of it.
        tellAboutBooking(kKeptCutUnreadable, {store->setAside(stamp), "not a transaction these books can hold"});
        return;
    }
    if (!found.unreadable.empty()) {
        developerLog("The cut kept for " + books.fileName() + " could not be read: " + found.why);
        tellAboutBooking(kKeptCutUnreadable, {found.unreadable, found.why});
        return;
    }
    if (tellWhereKeptCutWent(books, *store, stamp)) return;
    for (const KeptCut& other : store->forOtherStatesOf(books.fileName(), stamp))
        tellAboutBooking(kCutKeptForOtherState, {other.name(), fileNameOf(books.fileName()), other.keptAt});
}

void releaseKeptCut(MyDocument& books)
{
    if (const std::optional<KeptCuts> store = KeptCuts::ofThisUser())
        store->release(books.commandExecutor().fileStamp());
    forgetKeptCutClaim(books);
}

} // namespace ch
