#pragma once
// A numbered notice of what a booking did other than the person asked
// (a Paste that cannot bring a link back, a copy given another number),
// shown unless the journal is being made again: replay asks and tells
// nothing, as the person was told when the booking was first made.

#include <string>
#include <vector>

namespace ch {

void tellAboutBooking(long number, const std::vector<std::string>& texts);

// The names as a person reads them in a message: “a”, “b”.
std::string quotedNames(const std::vector<std::string>& names);

} // namespace ch
