/*
 * Decides which set of books takes a kept cut, through a claim the books hold in keptCutClaim()
 * and whose file sits beside each state's record (store.claimFile(stamp)). Books read as a state
 * claim its cut with claimKeptCut; a claim already taken by others names its taker, who is told
 * (618), and those books get no cut. At a save, passKeptCutClaim moves the claim from the old
 * state's file to the new one, or claimCutHeldThisRun does so for a cut held by the run, keeping
 * the earlier record's claim alongside. Letting the cut go ends with forgetKeptCutClaim.
 */
#include "document/KeptCutTaker.h"

#include <optional>

#include "bridge/CTrnSItem.h"
#include "document/BookingNotice.h"
#include "document/MyDocument.h"
#include "document/app/CutsKeptThisRun.h"
#include "document/app/KeptCutClaim.h"
#include "document/app/KeptCuts.h"
#include "document/commands/GXCommandLogger.h"

namespace ch {

namespace {

// Tells the taker's cut name, where it was kept, its books and since when.
void tellTaken(const KeptCutClaim::Taker& taker)
{
    tellAboutBooking(kKeptCutTakenElsewhere, {taker.cut, taker.keptAt, taker.books, taker.since});
}

} // namespace

bool claimKeptCut(MyDocument& books, const KeptCuts& store, const KeptCut& kept, bool heldThisRunOnly)
{
    std::unique_ptr<KeptCutClaim>& held = books.keptCutClaim();
    // Read again as the state they hold it for (a revert), the books keep it.
    if (held) return true;
    std::optional<KeptCutClaim::Taker> heldBy;
    const KeptCutClaim::Taker these{books.fileName(), GXCommandLogger::timeStamp(), kept.name(), kept.keptAt};
    const std::filesystem::path file = store.claimFile(kept.stamp);
    // Only heldThisRunOnly chooses takeForThisRun; heldBy is filled only when other books hold the
    // claim.
    std::optional<KeptCutClaim> claim = heldThisRunOnly ? KeptCutClaim::takeForThisRun(file, these, heldBy)
                                                        : KeptCutClaim::take(file, these, heldBy);
    if (heldBy) {
        tellTaken(*heldBy);
        return false;
    }
    // A claim that cannot be written (the folder read-only) stops no one:
    // the cut goes to these books as it did before claims.
    if (claim) {
        // Set so that when a save passes the claim on, leaveNote rather than forget runs, and
        // books reading the old file learn where the cut went.
        claim->leavesNote = true;
        held = std::make_unique<KeptCutClaim>(std::move(*claim));
    }
    return true;
}

void keepKeptCutClaimOnlyFor(MyDocument& books, const KeptCuts& store, const std::string& stamp)
{
    std::unique_ptr<KeptCutClaim>& held = books.keptCutClaim();
    // Uses reset without forget, unlike forgetKeptCutClaim.
    if (held && held->file() != store.claimFile(stamp)) held.reset();
}

bool tellWhereKeptCutWent(MyDocument& books, const KeptCuts& store, const std::string& stamp)
{
    // Books holding this very claim are never told about themselves.
    if (books.keptCutClaim() && books.keptCutClaim()->file() == store.claimFile(stamp)) return false;
    const std::optional<KeptCutClaim::Taker> taker = KeptCutClaim::namedIn(store.claimFile(stamp));
    if (!taker) return false;
    tellTaken(*taker);
    return true;
}

void passKeptCutClaim(MyDocument& books, const KeptCuts& store, const std::string& stamp, const std::string& path,
                      bool heldThisRunOnly)
{
    std::unique_ptr<KeptCutClaim>& held = books.keptCutClaim();
    const std::shared_ptr<CTrnSItem> cut = books.waitingCut();
    const std::filesystem::path file = store.claimFile(stamp);
    const std::string now = GXCommandLogger::timeStamp();
    const std::optional<KeptCutClaim::Taker> named = held ? KeptCutClaim::namedIn(held->file()) : std::nullopt;
    // Saved under another name: the file they were read or saved as still
    // holds the state they claimed the cut for.
    const bool savedElsewhere = named && named->books != path;
    if (held && savedElsewhere) {
        held->renameBooks(path);
        held->leavesNote = true;
    }
    // The new state has the same claim file, so the claim already held stands.
    if (held && held->file() == file) return;
    if (held) {
        // Books read from that file are told where the cut went.
        if (held->leavesNote) held->leaveNote();
        else held->forget();
        held.reset();
    }
    // No cut is waiting, so after a save with none the books hold no claim.
    if (!cut) return;
    std::optional<KeptCutClaim::Taker> heldBy;
    // Uses keptAt as now, because the cut is kept anew for this save.
    const KeptCutClaim::Taker these{path, now, cut->getName(), now};
    std::optional<KeptCutClaim> claim = heldThisRunOnly ? KeptCutClaim::takeForThisRun(file, these, heldBy)
                                                        : KeptCutClaim::take(file, these, heldBy);
    // When take yields nothing, the books go on holding no claim.
    if (claim) held = std::make_unique<KeptCutClaim>(std::move(*claim));
}

void claimCutHeldThisRun(MyDocument& books, const KeptCuts& store, const std::string& before,
                         const std::string& keptBefore, const std::string& stamp, const std::string& path)
{
    std::unique_ptr<KeptCutClaim>& held = books.keptCutClaim();
    std::unique_ptr<KeptCutClaim> earlier;
    std::string keptFor;
    // Only a claim on `before` carries over, for the record the store still keeps: `before`'s own,
    // or else `keptBefore`'s.
    if (held && held->file() == store.claimFile(before)) {
        if (store.keeps(before)) {
            keptFor = before;
            earlier = std::move(held);
        } else if (!keptBefore.empty() && store.keeps(keptBefore)) {
            // Held by the run for the state before as well: the record kept
            // earlier still stands for the same cut, and goes on with it.
            keptFor = keptBefore;
            earlier = held->handEarlierOn();
        }
    }
    if (earlier) {
        cuts_kept_this_run::keptOnDiskFor(stamp, keptFor);
        earlier->renameBooks(path);
    }
    passKeptCutClaim(books, store, stamp, path, true);
    // Held was emptied first, so passKeptCutClaim never forgets the earlier claim; it rides along
    // the new claim, and goes if no new claim was taken.
    if (held && earlier) held->alsoHold(std::move(*earlier));
}

bool claimEarlierRecord(MyDocument& books, const KeptCuts& store, const KeptCut& kept, const std::string& earlier)
{
    // Books with no claim, or a cut with no earlier record, have nothing more to take.
    if (earlier.empty() || !books.keptCutClaim()) return true;
    std::optional<KeptCutClaim::Taker> heldBy;
    const KeptCutClaim::Taker these{books.fileName(), GXCommandLogger::timeStamp(), kept.name(), kept.keptAt};
    std::optional<KeptCutClaim> claim = KeptCutClaim::take(store.claimFile(earlier), these, heldBy);
    if (heldBy) {
        tellTaken(*heldBy);
        return false;
    }
    if (claim) books.keptCutClaim()->alsoHold(std::move(*claim));
    return true;
}

void forgetClaimLeftBeside(const KeptCuts& store, const std::string& stamp)
{
    std::optional<KeptCutClaim::Taker> heldBy;
    // Takes with an empty taker only so that any claim left there can be forgotten.
    if (std::optional<KeptCutClaim> left = KeptCutClaim::take(store.claimFile(stamp), {}, heldBy)) left->forget();
}

void forgetKeptCutClaim(MyDocument& books)
{
    if (std::unique_ptr<KeptCutClaim>& held = books.keptCutClaim()) {
        // Forgotten before the reset, while the claim is still held.
        held->forget();
        held.reset();
    }
}

} // namespace ch
