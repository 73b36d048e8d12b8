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

std::vector<std::string> Books::fractionsOfAUnit()
{
    std::vector<std::string> out;
    if (CDecimal::getNrOfDecimals() != 0) return out;
    auto fraction = [](double amount) { return std::fabs(amount - std::round(amount)) > 1e-6; };
    // A share's line counts shares, which need not be whole.
    auto money = [](const CDebit& line) {
        const CCurrency* currency = line.Get_mCurrencyptr();
        return !currency || currency->Get_mCurrencyType() != currency_type::kShare;
    };
    for (CTransaction* transaction : objectsOf<CTransaction>(root().mTransactionList.get())) {
        std::string held;
        if (fraction(transaction->Get_mLocalAmount()))
            held += " worth " + ch::test::money(transaction->Get_mLocalAmount());
        for (CNamedListArray* list :
             {transaction->GetDebitList(), transaction->GetCreditList(), transaction->GetExpenseTypeList()})
            for (CDebit* line : objectsOf<CDebit>(list)) {
                if (!fraction(line->Get_mLocalAmount()) && !(money(*line) && fraction(line->Get_mAmount()))) continue;
                const CNonVisual* object = line->Get_mAccountPtr();
                held += ", a line on " + (object ? object->Get_StringrefName() : std::string("?")) + " of " +
                        ch::test::money(line->Get_mAmount()) + " worth " + ch::test::money(line->Get_mLocalAmount());
            }
        if (!held.empty())
            out.push_back("books without decimals hold a fraction of a unit: \"" + transaction->Get_StringrefName() +
                          "\" of " + std::to_string(transaction->Get_mDate()) + held);
    }
    return out;
}

} // namespace
} // namespace ch::test
