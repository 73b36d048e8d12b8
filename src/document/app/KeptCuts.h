#pragma once
// The cuts kept on the disk for books saved without them: a transaction cut
// and not pasted back waits on the clipboard, and the books saved meanwhile
// no longer hold it, so closing them, quitting or a crash would lose it.
// Each is kept in a file of its own in the application's folder, named by
// the stamp of the saved state it was cut out of (JournalStamp.h): the books
// opened later get it back only when their file has that very stamp,
// whatever name reaches it, so that a file replaced by an older copy, or
// changed by another program, never has it pasted back a second time.
//
// What ends a kept cut is said where it is kept (KeptCutOfBooks.h): the
// next save of its books (which keeps it again for the new state while it
// still waits), or the person replacing it on the clipboard.
//
// A record is a binary property list: {Stamp, Books, Kept, Transaction,
// Links, Recurring}; the transaction's reals come back bit for bit. It is
// written with a check around it (KeptCutSeal.h).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/WaitingCut.h"
#include "platform/core/atomic_file.h"

namespace ch {

struct KeptCut {
    std::string stamp;     // the saved state it belongs to
    std::string booksPath; // where those books were saved
    std::string keptAt;    // the local date and time of that save
    WaitingCut cut;
    // The transaction's name, as the person knows it.
    std::string name() const;
};

// A check of the cut as a record keeps it: the same for the cut kept and
// the cut read back from its record, another for any other cut.
std::string fingerprintOf(const WaitingCut& cut);

class KeptCuts {
public:
    // `sync` flushes the folders made for the records (fsync when empty).
    explicit KeptCuts(std::filesystem::path folder, SyncFile sync = {})
        : mFolder(std::move(folder)), mSync(std::move(sync))
    {
    }
    // The folder "Kept Cuts" of the application's own files; none where the
    // environment gives no home.
    static std::optional<KeptCuts> ofThisUser();

    // Writes (through a flushed temporary file) the cut kept for the saved
    // state, making the folder first (flushed into its parent, so that a
    // power cut does not lose it with its first record); the reason when it
    // could not be.
    std::optional<std::string> keep(const KeptCut& kept) const;
    // Whether records can be kept: the folder is there, or made now.
    bool canKeep() const;
    // The cut kept for the saved state is gone; nothing when there is none.
    // A record let go leaves a mark of it behind: books read later as that
    // state know that nothing of theirs was lost.
    void release(const std::string& stamp) const;
    // Whether no cut waits for the saved state any more, as far as this
    // program knows: its record was let go or set aside, or it was told lost.
    bool accountedFor(const std::string& stamp) const;
    // The cut kept for the saved state was told lost: books read later as
    // that state are not told again.
    void markToldLost(const std::string& stamp) const;
    // Where the record kept for the saved state is, or would be.
    std::filesystem::path recordOf(const std::string& stamp) const { return recordPath(stamp); }
    // Whether a record stands for the saved state, read or not.
    bool keeps(const std::string& stamp) const;
    // Whether the record kept for the saved state reads back as a cut of
    // that state; nothing is moved.
    bool readsBack(const std::string& stamp) const;

    struct Found {
        std::optional<KeptCut> kept;
        // A record there that could not be read: set aside (setAside) here.
        std::string unreadable;
        std::string why;
    };
    // The cut kept for the saved state, taken as it is read.
    Found forState(const std::string& stamp) const;
    // The cut kept for the saved state is moved out of the way, so that no
    // save of the books lets it go unread; where it is now.
    std::string setAside(const std::string& stamp) const;
    // The cuts kept for other states of the books at the path (by the path
    // they were saved under).
    std::vector<KeptCut> forOtherStatesOf(const std::string& booksPath, const std::string& stamp) const;
    // Releases the cuts kept for other states of the books at the path, but
    // the one kept for `spared` when given.
    void releaseOtherStatesOf(const std::string& booksPath, const std::string& stamp,
                              const std::string& spared = {}) const;

    const std::filesystem::path& folder() const { return mFolder; }
    // The file beside the record that names the books holding the cut kept
    // for the saved state (KeptCutClaim.h).
    std::filesystem::path claimFile(const std::string& stamp) const;

private:
    std::filesystem::path recordPath(const std::string& stamp) const;
    // The record kept for the state, read, if it is a cut of that state;
    // `why` says what is wrong with it otherwise.
    std::optional<KeptCut> readAsState(const std::string& stamp, std::string& why) const;
    std::vector<std::filesystem::path> records() const;

    std::filesystem::path mFolder;
    SyncFile mSync;
};

} // namespace ch
