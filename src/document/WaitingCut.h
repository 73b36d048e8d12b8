#pragma once
// A cut transaction waiting on the clipboard for its Paste, in a form that
// outlives the books it was cut from: closed and opened again while the
// program runs (or read again by a revert), the books take it back onto
// their clipboard, so that Paste still brings it back as it was.

#include "platform/core/value.h"

namespace ch {

struct WaitingCut {
    // Its dictionary form, with the home amounts as booked.
    Dictionary transaction;
    // What tied it to other transactions (document/CutTransactionLinks.h).
    Dictionary links;
    bool recurring = false;
};

} // namespace ch
