#pragma once
// The model object behind a bridge item as the file holds it. Two records
// alike, before and after a sheet's values were set, mean nothing changed:
// the setters mark the books edited even where they set what was there.

#include <cstdint>
#include <vector>

namespace ch {

class CNonVisualDataItem;

// Empty for an item bound to no model object.
std::vector<std::uint8_t> storedRecord(const CNonVisualDataItem& item);

} // namespace ch
