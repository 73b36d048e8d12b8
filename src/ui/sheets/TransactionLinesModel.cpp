/*
 * Presents one side of a transaction's lines (from, to or category) as a flat three-column Qt
 * table of account, amount and currency. setTransaction stores the transaction and reloads it.
 * reload takes that side's list into the model inside a model reset. data reads each row through
 * lineAt, which yields null for a row out of range, so such cells answer an empty value.
 */
#include "ui/sheets/TransactionLinesModel.h"

#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CNumericTransformer.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

TransactionLinesModel::TransactionLinesModel(FourCharCode side, QObject* parent)
    : QAbstractTableModel(parent), mSide(side)
{
}

void TransactionLinesModel::setTransaction(std::shared_ptr<CTrnSItem> transaction)
{
    mTransaction = std::move(transaction);
    reload();
}

void TransactionLinesModel::reload()
{
    // The reset pair makes attached views drop their rows and ask again. The lines are those of
    // the side at this call, so later changes to the transaction show only after another reload.
    beginResetModel();
    mLines.clear();
    if (mTransaction) {
        // "DebT" picks the from lines, "CreT" the to lines, and any other code, such as "ExtD",
        // the category lines.
        if (mSide == fourCC("DebT"))
            mLines = mTransaction->mFromList();
        else if (mSide == fourCC("CreT"))
            mLines = mTransaction->mToList();
        else
            mLines = mTransaction->mForList();
    }
    endResetModel();
}

std::shared_ptr<CDebetItem> TransactionLinesModel::lineAt(int row) const
{
    return row >= 0 && row < static_cast<int>(mLines.size()) ? mLines[static_cast<std::size_t>(row)] : nullptr;
}

int TransactionLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mLines.size());
}

int TransactionLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TransactionLinesModel::data(const QModelIndex& index, int role) const
{
    const auto line = lineAt(index.row());
    if (!line)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == kAmountColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case kAccountColumn: {
        const auto id = line->account();
        // An absent or non-positive account id shows an empty cell instead of a name.
        return id && *id > 0 ? QString::fromStdString(line->getAccountName()) : QString();
    }
    case kAmountColumn:
        // A line with no amount shown is displayed as a formatted 0.
        return QString::fromStdString(
            CNumericTransformer().stringForObjectValue(line->amountShown().value_or(0.0)));
    case kCurrencyColumn:
        return QString::fromStdString(line->getForeignCurrency());
    default:
        return {};
    }
}

QVariant TransactionLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kAccountColumn: return localizedText(mSide == fourCC("ExtD") ? "COLUMNCATEGORY" : "COLUMNACCOUNT");
    case kAmountColumn: return localizedText("COLUMNAMOUNT");
    case kCurrencyColumn: return localizedText("COLUMNCURRENCY");
    default: return {};
    }
}

Qt::ItemFlags TransactionLinesModel::flags(const QModelIndex& index) const
{
    // Every index gets the editable flag on top of the base flags.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

} // namespace ch
