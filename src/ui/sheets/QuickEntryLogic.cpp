#include "ui/sheets/QuickEntryLogic.h"

#include "bridge/ArgumentRecords.h"
#include "bridge/CTrnSItem.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/SimpleTransactionArguments.h"
#include "model/foundation/CDate.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/DateYears.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "ui/sheets/CommandSink.h"
#include "ui/sheets/SheetDocument.h"

namespace ch {

namespace {

// A field's label without its colon ("Other account:").
std::string fieldName(const char* labelKey)
{
    std::string name = localized(labelKey);
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    return name;
}

QuickEntryOutcome missingAccount(const std::string& typed, const char* labelKey, QuickEntryField field)
{
    if (typed.empty()) return {615, field, formatMessage(localized("615"), {fieldName(labelKey)})};
    return {614, field, formatMessage(localized("614"), {typed, fieldName(labelKey)})};
}

} // namespace

QuickEntryOutcome checkQuickEntry(const QuickEntryFields& fields)
{
    if (!fields.name || fields.name->empty())
        return {202, QuickEntryField::Name};
    if (!fields.amount || *fields.amount == 0.0)
        return {238, QuickEntryField::Amount};
    // Which field is missing or names nothing, in the order the focus goes
    // to it: "information is missing" alone left the person guessing.
    if (!fields.ourAccount)
        return missingAccount(fields.ourAccountText, "FIELDOURACCOUNT", QuickEntryField::OurAccount);
    if (!fields.otherAccount)
        return missingAccount(fields.otherAccountText, "FIELDOTHERACCOUNT", QuickEntryField::OtherAccount);
    if (!fields.date)
        return {615, QuickEntryField::Date, formatMessage(localized("615"), {fieldName("FIELDDATE")})};
    // A number that is no calendar day would be stored as it is; a day in a
    // year the books do not hold is told with their years, as the date field
    // and the transaction sheet tell it.
    if (!CDate::IsValidDate(static_cast<DateT>(*fields.date)))
        return {151, QuickEntryField::Date};
    if (!isBookDate(*fields.date))
        return {410, QuickEntryField::Date};
    return {};
}

QuickEntryOutcome newFastTransactionPressed(SheetDocument& document, arguments::SimpleTransactionArguments& entry,
                                            const QuickEntryFields& fields)
{
    QuickEntryOutcome outcome = checkQuickEntry(fields);
    if (outcome.error == 0) {
        entry.setName(fields.name);
        entry.setAmount(fields.amount);
        entry.setDate(fields.date);
        entry.setOurAccountId(fields.ourAccount);
        entry.setOtherAccountId(fields.otherAccount);
        const auto values = entry.transactionValues(document.bridge());
        std::shared_ptr<CTrnSItem> transaction = values ? document.makeEmptyTransactionOfType(3) : nullptr;
        if (!transaction || !transaction->setEqualToSimpleTransactionArguments(*values))
            outcome = {129, QuickEntryField::OtherAccount};
        else {
            arguments::CTransactionArguments arguments;
            arguments.mTransactionDictionary = transaction->dictionaryRepresentation();
            document.commands().executeCommand(command::kNewTransaction, nullptr, &arguments);
            entry.reset();
            return {0, QuickEntryField::Date};
        }
    }
    // (batch mode logs the number, as for every error)
    if (outcome.message.empty() || CErrorManager::GetMode()) {
        CErrorManager::RaiseError(outcome.error);
    } else {
        Alert alert;
        alert.number = outcome.error;
        alert.message = outcome.message;
        alertPresenter().showError(alert);
    }
    return outcome;
}

} // namespace ch
