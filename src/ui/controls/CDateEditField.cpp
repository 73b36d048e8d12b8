#include "ui/controls/CDateEditField.h"

#include <QFocusEvent>
#include <QTimer>

#include "model/foundation/CDate.h"
#include "model/foundation/DateYears.h"
#include "model/foundation/CErrorManager.h"
#include "ui/controls/DateEntry.h"

namespace ch {

CDateEditField::CDateEditField(QWidget* parent) : QLineEdit(parent) {}

void CDateEditField::setToday()
{
    setDateT(CDate::GetNowAsDateT());
}

DateT CDateEditField::getDateT() const
{
    if (mDate != 0 && text() == mShown) return mDate;
    return dateFromText(text().trimmed().toStdString());
}

bool CDateEditField::setDateT(DateT date)
{
    const std::string shown = textForDate(date);
    showDate(date, shown);
    return !shown.empty();
}

void CDateEditField::setObjectValue(long number)
{
    const std::string shown = textForNumber(number);
    showDate(number >= kFirstDateNumber ? static_cast<DateT>(number) : 0, shown);
}

void CDateEditField::showDate(DateT date, const std::string& text)
{
    mShown = QString::fromStdString(text);
    // A number that is no calendar day is read from its text, as typed.
    mDate = !mShown.isEmpty() && CDate::IsValidDate(date) ? date : 0;
    if (this->text() != mShown) setText(mShown);
}

bool CDateEditField::endEditing()
{
    if (text().trimmed().isEmpty())
        return true;
    const DateT date = getDateT();
    if (date == kNoDate) {
        CErrorManager::RaiseError(writesYearOutOfRange(text().toStdString()) ? 410 : 151);
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    showDate(date, textForDate(date));
    return true;
}

void CDateEditField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Moving on with the keyboard ends editing at once; a refusal takes the
    // focus back once the move is over.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        if (!endEditing())
            QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace ch
