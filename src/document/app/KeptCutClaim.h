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

#include <filesystem>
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
    // The books the file names, whether or not they still hold the cut;
    // none without a file.
    static std::optional<Taker> namedIn(const std::filesystem::path& file);

    KeptCutClaim(KeptCutClaim&& other) noexcept;
    KeptCutClaim& operator=(KeptCutClaim&& other) noexcept;
    KeptCutClaim(const KeptCutClaim&) = delete;
    KeptCutClaim& operator=(const KeptCutClaim&) = delete;
    // Lets the cut go to the next books read as its state (forget()).
    ~KeptCutClaim();

    const std::filesystem::path& file() const { return mFile; }
    // Taken back from the disk by books read as its state (not kept by the
    // books that cut it): their save past that state leaves the note.
    bool takenBack = false;

    // The file goes: the cut is free for the next books read as its state,
    // or gone with its record.
    void forget();
    // Saved past the cut's state, the books leave the file as the note of
    // where it went.
    void leaveNote();

private:
    KeptCutClaim(std::filesystem::path file, int descriptor) : mFile(std::move(file)), mDescriptor(descriptor) {}
    void close();

    std::filesystem::path mFile;
    int mDescriptor = -1;
};

} // namespace ch
