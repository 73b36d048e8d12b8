#include "document/app/KeptCuts.h"

#include <filesystem>

#include "bridge/CTrnSItem.h"
#include "document/MyDocument.h"

namespace ch {

namespace {

// One file, however its path was written.
std::string fileKey(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path found = std::filesystem::weakly_canonical(path, error);
    return error ? path : found.string();
}

} // namespace

void KeptCuts::booksClosing(const MyDocument& books)
{
    if (books.fileName().empty()) return;
    if (std::optional<WaitingCut> cut = books.cutOutsideTheFile()) mCuts[fileKey(books.fileName())] = std::move(*cut);
}

std::vector<std::string> KeptCuts::names() const
{
    std::vector<std::string> all;
    for (const auto& [file, cut] : mCuts)
        if (const Value* name = cut.transaction.find(transaction_key::kName)) all.push_back(name->toString());
    return all;
}

void KeptCuts::booksOpened(MyDocument& books)
{
    if (books.fileName().empty()) return;
    const auto found = mCuts.find(fileKey(books.fileName()));
    if (found == mCuts.end()) return;
    books.takeBackWaitingCut(found->second);
    mCuts.erase(found);
}

} // namespace ch
