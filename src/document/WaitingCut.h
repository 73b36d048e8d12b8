#pragma once
// A cut transaction waiting on the clipboard for its Paste, in a form that
// outlives the books it was cut from: kept on the disk for the saved state
// it was cut out of (document/app/KeptCuts.h), the books read again as that
// state take it back onto their clipboard, so that Paste still brings it
// back as it was.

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
