/*
 * Lets the user pick an object of a named list in an editable combo box, by choosing a row or by
 * typing a name, which completes inline and case-insensitively on its first letters. The rows come
 * from a CPopupListDataSource the control owns, shown through a PopupListModel. When that data
 * source calls listChanged, the list reloads and keeps either the object shown or the typed text.
 * objectValue turns the text back into an id.
 */
#include "ui/controls/CPopupList.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyle>

#include "model/CNonVisual.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/controls/PopupListModel.h"

namespace ch {

CPopupList::CPopupList(QWidget* parent)
    : QComboBox(parent), mDataSource(std::make_unique<CPopupListDataSource>())
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(10);
    setAcceptDrops(true);
    mModel = new PopupListModel(*mDataSource, this);
    setModel(mModel);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setModelSorting(QCompleter::UnsortedModel);
    completer()->setFilterMode(Qt::MatchStartsWith);
    setCurrentIndex(-1);
    // The destructor clears this callback, so the data source keeps nothing that calls into a
    // destroyed control.
    mDataSource->listChanged = [this] { reloadKeepingText(); };
    // Read while the entries and the list agree (an entry is chosen, or set
    // after a reload), so that a later reload knows which object was shown.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        const CNonVisual* object = index >= 0 ? mDataSource->objectAtIndex(index) : nullptr;
        mChosenId = object ? std::optional<long>(object->Get_Id()) : std::nullopt;
        mChosenName = object ? itemText(index) : QString();
    });
}

CPopupList::~CPopupList()
{
    mDataSource->listChanged = nullptr;
}

void CPopupList::setArray(CNamedListArray* list)
{
    setArray(list, CPopupListDataSource::kNoType, -1);
}

void CPopupList::setArray(CNamedListArray* list, FourCharCode shownType, long subType)
{
    // Read before the data source changes, since objectValue resolves the text against the current
    // entries.
    const std::optional<long> shown = objectValue();
    mDataSource->setArray(list, shownType, subType);
    mModel->reload();
    setCurrentIndex(-1);
    clearEditText();
    // The earlier object is shown again only when the new list holds it; otherwise the field stays
    // empty.
    if (shown)
        setId(*shown);
}

bool CPopupList::setId(long objectId)
{
    if (!mDataSource->getDescriptionForId(objectId))
        return false;
    // getIndexOfId is taken here as counting from one: for the first entry it gives 1, which
    // becomes combo row 0.
    setCurrentIndex(mDataSource->getIndexOfId(objectId) - 1);
    return true;
}

void CPopupList::clearValue()
{
    setCurrentIndex(-1);
    clearEditText();
}

std::optional<long> CPopupList::objectValue() const
{
    const QString text = currentText();
    if (text.isEmpty())
        return std::nullopt;
    const int selected = currentIndex();
    // The chosen row counts only while the field still shows that row's text; after any typing,
    // the text is looked up by name instead.
    if (selected >= 0 && itemText(selected) == text) {
        // Two objects of one name are told apart by the row chosen.
        if (const CNonVisual* object = mDataSource->objectAtIndex(selected)) return object->Get_Id();
        const auto name = mDataSource->objectValueAtIndex(selected);
        const long id = name ? mDataSource->doesItemExist(*name) : -1;
        return id == -1 ? std::nullopt : std::optional<long>(id);
    }
    const long id = mDataSource->doesItemExist(text.toStdString());
    if (id != -1)
        return id;
    bool isNumber = false;
    // Trimmed, read as a number and cut to a whole one: " 42 " gives 42 and "3.7" gives 3. Text
    // that is no number gives 0, which the check below refuses like any id under 1.
    const double typed = text.trimmed().toDouble(&isNumber);
    const long typedId = isNumber ? static_cast<long>(typed) : 0;
    // A typed id counts only when the list holds that object.
    if (typedId >= 1 && mDataSource->getDescriptionForId(typedId))
        return typedId;
    return std::nullopt;
}

void CPopupList::resetIndex()
{
    if (const auto index = mDataSource->indexOfItemWithStringValue(currentText().toStdString())) {
        const QString typed = currentText();
        setCurrentIndex(*index);
        // Choosing the row replaces the field's text with the row's text; where that differs from
        // what was typed, the typed text is put back.
        if (itemText(*index) != typed)
            setEditText(typed);
    }
}

void CPopupList::reloadKeepingText()
{
    const QString typed = currentText();
    const int cursor = lineEdit() ? lineEdit()->cursorPosition() : 0;
    // An object shown as chosen stays shown, under its name of now: renamed
    // meanwhile, its old name may by now be another object's.
    const std::optional<long> chosen = typed == mChosenName ? mChosenId : std::nullopt;
    mModel->reload();
    setCurrentIndex(-1);
    // setId fails when the object has left the list; the typed text is then restored and matched
    // by name.
    if (chosen && setId(*chosen))
        return;
    setEditText(typed);
    resetIndex();
    if (lineEdit())
        lineEdit()->setCursorPosition(cursor);
}

void CPopupList::showPopup()
{
    if (QAbstractItemView* list = view()) {
        // Wide enough for the widest name plus the frame and a scroll bar, and never narrower than
        // the combo box itself.
        const int names = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        list->setMinimumWidth(std::max(width(), names));
    }
    QComboBox::showPopup();
}

void CPopupList::hidePopup()
{
    // Only a list that was open counts as dismissed (not the hiding at destruction).
    const bool wasOpen = view() && view()->window() && view()->window()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        emit listDismissed();
}

std::optional<long> CPopupList::droppedObject(const QMimeData* mime) const
{
    // Both the object pasteboard type and a text are needed, and the text must name an object of
    // this list.
    if (!mime || !mime->hasFormat(kNonvisualPboardType) || !mime->hasText())
        return std::nullopt;
    const long id = mDataSource->doesItemExist(mime->text().toStdString());
    return id == -1 ? std::nullopt : std::optional<long>(id);
}

void CPopupList::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedObject(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CPopupList::dropEvent(QDropEvent* event)
{
    if (droppedObject(event->mimeData())) {
        // The dropped name becomes the text, and resetIndex then selects its row.
        setEditText(event->mimeData()->text());
        resetIndex();
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

} // namespace ch
