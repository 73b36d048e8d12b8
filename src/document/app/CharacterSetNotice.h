#pragma once
// The books' short texts are kept in the character set the preferences
// choose (Mac OS Roman unless changed): a character that set cannot hold is
// stored as a question mark. An import or a sheet that stores such text says
// so once, naming the character set and where it is chosen.

#include <string>
#include <string_view>
#include <vector>

namespace ch {

// Whether the books' character set (the encoding numbered by
// "GXDestinationEncoding") holds every character of the text; 0, or a
// number not supported, converts nothing and holds all.
bool characterSetHolds(std::string_view text);
// The same for each of the texts.
bool characterSetHoldsAll(const std::vector<std::string_view>& texts);

// The notice (message 416): some text could not be kept, in which
// character set, and where that is chosen.
std::string characterSetNotice();

} // namespace ch
