#include "document/KeptCutCheck.h"

#include <cmath>
#include <set>

#include "bridge/CRcrTItem.h"
#include "bridge/CTrnSItem.h"
#include "document/MyDocument.h"
#include "model/CDebit.h"
#include "model/CTransaction.h"
#include "model/foundation/AmountLimit.h"
#include "model/foundation/CDecimal.h"
#include "model/foundation/DateYears.h"
#include "platform/core/alerts.h"

namespace ch {

namespace {

// Keeps what the model's own checks would tell, to give it as the reason.
class FirstComplaint final : public AlertPresenter {
public:
    void showError(const Alert& alert) override { keep(alert); }
    void showInfo(const Alert& alert) override { keep(alert); }
    AlertAnswer askQuestion(const Alert& alert) override
    {
        keep(alert);
        return AlertAnswer::Default;
    }
    const std::string& text() const { return mText; }

private:
    void keep(const Alert& alert)
    {
        if (mText.empty()) mText = alert.message.empty() ? "number " + std::to_string(alert.number) : alert.message;
    }
    std::string mText;
};

// `recurring`: a template books nothing itself. Cut takes one without
// holding its lines to the sums a booking must meet, so taking it back
// does not either: refused here, it would be lost on the way back.
std::optional<std::string> whyLinesCannotBeBooked(const CTransaction& transaction, bool recurring)
{
    if (!amountWithinLimit(transaction.Get_mTotalAmount()) || !amountWithinLimit(transaction.Get_mLocalAmount()))
        return "its amount is beyond what the books take";
    const CNamedListArray* from = transaction.GetDebitList();
    const CNamedListArray* to = transaction.GetCreditList();
    const CNamedListArray* categories = transaction.GetExpenseTypeList();
    if (from->GetCount() == 0 || to->GetCount() == 0) return "a side of it has no line";
    std::set<ObjectIdT> accounts;
    for (const CNamedListArray* list : {from, to, categories})
        for (ArrayIndexT i = 1; i <= ArrayIndexT(list->GetCount()); ++i) {
            const CDebit* line = LineAt(list, i);
            if (!amountWithinLimit(line->Get_mAmount()) || !amountWithinLimit(line->Get_mLocalAmount()))
                return "an amount of its lines is beyond what the books take";
            // A category line of none has a negative id; an account line
            // always names an account.
            const bool named = line->Get_mAccountPtr() != nullptr || (list == categories && line->Get_mAccountId() < 0);
            if (!named) return "a line of it names an account or category these books do not have";
            if (list != categories) accounts.insert(line->Get_mAccountId());
        }
    // The books' own rate differences move an account's cents in its own
    // currency and nothing at home, on one account; nothing else does.
    if (accounts.size() == 1 && transaction.Get_mLocalAmount() != 0.0) return "both its sides are on one account";
    // A share's trade moves the share's value, an invoice or a payment what
    // it settles: only other transactions move what their lines add up to.
    const TransactionTypeT kind = transaction.Get_mTransactionType();
    if (transaction.RefersToItsShare() ||
        (kind >= transaction_type::kCustomerInvoice && kind <= transaction_type::kSupplierPayment) || recurring)
        return std::nullopt;
    // Lines in other currencies are rounded each on its own: a cent a line.
    double unit = 1.0;
    for (long i = 0; i < CDecimal::getNrOfDecimals(); ++i) unit /= 10.0;
    const double allowed = unit * double(from->GetCount() + to->GetCount()) + unit / 100.0;
    double fluctuation = 0.0;
    if (std::fabs(transaction.Get_DebitAmount(fluctuation) - transaction.Get_mLocalAmount()) > allowed ||
        std::fabs(transaction.Get_CreditAmount(fluctuation) - transaction.Get_mLocalAmount()) > allowed)
        return "its lines do not add up to the value it moves";
    return std::nullopt;
}

} // namespace

std::optional<std::string> whyKeptCutCannotBeBooked(MyDocument& books, const WaitingCut& cut)
{
    // Checked on a copy of its own: the model's checks may set lines right.
    std::shared_ptr<CTrnSItem> copy =
        cut.recurring ? std::shared_ptr<CTrnSItem>(books.makeEmptyRecurringTransaction())
                      : books.makeEmptyTransactionOfType(cut.transaction[transaction_key::kTransactionType].toInt());
    if (!copy || !copy->initWithDictionaryRepresentation(cut.transaction))
        return std::string("not a transaction these books can hold");
    auto* transaction = static_cast<CTransaction*>(copy->getSourceItem());
    if (!transaction) return std::string("not a transaction these books can hold");
    // 0 is no date, as the books give some of their own bookings.
    if (transaction->Get_mDate() != 0 && !isBookDate(transaction->Get_mDate()))
        return "its date " + std::to_string(transaction->Get_mDate()) + " is no day of a year the books hold";
    if (std::optional<std::string> why = whyLinesCannotBeBooked(*transaction, cut.recurring)) return why;
    FirstComplaint complaint;
    const ScopedAlertPresenter told(complaint);
    if (!transaction->Validate()) return complaint.text();
    return std::nullopt;
}

} // namespace ch
