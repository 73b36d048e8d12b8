#pragma once
// Books without decimals, made as a person makes them: Edit > Preferences,
// "Decimals in amounts" 0 typed in its field; then File > New in yen. The
// preference is the application's: it holds for the rest of the series, the
// books read again and replayed, and is set back to 2 before each series.
// Included by random_books_steps.h after the class Books.

#include <QSpinBox>
#include <QTest>

#include "platform/core/user_defaults.h"
#include "random_books_steps.h"
#include "ui/ApplicationPreferencesWindow.h"

namespace ch::test {
namespace {

// "Decimals in amounts" typed in the preferences window; the application
// follows the default as its shell does on a change.
void typeDecimalsInAmounts(int decimals)
{
    ApplicationPreferencesWindow window(UserDefaults::standard());
    window.show();
    if (auto* field = window.findChild<QSpinBox*>(QString::fromUtf8(kNumberOfDecimalsKey.data()))) {
        // On the first page, the one the window opens at.
        window.showPreferencePage(0);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(decimals));
        QTest::keyClick(field, Qt::Key_Return);
    }
    window.close();
    CDecimal::putNrOfDecimals(static_cast<long>(UserDefaults::standard().integerForKey(kNumberOfDecimalsKey)));
}

// Each series starts with amounts of two decimals, whatever the last one set.
void twoDecimalsAgain()
{
    UserDefaults::standard().set(std::string(kNumberOfDecimalsKey), 2);
    CDecimal::putNrOfDecimals(2);
}

void Books::wholeUnitBooks()
{
    // Only books nothing was done in yet are made anew.
    if (!doc().mTransactionArray().empty() || CDecimal::getNrOfDecimals() == 0) {
        mOutOfReach = true;
        return;
    }
    typeDecimalsInAmounts(0);
    if (CDecimal::getNrOfDecimals() != 0) {
        mLedger.faults.push_back("    \"Decimals in amounts\" typed 0 in the preferences window, amounts keep " +
                                 std::to_string(CDecimal::getNrOfDecimals()) + " decimals");
        return;
    }
    // File > New, the yen chosen as home currency.
    mOpen = std::make_unique<OpenDocument>(mDispatcher, false);
    doc().setUntitledJournalFolder(mJournalFolder);
    setUpNew("JPY");
    ++mOpenings;
    mLedger = Ledger();
    mLedger.step = opName(Op::WholeUnitBooks);
    mReckoned = true;
}

} // namespace
} // namespace ch::test
