#pragma once
// The base of every entry and edit sheet. The opener hands over a parameter
// dictionary (initialize, called again after the sheet began, so it must
// bear repeated calls); OK lets every entry field end editing, then asks
// checkContents (which raises a numbered error and answers false to keep the
// sheet open with the user's input) and ends with 1; Cancel ends with -1
// without checking. The end call-back dialogClosed receives the code and the
// dictionary of that opening and runs the sheet's command. A sheet that ends
// drops whatever its fields still edit (OK has taken it by then), so that
// the next opening starts clean. A refusal through OK leaves the focus, its
// text selected, in the field it names (giveKeysToRefusedField).
//
// A Return that only closed a pop-up's list (less than 0.1 seconds earlier)
// does not confirm the sheet. Escape cancels as the Cancel button does, but
// when the person changed a value since the sheet opened it asks first
// (question 375, No by default). The help button opens the anchor its tag
// selects. Once while the sheet is open, a confirmation that stores a text
// the books' character set cannot hold tells so (message 416).

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QPointer>
#include <QStringList>

#include "platform/gui/sheet.h"
#include "ui/sheets/SheetParameters.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace ch {

class CPopupList;

class CPopupWindowAncestor : public Sheet {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit CPopupWindowAncestor(QWidget* parent = nullptr);

    // Keeps the dictionary; subclasses read their keys after calling this.
    virtual void initialize(const SheetParameters& parameters);
    const SheetParameters& theDictionary() const { return mDictionary; }

    // initialize, begin over the window (modal for it; for the application
    // when null), initialize again.
    void openSheet(QWidget* window, const SheetParameters& parameters);

    // The validation hook: the base accepts nothing. A check that refuses
    // gives the focus to the field its message names before answering false.
    virtual bool checkContents() { return false; }
    // The texts OK stores in the books' short texts (names, descriptions,
    // numbers): when the books' character set cannot hold one, they are
    // stored all the same and the person is told once. None in the base.
    virtual QStringList textsForBooks() const { return {}; }
    // The end call-back: code > 0 is confirmed.
    virtual void dialogClosed(int returnCode, const SheetParameters& context);

    // The anchor of a help button's tag.
    static std::string helpAnchorForTag(int tag);
    virtual std::string helpAnchor() const { return "startPage"; }

    // Whether a field holds another value than when the sheet opened (the
    // cells of a table a person types in count as fields).
    bool hasChangedValues() const;

    // For tests: the clock of the pop-up guard.
    void setClock(Clock clock) { mClock = std::move(clock); }

    QPushButton* okButton() const { return OKButton; }

    void done(int returnCode) override;

public slots:
    void okClicked();
    void cancelClicked();
    void showHelp();
    // A pop-up of the sheet closed its list.
    void comboBoxWillDismiss();

protected:
    // Every entry field of the sheet ends editing; false when one refused.
    bool endEditingOfFields();
    // Every entry field drops what it still edits.
    void discardEditingOfFields();
    // After a refusal through OK the keys go to the field refused, its text
    // selected: the one a check gave the focus, else the one typed in
    // before OK (`typing`), not a button.
    void giveKeysToRefusedField(QWidget* typing);
    // Whether the books' character set holds every text of textsForBooks().
    bool booksHoldTexts() const;
    // Once while the sheet is open: some text just stored could not be kept
    // (message 416).
    void tellTextsNotHeld();
    // The OK, Cancel and help row; the help button's tag selects its anchor.
    QHBoxLayout* makeButtonRow(int helpTag = 0);
    // Watches the pop-up's list (for the Return guard).
    void watchPopup(CPopupList* popup);
    // Return in the pop-up does not confirm the sheet.
    void swallowReturnIn(QWidget* popup);

    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    SheetParameters mDictionary;
    std::optional<std::chrono::steady_clock::time_point> dateComboboxSelectionChanged;
    Clock mClock;
    bool mHandlingKey = false;
    bool mToldTextsNotHeld = false;
    // The fields' values as the sheet opened; none for a sheet not opened
    // through openSheet.
    std::optional<QStringList> mOpeningValues;
    // The field whose text a refusal through OK selected, and that text:
    // selected again whenever the sheet is active again, until changed.
    QPointer<QLineEdit> mRefusedField;
    QString mRefusedText;
    QStringList fieldValues() const;
};

} // namespace ch
