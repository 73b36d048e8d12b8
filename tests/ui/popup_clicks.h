#pragma once
// Choosing an entry of a pop-up as a person does: a click opens the list (on
// the arrow of a pop-up one can also type into), a click on the entry's row
// chooses it.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace ch::test {

// Where a click opens the list: anywhere on a plain pop-up, on the arrow of
// one with a text field (a click on the field only places the cursor).
inline QPoint popupOpeningPoint(const QComboBox& popup)
{
    if (!popup.isEditable()) return popup.rect().center();
    QStyleOptionComboBox option;
    option.initFrom(&popup);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return popup.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &popup).center();
}

// `taken`: the entry stays chosen; false where the program may put the
// former one back (a question its choice asks, answered Cancel).
inline void clickPopupEntry(QComboBox* popup, const QString& entry, bool taken = true)
{
    ASSERT_NE(popup, nullptr);
    const int index = popup->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    // The list ignores a release within a double-click time of opening (the
    // release of the opening click): a person's second click comes later.
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popupOpeningPoint(*popup));
    QApplication::processEvents();
    QApplication::setDoubleClickInterval(interval);
    QAbstractItemView* list = popup->view();
    ASSERT_TRUE(list->isVisible()) << "the list did not open";
    const QModelIndex row = list->model()->index(index, popup->modelColumn(), list->rootIndex());
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    QApplication::processEvents();
    if (taken) {
        EXPECT_EQ(popup->currentIndex(), index) << entry.toStdString();
    }
}

} // namespace ch::test

namespace ch::test {

// Clicks go through the window under the pointer, as a person's do: the
// window gives the focus to what was clicked before the widget sees the
// press, so an open cell editor loses it first.
inline void clickThroughWindow(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    QApplication::processEvents();
}

inline void doubleClickThroughWindow(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    QApplication::processEvents();
}

inline void clickCell(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    clickThroughWindow(view->viewport(), view->visualRect(index).center());
}

// The pop-up a double click on the cell opened.
inline QComboBox* openCellPopup(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    doubleClickThroughWindow(view->viewport(), view->visualRect(index).center());
    auto* popup = qobject_cast<QComboBox*>(view->indexWidget(index));
    return popup && popup->isVisible() ? popup : nullptr;
}

// A double click on the cell, a click on its pop-up (its arrow where one can
// type), a click on the entry of the list: each through the window.
inline void pickInCell(QAbstractItemView* view, const QModelIndex& index, const QString& entry)
{
    QComboBox* popup = openCellPopup(view, index);
    ASSERT_NE(popup, nullptr) << "the cell does not edit";
    // The list ignores a release within a double-click time of opening.
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    clickThroughWindow(popup, popupOpeningPoint(*popup));
    QApplication::setDoubleClickInterval(interval);
    QAbstractItemView* list = popup->view();
    ASSERT_TRUE(list->isVisible()) << "the list does not open";
    // A currency is listed as "symbol : name".
    int at = popup->findText(entry);
    if (at < 0) at = popup->findText(entry + " :", Qt::MatchStartsWith);
    ASSERT_GE(at, 0) << entry.toStdString();
    const QModelIndex item = list->model()->index(at, popup->modelColumn(), list->rootIndex());
    list->scrollTo(item);
    QTest::mouseMove(list->viewport(), list->visualRect(item).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QApplication::processEvents();
    ASSERT_FALSE(list->isVisible()) << "the list stays open";
}

} // namespace ch::test
