/*
 * A VAT rate sheet with a name, a VAT and a fiscal percentage, three account popups, an
 * expense-category popup and three "create" checkboxes. initializeFor stores the context, makes
 * sure it has arguments, and fills the popups from the document's books before showing the
 * arguments in them. Each checkbox toggle writes its flag into the arguments and recomputes which
 * controls are enabled through VATRateSheetChoicesFor. checkContents copies the controls back into
 * the same arguments and runs checkVATRateSheet. On refusal it raises the error, naming the
 * field's label where the error is one of the two field errors, and moves focus to that field.
 */
#include "business/views/CVATRateDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "business/BusinessOfDocument.h"
#include "business/GXVATRate.h"
#include "document/MyDocument.h"
#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/user_defaults.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetForm.h"

namespace ch::business {

namespace {

// The application default that files VAT paid under property (the header that
// declares it clashes with the command executor's).
constexpr std::string_view kVATPaidIsProperty = "VATPaidIsProperty";
// "Some required information is missing or invalid": said of one field here.
constexpr long kValueMissingOrInvalid = 129;
// "Please enter a percentage from 0 to 100": said of the field it concerns.
constexpr long kPercentageOutOfRange = 272;

// Reads a field as a number, or nothing when it is blank or unreadable. For example, " 7,7 %"
// loses the percent sign, becomes "7.7" and reads 7.7; "abc" gives nullopt.
std::optional<double> numberIn(const QLineEdit* field)
{
    QString text = field->text().trimmed();
    // "20%" and "20 %" are a percentage as people write one.
    if (text.endsWith(QLatin1Char('%'))) text.chop(1);
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Twelve significant digits show 7.7 as "7.7" rather than with binary rounding noise; an absent
// value shows as an empty field.
QString numberText(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'g', 12) : QString();
}

// An absent id, or one the popup's list does not contain, clears the popup instead of leaving an
// earlier choice shown.
void showId(CPopupList* popup, const std::optional<long>& id)
{
    if (!id || !popup->setId(*id)) popup->clearValue();
}

} // namespace

CVATRateDialog::CVATRateDialog(QWidget* parent) : CPopupWindowAncestor(parent)
{
    setObjectName(QStringLiteral("VATRateDialog"));
    setWindowTitle(localizedText("VATRATESHEETTITLE"));
    // Kept so that raiseError can find a field's label through labelForField.
    auto* form = mForm = makeSheetForm();
    nameField = addSheetRow(form, "FIELDNAME", new QLineEdit(this), "nameField");
    rateField = addSheetRow(form, "FIELDVATPERCENTAGE", new QLineEdit(this), "rateField");
    fiscalField = addSheetRow(form, "FIELDFISCALPERCENTAGE", new QLineEdit(this), "fiscalField");
    createAccountsBox = new QCheckBox(localizedText("VATCREATEACCOUNTS"), this);
    createAccountsBox->setObjectName(QStringLiteral("createAccounts"));
    form->addRow(QString(), createAccountsBox);
    VATPaidAccountId = addSheetRow(form, "FIELDVATPAIDACCOUNT", new CPopupList(this), "VATPaidAccountId");
    VATReceivedAccountId = addSheetRow(form, "FIELDVATRECEIVEDACCOUNT", new CPopupList(this), "VATReceivedAccountId");
    createAccountReconciledBox = new QCheckBox(localizedText("VATCREATERECONCILED"), this);
    createAccountReconciledBox->setObjectName(QStringLiteral("createAccountReconciled"));
    form->addRow(QString(), createAccountReconciledBox);
    VATReconciledAccountId =
        addSheetRow(form, "FIELDVATRECONCILEDACCOUNT", new CPopupList(this), "VATReconciledAccountId");
    createCategoryBox = new QCheckBox(localizedText("VATCREATECATEGORY"), this);
    createCategoryBox->setObjectName(QStringLiteral("createCategoryInvoicedNotReceived"));
    form->addRow(QString(), createCategoryBox);
    VATInvoicedNotYetReceivedCategory =
        addSheetRow(form, "FIELDVATNOTRECEIVEDCATEGORY", new CPopupList(this), "VATInvoicedNotYetReceivedCategory");
    VATInvoicedNotYetReceivedCategory->setEditable(false);
    for (CPopupList* popup : {VATPaidAccountId, VATReceivedAccountId, VATReconciledAccountId,
                              VATInvoicedNotYetReceivedCategory})
        watchPopup(popup);
    nameField->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow());

    // Each toggle goes through a setter that records the choice in the arguments and refreshes the
    // enabled states.
    connect(createAccountsBox, &QCheckBox::toggled, this, [this](bool on) { setCreateAccounts(on); });
    connect(createAccountReconciledBox, &QCheckBox::toggled, this,
            [this](bool on) { setCreateAccountReconciled(on); });
    connect(createCategoryBox, &QCheckBox::toggled, this,
            [this](bool on) { setCreateCategoryInvoicedNotReceived(on); });
}

void CVATRateDialog::initializeFor(const VATRateSheetContext& context)
{
    mContext = context;
    // A sheet opened without arguments starts from empty ones, so showArguments, the setters and
    // takeControls always have an object to use.
    if (!mContext.arguments) mContext.arguments = std::make_shared<arguments::VATRateArguments>();
    // Without a document the popups stay unfilled and nothing is shown.
    if (!mContext.document) return;
    // The popups are filled before showArguments, so that showId finds the argument ids among the
    // listed entries.
    fillPopups();
    showArguments();
    nameField->setFocus();
}

void CVATRateDialog::fillPopups()
{
    if (!mContext.document) return;
    CDocAccounting* books = mContext.document->accounting();
    // The application default decides whether VAT paid is offered among property accounts or among
    // profit-and-loss accounts.
    const bool paidIsProperty = UserDefaults::standard().boolForKey(kVATPaidIsProperty);
    const GXVATRate* rate = mContext.objectToModify.get();
    // The rate's own account, dragged since into an account type of another
    // kind, is no longer among those of its kind: then every account is
    // offered, so that the sheet shows it and OK keeps it.
    auto offer = [books](CPopupList* popup, CNamedListArray* accounts, std::optional<long> own) {
        popup->setArray(accounts);
        if (own && !popup->setId(*own)) popup->setArray(book_lists::accounts(books));
    };
    offer(VATPaidAccountId,
          paidIsProperty ? book_lists::propertyAccounts(books) : book_lists::profitAndLossAccounts(books),
          rate ? rate->accountIdPaid() : std::nullopt);
    offer(VATReceivedAccountId, book_lists::debtAccounts(books), rate ? rate->accountIdReceived() : std::nullopt);
    offer(VATReconciledAccountId, book_lists::debtAccounts(books), rate ? rate->accountIdReconciled() : std::nullopt);
    VATInvoicedNotYetReceivedCategory->setArray(book_lists::expenseCategories(books));
}

// Only the three account popups count here; the category popup does not.
bool CVATRateDialog::isCombobox(const QWidget* control) const
{
    return control == VATPaidAccountId || control == VATReceivedAccountId || control == VATReconciledAccountId;
}

void CVATRateDialog::showArguments()
{
    const arguments::VATRateArguments& values = *mContext.arguments;
    nameField->setText(QString::fromStdString(values.name.value_or("")));
    rateField->setText(numberText(values.rate));
    fiscalField->setText(numberText(values.fiscalPCT));
    showId(VATPaidAccountId, values.accountIdPaid);
    showId(VATReceivedAccountId, values.accountIdReceived);
    showId(VATReconciledAccountId, values.accountIdReconciled);
    showId(VATInvoicedNotYetReceivedCategory, values.categoryInvoicedNotReceivedId);
    // The blockers keep setChecked from firing toggled, which would write each flag back into the
    // arguments through the setters; the enabled states are refreshed once afterwards.
    const QSignalBlocker a(createAccountsBox), b(createAccountReconciledBox), c(createCategoryBox);
    createAccountsBox->setChecked(values.createAccounts.value_or(false));
    createAccountReconciledBox->setChecked(values.createAccountReconciled.value_or(false));
    createCategoryBox->setChecked(values.createCategoryInvoicedNotReceived.value_or(false));
    refreshEnabledStates();
}

VATRateSheetChoices CVATRateDialog::choices() const
{
    // Without arguments every choice takes its default.
    return mContext.arguments ? VATRateSheetChoicesFor(*mContext.arguments) : VATRateSheetChoices();
}

// Which controls are enabled follows entirely from the arguments, so this runs after every change
// of a create flag and whenever the arguments are shown.
void CVATRateDialog::refreshEnabledStates()
{
    const VATRateSheetChoices open = choices();
    createAccountsBox->setEnabled(open.createAccountsPossible);
    createAccountReconciledBox->setEnabled(open.createReconciliationAccountPossible);
    createCategoryBox->setEnabled(open.createCategoryInvoicedNotReceivedPossible);
    VATPaidAccountId->setEnabled(open.selectAccountsPossible);
    VATReceivedAccountId->setEnabled(open.selectAccountsPossible);
    VATReconciledAccountId->setEnabled(open.selectReconciliationAccountPossible);
    VATInvoicedNotYetReceivedCategory->setEnabled(open.selectCategoryInvoicedNotReceivedPossible);
}

void CVATRateDialog::setCreateAccounts(bool create)
{
    if (!mContext.arguments) return;
    mContext.arguments->createAccounts = create;
    // The setter may be called with a state the box does not show yet; the blocker keeps
    // setChecked from re-entering through toggled.
    const QSignalBlocker quiet(createAccountsBox);
    createAccountsBox->setChecked(create);
    refreshEnabledStates();
}

void CVATRateDialog::setCreateAccountReconciled(bool create)
{
    if (!mContext.arguments) return;
    mContext.arguments->createAccountReconciled = create;
    const QSignalBlocker quiet(createAccountReconciledBox);
    createAccountReconciledBox->setChecked(create);
    refreshEnabledStates();
}

void CVATRateDialog::setCreateCategoryInvoicedNotReceived(bool create)
{
    if (!mContext.arguments) return;
    mContext.arguments->createCategoryInvoicedNotReceived = create;
    const QSignalBlocker quiet(createCategoryBox);
    createCategoryBox->setChecked(create);
    refreshEnabledStates();
}

void CVATRateDialog::takeControls()
{
    // Needs arguments; checkContents makes sure they exist before calling this.
    arguments::VATRateArguments& values = *mContext.arguments;
    const QString name = nameField->text().trimmed();
    // A blank name is stored as no name rather than as an empty string.
    values.name = name.isEmpty() ? std::nullopt : std::optional<std::string>(name.toStdString());
    // A blank or unreadable percentage becomes nullopt and is left for checkVATRateSheet to judge.
    values.rate = numberIn(rateField);
    values.fiscalPCT = numberIn(fiscalField);
    values.accountIdPaid = VATPaidAccountId->objectValue();
    values.accountIdReceived = VATReceivedAccountId->objectValue();
    values.accountIdReconciled = VATReconciledAccountId->objectValue();
    // The popup lists the categories that stand as expenses now; the rate's
    // own category may stand otherwise (a credit note turned its balance)
    // and then is kept, not dropped.
    if (const std::optional<long> category = VATInvoicedNotYetReceivedCategory->objectValue())
        values.categoryInvoicedNotReceivedId = category;
}

// Maps the field named by the check to its widget. VATRateSheetField::None gives no widget, so
// raiseError then falls back to the plain numbered error and no focus moves.
QWidget* CVATRateDialog::controlFor(VATRateSheetField field) const
{
    switch (field) {
    case VATRateSheetField::Name: return nameField;
    case VATRateSheetField::Percentage: return fiscalField;
    case VATRateSheetField::Rate: return rateField;
    case VATRateSheetField::PaidAccount: return VATPaidAccountId;
    case VATRateSheetField::ReceivedAccount: return VATReceivedAccountId;
    case VATRateSheetField::None: break;
    }
    return nullptr;
}

bool CVATRateDialog::checkContents()
{
    // Without a document or arguments there is nothing to check, and the sheet stays open.
    if (!mContext.document || !mContext.arguments) return false;
    auto* business = dynamic_cast<BusinessOfDocument*>(mContext.document->business());
    // The check needs a BusinessOfDocument; a document whose business is another kind is refused.
    if (!business) return false;
    // The controls are copied first, so the check sees what is on screen, including values the
    // checkboxes did not write.
    takeControls();
    const VATRateSheetCheck check = checkVATRateSheet(*business, *mContext.arguments, mContext.objectToModify.get());
    if (check.accepted()) return true;
    QWidget* control = controlFor(check.focus);
    raiseError(check.error, control);
    if (control) control->setFocus();
    return false;
}

// Only the errors for a missing or invalid value and for an out-of-range percentage name the
// field, and only when the field has a QLabel. Every other case goes to CErrorManager unchanged. A
// label "Name:" becomes "Name" in the message.
void CVATRateDialog::raiseError(long number, QWidget* control) const
{
    auto* label = control ? qobject_cast<QLabel*>(mForm->labelForField(control)) : nullptr;
    const bool named = number == kValueMissingOrInvalid || number == kPercentageOutOfRange;
    if (!named || !label) return CErrorManager::RaiseError(number);
    QString name = label->text().trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    Alert alert;
    alert.number = number;
    alert.title = localized("ERROR");
    alert.message = formatMessage(
        localized(number == kValueMissingOrInvalid ? "FIELDMISSINGORINVALID" : "FIELDPERCENTAGEOUTOFRANGE"),
        {name.toStdString()});
    alert.defaultButton = localized("OK");
    alertPresenter().showError(alert);
}

void CVATRateDialog::dialogClosed(int returnCode, const SheetParameters& context)
{
    CPopupWindowAncestor::dialogClosed(returnCode, context);
    // Listeners learn the return code only after the base class has handled the closing.
    emit closedWithReturn(returnCode);
}

} // namespace ch::business
