#pragma once
// What the books' file says of a cut that waited for its Paste when they
// were saved. The file no longer holds the transaction; only the record
// kept beside the books (document/app/KeptCuts.h) brings it back, and a
// record deleted or changed while no books were open took the cut with it
// unsaid. With the note, the books read as that state know a cut should be
// waiting, and what it was.
//
// The note is an entry of the business archive behind the model stream
// (DocumentFile.h), beside the business arrays, under kWaitingCutNoteKey:
// readers that do not know it pass it by, and books saved without it (by
// earlier versions, or with no cut waiting) read as "no cut waited". It
// holds the transaction as the person knows it (name, date, amount and
// currency) and the fingerprint of the cut as its record keeps it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/WaitingCut.h"
#include "platform/core/value.h"

namespace ch {

// The note's entry in the business archive, beside the arrays.
inline constexpr std::string_view kWaitingCutNoteKey = "SERIALIZEDWAITINGCUT";

// The books' file says a cut waited for its Paste when they were saved, and
// its record is gone, or holds another cut: the cut is lost to them.
inline constexpr long kKeptCutLost = 622;

struct WaitingCutNote {
    std::string name;
    long date = 0;
    double amount = 0.0;
    std::string currency;
    std::string fingerprint;

    // The note of the cut; none without one.
    static std::optional<WaitingCutNote> of(const std::optional<WaitingCut>& cut);
    // The note in the business archive's bytes; none when there is none, or
    // none that reads as a note.
    static std::optional<WaitingCutNote> readFrom(std::string_view archive);

    // The entry written beside the business arrays.
    Value value() const;
    // The business archive's bytes with the note beside the arrays; the
    // bytes as they are when they hold no archive to note it in.
    std::vector<std::uint8_t> besideTheArraysOf(std::vector<std::uint8_t> archive) const;
    // Whether the cut is the one noted.
    bool notes(const WaitingCut& cut) const;
    // "03/09/2025, 1,000.00 EUR", as a message shows it.
    std::string dateAndAmount() const;
};

// The note read from the file of the saved state, for the books read as
// that state; none when it says no cut waited.
void noteReadFor(const std::string& stamp, std::optional<WaitingCutNote> note);
std::optional<WaitingCutNote> notedFor(const std::string& stamp);

} // namespace ch
