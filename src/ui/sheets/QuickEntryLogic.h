#pragma once
// The side bar's quick entry without its pane: what the user typed (date,
// the other account, our account, amount, name) checked in order, then
// booked as a new transaction with command 23: one line from, one line to
// and one category line, worked out by the quick-entry arguments.
//
// Checks: 202 no name; 238 no amount or 0; 615 an empty date or account
// field, 614 an account field whose text names none of the accounts it
// offers (each message names the field); 129 when no category can be found
// for the pair; 151 a date number that is no calendar day, 410 one in a year
// the books do not hold (1583..9999). Each names the field that gets the
// focus.

#include <optional>
#include <string>

namespace ch {

class SheetDocument;
namespace arguments {
class SimpleTransactionArguments;
}

struct QuickEntryFields {
    std::optional<long> date;           // DateT
    std::optional<long> otherAccount;
    std::optional<long> ourAccount;
    std::optional<double> amount;
    std::optional<std::string> name;
    // What the account fields show, to name a text that names no account.
    std::string otherAccountText = {};
    std::string ourAccountText = {};
};

enum class QuickEntryField { None, Name, Amount, Date, OtherAccount, OurAccount };

struct QuickEntryOutcome {
    long error = 0;                      // 0: booked
    QuickEntryField focus = QuickEntryField::None;
    std::string message = {};            // the error's text with its names; empty: the number's own
};

// Checks the fields; 0 and no focus when they are acceptable.
QuickEntryOutcome checkQuickEntry(const QuickEntryFields& fields);

// Checks, raises the error when there is one, else books through the
// document's command sink and resets the arguments for the next entry
// (focus: the date field).
QuickEntryOutcome newFastTransactionPressed(SheetDocument& document, arguments::SimpleTransactionArguments& entry,
                                            const QuickEntryFields& fields);

} // namespace ch
