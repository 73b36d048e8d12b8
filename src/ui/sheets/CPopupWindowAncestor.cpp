/*
 * Base of the entry and edit sheets: it keeps the opener's parameters, builds the Help, Cancel and
 * OK row, and routes OK through the fields' own end of editing, then the subclass's checkContents,
 * then a check of the books' character set, before ending the sheet. It snapshots every editable
 * value right after opening so that Escape can ask before dropping changes. After a refusal it
 * keeps the refused line edit's text selected, even across deactivation. It filters Return in
 * watched pop-ups, and ignores an OK that arrives from a key within 100 ms of a pop-up closing its
 * list.
 */
#include "ui/sheets/CPopupWindowAncestor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QPushButton>

#include "document/app/CharacterSetNotice.h"
#include "model/foundation/CErrorManager.h"
#include "platform/core/alerts.h"
#include "platform/gui/help_opener.h"
#include "platform/gui/localized_text.h"
#include "ui/controls/CPopupList.h"
#include "ui/controls/EditingField.h"

namespace ch {

namespace {
constexpr auto kReturnGuard = std::chrono::milliseconds(100);
constexpr long kCloseWithChangesQuestion = 375;
} // namespace

CPopupWindowAncestor::CPopupWindowAncestor(QWidget* parent)
    : Sheet(parent), mClock([] { return std::chrono::steady_clock::now(); })
{
}

void CPopupWindowAncestor::initialize(const SheetParameters& parameters)
{
    // Copied whole; a second call replaces the first dictionary rather than merging into it.
    mDictionary = parameters;
}

void CPopupWindowAncestor::openSheet(QWidget* window, const SheetParameters& parameters)
{
    initialize(parameters);
    // Copied, so the end call-back gets this opening's dictionary even if the sheet is opened
    // again before it runs.
    const SheetParameters context = parameters;
    mToldTextsNotHeld = false;
    mRefusedField = nullptr;
    begin(window, [this, context](int code) { dialogClosed(code, context); });
    initialize(parameters);
    // Snapshot taken after the second initialize, so that values filled in by the subclass count
    // as the starting point and not as changes.
    mOpeningValues = fieldValues();
}

QStringList CPopupWindowAncestor::fieldValues() const
{
    // Every field a person can change, in the order of the sheet's children.
    QStringList values;
    // The order follows findChildren, which is the same from one call to the next, so two
    // snapshots can be compared entry by entry.
    for (const QWidget* child : findChildren<QWidget*>()) {
        // The index and the text are both kept, so picking another entry with the same text still
        // counts as a change.
        if (const auto* box = qobject_cast<const QComboBox*>(child))
            values << QString::number(box->currentIndex()) + u'|' + box->currentText();
        else if (const auto* line = qobject_cast<const QLineEdit*>(child))
            values << (qobject_cast<const QComboBox*>(line->parentWidget()) ? QString() : line->text());
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(child))
            values << spin->text();
        else if (const auto* text = qobject_cast<const QTextEdit*>(child))
            values << text->toPlainText();
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(child))
            values << plain->toPlainText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && button->isCheckable())
            values << QString::number(button->isChecked());
        else if (const auto* table = qobject_cast<const QAbstractItemView*>(child); table && table->model() &&
                 table->editTriggers() != QAbstractItemView::NoEditTriggers) {
            // A table a person types in: what its cells show (a cell left
            // by a click is written there, its editor gone).
            const QAbstractItemModel& cells = *table->model();
            // Each cell adds one entry, so a row added or removed changes the list's length and
            // the comparison fails.
            for (int row = 0; row < cells.rowCount(); ++row)
                for (int column = 0; column < cells.columnCount(); ++column)
                    values << cells.index(row, column).data().toString();
        }
    }
    return values;
}

bool CPopupWindowAncestor::hasChangedValues() const
{
    // Always false for a sheet opened without openSheet, because no snapshot exists.
    return mOpeningValues && fieldValues() != *mOpeningValues;
}

void CPopupWindowAncestor::dialogClosed(int, const SheetParameters&) {}

std::string CPopupWindowAncestor::helpAnchorForTag(int tag)
{
    static const char* const anchors[] = {"startPage", "categories", "accounts", "transactions",
                                          "reports",   "shares",     "budgets",  "discover"};
    // There are eight anchors, so for example tag 5 gives "shares"; a negative tag or one above 7
    // gives the index page.
    if (tag >= 0 && tag < 8)
        return anchors[tag];
    return "indexpage";
}

void CPopupWindowAncestor::okClicked()
{
    // A Return whose key press closed a pop-up's list less than 100 ms earlier reaches here while
    // mHandlingKey is set, and is ignored.
    if (mHandlingKey && dateComboboxSelectionChanged && mClock() - *dateComboboxSelectionChanged < kReturnGuard)
        return;
    // The field that had the focus gets it back after a refusal that names
    // no other.
    const QPointer<QWidget> typing = focusWidget();
    // Cleared before checking, so only a refusal from this OK click is reselected later.
    mRefusedField = nullptr;
    if (OKButton)
        OKButton->setFocus(Qt::OtherFocusReason);
    // The fields end their editing first, so checkContents reads committed values; if a field
    // refuses, checkContents is never asked.
    if (!endEditingOfFields() || !checkContents()) {
        giveKeysToRefusedField(typing);
        return;
    }
    // The texts are measured while the fields still hold what OK accepted; the notice comes only
    // after the sheet has ended with kConfirmed.
    const bool held = booksHoldTexts();
    endSheet(kConfirmed);
    if (!held) tellTextsNotHeld();
}

void CPopupWindowAncestor::giveKeysToRefusedField(QWidget* typing)
{
    // A button (OK, or a sheet's own "OK and Next") is no field.
    auto isField = [](QWidget* widget) { return widget && !qobject_cast<QAbstractButton*>(widget); };
    // If checkContents moved the focus to a field, that field wins; if the focus stayed on a
    // button, the field typed in before OK takes over, provided it is still visible and enabled.
    QWidget* field = focusWidget();
    if (!isField(field) && isField(typing) && typing->isVisible() && typing->isEnabled()) {
        typing->setFocus(Qt::OtherFocusReason);
        field = typing;
    }
    if (!isField(field))
        return;
    // What is typed next replaces the refused text, also once the message
    // is closed: the field loses its selection while the message stands.
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    // For an editable combo box the selection goes to its line edit; a combo box without one, or
    // any other widget, gets the focus but no reselection.
    if (auto* box = qobject_cast<QComboBox*>(field))
        line = box->lineEdit();
    if (!line)
        return;
    line->selectAll();
    mRefusedField = line;
    mRefusedText = line->text();
}

void CPopupWindowAncestor::changeEvent(QEvent* event)
{
    Sheet::changeEvent(event);
    // Runs only when the sheet has just become active and a refused text is still tracked.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !mRefusedField)
        return;
    // The refused text, untouched since, is selected again whenever the
    // sheet is active again (a window that goes inactive loses it); once
    // the person changed it, it is theirs.
    QLineEdit* line = mRefusedField;
    // Any edit since the refusal, even one that comes back to the same text, only ends the
    // tracking if the text differs now.
    if (line->text() != mRefusedText) {
        mRefusedField = nullptr;
        return;
    }
    QWidget* focus = focusWidget();
    // Reselects only when the focus sits in the refused field or within it, so a person who moved
    // elsewhere is not pulled back.
    if (focus && (focus == line || focus->isAncestorOf(line) || line->isAncestorOf(focus)))
        line->selectAll();
}

bool CPopupWindowAncestor::booksHoldTexts() const
{
    // The std::string copies own the bytes that the string_views passed below point into, so they
    // must outlive the call.
    std::vector<std::string> texts;
    for (const QString& text : textsForBooks()) texts.push_back(text.toStdString());
    return characterSetHoldsAll(std::vector<std::string_view>(texts.begin(), texts.end()));
}

void CPopupWindowAncestor::tellTextsNotHeld()
{
    // Reset by each openSheet, so the notice appears at most once per opening.
    if (mToldTextsNotHeld) return;
    mToldTextsNotHeld = true;
    showInfoText(characterSetNotice());
}

void CPopupWindowAncestor::cancelClicked()
{
    endSheet(kCancelled);
}

void CPopupWindowAncestor::showHelp()
{
    std::string anchor = helpAnchor();
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        anchor = helpAnchorForTag(button->property("tag").toInt());
    HelpOpener().openAnchor(anchor);
}

void CPopupWindowAncestor::comboBoxWillDismiss()
{
    // Stamps the close time that okClicked compares with kReturnGuard.
    dateComboboxSelectionChanged = mClock();
}

bool CPopupWindowAncestor::endEditingOfFields()
{
    for (QWidget* child : findChildren<QWidget*>()) {
        // Disabled fields are skipped, so a field the person cannot reach never blocks OK.
        if (!child->isEnabled())
            continue;
        if (auto* field = dynamic_cast<EditingField*>(child); field && !field->endEditing())
            return false;
    }
    return true;
}

void CPopupWindowAncestor::discardEditingOfFields()
{
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* field = dynamic_cast<EditingField*>(child))
            field->discardEditing();
}

void CPopupWindowAncestor::done(int returnCode)
{
    // Only a running sheet discards; by then OK has already taken the fields' values through
    // endEditingOfFields.
    if (isRunning())
        discardEditingOfFields();
    Sheet::done(returnCode);
}

QHBoxLayout* CPopupWindowAncestor::makeButtonRow(int helpTag)
{
    auto* row = new QHBoxLayout;
    HelpButton = new QPushButton(QStringLiteral("?"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    HelpButton->setProperty("tag", helpTag);
    // Square button: its width is set to its own height hint.
    HelpButton->setFixedWidth(HelpButton->sizeHint().height());
    HelpButton->setAutoDefault(false);
    // Without focus, clicking help leaves the focus in the field typed in.
    HelpButton->setFocusPolicy(Qt::NoFocus);
    CancelButton = new QPushButton(localizedText("CANCEL"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Only OK is default, so Return that reaches the sheet triggers OK.
    CancelButton->setAutoDefault(false);
    OKButton = new QPushButton(localizedText("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // A click on OK leaves the focus in the field typed in, so that a
    // refusal gives the keys back there; Tab still reaches the button.
    OKButton->setFocusPolicy(Qt::TabFocus);
    OKButton->setMinimumWidth(90);
    CancelButton->setMinimumWidth(90);
    row->addWidget(HelpButton);
    row->addStretch(1);
    row->addWidget(CancelButton);
    row->addWidget(OKButton);
    connect(OKButton, &QPushButton::clicked, this, &CPopupWindowAncestor::okClicked);
    connect(CancelButton, &QPushButton::clicked, this, &CPopupWindowAncestor::cancelClicked);
    connect(HelpButton, &QPushButton::clicked, this, &CPopupWindowAncestor::showHelp);
    return row;
}

void CPopupWindowAncestor::watchPopup(CPopupList* popup)
{
    // Each watched pop-up stamps the time of its list's closing, which feeds the Return guard in
    // okClicked.
    connect(popup, &CPopupList::listDismissed, this, &CPopupWindowAncestor::comboBoxWillDismiss);
}

void CPopupWindowAncestor::swallowReturnIn(QWidget* popup)
{
    // The line edit of an editable combo box gets the key first, so the filter is installed on it
    // too.
    popup->installEventFilter(this);
    if (auto* box = qobject_cast<QComboBox*>(popup); box && box->lineEdit())
        box->lineEdit()->installEventFilter(this);
}

void CPopupWindowAncestor::keyPressEvent(QKeyEvent* event)
{
    // Typed values are not thrown away by a key pressed by mistake.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isRunning() &&
        hasChangedValues() &&
        !CErrorManager::AskQuestion(kCloseWithChangesQuestion, ButtonKey("NO"), ButtonKey("YES"))) {
        event->accept();
        return;
    }
    // Marks that any okClicked reached during this call comes from a key, which enables the pop-up
    // guard.
    mHandlingKey = true;
    Sheet::keyPressEvent(event);
    mHandlingKey = false;
}

bool CPopupWindowAncestor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return ends the pop-up's typing, not the sheet.
            if (auto* box = qobject_cast<CPopupList*>(watched) ? qobject_cast<CPopupList*>(watched)
                                                               : qobject_cast<CPopupList*>(watched->parent()))
                box->resetIndex();
            // Consumed in both cases, so Return never reaches the sheet's default OK.
            return true;
        }
    }
    return Sheet::eventFilter(watched, event);
}

} // namespace ch
