/*
 * Gives read-only access to one currency rate: each accessor looks up the source CCurrencyRate
 * anew and, once the item has none, gives an empty string, no value or false instead.
 */
#include "bridge/CCcoNItem.h"

#include "bridge/CNSStringDateTBridge.h"
#include "model/CCurrencyRate.h"

namespace ch {

namespace {

const CCurrencyRate* rateOf(const CNonVisualDataItem& item)
{
    return static_cast<const CCurrencyRate*>(item.getSourceItem());
}

} // namespace

std::string CCcoNItem::mCurrencySymbol() const
{
    const CCurrencyRate* rate = rateOf(*this);
    if (!rate) return {};
    char name[kNameSize] = {};
    // Converted from Mac Roman only when the model reports a name; otherwise the symbol is empty.
    return rate->Get_CurrencyName(name) ? MacRomanToUnicode(name) : std::string();
}

std::optional<int> CCcoNItem::mValidFrom() const
{
    const CCurrencyRate* rate = rateOf(*this);
    return rate ? std::optional<int>(rate->Get_mValidFrom()) : std::nullopt;
}

std::string CCcoNItem::mValidFromAsString() const
{
    const CCurrencyRate* rate = rateOf(*this);
    // Formatted through the date bridge from the same stored date that mValidFrom returns.
    return rate ? CNSStringDateTBridge::dateTToNSString(rate->Get_mValidFrom()) : std::string();
}

std::optional<int> CCcoNItem::mConversionQuantity() const
{
    const CCurrencyRate* rate = rateOf(*this);
    return rate ? std::optional<int>(rate->Get_mConversionQuantity()) : std::nullopt;
}

std::optional<double> CCcoNItem::mConversionFactor() const
{
    const CCurrencyRate* rate = rateOf(*this);
    return rate ? std::optional<double>(rate->Get_mConversionFactor()) : std::nullopt;
}

std::optional<double> CCcoNItem::mMaxFactor() const
{
    const CCurrencyRate* rate = rateOf(*this);
    return rate ? std::optional<double>(rate->Get_mMaxFactor()) : std::nullopt;
}

std::optional<double> CCcoNItem::mMinFactor() const
{
    const CCurrencyRate* rate = rateOf(*this);
    return rate ? std::optional<double>(rate->Get_mMinFactor()) : std::nullopt;
}

bool CCcoNItem::keptForAChange() const
{
    const CCurrencyRate* rate = rateOf(*this);
    // False when detached, whatever the rate held before.
    return rate && rate->KeptForAChange();
}

} // namespace ch
