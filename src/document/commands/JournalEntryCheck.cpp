#include "document/commands/JournalEntryCheck.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "document/commands/JournalStamp.h"

namespace ch {
namespace {

constexpr std::string_view kSpace = " \t\r\n\f\v";
constexpr std::string_view kCheckStart = "<Check>";
constexpr std::string_view kEntryEnd = "</Check>\r\n</LogEntry>\r\n";
constexpr std::size_t kCheckDigits = 16;

// As a reader keeps the text: trimmed; nothing left is none. (Trimming
// takes line ends too, so it may come before their change.)
std::optional<std::string_view> asRead(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const std::size_t first = text->find_first_not_of(kSpace);
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = text->find_last_not_of(kSpace);
    return std::string_view(*text).substr(first, last - first + 1);
}

// Line ends as an XML reader hands them over: CR LF and a lone CR as LF.
std::string xmlLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r') {
            out += text[at];
            continue;
        }
        out += '\n';
        if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
    }
    return out;
}

// Each field as its length and text, so that no two entries run together
// into the same bytes.
void append(std::string& into, const std::optional<std::string>& field)
{
    const std::optional<std::string_view> read = asRead(field);
    if (!read) {
        into += '-';
        return;
    }
    const std::string text = xmlLineEnds(*read);
    into += std::to_string(text.size());
    into += ':';
    into += text;
}

bool isHexDigits(std::string_view text)
{
    return text.size() == kCheckDigits && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

} // namespace

std::string journalEntryCheck(std::string_view previous, const JournalEntryFields& fields)
{
    std::string bytes(previous);
    bytes += '\n';
    for (const std::optional<std::string>* field :
         {&fields.command, &fields.parameters, &fields.object, &fields.objectName, &fields.idCounters})
        append(bytes, *field);
    const std::uint64_t hash = journalHashOf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::optional<std::string> lastJournalEntryCheck(std::string_view tail)
{
    if (tail.size() < kCheckStart.size() + kCheckDigits + kEntryEnd.size() || !tail.ends_with(kEntryEnd))
        return std::nullopt;
    tail.remove_suffix(kEntryEnd.size());
    const std::string_view digits = tail.substr(tail.size() - kCheckDigits);
    tail.remove_suffix(kCheckDigits);
    if (!tail.ends_with(kCheckStart) || !isHexDigits(digits)) return std::nullopt;
    return std::string(digits);
}

} // namespace ch
