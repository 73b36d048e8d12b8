/*
 * Edits a category group: a name, a kind chosen by one of three radio buttons, and a parent group
 * from a pop-up of the existing groups. initialize loads these from mLogic's temporary item, and
 * greys the kind when mLogic says it may not change. checkContents writes the name, the checked
 * kind and the parent back into the same item and lets mLogic judge it. A top-level group, whose
 * parent is itself, shows an empty parent pop-up.
 */
#include "ui/sheets/CNewMasterExpenseTypeController.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bridge/CMxpTItem.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CNumericTransformer.h"
#include "ui/controls/CPopupList.h"
#include "ui/controls/CTextField.h"
#include "ui/sheets/BookLists.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

CNewMasterExpenseTypeController::CNewMasterExpenseTypeController(QWidget* parent) : CPopupWindowAncestor(parent)
{
    setObjectName(QStringLiteral("newMasterExpenseType"));
    setWindowTitle(localizedText("CATEGORYGROUPSHEETTITLE"));
    auto* form = makeSheetForm();
    idField = addSheetRow(form, "FIELDID", makeValueLabel(this), "idField");
    nameField = addSheetRow(form, "FIELDNAME", new CTextField(this, 34), "nameField");
    auto* kinds = new QWidget(this);
    kinds->setObjectName(QStringLiteral("masterTypeField"));
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    masterTypeField = new QButtonGroup(this);
    const char* const kindKeys[] = {"SYSTEMTYPEINCOME", "SYSTEMTYPEEXPENSE", "SYSTEMTYPETRANSFER"};
    // Each button's id is its index in kindKeys, 0 to 2, and checkedId in checkContents turns that
    // id straight into the stored master type.
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new QRadioButton(localizedText(kindKeys[kind]), kinds);
        button->setObjectName(QStringLiteral("systemType%1").arg(kind));
        masterTypeField->addButton(button, kind);
        kindRow->addWidget(button);
    }
    kindRow->addStretch(1);
    form->addRow(localizedText("FIELDSYSTEMTYPE"), kinds);
    parentTypeField = addSheetRow(form, "FIELDPARENTGROUP", new CPopupList(this), "parentTypeField");
    balanceField = addSheetRow(form, "FIELDBALANCE", makeValueLabel(this), "balanceField");
    nameField->setMinimumWidth(260);
    watchPopup(parentTypeField);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(makeButtonRow(1));
}

void CNewMasterExpenseTypeController::initialize(const SheetParameters& parameters)
{
    CPopupWindowAncestor::initialize(parameters);
    mLogic.initialize(parameters);
    if (!mLogic.document())
        return;
    parentTypeField->setArray(book_lists::categoryGroups(mLogic.document()->books()));
    const CMxpTItem& item = *mLogic.temporaryItem();
    idField->setText(item.getId() ? QString::number(*item.getId()) : QString());
    nameField->setText(QString::fromStdString(item.getName()));
    // An exclusive group will not uncheck its last checked button, so exclusivity is lifted while
    // all are cleared and restored afterwards; a group with no kind then shows no button checked.
    masterTypeField->setExclusive(false);
    for (QAbstractButton* button : masterTypeField->buttons())
        button->setChecked(false);
    masterTypeField->setExclusive(true);
    // Only a kind that matches a button id is shown; a kind of 5 leaves all three unchecked.
    if (const auto kind = item.getMasterTypeAsObject(); kind && masterTypeField->button(*kind))
        masterTypeField->button(*kind)->setChecked(true);
    for (QAbstractButton* button : masterTypeField->buttons()) {
        button->setEnabled(mLogic.kindMayChange());
        // Greyed, they say why.
        button->setToolTip(mLogic.kindMayChange() ? QString() : localizedText("GROUPKINDFIXED"));
    }
    // A top-level group is its own parent: it is shown inside none.
    parentTypeField->clearValue();
    // Example: a group with id 7 and parent 7 shows an empty pop-up; a new group with no id shows
    // any parent it was given.
    if (const auto parent = item.mParentId(); parent && parent != item.getId())
        parentTypeField->setId(*parent);
    balanceField->setText(
        QString::fromStdString(CNumericTransformer().stringForObjectValue(item.getBalance().value_or(0.0))));
    nameField->setFocus(Qt::OtherFocusReason);
}

bool CNewMasterExpenseTypeController::checkContents()
{
    if (!mLogic.temporaryItem())
        return false;
    CMxpTItem& item = *mLogic.temporaryItem();
    item.setGetName(nameField->text().toStdString());
    // checkedId is -1 when no button is checked, which is stored as no kind.
    const int kind = masterTypeField->checkedId();
    item.setMMasterType(kind >= 0 ? std::optional<int>(kind) : std::nullopt);
    // The parent is stored as the pop-up holds it, which is empty for a top-level group loaded by
    // initialize.
    item.setMParentId(parentTypeField->objectValue());
    if (mLogic.checkContents())
        return true;
    // The keys go to the field the refusal names: the kind, else the name.
    if (item.getMasterTypeAsObject())
        nameField->setFocus(Qt::OtherFocusReason);
    return false;
}

void CNewMasterExpenseTypeController::dialogClosed(int returnCode, const SheetParameters& context)
{
    mLogic.dialogClosed(returnCode, context);
}

} // namespace ch
