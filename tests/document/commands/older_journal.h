#pragma once
// Journals as versions before entries carried checks wrote them.

#include <string>

namespace ch::test {

// The journal's text without its entries' checks.
inline std::string withoutEntryChecks(std::string text)
{
    for (std::size_t at; (at = text.find("\r\n\t<Check>")) != std::string::npos;)
        text.erase(at, text.find("</Check>", at) + 8 - at);
    return text;
}

} // namespace ch::test
