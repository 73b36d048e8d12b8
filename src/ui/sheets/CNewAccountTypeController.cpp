/*
 * Edits an account type. initialize lets mLogic set up a temporary item from the parameters and
 * copies that item's id, name, accounting number, description, master type and balance into the
 * fields. checkContents writes the three typed texts back into the same item and lets mLogic
 * accept or refuse it. dialogClosed hands the return code to mLogic. The master-type pop-up is
 * filled and shown but never read back.
 */
#include "ui/sheets/CNewAccountTypeController.h"

#include <QLabel>
#include <QVBoxLayout>

#include "bridge/CAccTItem.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CNumericTransformer.h"
#include "ui/controls/CPopupList.h"
#include "ui/controls/CTextField.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

CNewAccountTypeController::CNewAccountTypeController(QWidget* parent) : CPopupWindowAncestor(parent)
{
    setObjectName(QStringLiteral("newAccountType"));
    setWindowTitle(localizedText("ACCOUNTTYPESHEETTITLE"));
    auto* form = makeSheetForm();
    idField = addSheetRow(form, "FIELDID", makeValueLabel(this), "idField");
    nameField = addSheetRow(form, "FIELDNAME", new CTextField(this, 34), "nameField");
    masterTypePopup = addSheetRow(form, "FIELDMASTERACCOUNTTYPE", new CPopupList(this), "masterTypePopup");
    classifiactionNumber = addSheetRow(form, "FIELDACCOUNTINGNR", new CTextField(this, 34), "classifiactionNumber");
    descriptionField = addSheetRow(form, "FIELDDESCRIPTION", new CTextField(this, 254), "descriptionField");
    localBalance = addSheetRow(form, "FIELDBALANCE", makeValueLabel(this), "localBalance");
    nameField->setMinimumWidth(260);
    // The master type is shown for reference only; checkContents does not read the pop-up, so
    // enabling it would offer a choice that is dropped at OK.
    masterTypePopup->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(makeButtonRow(2));
}

void CNewAccountTypeController::initialize(const SheetParameters& parameters)
{
    CPopupWindowAncestor::initialize(parameters);
    mLogic.initialize(parameters);
    // Everything below reads the books and dereferences the temporary item, so without a document
    // the fields keep whatever they showed before.
    if (!mLogic.document())
        return;
    masterTypePopup->setArray(book_lists::accountTypes(mLogic.document()->books()));
    const CAccTItem& item = *mLogic.temporaryItem();
    idField->setText(item.getId() ? QString::number(*item.getId()) : QString());
    nameField->setText(QString::fromStdString(item.getNameOnly()));
    classifiactionNumber->setText(QString::fromStdString(item.getAccountNumber()));
    descriptionField->setText(QString::fromStdString(item.getDescription()));
    masterTypePopup->clearValue();
    if (item.getMasterType())
        masterTypePopup->setId(*item.getMasterType());
    // Only an existing account type shows a balance, formatted by CNumericTransformer with a
    // missing balance shown as 0; a new one leaves the label empty.
    localBalance->setText(mLogic.itemToModify() ? QString::fromStdString(CNumericTransformer().stringForObjectValue(
                                                      item.getBalance().value_or(0.0)))
                                                : QString());
    nameField->setFocus(Qt::OtherFocusReason);
}

bool CNewAccountTypeController::checkContents()
{
    if (!mLogic.temporaryItem())
        return false;
    CAccTItem& item = *mLogic.temporaryItem();
    // The texts go in untrimmed, and mLogic.checkContents judges the item with exactly these
    // values.
    item.setGetNameOnly(nameField->text().toStdString());
    item.setGetAccountNumber(classifiactionNumber->text().toStdString());
    item.setGetDescription(descriptionField->text().toStdString());
    if (mLogic.checkContents())
        return true;
    // Both refusals (no name, a name in use) are about the name.
    nameField->setFocus(Qt::OtherFocusReason);
    return false;
}

void CNewAccountTypeController::dialogClosed(int returnCode, const SheetParameters& context)
{
    mLogic.dialogClosed(returnCode, context);
}

} // namespace ch
