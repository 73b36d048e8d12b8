/*
 * Keeps the document's VAT periods and works out their dates, names and balances from the
 * periodicity stored in user defaults and the accounting year's start month. Dates are DateT
 * values read as year*10000 + month*100 + day. Opening a document creates the current and the
 * previous period. Periods of another length are dropped unless they hold a declaration or
 * closing. A balancing transaction is tied to the period it pays, either the one named or the last
 * complete period before its date, and that period records the transaction's id and date.
 */
#include "business/VATPeriods.h"

#include <algorithm>
#include <string>

#include "bridge/BridgeDocument.h"
#include "bridge/CPrfRItem.h"
#include "bridge/CTrnSItem.h"
#include "business/BusinessArrays.h"
#include "business/BusinessDefaults.h"
#include "business/BusinessDocument.h"
#include "document/DocumentNotifications.h"
#include "document/arguments/BooksLinkArguments.h"
#include "model/CTransaction.h"
#include "model/foundation/CDate.h"
#include "platform/core/localized_strings.h"
#include "platform/core/notification_center.h"
#include "platform/core/user_defaults.h"

namespace ch::business {

namespace {

// The month the accounting year starts in; 1 without settings or with a
// month that does not exist.
long yearStartMonth(BusinessDocument& document)
{
    CPrfRItem* settings = document.preferenceItem();
    const long month = settings ? settings->mCurrentYearStart() : 1;
    return month >= 1 && month <= 12 ? month : 1;
}

// A span of days with both ends included, from the first day of the start month to the last day of
// the end month for every periodicity built here.
struct Range {
    DateT start = 0;
    DateT end = 0;
};

// The last complete period before the date, by the periodicity.
Range previousPeriod(VATPeriodicity kind, DateT date, long startMonth)
{
    Range range;
    switch (kind) {
    case VATPeriodicity::Month: {
        // Monthly: the first day of the current month moved back one month, so any date in March
        // gives 1 to 28 or 29 February.
        const DateT first = CDate::AddMonthsToDateT(CDate::GetFirstDayOfMonth(date), -1);
        range = {first, CDate::GetLastDayOfMonth(first)};
        break;
    }
    case VATPeriodicity::Quarter:
        CDate::GetLastCompleteQuarter(date, range.start, range.end, startMonth);
        break;
    case VATPeriodicity::Year:
        CDate::GetLastCompleteYear(date, range.start, range.end, startMonth);
        break;
    }
    return range;
}

// The period after the given one: as long, starting where it ends.
Range nextPeriod(VATPeriodicity kind, const Range& previous)
{
    // The new period begins right after the previous one: quarterly 20240101–20240331 gives
    // 20240401, and its end is the last day of the month two months on, 20240630.
    const long months = kind == VATPeriodicity::Month ? 1 : kind == VATPeriodicity::Quarter ? 3 : 12;
    const DateT start = CDate::AddMonthsToDateT(previous.start, months);
    return {start, CDate::GetLastDayOfMonth(CDate::AddMonthsToDateT(start, months - 1))};
}

// The period of the array with exactly the range's dates; none otherwise.
std::shared_ptr<GXVATPeriod> periodWithDates(BusinessDocument& document, const Range& range)
{
    // Only an exact match on both dates counts; the first such period in array order is returned.
    for (const std::shared_ptr<GXVATPeriod>& period : document.businessArrays().VATPeriodArray)
        if (period->hasStartDate(range.start, range.end)) return period;
    return nullptr;
}

long monthsOfPeriodicity(VATPeriodicity kind)
{
    return kind == VATPeriodicity::Month ? 1 : kind == VATPeriodicity::Quarter ? 3 : 12;
}

std::string monthName(DateT date)
{
    // The month digits of the date pick the localized key, so 20240315 reads "MONTHNAME3".
    return localized("MONTHNAME" + std::to_string(date / 100 % 100));
}

// Whether a declaration or a closing was made for the period: such a period
// is kept whatever length is chosen later.
bool holdsDeclarationOrClosing(const GXVATPeriod& period)
{
    // A positive closing id, a positive closing date or any status other than "open" is enough for
    // the period to count as holding one.
    return period.closingTransactionId().value_or(0) > 0 || period.storedClosingDate().value_or(0) > 0 ||
           period.status() != "open";
}

} // namespace

long VATPeriodMonths(const GXVATPeriod& period)
{
    const DateT start = static_cast<DateT>(period.startDate().value_or(0));
    const DateT end = static_cast<DateT>(period.endDate().value_or(0));
    // Only a period from a month's first day to a month's last day has a length; anything else,
    // including a missing date, gives 0 and so never matches a periodicity.
    if (start <= 0 || end < start || CDate::GetFirstDayOfMonth(start) != start || CDate::GetLastDayOfMonth(end) != end)
        return 0;
    // Whole months counted across years: 20231101 to 20240131 gives 1*12 + (1 - 11) + 1 = 3.
    return (end / 10000 - start / 10000) * 12 + (end / 100 % 100 - start / 100 % 100) + 1;
}

bool isOfChosenLength(const GXVATPeriod& period)
{
    return VATPeriodMonths(period) == monthsOfPeriodicity(currentVATPeriodicity());
}

std::string VATPeriodName(DateT start, DateT end)
{
    const std::string startYear = std::to_string(start / 10000);
    const std::string endYear = std::to_string(end / 10000);
    // The same year and month give one month name, and the same year gives a range with the year
    // once; otherwise each end carries its own year.
    if (start / 100 == end / 100) return monthName(start) + " " + startYear;
    if (start / 10000 == end / 10000) return monthName(start) + " \u2013 " + monthName(end) + " " + endYear;
    return monthName(start) + " " + startYear + " \u2013 " + monthName(end) + " " + endYear;
}

VATPeriodicity currentVATPeriodicity()
{
    // The registered quarter stands in for a value the settings never hold.
    switch (UserDefaults::standard().integerForKey(kVATPeriodicityKey)) {
    case 0: return VATPeriodicity::Month;
    case 2: return VATPeriodicity::Year;
    default: return VATPeriodicity::Quarter;
    }
}

void setVATPeriodicity(VATPeriodicity periodicity)
{
    // The periodicity is stored as its enum's integer value, which the switch above reads back.
    UserDefaults::standard().set(kVATPeriodicityKey, Value(static_cast<int>(periodicity)));
}

std::shared_ptr<GXVATPeriod> lastCompleteVATPeriod(BusinessDocument& document)
{
    // Null when the last complete period before today was never created in the array.
    return periodWithDates(document,
                           previousPeriod(currentVATPeriodicity(), CDate::GetNowAsDateT(), yearStartMonth(document)));
}

VATFigures calculateVATBalanceInPeriod(BusinessDocument& document, DateT from, DateT to)
{
    VATFigures sums;
    // Each VAT rate's balance over the dates is added in; with no rates the default figures come
    // back.
    for (const std::shared_ptr<GXVATRate>& rate : document.businessArrays().VATRateArray)
        sums += rate->getBalanceInPeriod(from, to);
    return sums;
}

VATFigures calculateVATBalanceForPeriod(BusinessDocument& document, const GXVATPeriod& period)
{
    // A missing start or end date becomes 0 in the range asked for.
    return calculateVATBalanceInPeriod(document, static_cast<DateT>(period.startDate().value_or(0)),
                                       static_cast<DateT>(period.endDate().value_or(0)));
}

void initializeVATPeriods(BusinessDocument& document)
{
    const VATPeriodicity kind = currentVATPeriodicity();
    const Range previous = previousPeriod(kind, CDate::GetNowAsDateT(), yearStartMonth(document));
    const Range current = nextPeriod(kind, previous);
    // Creating either period does nothing where one with the same dates already exists, so
    // reopening a document adds no duplicates.
    createVATPeriodWithStartDate(document, current.start, current.end);
    createVATPeriodWithStartDate(document, previous.start, previous.end);
    // Periods of a length no longer chosen would overlap the new ones: those
    // that hold nothing go; those closed stay, shown as of an earlier length.
    auto& periods = document.businessArrays().VATPeriodArray;
    // This runs after both periods are created, so the array holds the current and the previous
    // period before periods of another length are filtered out.
    std::erase_if(periods, [](const std::shared_ptr<GXVATPeriod>& period) {
        return !isOfChosenLength(*period) && !holdsDeclarationOrClosing(*period);
    });
}

void initializeBusinessObjectsOfNewDocument(BusinessDocument& document)
{
    // The arrays are reset before any period is created, so the new document starts with only the
    // periods created here.
    document.businessArrays() = BusinessArrays();
    initializeVATPeriods(document);
}

std::pair<DateT, DateT> declarationRange(const GXVATPeriod* chosen, DateT today)
{
    // A chosen period is used only when both of its dates are set; otherwise the range is the
    // three months up to today.
    if (chosen && chosen->startDate() && chosen->endDate())
        return {static_cast<DateT>(*chosen->startDate()), static_cast<DateT>(*chosen->endDate())};
    const DateT start = CDate::AddMonthsToDateT(today, -3);
    // A missing date, or one that cannot be moved back, gives an empty range of {0, 0}.
    if (today == 0 || start == 0) return {0, 0};
    return {start, today};
}

std::shared_ptr<GXVATPeriod> VATPeriodAtDate(BusinessDocument& document, DateT date)
{
    for (const std::shared_ptr<GXVATPeriod>& period : document.businessArrays().VATPeriodArray)
        if (period->containsDate(date))
            return period;
    return nullptr;
}

bool VATPeriodExistsWithStartDate(BusinessDocument& document, DateT start, DateT end)
{
    return periodWithDates(document, {start, end}) != nullptr;
}

void createVATPeriodWithStartDate(BusinessDocument& document, DateT start, DateT end)
{
    if (VATPeriodExistsWithStartDate(document, start, end))
        return;
    // The new period gets the id key -1 and is announced only after it is in the array, so
    // observers can already find it there.
    auto period = std::make_shared<GXVATPeriod>(&document);
    period->setStartDate(start);
    period->setEndDate(end);
    period->setIdKey(-1);
    document.businessArrays().VATPeriodArray.push_back(period);
    document.bridgeDocument().notificationCenter().post(GXCVATPeriodCreatedNotification,
                                                        std::static_pointer_cast<Observable>(period));
}

std::shared_ptr<GXVATPeriod> VATPeriodPaidOn(BusinessDocument& document, DateT date)
{
    // A balance paid on a date settles the last complete period before that date.
    const Range previous = previousPeriod(currentVATPeriodicity(), date, yearStartMonth(document));
    // Periods of another length may hold the date too: the chosen length first.
    std::shared_ptr<GXVATPeriod> period = periodWithDates(document, previous);
    // With no period of exactly those dates, the first period of any length that holds the
    // period's first day is taken.
    return period ? period : VATPeriodAtDate(document, previous.start);
}

bool tryToSetTransactionAsVATBalancePaymentTransaction(BusinessDocument& document, CTrnSItem& transaction,
                                                       std::optional<std::pair<DateT, DateT>> paid, bool* changed)
{
    // `changed` is reset first, so it reads false on every early return.
    if (changed) *changed = false;
    const std::optional<long> date = transaction.mDate();
    const std::optional<ObjectIdT> id = transaction.getId();
    if (!date || !id)
        return false;
    std::shared_ptr<GXVATPeriod> period;
    // A named range is used only when it starts after 0 and does not end before it starts;
    // otherwise the transaction's own date picks the period.
    if (paid && paid->first > 0 && paid->second >= paid->first) {
        // The period named is the one paid, made again when the opening
        // dropped it (it held nothing of another length): the payment is kept.
        createVATPeriodWithStartDate(document, paid->first, paid->second);
        period = periodWithDates(document, {paid->first, paid->second});
    } else {
        period = VATPeriodPaidOn(document, static_cast<DateT>(*date));
    }
    if (!period)
        return false;
    // Marked again as it is, the books stay unedited: closing them would ask
    // to save for nothing.
    if (period->closingTransactionId() == std::optional<long>(*id) && period->storedClosingDate() == date &&
        transaction.mSpecialTypeT() == special_type::kVATBalancing)
        return true;
    // The closing id, the special type and the closing date are written together, so the early
    // return above holds only when all three already match.
    if (changed) *changed = true;
    period->setClosingTransactionId(*id);
    transaction.setMSpecialTypeT(special_type::kVATBalancing);
    period->setClosingDate(*date);
    // Neither the period nor the special type passes through a command.
    document.bridgeDocument().updateChangeCount();
    return true;
}

arguments::TransactionLinkArguments VATBalancePaymentArguments(BusinessDocument& document, CTrnSItem& transaction)
{
    arguments::TransactionLinkArguments values;
    values.name = transaction.getName();
    const std::optional<long> date = transaction.mDate();
    const std::shared_ptr<GXVATPeriod> period = date ? VATPeriodPaidOn(document, static_cast<DateT>(*date)) : nullptr;
    // Without a date, or with no period for it, only the name is filled in and the period dates
    // stay unset.
    if (period) {
        values.periodStart = period->startDate();
        values.periodEnd = period->endDate();
    }
    return values;
}

} // namespace ch::business
