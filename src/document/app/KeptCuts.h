#pragma once
// The cuts the application keeps for books it closed: a transaction cut and
// the books saved without it waits on the clipboard for its Paste, and
// closing the books must not lose it. Opened again while the program runs,
// the same books (by their file) take it back onto their clipboard, so that
// Paste brings it back whole, links included. A cut whose books were not
// saved since is not kept: their file holds the transaction still.
//
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "document/WaitingCut.h"

namespace ch {

class MyDocument;

class KeptCuts {
public:
    // The books close: their waiting cut that their file no longer holds
    // is kept for that file.
    void booksClosing(const MyDocument& books);
    // The books were read from their file: a cut kept for it goes back on
    // their clipboard.
    void booksOpened(MyDocument& books);
    bool empty() const { return mCuts.empty(); }
    // The names of the transactions kept, to tell what quitting loses.
    std::vector<std::string> names() const;

private:
    std::map<std::string, WaitingCut> mCuts;
};

} // namespace ch
