/*
 * Works out, from a file name alone, which books in the same folder that file would belong to as a
 * side file. Each of four endings is tested on its own: a journal ending, a journal-backup ending
 * (whose stem may also be a set-aside name), a trailing tilde, and a leading dot with a lock
 * ending. Each match strips its ending and keeps the stem, so one name can yield several books.
 * Stems left empty are dropped, and the rest are joined to the file's parent folder.
 */
#include "document/BooksSideFiles.h"

#include <cctype>
#include <filesystem>
#include <string_view>

namespace ch {
namespace {

bool endsWith(std::string_view text, std::string_view end)
{
    // The match must be strictly longer than the ending, so a name that is only the ending, such
    // as ".log", has no books name in front and does not match.
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view withoutEnd(std::string_view text, std::string_view end)
{
    // Only called after endsWith matched, so the size difference cannot go below zero.
    return text.substr(0, text.size() - end.size());
}

// "<books>.set-aside" or "<books>.set-aside-<number>": the books' name; else
// empty.
std::string_view setAsideOf(std::string_view stem)
{
    constexpr std::string_view kSetAside = ".set-aside";
    // Steps back over trailing digits first. For "books.set-aside-2", end stops at the dash, moves
    // back over it, and leaves "books.set-aside".
    std::size_t end = stem.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(stem[end - 1]))) --end;
    if (end < stem.size()) {
        // Digits must follow a dash. "x.set-aside2", or a stem of nothing but digits, names no
        // books.
        if (end == 0 || stem[end - 1] != '-') return {};
        --end;
    }
    stem = stem.substr(0, end);
    // "books.set-aside" and "books.set-aside-12" both give "books". A stem without the set-aside
    // ending, such as "books.old", gives empty.
    return endsWith(stem, kSetAside) ? withoutEnd(stem, kSetAside) : std::string_view{};
}

} // namespace

std::vector<std::string> booksKeepingFileBeside(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string fileName = file.filename().string();
    const std::string_view name = fileName;
    std::vector<std::string_view> books;
    // These checks are not exclusive. "a.log~" matches only the tilde rule and gives "a.log",
    // while "a.set-aside.~log" gives both "a.set-aside" and "a".
    if (endsWith(name, ".log")) books.push_back(withoutEnd(name, ".log"));
    if (endsWith(name, ".~log")) {
        const std::string_view stem = withoutEnd(name, ".~log");
        books.push_back(stem);
        if (const std::string_view aside = setAsideOf(stem); !aside.empty()) books.push_back(aside);
    }
    if (endsWith(name, "~")) books.push_back(withoutEnd(name, "~"));
    // ".books.lock" gives "books". A name that is just ".lock" fails endsWith, and "..lock" leaves
    // an empty stem, which is dropped below.
    if (name.size() > 1 && name.front() == '.' && endsWith(name, ".lock"))
        books.push_back(withoutEnd(name.substr(1), ".lock"));

    std::vector<std::string> paths;
    for (const std::string_view book : books)
        if (!book.empty()) paths.push_back((file.parent_path() / std::string(book)).string());
    return paths;
}

} // namespace ch
