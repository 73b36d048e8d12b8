#pragma once
// Which books take a kept cut (document/app/KeptCutClaim.h): the books
// read as its saved state claim it before it goes on their clipboard, and
// hold the claim while it waits there; books that find it held, or find
// that books saved past the state after taking it, are told where it went
// (kKeptCutTakenElsewhere), and get nothing to paste twice.

#include <string>

namespace ch {

class KeptCuts;
class MyDocument;
struct KeptCut;

inline constexpr long kKeptCutTakenElsewhere = 618;

// The books were read as the state: a claim on the cut of another state
// goes, for the next books read as that state to take it.
void keepKeptCutClaimOnlyFor(MyDocument& books, const KeptCuts& store, const std::string& stamp);

// The books claim the cut kept for the state they were read as (held by
// this run only: CutsKeptThisRun.h). False, told, when other books hold it.
bool claimKeptCut(MyDocument& books, const KeptCuts& store, const KeptCut& kept, bool heldThisRunOnly = false);

// No cut is kept for the state the books were read as: true, told, when
// books that took it saved past that state.
bool tellWhereKeptCutWent(MyDocument& books, const KeptCuts& store, const std::string& stamp);

// The books were saved from `before` to `stamp`, and the record kept for
// `before` released: they claim the cut kept for `stamp`, if any, and let
// the claim on `before` go (leaving the note of where the cut went when
// they took it back from the disk, or were saved under another name than
// the claim's, whose file still holds `before`).
void passKeptCutClaim(MyDocument& books, const KeptCuts& store, const std::string& stamp, const std::string& path,
                      bool heldThisRunOnly = false);

// The books were saved from `before` to `stamp`, and the cut, not kept for
// `stamp`, is held by this run: they claim it for the run, and keep their
// claim on the record the disk keeps of it, which stays for the backup: the
// one kept for `before`, or, the cut held by the run for `before` too, the
// one kept for `keptBefore` (its earlier state).
void claimCutHeldThisRun(MyDocument& books, const KeptCuts& store, const std::string& before,
                         const std::string& keptBefore, const std::string& stamp, const std::string& path);

// The books took the cut held by this run for the state: they claim the
// record the disk keeps of it for `earlier` too, if any. False, told, when
// other books took that.
bool claimEarlierRecord(MyDocument& books, const KeptCuts& store, const KeptCut& kept, const std::string& earlier);

// The record kept for the state was set aside unread: a claim left beside
// it by books that stopped while holding the cut goes with it, or books
// opened later would be told that those took it.
void forgetClaimLeftBeside(const KeptCuts& store, const std::string& stamp);

// The books' cut and its record are gone: so is their claim.
void forgetKeptCutClaim(MyDocument& books);

} // namespace ch
