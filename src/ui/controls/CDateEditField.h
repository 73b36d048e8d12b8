#pragma once
// A date field: its value is a date number (yyyymmdd), shown in the user's
// short date format. Typed text is read in the user's date order, else in
// any form the statement readers accept, and shown again in the short
// format when editing ends. Text that reads as no date is refused with
// error 151, a year the books do not hold (DateYears.h) with 410; the field
// keeps the text and the focus.
//
// The date read is the field's value for as long as it shows it: showing a
// date never changes it, even where its shown text would read otherwise.

#include <QLineEdit>

#include "model/foundation/ModelTypes.h"
#include "ui/controls/EditingField.h"

namespace ch {

class CDateEditField : public QLineEdit, public EditingField {
    Q_OBJECT

public:
    explicit CDateEditField(QWidget* parent = nullptr);

    void setToday();
    // The date of the text; 0 when it reads as none (or is empty).
    DateT getDateT() const;
    // False when the date gives no text.
    bool setDateT(DateT date);
    // A number from 19641210 up is shown as a date, a smaller one as digits.
    void setObjectValue(long number);

    bool endEditing() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showDate(DateT date, const std::string& text);

    // The date shown and the text it was shown as; typing anew drops them.
    DateT mDate = 0;
    QString mShown;
};

} // namespace ch
