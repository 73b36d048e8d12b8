#pragma once
// One cut, one taker: a kept cut (KeptCuts.h) waits on the clipboard of one
// set of books at a time, in this run of the program or another, so that
// two copies of one saved state never both book it. The books holding it
// hold a lock on a file beside its record, which names them and since when;
// the file goes with them (closed; stopped, they leave it unlocked), and the
// next books read as that state take the cut again. Books that saved past the
// state after taking the cut back from the disk leave the file there,
// unlocked, naming them: books opened later as that state are told where
// the cut went, though its record is gone.
//
// A cut that could not be kept on the disk is held by this run of the
// program (CutsKeptThisRun.h): its claim and note are held by the run too,
// never in a file, which would outlive the cut. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ch {

class KeptCutClaim {
public:
    // The books that hold, or took, the cut and the local date and time
    // they did; the cut's name and when it was kept.
    struct Taker {
        std::string books;
        std::string since;
        std::string cut;
        std::string keptAt;
    };

    // The cut claimed for `taker` through the file; none, with `heldBy`
    // set, when other books hold it.
    static std::optional<KeptCutClaim> take(const std::filesystem::path& file, const Taker& taker,
                                            std::optional<Taker>& heldBy);
    // The same for a cut held by this run only: claimed without the file.
    static std::optional<KeptCutClaim> takeForThisRun(const std::filesystem::path& file, const Taker& taker,
                                                      std::optional<Taker>& heldBy);
    // The books the file, or this run's claim without one, names, whether
    // or not they still hold the cut; none without either.
    static std::optional<Taker> namedIn(const std::filesystem::path& file);

    KeptCutClaim(KeptCutClaim&& other) noexcept;
    KeptCutClaim& operator=(KeptCutClaim&& other) noexcept;
    KeptCutClaim(const KeptCutClaim&) = delete;
    KeptCutClaim& operator=(const KeptCutClaim&) = delete;
    // Lets the cut go to the next books read as its state (forget()).
    ~KeptCutClaim();

    const std::filesystem::path& file() const { return mFile; }
    // Another file holds the state the cut was claimed for: taken back from
    // the disk by books read as that state (not kept by the books that cut
    // it), or the books saved under another name since. Their save past
    // that state leaves the note.
    bool leavesNote = false;

    // The file goes: the cut is free for the next books read as its state,
    // or gone with its record.
    void forget();
    // Saved past the cut's state, the books leave the file as the note of
    // where it went.
    void leaveNote();
    // The books holding the cut are now known as `books` (saved under
    // another name): the file, or this run's claim, names them so, and so
    // does the claim held with it on an earlier record.
    void renameBooks(const std::string& books);
    // The claim on the record kept for an earlier state of the books, held
    // with this one and let go with it (CutsKeptThisRun.h).
    void alsoHold(KeptCutClaim earlier);
    // That claim, handed on to the claim of the books' next state; null
    // when there is none.
    std::unique_ptr<KeptCutClaim> handEarlierOn() { return std::move(mEarlier); }

private:
    KeptCutClaim(std::filesystem::path file, int descriptor, bool thisRunOnly = false)
        : mFile(std::move(file)), mDescriptor(descriptor), mThisRunOnly(thisRunOnly)
    {
    }
    void close();

    std::filesystem::path mFile;
    int mDescriptor = -1;
    // Held without a file, for this run (see above).
    bool mThisRunOnly = false;
    std::unique_ptr<KeptCutClaim> mEarlier;
};

} // namespace ch
