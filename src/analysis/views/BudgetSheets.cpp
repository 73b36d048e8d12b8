/*
 * Builds the Qt sheets that new budgets, budget headers, one month of a budget line,
 * cross-references (changed or created) and transfers are edited in. Each sheet derives from
 * BudgetSheet, which lays out a form above OK and Cancel. The sheet's constructor adds the rows,
 * and initialize stores the context, clears its methodParam and fills the fields. OK first checks
 * that every visible, typeable amount field reads, then runs the sheet's own checkContents, and
 * ends the sheet confirmed only when both pass. The new-budget sheet keeps its result in its own
 * members; the others leave an arguments object in the context's methodParam. Pop-ups carry ids as
 * item data behind a blank first entry that means none.
 */
#include "analysis/views/BudgetSheets.h"

#include <array>
#include <initializer_list>
#include <utility>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "analysis/BudgetPageModel.h"
#include "bridge/CAcnTItem.h"
#include "bridge/CBuDdItem.h"
#include "bridge/CBuDhItem.h"
#include "bridge/CBuDxItem.h"
#include "bridge/BudgetText.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CNSStringDateTBridge.h"
#include "document/MyDocument.h"
#include "document/arguments/BudgetArguments.h"
#include "model/CNamedListArray.h"
#include "model/CNonVisual.h"
#include "model/foundation/CDate.h"
#include "bridge/CNumericTransformer.h"
#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/gui/localized_text.h"

namespace ch {
namespace {

// A missing amount is shown as the text of 0, so a field never starts empty.
QString amountText(std::optional<double> amount)
{
    return QString::fromStdString(CNSNumberAmountTBridge::NSNumberToNSString(amount.value_or(0.0)));
}

// None for an empty field, and for text that does not read (which OK
// refuses before anything reads it).
std::optional<double> amountOf(const QLineEdit* field)
{
    const CNumericTransformer::Conversion conversion = CNumericTransformer().getObjectValue(field->text().toStdString());
    return conversion.ok ? conversion.value : std::nullopt;
}

// Raises the error and gives the keys to the field it names, its text
// selected so that what is typed next replaces it.
bool refuse(int error, QWidget* field)
{
    // Always returns false, so that a checkContents can end with return refuse(...) in one step.
    CErrorManager::RaiseError(error);
    // The error is raised even when the field is null, hidden or disabled. Such a field cannot
    // take the focus, which is why a fixed pop-up or a hidden out field is left alone.
    if (!field || !field->isVisible() || !field->isEnabled()) return false;
    field->setFocus(Qt::OtherFocusReason);
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    // For a combo box the text to select is in its line edit. A box that cannot be typed into has
    // none, and then nothing is selected.
    if (auto* box = qobject_cast<QComboBox*>(field)) line = box->lineEdit();
    if (line) line->selectAll();
    return false;
}

// The first of the fields whose amount does not read.
QLineEdit* firstUnread(std::initializer_list<QLineEdit*> fields)
{
    // The fields are tried in the order given, so the caller's order decides which one gets the
    // focus. When every field reads, the result is null and refuse only raises the error.
    for (QLineEdit* field : fields)
        if (!amountOf(field)) return field;
    return nullptr;
}

// An empty text for a date never set (0).
QString dateText(std::optional<long> date)
{
    // Negative dates are treated like 0 and give an empty text as well.
    if (!date || *date <= 0) return {};
    return QString::fromStdString(CNSStringDateTBridge::dateTToNSString(static_cast<DateT>(*date)));
}

// A field that only shows its value looks like a text, not like a field to
// type into.
void showOnly(QLineEdit* field)
{
    field->setReadOnly(true);
    field->setFrame(false);
    field->setFocusPolicy(Qt::NoFocus);
    // The field's base takes the window colour, so with no frame and no focus it reads as a plain
    // label and is also left out of the tab order.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}

// A date the sheet shows and does not take back.
QLineEdit* dateField()
{
    auto* field = new QLineEdit;
    showOnly(field);
    return field;
}

// Marks the fields made by amountField, so that amountsReadable checks these and never the name,
// comment or date fields.
constexpr const char* kAmountFieldProperty = "budgetAmountField";

// A field that is not editable is made show-only, and amountsReadable then skips it as read-only.
QLineEdit* amountField(bool editable = true)
{
    auto* field = new QLineEdit;
    field->setAlignment(Qt::AlignRight);
    if (!editable) showOnly(field);
    field->setProperty(kAmountFieldProperty, true);
    return field;
}

void fillAccounts(QComboBox* popup, MyDocument& document)
{
    // Cleared first so that a sheet used again does not pile up entries. The blank first item has
    // invalid data, which chosenId reads as none. An account without an id is listed under 0.
    popup->clear();
    popup->addItem(QString(), QVariant());
    for (const std::shared_ptr<CAcnTItem>& account : document.allAccounts())
        popup->addItem(QString::fromStdString(account->getName()),
                       QVariant::fromValue<qlonglong>(account->getId().value_or(0)));
}

void fillCategories(QComboBox* popup, MyDocument& document)
{
    popup->clear();
    popup->addItem(QString(), QVariant());
    // A document without an expense list leaves only the blank entry.
    CNamedListArray* categories = document.getExpenseTypeList();
    const auto count = categories ? static_cast<ArrayIndexT>(categories->GetCount()) : 0;
    // The list is indexed from 1 up to and including its count.
    for (ArrayIndexT i = 1; i <= count; ++i) {
        auto* category = static_cast<CNonVisual*>(categories->ObjectAt(i));
        popup->addItem(QString::fromStdString(budgetObjectName(category)),
                       QVariant::fromValue<qlonglong>(category->Get_Id()));
    }
}

// A pop-up that shows its choice but cannot be changed.
void fixPopup(QComboBox* popup, bool fixed)
{
    // A disabled pop-up keeps showing its choice. refuse will not give it the focus.
    popup->setEnabled(!fixed);
}

QString monthTitle(const BudgetSheetContext& context)
{
    // The header gives the title of the column named by the month number. There is an empty title
    // when the context has no header or the header has no title for that column.
    return context.header
               ? QString::fromStdString(context.header->budgetTitleForColum(std::to_string(context.month)).value_or(""))
               : QString();
}

} // namespace

std::optional<long> chosenId(const QComboBox* popup)
{
    // The blank first entry holds an invalid QVariant, and so does a pop-up with no items. Both
    // give none.
    const QVariant data = popup->currentData();
    if (!data.isValid()) return std::nullopt;
    return static_cast<long>(data.toLongLong());
}

void chooseId(QComboBox* popup, std::optional<long> id)
{
    // With no id, or an id the list does not hold, the blank entry is chosen. For example, id 17
    // missing makes findData return -1, and the index becomes 0.
    const int index = id ? popup->findData(QVariant::fromValue<qlonglong>(*id)) : 0;
    popup->setCurrentIndex(index < 0 ? 0 : index);
}

// --- base

BudgetSheet::BudgetSheet(QWidget* parent) : Sheet(parent)
{
    auto* layout = new QVBoxLayout(this);
    mForm = new QFormLayout;
    layout->addLayout(mForm);
    // Subclasses add their rows to mForm through form(). The buttons stay below every row they
    // add.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &BudgetSheet::ok);
    // Cancel ends the sheet at once, without any check, and the methodParam that initialize reset
    // stays empty.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { endSheet(kCancelled); });
    layout->addWidget(buttons);
}

void BudgetSheet::initialize(BudgetSheetContext& context)
{
    mContext = &context;
    // Reset so that a sheet refused or cancelled now does not hand on the arguments of an earlier
    // use of the same context.
    mContext->methodParam.reset();
}

void BudgetSheet::ok()
{
    // Before initialize has set a context, OK does nothing. The amounts are checked first, so an
    // unreadable amount shows the transformer's message rather than the sheet's own error.
    if (mContext && amountsReadable() && checkContents()) endSheet(kConfirmed);
}

bool BudgetSheet::amountsReadable()
{
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // Only marked, typeable fields that are visible within the sheet are checked. This skips
        // the show-only totals and actual figures, and the out fields a category line hides.
        if (!field->property(kAmountFieldProperty).toBool() || field->isReadOnly() || !field->isVisibleTo(this))
            continue;
        // Text that does not read is never taken as 0: the plan stays as it was.
        const CNumericTransformer::Conversion conversion =
            CNumericTransformer().getObjectValue(field->text().toStdString());
        if (conversion.ok) continue;
        // The message is the transformer's own error description. The first failing field in
        // findChildren order gets the focus and has its text selected.
        Alert alert;
        alert.title = localized("ERROR");
        alert.message = conversion.errorDescription;
        alert.defaultButton = localized("OK");
        alertPresenter().showError(alert);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return false;
    }
    return true;
}

// --- new budget

CNewBudgetController::CNewBudgetController(QWidget* parent) : BudgetSheet(parent)
{
    setWindowTitle(localizedText("NewBud"));
    budgetBaseMatrix = new QButtonGroup(this);
    budgetPeriodMatrix = new QButtonGroup(this);
    auto* bases = new QVBoxLayout;
    // Tags 0 to 4 become the button ids, and checkedId reads them back as the base and the period.
    for (int tag = 0; tag <= 4; ++tag) {
        auto* button = new QRadioButton(localizedText("BUDGETBASE" + std::to_string(tag)));
        budgetBaseMatrix->addButton(button, tag);
        bases->addWidget(button);
    }
    auto* periods = new QVBoxLayout;
    for (int tag = 0; tag <= 4; ++tag) {
        auto* button = new QRadioButton(localizedText("BUDGETPERIOD" + std::to_string(tag)));
        budgetPeriodMatrix->addButton(button, tag);
        periods->addWidget(button);
    }
    baseMonthField = new QLineEdit;
    previousBudgetPopup = new QComboBox;
    budgetNameField = new QLineEdit;
    budgetCommentField = new QLineEdit;
    form()->addRow(localizedText("BUDGETNAMELABEL"), budgetNameField);
    form()->addRow(localizedText("BUDGETCOMMENTLABEL"), budgetCommentField);
    form()->addRow(localizedText("BUDGETBASELABEL"), bases);
    form()->addRow(localizedText("BUDGETBASEMONTHLABEL"), baseMonthField);
    form()->addRow(localizedText("BUDGETPREVIOUSLABEL"), previousBudgetPopup);
    form()->addRow(localizedText("BUDGETPERIODLABEL"), periods);
}

void CNewBudgetController::initialize(BudgetSheetContext& context)
{
    BudgetSheet::initialize(context);
    const DateT today = CDate::GetNowAsDateT();
    baseMonthField->setText(QString::fromStdString(CNSStringDateTBridge::dateTToNSString(today - 10000)));
    budgetNameField->clear();
    budgetCommentField->clear();
    // Each use starts from the same choices: the last year as base and the next year as period.
    budgetBaseMatrix->button(budget_base::kLastYear)->setChecked(true);
    budgetPeriodMatrix->button(budget_period::kNextYear)->setChecked(true);
    previousBudgetPopup->clear();
    previousBudgetPopup->addItem(QString(), QVariant());
    // Without a document only the blank entry is offered, which means no previous budget. A budget
    // without an id is listed under 0.
    if (context.document)
        for (const std::shared_ptr<CBuDhItem>& budget : context.document->mBudgetArray())
            previousBudgetPopup->addItem(QString::fromStdString(budget->getName()),
                                         QVariant::fromValue<qlonglong>(budget->getId().value_or(0)));
    budgetNameField->setFocus();
}

bool CNewBudgetController::checkContents()
{
    const std::string name = budgetNameField->text().toStdString();
    const BudgetBaseT base = budgetBaseMatrix->checkedId();
    const BudgetPeriodT period = budgetPeriodMatrix->checkedId();
    const DateT month = CNSStringDateTBridge::NSStringToDateT(baseMonthField->text().toStdString());
    const std::optional<long> previous = chosenId(previousBudgetPopup);
    // A result of 0 means the values pass. Error 202 sends the keys to the name, 239 to the base
    // month, and any other error to the previous-budget pop-up.
    if (int error = budget_page::checkNewBudget(name, base, period, month, previous)) {
        QWidget* field = error == 202   ? static_cast<QWidget*>(budgetNameField)
                         : error == 239 ? static_cast<QWidget*>(baseMonthField)
                                        : previousBudgetPopup;
        return refuse(error, field);
    }
    // The members change only once the check has passed, so a refusal leaves the values of the
    // last accepted use. methodParam stays reset for this sheet.
    mBudgetBaseT = base;
    mBudgetPeriodT = period;
    mBaseBudgetMonth = month;
    mBaseBudgetId = previous;
    mBudgetDescription = budgetCommentField->text().toStdString();
    mBudgetName = name;
    return true;
}

// --- budget

CModifyBudgetController::CModifyBudgetController(QWidget* parent) : BudgetSheet(parent)
{
    idField = new QLabel;
    doNotUpdateCheck = new QCheckBox(localizedText("BUDGETDONOTUPDATE"));
    nameField = new QLineEdit;
    commentField = new QLineEdit;
    periodFromField = dateField();
    periodToField = dateField();
    createdOnField = dateField();
    modifiedOnField = dateField();
    actualsUpdatedOnField = dateField();
    // All four totals are show-only, so amountsReadable never checks them.
    openingBudgetField = amountField(false);
    closingBudgetField = amountField(false);
    openingActualsField = amountField(false);
    closingActualsField = amountField(false);
    form()->addRow(localizedText("BUDGETNAMELABEL"), nameField);
    form()->addRow(localizedText("BUDGETCOMMENTLABEL"), commentField);
    form()->addRow(QString(), doNotUpdateCheck);
    form()->addRow(localizedText("BUDGETIDLABEL"), idField);

    auto* period = new QHBoxLayout;
    for (QLineEdit* date : {periodFromField, periodToField})
        date->setFixedWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    period->addWidget(periodFromField);
    period->addWidget(new QLabel(localizedText("BUDGETPERIODTO")));
    period->addWidget(periodToField);
    period->addStretch(1);
    form()->addRow(localizedText("BUDGETPERIODSLABEL"), period);
    form()->addRow(localizedText("BUDGETCREATEDONLABEL"), createdOnField);
    form()->addRow(localizedText("BUDGETMODIFIEDONLABEL"), modifiedOnField);
    form()->addRow(localizedText("BUDGETACTUALSONLABEL"), actualsUpdatedOnField);

    // Planned beside actual, opening above closing.
    auto* totals = new QGridLayout;
    const std::array<std::pair<const char*, QLineEdit*>, 4> cells{{{"START", openingBudgetField},
                                                                  {"ACTSTART", openingActualsField},
                                                                  {"BUDEND", closingBudgetField},
                                                                  {"ACTEND", closingActualsField}}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i / 2);
        // Cell i goes to row i / 2 and column (i % 2) * 2, with its label there and its field one
        // column to the right. START lands in row 0 column 0, ACTSTART in row 0 column 2, BUDEND
        // in row 1 column 0 and ACTEND in row 1 column 2.
        const int column = static_cast<int>(i % 2) * 2;
        totals->addWidget(new QLabel(localizedText(cells[i].first)), row, column, Qt::AlignRight);
        totals->addWidget(cells[i].second, row, column + 1);
    }
    form()->addRow(totals);
}

void CModifyBudgetController::initialize(BudgetSheetContext& context)
{
    BudgetSheet::initialize(context);
    // The context must carry a header; it is dereferenced without a test.
    const CBuDhItem& budget = *context.header;
    commentField->setText(QString::fromStdString(budget.mComment().value_or("")));
    doNotUpdateCheck->setChecked(budget.mBlocked());
    idField->setText(QString::number(budget.getId().value_or(0)));
    periodFromField->setText(dateText(budget.mStartDate()));
    periodToField->setText(dateText(budget.mEndDate()));
    modifiedOnField->setText(dateText(budget.mAangepastOp()));
    createdOnField->setText(dateText(budget.mAangemaaktOp()));
    actualsUpdatedOnField->setText(dateText(budget.mBerekendOp()));
    // What the budget's accounts hold together at its first and last day.
    using namespace budget_item;
    // Opening figures are taken at month index 0 and closing figures at month index 11.
    openingBudgetField->setText(amountText(budget_page::accountTotal(budget, kBudgetStart, 0)));
    closingBudgetField->setText(amountText(budget_page::accountTotal(budget, kBudgetEnd, 11)));
    openingActualsField->setText(amountText(budget_page::accountTotal(budget, kActualStart, 0)));
    closingActualsField->setText(amountText(budget_page::accountTotal(budget, kActualEnd, 11)));
    nameField->setText(QString::fromStdString(budget.getName()));
    nameField->setFocus();
}

bool CModifyBudgetController::checkContents()
{
    // The header sheet never refuses: name, comment and the blocked flag are always packed into
    // methodParam.
    mContext->methodParam = std::make_shared<arguments::ModifyBudgetHeaderArguments>(
        nameField->text().toStdString(), commentField->text().toStdString(), doNotUpdateCheck->isChecked());
    return true;
}

// --- one month of a budget line

CModifyBudgetDetailController::CModifyBudgetDetailController(QWidget* parent) : BudgetSheet(parent)
{
    budgetMonthField = new QLabel;
    doNotUpdateCheck = new QCheckBox(localizedText("BUDGETDONOTUPDATE"));
    accountPopupField = new QComboBox;
    fixPopup(accountPopupField, true);
    commentField = new QLineEdit;
    form()->addRow(localizedText("BUDGETMONTHLABEL"), budgetMonthField);
    form()->addRow(localizedText("PopupLabelAcnT"), accountPopupField);
    for (std::size_t figure = 0; figure < figureFields.size(); ++figure) {
        // figureFields is indexed by figure type. Only the types from kBudgetIn through
        // kBudgetExtraOut can be typed into; every other figure is show-only.
        const bool editable = figure >= budget_item::kBudgetIn && figure <= budget_item::kBudgetExtraOut;
        figureFields[figure] = amountField(editable);
    }
    const auto& accountRows = budget_page::rows(true);
    // Every entry of rows(true) but the last gets a row. Writing row + 1 < size keeps an empty
    // list from wrapping around to a huge bound.
    for (std::size_t row = 0; row + 1 < accountRows.size(); ++row)
        form()->addRow(localizedText(accountRows[row].labelKey), figureFields[accountRows[row].figure]);
    form()->addRow(localizedText("BUDGETCOMMENTLABEL"), commentField);
    form()->addRow(QString(), doNotUpdateCheck);
}

void CModifyBudgetDetailController::initialize(BudgetSheetContext& context)
{
    BudgetSheet::initialize(context);
    // The context must carry the line's detail; it is dereferenced without a test.
    CBuDdItem& line = *context.detail;
    const bool account = line.isAccountBudget();
    if (context.document) {
        // The same pop-up lists accounts for an account line and categories otherwise. Its label
        // is renamed to match further down.
        if (account) fillAccounts(accountPopupField, *context.document);
        else fillCategories(accountPopupField, *context.document);
    }
    // An id the list does not hold leaves the blank entry showing.
    chooseId(accountPopupField, line.budgettedId());
    budgetMonthField->setText(monthTitle(context));
    commentField->setText(QString::fromStdString(line.mComment().value_or("")));
    // The blocked flag is read for the context's month only.
    doNotUpdateCheck->setChecked(line.getMBlocked(context.month));
    for (std::size_t figure = 0; figure < figureFields.size(); ++figure)
        figureFields[figure]->setText(amountText(line.getBudgettedAmountWithType(static_cast<long>(figure), context.month)));
    // A category moves money one way only: its out fields stay hidden (and filled).
    for (BudgetItemTypeT figure : {budget_item::kBudgetOut, budget_item::kBudgetExtraOut, budget_item::kActualOut,
                                   budget_item::kXtraActualOut}) {
        figureFields[figure]->setVisible(account);
        if (QWidget* label = form()->labelForField(figureFields[figure])) label->setVisible(account);
    }
    // The labels are set again on every initialize because one sheet may show an account line and
    // then a category line.
    if (QWidget* label = form()->labelForField(budgetToField()))
        static_cast<QLabel*>(label)->setText(localizedText(account ? "ToLabelAcnT" : "ToLabelExpT"));
    if (QWidget* label = form()->labelForField(budgetXToField()))
        static_cast<QLabel*>(label)->setText(localizedText(account ? "XToLabelAcnT" : "XToLabelExpT"));
    if (QWidget* label = form()->labelForField(accountPopupField))
        static_cast<QLabel*>(label)->setText(localizedText(account ? "PopupLabelAcnT" : "PopupLabelExpT"));
}

bool CModifyBudgetDetailController::checkContents()
{
    // Only these four figures are sent back. Error 242 goes to the first of them that does not
    // read.
    const auto to = amountOf(budgetToField()), xTo = amountOf(budgetXToField());
    const auto from = amountOf(budgetFromField()), xFrom = amountOf(budgetXFromField());
    if (!to || !xTo || !from || !xFrom)
        return refuse(242, firstUnread({budgetToField(), budgetXToField(), budgetFromField(), budgetXFromField()}));
    // The amounts go in the order from, extra from, to, extra to, followed by the month of the
    // context.
    mContext->methodParam = std::make_shared<arguments::ModifyBudgetDetailArguments>(
        *from, *xFrom, *to, *xTo, commentField->text().toStdString(), doNotUpdateCheck->isChecked(), mContext->month);
    return true;
}

// --- cross-references

CBudgetXRefSheetController::CBudgetXRefSheetController(QWidget* parent) : BudgetSheet(parent)
{
    budgetMonthField = new QLabel;
    doNotUpdateCheck = new QCheckBox(localizedText("BUDGETDONOTUPDATE"));
    accountPopupField = new QComboBox;
    reasonCodePopupField = new QComboBox;
    budgetToField = amountField();
    budgetXToField = amountField();
    budgetFromField = amountField();
    budgetXFromField = amountField();
    actualToField = amountField(false);
    actualXToField = amountField(false);
    actualFromField = amountField(false);
    actualXFromField = amountField(false);
    commentField = new QLineEdit;
    copyXRefButton = new QCheckBox(localizedText("BUDGETCOPYXREF"));
    periodFromField = new QSpinBox;
    periodToField = new QSpinBox;
    // Both period spin boxes accept 0 to 13.
    for (QSpinBox* period : {periodFromField, periodToField}) period->setRange(0, 13);
    form()->addRow(localizedText("BUDGETMONTHLABEL"), budgetMonthField);
    form()->addRow(localizedText("PopupLabelAcnT"), accountPopupField);
    form()->addRow(localizedText("PopupLabelExpT"), reasonCodePopupField);
    form()->addRow(localizedText("BUDIN"), budgetToField);
    form()->addRow(localizedText("BUD1IN"), budgetXToField);
    form()->addRow(localizedText("BUDOUT"), budgetFromField);
    form()->addRow(localizedText("BUD1OUT"), budgetXFromField);
    form()->addRow(localizedText("ACTIN"), actualToField);
    form()->addRow(localizedText("ACT1IN"), actualXToField);
    form()->addRow(localizedText("ACTOUT"), actualFromField);
    form()->addRow(localizedText("ACT1OUT"), actualXFromField);
    form()->addRow(localizedText("BUDGETCOMMENTLABEL"), commentField);
    form()->addRow(QString(), doNotUpdateCheck);
    form()->addRow(copyXRefButton);
    form()->addRow(localizedText("BUDGETPERIODFROMLABEL"), periodFromField);
    form()->addRow(localizedText("BUDGETPERIODTOLABEL"), periodToField);
}

void CBudgetXRefSheetController::initialize(BudgetSheetContext& context)
{
    BudgetSheet::initialize(context);
    if (context.document) {
        fillAccounts(accountPopupField, *context.document);
        fillCategories(reasonCodePopupField, *context.document);
    }
    budgetMonthField->setText(monthTitle(context));
    // The box is ticked only when there is a cross-reference and it is blocked.
    doNotUpdateCheck->setChecked(context.xref && context.xref->getMBlocked());
    copyXRefButton->setChecked(false);
    periodFromField->setValue(1);
    // Unless changed, the copy covers months 1 to 12.
    periodToField->setValue(12);
    commentField->clear();
    budgetToField->setFocus();
    // initializeFieldsFromXRef is the step the create sheet replaces. It comes last so that it
    // sees the filled pop-ups.
    initializeFieldsFromXRef();
}

void CBudgetXRefSheetController::initializeFieldsFromXRef()
{
    // The context must carry a cross-reference here; the create sheet's version does not read it.
    const CBuDxItem& xref = *mContext->xref;
    chooseId(accountPopupField, xref.accountId());
    chooseId(reasonCodePopupField, xref.reasonId());
    // The change applies to this account and category: neither is chosen here.
    fixPopup(accountPopupField, true);
    fixPopup(reasonCodePopupField, true);
    commentField->setText(QString::fromStdString(xref.mComment().value_or("")));
    budgetFromField->setText(amountText(xref.mBudgetFrom()));
    budgetXFromField->setText(amountText(xref.mXtraBudgetFrom()));
    budgetToField->setText(amountText(xref.mBudgetTo()));
    budgetXToField->setText(amountText(xref.mXtraBudgetTo()));
    actualFromField->setText(amountText(xref.mActualFrom()));
    actualXFromField->setText(amountText(xref.mXtraActualFrom()));
    actualToField->setText(amountText(xref.mActualTo()));
    actualXToField->setText(amountText(xref.mXtraActualTo()));
}

std::shared_ptr<CArgumentAncestor> CBudgetXRefSheetController::makeArguments(double from, double xFrom, double to,
                                                                             double xTo, std::string comment,
                                                                             bool blocked, int month, int first,
                                                                             int last)
{
    // The modify sheet's arguments. The create sheet overrides this to add the chosen account and
    // category.
    return std::make_shared<arguments::ModifyBudgetXRefArguments>(from, xFrom, to, xTo, std::move(comment), blocked,
                                                                  month, first, last);
}

bool CBudgetXRefSheetController::checkContents()
{
    const std::optional<long> category = chosenId(reasonCodePopupField);
    const auto to = amountOf(budgetToField), xTo = amountOf(budgetXToField);
    const auto from = amountOf(budgetFromField), xFrom = amountOf(budgetXFromField);
    // A transfer is assumed only when a category is chosen and the document counts it as a
    // transfer reason code.
    const bool transfer = category && mContext->document && mContext->document->isTransferReasonCodeId(*category);
    // The four amounts reach the check as a single flag, true only when all of them read.
    if (int error = budget_page::checkXRef(chosenId(accountPopupField), category, to && xTo && from && xFrom,
                                           transfer)) {
        QWidget* field = reasonCodePopupField;   // none chosen, or one for transfers (248)
        // Error 244 goes to the account pop-up only when no account is chosen. 242 goes to the
        // first unreadable amount, and every other error to the category pop-up.
        if (error == 244 && !chosenId(accountPopupField))
            field = accountPopupField;
        else if (error == 242)
            field = firstUnread({budgetToField, budgetXToField, budgetFromField, budgetXFromField});
        return refuse(error, field);
    }
    // The first and last months come from the context's month, the copy box and the two spin boxes
    // together.
    const auto [first, last] = budget_page::xrefRange(mContext->month, copyXRefButton->isChecked(),
                                                      periodFromField->value(), periodToField->value());
    mContext->methodParam = makeArguments(*from, *xFrom, *to, *xTo, commentField->text().toStdString(),
                                          doNotUpdateCheck->isChecked(), mContext->month, first, last);
    return true;
}

CCreateBudgetXRefSheetController::CCreateBudgetXRefSheetController(QWidget* parent)
    : CBudgetXRefSheetController(parent)
{
}

void CCreateBudgetXRefSheetController::initializeFieldsFromXRef()
{
    const bool account = mContext->accountLine;
    const std::optional<long> own = mContext->lineId;
    // An account line puts its own id in the account pop-up and fixes it, leaving the category
    // free. A category line does the reverse.
    chooseId(accountPopupField, account ? own : std::nullopt);
    chooseId(reasonCodePopupField, account ? std::nullopt : own);
    fixPopup(accountPopupField, account);
    fixPopup(reasonCodePopupField, !account);
    commentField->clear();
    // A new cross-reference starts with all eight amounts at 0.
    for (QLineEdit* field : {budgetFromField, budgetXFromField, budgetToField, budgetXToField, actualFromField,
                             actualXFromField, actualToField, actualXToField})
        field->setText(amountText(0.0));
}

std::shared_ptr<CArgumentAncestor> CCreateBudgetXRefSheetController::makeArguments(double from, double xFrom,
                                                                                   double to, double xTo,
                                                                                   std::string comment, bool blocked,
                                                                                   int month, int first, int last)
{
    // A pop-up left blank passes 0 as its id.
    return std::make_shared<arguments::NewBudgetXRefArguments>(from, xFrom, to, xTo, std::move(comment), blocked,
                                                               month, first, last,
                                                               chosenId(accountPopupField).value_or(0),
                                                               chosenId(reasonCodePopupField).value_or(0));
}

// --- transfer

CTransferBudgetXRefSheetController::CTransferBudgetXRefSheetController(QWidget* parent) : BudgetSheet(parent)
{
    accountPopupField = new QComboBox;
    toAccountPopupField = new QComboBox;
    reasonCodePopupField = new QComboBox;
    budgetToField = amountField();
    form()->addRow(localizedText("BUDGETFROMACCOUNTLABEL"), accountPopupField);
    form()->addRow(localizedText("BUDGETTOACCOUNTLABEL"), toAccountPopupField);
    form()->addRow(localizedText("PopupLabelExpT"), reasonCodePopupField);
    form()->addRow(localizedText("BUDGETAMOUNTLABEL"), budgetToField);
}

void CTransferBudgetXRefSheetController::initialize(BudgetSheetContext& context)
{
    BudgetSheet::initialize(context);
    if (context.document) {
        fillAccounts(accountPopupField, *context.document);
        fillAccounts(toAccountPopupField, *context.document);
        fillCategories(reasonCodePopupField, *context.document);
    }
    const bool account = context.accountLine;
    const std::optional<long> own = context.lineId;
    // The line's own account or category is preselected but not fixed, and the target account
    // always starts blank.
    chooseId(accountPopupField, account ? own : std::nullopt);
    chooseId(reasonCodePopupField, account ? std::nullopt : own);
    chooseId(toAccountPopupField, std::nullopt);
    // A sheet used before must not offer the last amount again.
    budgetToField->setText(amountText(0.0));
    budgetToField->setFocus();
}

bool CTransferBudgetXRefSheetController::checkContents()
{
    MyDocument* document = mContext->document;
    const std::optional<long> from = chosenId(accountPopupField);
    const std::optional<long> to = chosenId(toAccountPopupField);
    const std::optional<long> category = chosenId(reasonCodePopupField);
    const std::optional<double> amount = amountOf(budgetToField);
    // A flag is true only when its id is chosen and a document is there to judge it. Without a
    // document all three flags are false.
    const int error = budget_page::checkTransfer(
        amount, from, to, category, from && document && document->isTransferableAccountId(*from),
        to && document && document->isTransferableAccountId(*to),
        category && document && document->isTransferReasonCodeId(*category));
    if (error) {
        // Error 242 goes to the amount. 244 with no source account, or 245, goes to the source
        // pop-up. 244 with no target, or 246, goes to the target pop-up. Everything else,
        // including 244 with both accounts chosen, goes to the category.
        QWidget* field = reasonCodePopupField;   // none chosen, or not one for transfers (247)
        if (error == 242)
            field = budgetToField;
        else if ((error == 244 && !from) || error == 245)
            field = accountPopupField;
        else if ((error == 244 && !to) || error == 246)
            field = toAccountPopupField;
        return refuse(error, field);
    }
    // The arguments run in the order amount, month, source account, category, target account.
    mContext->methodParam =
        std::make_shared<arguments::TransferBudgetXRefArguments>(*amount, mContext->month, *from, *category, *to);
    return true;
}

} // namespace ch
