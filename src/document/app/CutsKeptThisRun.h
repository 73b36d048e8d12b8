#pragma once
// The cuts that could not be kept on the disk (KeptCuts.h) for the books
// saved without them: a folder "Kept Cuts" that is a file, not writable or
// a dangling link. They are held here instead, by the saved state they were
// cut out of, so that closing the books does not lose them: opened again in
// this run as that state, the books take them back. Only the program's end
// (Quit, a crash) loses them, and the person is told so (588) and asked at
// every Close and at Quit.
//
// Main thread only.

#include <optional>
#include <string>

#include "document/app/KeptCuts.h"

namespace ch {

namespace cuts_kept_this_run {

// Holds the cut for its saved state (replacing what was held for it).
void hold(KeptCut kept);
// The disk still keeps the cut held for the state for an earlier state of
// the books (KeptCutOfBooks.h): the books taking one take the other too.
void keptOnDiskFor(const std::string& stamp, const std::string& earlier);
// That earlier state; empty when there is none.
std::string earlierStateOf(const std::string& stamp);
// The cut held for the saved state; none when there is none.
std::optional<KeptCut> forState(const std::string& stamp);
bool holds(const std::string& stamp);
// The cut held for the saved state is gone; nothing when there is none.
void release(const std::string& stamp);
// The run ends: all that was held goes.
void forgetAll();

} // namespace cuts_kept_this_run

} // namespace ch
