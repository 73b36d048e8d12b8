/*
 * Builds the currency sheet; constructed with share true, it serves shares, which changes the
 * object name, the title and mLogic's mode. initialize has mLogic load CurrencySheetValues, fills
 * the three pop-ups from the books and copies the values into the fields. checkContents copies
 * them back through storeFields, lets mLogic validate, and on refusal moves the keys to the first
 * field whose value looks missing. The rate row reads "quantity symbol = factor base" and is kept
 * current by signals from the symbol field and the base-currency pop-up. addForm inserts a further
 * form above the buttons, aligned with the main one.
 */
#include "ui/sheets/CNewCurrencyController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "bridge/CCurRItem.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CAmountField.h"
#include "ui/controls/CPopupList.h"
#include "ui/controls/CTextField.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

namespace {

// Clearing first means an absent id leaves the pop-up empty instead of keeping an earlier choice;
// any present id, even 0, is passed to setId.
void showId(CPopupList* popup, const std::optional<long>& id)
{
    popup->clearValue();
    if (id)
        popup->setId(*id);
}

} // namespace

// The one-argument constructor builds the currency variant, with share false.
CNewCurrencyController::CNewCurrencyController(QWidget* parent) : CNewCurrencyController(parent, false) {}

CNewCurrencyController::CNewCurrencyController(QWidget* parent, bool share)
    : CPopupWindowAncestor(parent), mLogic(share)
{
    setObjectName(share ? QStringLiteral("NewShare") : QStringLiteral("NewCurrency"));
    setWindowTitle(localizedText(share ? "SHARESHEETTITLE" : "CURRENCYSHEETTITLE"));

    mForm = makeSheetForm();
    idField = addSheetRow(mForm, "FIELDID", makeValueLabel(this), "idField");
    symbolField = addSheetRow(mForm, "FIELDSYMBOL", new CTextField(this, 34), "symbolField");
    fullNameField = addSheetRow(mForm, "FIELDFULLNAME", new CTextField(this, 254), "fullNameField");
    baseCurrencyPopup = addSheetRow(mForm, "FIELDBASECURRENCY", new CPopupList(this), "baseCurrencyPopup");

    // "1 NEW = 1.00 EUR": the quantity of this currency worth the rate in its base.
    auto* rate = new QWidget(this);
    auto* rateRow = new QHBoxLayout(rate);
    rateRow->setContentsMargins(0, 0, 0, 0);
    conversionQuantityField = new CAmountField(rate);
    conversionQuantityField->setObjectName(QStringLiteral("conversionQuantityField"));
    // Fixed widths: squeezed by a long base-currency name, the fields showed
    // the end of their text alone ("0.00" for a quantity of 100.00).
    conversionQuantityField->setFixedWidth(70);
    // mSymbolName takes symbolField's text through the textChanged connection below, so the rate
    // row names the symbol as it is typed.
    mSymbolName = new QLabel(rate);
    conversionFactorField = new CAmountField(rate);
    conversionFactorField->setObjectName(QStringLiteral("conversionFactorField"));
    conversionFactorField->setPrecise(true);
    conversionFactorField->setFixedWidth(110);
    mBaseCurrencyName = new QLabel(rate);
    mBaseCurrencyName->setObjectName(QStringLiteral("mBaseCurrencyName"));
    rateRow->addWidget(conversionQuantityField);
    rateRow->addWidget(mSymbolName);
    rateRow->addWidget(new QLabel(QStringLiteral("="), rate));
    rateRow->addWidget(conversionFactorField);
    rateRow->addWidget(mBaseCurrencyName);
    rateRow->addStretch(1);
    mForm->addRow(localizedText("FIELDFACTOR"), rate);

    fluctuationsPLAccountPopup =
        addSheetRow(mForm, "FIELDFLUCTUATIONACCOUNT", new CPopupList(this), "fluctuationsPLAccountPopup");
    fluctuationsReasonsPopup =
        addSheetRow(mForm, "FIELDFLUCTUATIONCATEGORY", new CPopupList(this), "fluctuationsReasonsPopup");
    internetSymbol = addSheetRow(mForm, "FIELDINTERNETSYMBOL", new CTextField(this, 34), "internetSymbol");
    symbolField->setMinimumWidth(260);
    // All three pop-ups get the same treatment: watchPopup and swallowReturnIn.
    for (CPopupList* popup : {baseCurrencyPopup, fluctuationsPLAccountPopup, fluctuationsReasonsPopup}) {
        watchPopup(popup);
        swallowReturnIn(popup);
    }
    connect(symbolField, &QLineEdit::textChanged, mSymbolName, &QLabel::setText);
    // The label is derived from the pop-up's shown text, so any change of entry, including
    // clearValue and setId in loadFields, updates it.
    connect(baseCurrencyPopup, &QComboBox::currentTextChanged, this, [this] { showBaseCurrencyName(); });

    mLayout = new QVBoxLayout(this);
    mLayout->setContentsMargins(20, 18, 20, 14);
    mLayout->addLayout(mForm);
    mLayout->addSpacing(8);
    mLayout->addLayout(makeButtonRow(5));
}

void CNewCurrencyController::addForm(QFormLayout* form)
{
    // Above the spacing and the buttons.
    mLayout->insertLayout(mLayout->count() - 2, form);
    // Both forms are aligned together so their labels share one column width.
    alignFormLabels({mForm, form});
}

void CNewCurrencyController::showBaseCurrencyName()
{
    // "0.92 EUR": the pop-up's entry "EUR : Euro" by its symbol.
    mBaseCurrencyName->setText(baseCurrencyPopup->currentText().section(QStringLiteral(" : "), 0, 0));
}

void CNewCurrencyController::initialize(const SheetParameters& parameters)
{
    CPopupWindowAncestor::initialize(parameters);
    mLogic.initialize(parameters);
    if (!mLogic.document())
        return;
    fillPopups();
    loadFields();
    // The rate is typed only for a new currency; an existing one shows its stored rate greyed,
    // with the RATEFROMADAY tooltip.
    conversionQuantityField->setEnabled(mLogic.isNewCurrency());
    conversionFactorField->setEnabled(mLogic.isNewCurrency());
    for (QWidget* field : {static_cast<QWidget*>(conversionQuantityField), static_cast<QWidget*>(conversionFactorField)})
        field->setToolTip(mLogic.isNewCurrency() ? QString() : localizedText("RATEFROMADAY"));
    // The books price a currency in the home currency whatever base it
    // names, and read it back so, and a share keeps the base it was made in:
    // only a new share's base is chosen. A base missing is asked for.
    baseCurrencyPopup->setEnabled((mLogic.isShare() && mLogic.isNewCurrency()) ||
                                  !baseCurrencyPopup->objectValue());
    // Greyed, it says why.
    baseCurrencyPopup->setToolTip(baseCurrencyPopup->isEnabled()
                                      ? QString()
                                      : localizedText(mLogic.isShare() ? "SHAREBASEFIXED" : "CURRENCYBASEFIXED"));
    symbolField->setFocus(Qt::OtherFocusReason);
}

void CNewCurrencyController::fillPopups()
{
    // Requires a document, which initialize checks before calling this.
    CDocAccounting* books = mLogic.document()->books();
    baseCurrencyPopup->setArray(book_lists::currencies(books));
    fluctuationsPLAccountPopup->setArray(book_lists::profitAndLossAccounts(books));
    fluctuationsReasonsPopup->setArray(book_lists::categories(books));
}

void CNewCurrencyController::loadFields()
{
    const CurrencySheetValues& v = mLogic.values();
    const auto& item = mLogic.itemToModify();
    idField->setText(item && item->getId() ? QString::number(*item->getId()) : QString());
    symbolField->setText(QString::fromStdString(v.symbol));
    fullNameField->setText(QString::fromStdString(v.fullName));
    internetSymbol->setText(QString::fromStdString(v.internetSymbol));
    showId(baseCurrencyPopup, v.baseCurrencyId);
    // Called directly as well, since currentTextChanged does not fire when setId leaves the shown
    // text unchanged.
    showBaseCurrencyName();
    // The stored quantity is a whole number but the field takes a double; a missing quantity
    // leaves the field empty.
    conversionQuantityField->setValue(v.quantity ? std::optional<double>(static_cast<double>(*v.quantity))
                                                 : std::nullopt);
    conversionFactorField->setValue(v.factor);
    showId(fluctuationsPLAccountPopup, v.fluctuationAccountId);
    showId(fluctuationsReasonsPopup, v.fluctuationCategoryId);
}

void CNewCurrencyController::storeFields()
{
    CurrencySheetValues& v = mLogic.values();
    // Trimming makes a field of blanks count as empty, both for mLogic and for the focus search in
    // checkContents.
    v.symbol = symbolField->text().trimmed().toStdString();
    v.fullName = fullNameField->text().trimmed().toStdString();
    v.internetSymbol = internetSymbol->text().trimmed().toStdString();
    v.baseCurrencyId = baseCurrencyPopup->objectValue();
    const std::optional<double> quantity = conversionQuantityField->value();
    // A part of a unit is no quantity.
    v.quantity = quantity ? std::optional<long>(static_cast<long>(std::floor(*quantity))) : std::nullopt;
    v.factor = conversionFactorField->value();
    v.fluctuationAccountId = fluctuationsPLAccountPopup->objectValue();
    v.fluctuationCategoryId = fluctuationsReasonsPopup->objectValue();
}

bool CNewCurrencyController::checkContents()
{
    if (!mLogic.document())
        return false;
    storeFields();
    if (mLogic.checkContents())
        return true;
    // The message lists every field still to fill; the keys go to the first.
    const CurrencySheetValues& v = mLogic.values();
    // An id counts as given only if it is positive; a missing id or 0 does not.
    auto given = [](const std::optional<long>& id) { return id.value_or(0) > 0; };
    QWidget* first = nullptr;
    // The fields are tested in form order, and the first one whose stored value fails gets the
    // keys; if none fails, first stays null and the focus does not move.
    if (v.symbol.empty())
        first = symbolField;
    else if (v.fullName.empty())
        first = fullNameField;
    else if (!given(v.baseCurrencyId))
        first = baseCurrencyPopup;
    else if (!v.quantity || *v.quantity < 1)
        first = conversionQuantityField;
    else if (!v.factor || *v.factor <= 0.0)
        first = conversionFactorField;
    else if (fluctuationsPLAccountPopup && fluctuationsPLAccountPopup->isVisible() && !given(v.fluctuationAccountId))
        first = fluctuationsPLAccountPopup;
    else if (!given(v.fluctuationCategoryId))
        first = fluctuationsReasonsPopup;
    // A disabled target is skipped: for an existing currency whose base is missing, the greyed
    // rate fields are never focused.
    if (first && first->isVisible() && first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
    return false;
}

void CNewCurrencyController::dialogClosed(int returnCode, const SheetParameters& context)
{
    mLogic.dialogClosed(returnCode, context);
}

} // namespace ch
