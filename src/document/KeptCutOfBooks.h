#pragma once
// What the books do with the cut kept for them (document/app/KeptCuts.h).
// A cut waiting for its Paste belongs to the saved state it was cut out of:
// - every save while it waits keeps it for the state written, before the
//   file is replaced (so a crash right after finds it), and lets go of the
//   state before; a save with none waiting lets go of that state's too, so
//   that a cut pasted back and saved is never given back again;
// - books read from their file (opened, reverted) take back the cut kept
//   for the very state they read, by whatever name; a cut kept for another
//   state of their file is told (583) and not given, since the books may
//   hold it again; saved over their file, they let such cuts go;
// - the person letting the waiting cut go (Copy or Cut in its place) lets
//   its kept state go too.
// The file of books saved with a cut waiting says so (WaitingCutNote.h):
// read as that state and finding no record of it that this program let go,
// and no books that took it, the books are told it is lost (kKeptCutLost),
// once; a record of another cut is set aside and told alike, never booked.
// A kept cut that cannot be read back is told (587) and set aside, never
// dropped unsaid; one that cannot be kept at a save is told (588), held for
// the rest of this run instead (CutsKeptThisRun.h), and the record kept for
// the state before stays until a newer one is written. Held by the run or
// kept on the disk for the state before, it is one cut: one set of books
// at a time takes it (KeptCutTaker.h), the others are told (618).

#include <optional>
#include <string>

namespace ch {

class MyDocument;

inline constexpr long kCutKeptForOtherState = 583;
inline constexpr long kKeptCutUnreadable = 587;
inline constexpr long kCutNotKept = 588;

// Before the books' file at `path` is written with the bytes of `stamp`: the
// waiting cut is kept for that state. The reason when it could not be.
std::optional<std::string> keepWaitingCutFor(MyDocument& books, const std::string& stamp, const std::string& path);

// The write of `stamp` failed without replacing the file: what was kept for
// it goes, unless it was the state the file still has (`before`).
void forgetKeptFor(const std::string& before, const std::string& stamp);

// The file at `path` now has `stamp`, `before` it had the state the books
// were read or last saved as. `overTheirFile`: saved in place (not Save As).
// `notKept`: keepWaitingCutFor's reason, told now.
void booksSavedAs(MyDocument& books, const std::string& before, const std::string& stamp, const std::string& path,
                  bool overTheirFile, const std::optional<std::string>& notKept);

// The books were read from their file (their executor has its stamp).
void takeBackKeptCut(MyDocument& books);

// The books close, or read their file again, with a cut saved out of them
// and claimed, waiting or pasted back unsaved: a record of it damaged on the
// disk while they held it is written anew from the cut they hold, or the
// next reading would set it aside (587) and the cut be lost. Done before
// Close and Quit ask too: one that cannot be written anew is held by the
// run (588), and they ask about it as such.
void keepWaitingCutAsBooksClose(MyDocument& books);

// The waiting cut, saved out of the books, is let go, and so is what was
// kept of it: for their state, or, held by the run, for the state before.
void releaseKeptCut(MyDocument& books);

// Whether the books' waiting cut, saved out of them, could not be kept on
// the disk: it lives only as long as this run, and closing and quitting ask.
bool waitingCutKeptOnlyThisRun(MyDocument& books);
// The same for the cut waiting for the saved state.
bool cutKeptOnlyThisRun(const std::string& stamp);

} // namespace ch
