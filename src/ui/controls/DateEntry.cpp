#include "ui/controls/DateEntry.h"

#include <string>

#include "bridge/CNSStringDateTBridge.h"
#include "model/foundation/CDate.h"

namespace ch {

namespace {

std::string_view trimmedBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

DateT dateFromText(std::string_view text)
{
    const std::string copy(text);
    const DateT date = CDate::CStringToDateT(copy.c_str());
    if (date != kNoDate) return date;
    // Typed in another notation ("12/31/2026" where the day comes first) it
    // is refused, never read month first; a plain yyyymmdd number is no
    // notation of its own and reads alike everywhere.
    const std::string_view digits = trimmedBlanks(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return kNoDate;
    return CNSStringDateTBridge::NSStringToDateT(digits);
}

std::string textForDate(DateT date)
{
    return CNSStringDateTBridge::dateTToNSString(date);
}

std::string textForNumber(long number)
{
    return number >= kFirstDateNumber ? textForDate(static_cast<DateT>(number)) : std::to_string(number);
}

} // namespace ch
