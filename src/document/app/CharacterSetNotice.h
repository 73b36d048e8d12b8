#pragma once
// The books keep each name and description whole, and beside it a short
// copy in the character set the preferences choose (Mac OS Roman unless
// changed), in which a character that set cannot hold is a question mark.
// An import or a sheet that stores such text says so once, naming the
// character set and where it is chosen. Delimited text alone is read
// through the character set (its characters outside it become question
// marks in the books too), and its notice says that.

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

// The notice (message 416): some text holds characters outside the
// character set, which one, that the text is kept whole all the same (its
// short copy is not), and where the character set is chosen.
std::string characterSetNotice();
// The notice of delimited text, whose characters outside the character set
// were read as question marks.
std::string delimitedCharacterSetNotice();

} // namespace ch
