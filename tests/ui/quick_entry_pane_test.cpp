// The side bar's quick entry typed as a user does, and objects dragged onto
// the side bar's tree.

#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "document/arguments/BooksLinkArguments.h"
#include "bridge/CAcnTItem.h"
#include "model/CAccType.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CNamedListArray.h"
#include "document/arguments/CDragAndDropRelocationArgument.h"
#include "document/arguments/CTransactionArguments.h"
#include "document/arguments/SimpleTransactionArguments.h"
#include "model/CAccType.h"
#include "model/CAccount.h"
#include "model/CDocAccounting.h"
#include "model/CTransaction.h"
#include "model/CTransactionArray.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/QuickEntryPane.h"
#include "ui/SideBarDragAndDrop.h"
#include "ui/sheets/BookLists.h"
#include "window_fixture.h"

namespace ch::test {
namespace {

class QuickEntryPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        open.open();
        pane = open.window->v2Layout().sideBarView()->quickEntryPane();
        ASSERT_NE(pane, nullptr);
        // The window is activated so that the focus set while typing is real keyboard focus, which
        // the checks on QApplication::focusWidget() rely on.
        open.window->activateWindow();
    }
    // Finds a child of the pane by its object name, cast to T. A missing name fails the test with
    // that name but still returns nullptr, so a caller that uses the result at once stops there.
    template <class T = QWidget>
    T* field(const char* name)
    {
        T* found = pane->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Replaces the field's text with the keys, as typed.
    void type(const char* name, const QString& keys)
    {
        // Popup fields are combo boxes whose editable text lives in a child QLineEdit. When the
        // named widget is not itself a line edit, the first line edit inside it gets the keys.
        QWidget* widget = field(name);
        QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
        if (!edit) edit = widget->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << name;
        // Focus comes as if tabbed in. Then the old text is selected and deleted, so an empty keys
        // string leaves the field empty rather than unchanged.
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
    }
    // Account names are read from the fixture's books instead of being written out, so the tests
    // follow whatever the fixture calls its accounts.
    std::string accountName(ObjectIdT id) { return open.books.getAccountItemForId(id)->getName(); }
    // Commands the pane sends go to the recording booking sheet, where the tests count and inspect
    // them. This list is not cleared within a test, so counts are taken relative to a size read
    // before the step.
    const std::vector<RecordingSheetDocument::Command>& sent() { return open.document.booking.sent; }

    // Members are built in declaration order, so the environment exists before the document opens
    // and is destroyed after it.
    UiEnvironment environment;
    OpenDocument open;
    QuickEntryPane* pane = nullptr;
};

// The transaction dictionary the entry's values make, as booking expects it.
Dictionary expectedDictionary(RecordingSheetDocument& sheets, const QuickEntryFields& fields)
{
    // The expected value is built by the same route a booking takes: simple transaction arguments,
    // then a type 3 transaction set from them, then that transaction's dictionary.
    arguments::SimpleTransactionArguments entry(fields.date, fields.ourAccount);
    entry.setParentDocument(&sheets.bridge());
    entry.setOtherAccountId(fields.otherAccount);
    entry.setAmount(fields.amount);
    entry.setName(fields.name);
    auto item = sheets.makeEmptyTransactionOfType(3);
    const auto values = entry.transactionValues(sheets.bridge());
    // The values are optional. If they cannot be made, or the transaction refuses them, the test
    // fails here, and the dictionary compared later is that of an empty transaction.
    EXPECT_TRUE(values && item->setEqualToSimpleTransactionArguments(*values));
    // Through the text form, as the recorded command's arguments were.
    arguments::CTransactionArguments booked;
    booked.mTransactionDictionary = item->dictionaryRepresentation();
    auto copy = CArgumentAncestor::fromText(booked.toText());
    // fromText answers the base argument type. The cast to a reference throws std::bad_cast if the
    // text read back as some other kind.
    return *dynamic_cast<arguments::CTransactionArguments&>(*copy).mTransactionDictionary;
}

TEST_F(QuickEntryPaneTest, ATypedEntryIsBookedWithCommand23AndThePaneStartsAgain)
{
    // Our account starts as the document's own-property account, the date as today.
    EXPECT_EQ(pane->fields().ourAccount,
              std::optional<long>(book_defaults::ownPropertyAccount(open.books.accounting())));
    // Dates are held as yyyymmdd numbers, and 20250915 is the environment's today.
    EXPECT_EQ(pane->fields().date, std::optional<long>(20250915));

    const std::string expenses = accountName(FixtureBooks::kExpenseAccount);
    type("mTransactionDateField", "03.09.2025");
    type("mOtherAccountPopup", QString::fromStdString(expenses));
    type("mOurAccountPopup", "Checking Account");
    type("mTransactionAmountField", "-12.50");
    type("mTransactionNameField", "Lunch");
    const QuickEntryFields typed = pane->fields();
    ASSERT_TRUE(typed.ourAccount);
    // Typing an account's name into a popup chooses that account, so the pane's field holds its
    // id.
    EXPECT_EQ(accountName(static_cast<ObjectIdT>(*typed.ourAccount)), "Checking Account");
    EXPECT_EQ(typed.otherAccount, std::optional<long>(FixtureBooks::kExpenseAccount));
    EXPECT_EQ(field<QPushButton>("mFastTransactionButton")->text().toStdString(), "Book Expenses");

    // Booking happens only on the button click, so nothing may have been sent before it.
    QTest::mouseClick(field<QPushButton>("mFastTransactionButton"), Qt::LeftButton);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].number, command::kNewTransaction);
    // The new transaction command goes to no target object.
    EXPECT_EQ(sent()[0].target, nullptr);
    const auto* booked = dynamic_cast<const arguments::CTransactionArguments*>(sent()[0].arguments.get());
    ASSERT_TRUE(booked && booked->mTransactionDictionary);
    // An aggregate in the order date, other account, our account, amount and name.
    const QuickEntryFields values{20250903, FixtureBooks::kExpenseAccount, typed.ourAccount, -12.5, "Lunch"};
    EXPECT_EQ(*booked->mTransactionDictionary, expectedDictionary(open.document.booking, values));
    auto made = open.document.booking.makeEmptyTransactionOfType(3);
    made->initWithDictionaryRepresentation(*booked->mTransactionDictionary);
    EXPECT_EQ(made->getName(), "Lunch");
    // The amount was typed as -12.50 but the transaction's total is 12.5. The sign decides which
    // way the money goes, and the total stays positive.
    EXPECT_EQ(made->mTotalAmount(), 12.5);
    EXPECT_EQ(made->mDate(), 20250903);
    // A good entry books without raising any alert.
    EXPECT_TRUE(environment.alerts().numbers().empty());

    // Ready for the next entry: date and our account stay, the rest is empty.
    const QuickEntryFields next = pane->fields();
    EXPECT_EQ(next.date, std::optional<long>(20250903));
    EXPECT_EQ(next.ourAccount, typed.ourAccount);
    EXPECT_EQ(next.otherAccount, std::nullopt);
    EXPECT_EQ(next.amount, std::nullopt);
    EXPECT_EQ(next.name, std::optional<std::string>(""));
    EXPECT_EQ(QApplication::focusWidget(), field("mTransactionDateField"));
}

// The help says which way the amount's sign books, and names the button's
// title for it as the pane shows it: a positive amount is money coming into
// our account.
TEST_F(QuickEntryPaneTest, EveryLabelIsReadWholeWhateverTheSideBarsWidth)
{
    // Beside their fields while both fit, above them when not: never cut.
    // A field that cannot shrink below 150 points, however the side bar narrows.
    field("mOtherAccountPopup")->setMinimumWidth(150);
    // The width steps through 160, 165 and so on up to 420. activate() applies each new width at
    // once, without waiting for the event loop.
    for (int width = 160; width <= 420; width += 5) {
        pane->resize(width, pane->height());
        pane->layout()->activate();
        for (QLabel* label : pane->findChildren<QLabel*>())
            if (label->isVisible()) {
                // A visible label narrower than its size hint would show its text cut off,
                // whichever way the layout placed it.
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << label->text().toStdString() << " at a width of " << width;
            }
    }
}

TEST_F(QuickEntryPaneTest, TheOpenListShowsWholeNamesWhereTheBoxIsNarrow)
{
    auto* popup = field<QComboBox>("mOtherAccountPopup");
    popup->setFixedWidth(50);
    // Lets the new width be laid out before the click.
    processEvents();
    // A click on the box's arrow opens its list.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() - 6, popup->height() / 2));
    processEvents();
    QAbstractItemView* list = popup->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GT(list->sizeHintForColumn(0), popup->width()) << "the fixture has a name longer than the box";
    // The open list's visible area must be at least as wide as its widest entry, even though the
    // box itself is narrower.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    // Closes the list so it does not stay open into teardown.
    popup->hidePopup();
}

TEST_F(QuickEntryPaneTest, TheHelpSaysWhatTheSignOfTheAmountBooks)
{
    // The help page is read from the resource directory named by COUNTINGHOUSE_RESOURCES.
    std::ifstream file(std::filesystem::path(COUNTINGHOUSE_RESOURCES) / "help" / "quickentry.html");
    // The whole file goes into one string. A missing file gives an empty string, which the
    // assertion then catches.
    const std::string page((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(page.empty());
    // The page's text as a browser shows it: no tags, white space as one blank.
    const std::string help =
        std::regex_replace(std::regex_replace(page, std::regex("<[^>]*>"), ""), std::regex("\\s+"), " ");
    // The help's sentence about a positive amount, and about a negative one.
    auto sentenceWith = [&](const std::string& word) {
        // Only the first occurrence of the word counts, and an absent word answers an empty
        // string, so both checks on it fail. The piece taken runs from the period before the word,
        // which is kept, up to the period after it.
        const std::size_t at = help.find(word);
        if (at == std::string::npos) return std::string();
        const std::size_t start = help.rfind('.', at);
        return help.substr(start == std::string::npos ? 0 : start, help.find('.', at) - start);
    };
    // With the income account as the other account, a positive amount is money coming into our
    // account.
    type("mOtherAccountPopup", QString::fromStdString(accountName(FixtureBooks::kIncomeAccount)));
    type("mOurAccountPopup", "Checking Account");
    struct Case {
        const char* amount;
        const char* word;
        bool incoming;
    };
    // Each case pairs an amount with the sign word the help uses for it and the direction it
    // books: "3150" incoming, "-86.40" leaving.
    for (const Case& c : {Case{"3150", "positive", true}, Case{"-86.40", "negative", false}}) {
        type("mTransactionAmountField", c.amount);
        // Tab leaves the amount field so the pane takes the amount, and the button's title follows
        // its sign before it is read.
        QTest::keyClick(field("mTransactionAmountField"), Qt::Key_Tab);
        const std::string title = field<QPushButton>("mFastTransactionButton")->text().toStdString();
        const std::string sentence = sentenceWith(c.word);
        // The help must name the button exactly as the pane titles it for that sign.
        EXPECT_NE(sentence.find(title), std::string::npos) << title << " not in: " << sentence;
        EXPECT_NE(sentence.find(c.incoming ? "coming into" : "leaving"), std::string::npos) << sentence;
    }
}

TEST_F(QuickEntryPaneTest, BadInputRaisesItsErrorKeepsTheTextAndBooksNothing)
{
    struct Case {
        const char* date;
        const char* other;   // "": empty
        const char* amount;
        const char* name;
        long error;
        const char* focus;
        std::string told;   // what the message says, when it names something
    };
    const std::string expenses = accountName(FixtureBooks::kExpenseAccount);
    // The c_str() pointers stay valid because expenses lives until the end of this test.
    const Case cases[] = {
        {"03.09.2025", expenses.c_str(), "12.50", "", 202, "mTransactionNameField", ""},
        {"03.09.2025", expenses.c_str(), "0", "Lunch", 238, "mTransactionAmountField", ""},
        {"03.09.2025", "", "12.50", "Lunch", 615, "mOtherAccountPopup",
         formatMessage(localized("615"), {std::string("Other account")})},
        {"", expenses.c_str(), "12.50", "Lunch", 615, "mTransactionDateField",
         formatMessage(localized("615"), {std::string("Date")})},
        // A name no account bears yet: the message names it and its field.
        {"03.09.2025", "Hardware Store", "12.50", "Lunch", 614, "mOtherAccountPopup",
         formatMessage(localized("614"), {std::string("Hardware Store"), std::string("Other account")})},
    };
    // The cases run one after another on the same pane, and each retypes every field it uses. Our
    // account is kept from the start, and the date is retyped each time.
    for (const Case& c : cases) {
        environment.alerts().clear();
        type("mTransactionDateField", c.date);
        type("mOtherAccountPopup", c.other);
        type("mTransactionAmountField", c.amount);
        type("mTransactionNameField", c.name);
        QTest::mouseClick(field<QPushButton>("mFastTransactionButton"), Qt::LeftButton);
        // Each bad entry raises exactly one alert, and only the number that case expects.
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{c.error}) << c.error << c.focus;
        // The message is compared only when the case names one and an alert was recorded at all.
        if (!c.told.empty() && !environment.alerts().records().empty())
            EXPECT_EQ(environment.alerts().records().back().alert.message, c.told);
        // sent() is never cleared here, so a booking in any case also fails every case after it.
        EXPECT_TRUE(sent().empty()) << c.focus;
        EXPECT_EQ(field<QLineEdit>("mTransactionNameField")->text().toStdString(), c.name);
        // The popup must keep the typed name even when no account bears it.
        EXPECT_EQ(field<QComboBox>("mOtherAccountPopup")->currentText().toStdString(), c.other);
        // Only whether the amount field is empty is compared, not its exact text.
        EXPECT_EQ(field<QLineEdit>("mTransactionAmountField")->text().isEmpty(), std::string(c.amount).empty());
        QWidget* focus = QApplication::focusWidget();
        // The focus goes back to the field at fault or to a widget inside it, such as a combo
        // box's line edit.
        EXPECT_TRUE(focus && (focus == field(c.focus) || field(c.focus)->isAncestorOf(focus))) << c.focus;
    }
}

// A year the books cannot hold is told as such, and no part of it becomes
// another date: "03.09.20266" is no 9 March 2026.
TEST_F(QuickEntryPaneTest, AYearTheBooksCannotHoldIsRefusedWithItsOwnMessage)
{
    const std::string expenses = accountName(FixtureBooks::kExpenseAccount);
    // Each of these texts has a year beyond what the books hold: too many digits, zero, or a sign.
    for (const char* date : {"03.09.20266", "03.09.99999", "03.09.0000", "03.09.-2025", "03.09.123456789"}) {
        type("mOtherAccountPopup", QString::fromStdString(expenses));
        type("mTransactionAmountField", "-12.50");
        type("mTransactionNameField", "Lunch");
        // The date is typed last, so no other field is left with a bad date in it before the
        // click.
        type("mTransactionDateField", date);
        // Cleared after typing, so only what the click raises is counted, and it must be exactly
        // one 410.
        environment.alerts().clear();
        QTest::mouseClick(field<QPushButton>("mFastTransactionButton"), Qt::LeftButton);
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{410}) << date;
        EXPECT_TRUE(sent().empty()) << date;
        // The date text stays exactly as typed, with nothing trimmed to a shorter year.
        EXPECT_EQ(field<QLineEdit>("mTransactionDateField")->text().toStdString(), date);
        EXPECT_EQ(QApplication::focusWidget(), field("mTransactionDateField")) << date;
    }
}

// Under a short date format with a two-digit year, a date is booked as it
// is typed or refused with 410; the text the field then shows, typed again,
// books the same date.
TEST_F(QuickEntryPaneTest, ADateIsBookedAsTypedAndWhatTheFieldShowsReadsAsTheSameDate)
{
    // Sets the person's short date notation before the fields are used, so the date field reads
    // and shows month/day/two-digit year.
    environment.defaults().set("NSShortDateFormatString", "M/d/yy");
    const std::string expenses = accountName(FixtureBooks::kExpenseAccount);
    QLineEdit* date = field<QLineEdit>("mTransactionDateField");
    // Typed into the date field and taken with Tab, the other fields filled;
    // then booked, answering the date booked.
    auto enter = [&](const std::string& typed) {
        type("mTransactionDateField", QString::fromStdString(typed));
        QTest::keyClick(date, Qt::Key_Tab);
        type("mOtherAccountPopup", QString::fromStdString(expenses));
        type("mTransactionAmountField", "-12.50");
        type("mTransactionNameField", "Lunch");
    };
    // Clicks Book and answers the date of the transaction the click sent. It answers nothing when
    // no single new command was recorded or its arguments hold no dictionary.
    auto book = [&]() -> std::optional<long> {
        const std::size_t before = sent().size();
        QTest::mouseClick(field<QPushButton>("mFastTransactionButton"), Qt::LeftButton);
        if (sent().size() != before + 1) return std::nullopt;
        const auto* booked = dynamic_cast<const arguments::CTransactionArguments*>(sent().back().arguments.get());
        if (!booked || !booked->mTransactionDictionary) return std::nullopt;
        auto made = open.document.booking.makeEmptyTransactionOfType(3);
        made->initWithDictionaryRepresentation(*booked->mTransactionDictionary);
        return made->mDate();
    };
    const struct {
        const char* typed;
        long booked;         // 0: refused with 410
        const char* shown;   // after Tab
    } cases[] = {
        {"12/11/26", 20261211, "12/11/26"},        // within the hundred years "26" stands for (1945 to 2044)
        {"12/11/1950", 19501211, "12/11/50"},
        {"12/11/2206", 22061211, "12/11/2206"},    // "06" would be 2006
        {"12/11/1926", 19261211, "12/11/1926"},    // "26" would be 2026
        {"1/1/1583", 15830101, "1/1/1583"},        // the first day the books hold
        {"12/31/2999", 29991231, "12/31/2999"},    // the last quick entry takes
        {"12/11/1500", 0, nullptr},
        {"12/11/202", 0, nullptr},
        {"12/31/1582", 0, nullptr},
        {"1/1/10000", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        environment.alerts().clear();
        enter(c.typed);
        // For a refused date, 410 may be raised more than once, both on Tab and on the click, so
        // only "nothing but 410" is checked.
        if (c.booked == 0) {
            // Told with 410 each time the field is left with it, the text
            // kept as typed, and never booked.
            auto onlyRefusals = [&] {
                const std::vector<long> told = environment.alerts().numbers();
                return !told.empty() && std::all_of(told.begin(), told.end(), [](long n) { return n == 410; });
            };
            EXPECT_TRUE(onlyRefusals());
            EXPECT_EQ(date->text().toStdString(), c.typed);
            const std::size_t toldBefore = environment.alerts().numbers().size();
            EXPECT_EQ(book(), std::nullopt);
            EXPECT_TRUE(onlyRefusals());
            // The click itself raises at least one more 410.
            EXPECT_GT(environment.alerts().numbers().size(), toldBefore);
            continue;
        }
        EXPECT_EQ(date->text().toStdString(), c.shown);
        EXPECT_EQ(book(), std::optional<long>(c.booked));
        // The field keeps the date booked, and its text typed anew is that date.
        EXPECT_EQ(date->text().toStdString(), c.shown);
        // The field's own text is typed again. For example, "12/11/1950" shows as "12/11/50", and
        // "12/11/50" read again must still book 19501211.
        enter(date->text().toStdString());
        EXPECT_EQ(book(), std::optional<long>(c.booked));
        // Alerts are not cleared between the two bookings, so the whole case must pass without a
        // single alert.
        EXPECT_TRUE(environment.alerts().numbers().empty());
    }
}

// Every year the books hold is booked as typed, in the person's notation,
// as the transaction sheet books it; a year beyond is told with the books'
// years (410), in a notation with the month's name too; and text that is no
// date in the person's notation (a time after it, a sign before it) is
// refused (151), never read in another notation.
TEST_F(QuickEntryPaneTest, EveryYearTheBooksHoldIsBookedAndOtherTextIsRefusedWithItsReason)
{
    const std::string expenses = accountName(FixtureBooks::kExpenseAccount);
    const struct {
        const char* notation;
        const char* typed;
        long booked;   // 0: refused
        long told;     // the message when refused
    } cases[] = {
        {"dd.MM.yyyy", "01.01.3000", 30000101, 0},
        {"dd.MM.yyyy", "15.06.4500", 45000615, 0},
        {"dd.MM.yyyy", "31.12.9999", 99991231, 0},
        {"dd.MM.yyyy", "01.01.1583", 15830101, 0},
        {"dd/MM/yyyy", "12/11/2026", 20261112, 0},
        {"dd/MM/yyyy", "12/11/2026 10:00", 0, 151},
        {"dd/MM/yyyy", "12/11/2026.5", 0, 151},
        {"dd/MM/yyyy", "-5-01-01", 0, 151},
        {"dd/MM/yyyy", "12/31/2026", 0, 151},
        {"d MMM y", "12 Nov 2026", 20261112, 0},
        {"d MMM y", "12 Nov 12026", 0, 410},
        {"d MMM y", "12 Nov 1500", 0, 410},
        {"MMM d, y", "Nov 12, 1500", 0, 410},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.notation) + " " + c.typed);
        // Each case sets its notation before anything is typed, so all fields are read under it.
        environment.defaults().set("NSShortDateFormatString", c.notation);
        type("mOtherAccountPopup", QString::fromStdString(expenses));
        type("mTransactionAmountField", "-12.50");
        type("mTransactionNameField", "Lunch");
        type("mTransactionDateField", c.typed);
        // Cleared after typing, so the one expected alert is the click's.
        environment.alerts().clear();
        const std::size_t before = sent().size();
        QTest::mouseClick(field<QPushButton>("mFastTransactionButton"), Qt::LeftButton);
        if (c.booked == 0) {
            // A refused text raises just its own reason. For example, "12/31/2026" under
            // day/month/year has no month 31 and gets 151, not a reading as month/day.
            EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{c.told});
            EXPECT_EQ(sent().size(), before);
            continue;
        }
        EXPECT_TRUE(environment.alerts().numbers().empty());
        ASSERT_EQ(sent().size(), before + 1);
        const auto* booked = dynamic_cast<const arguments::CTransactionArguments*>(sent().back().arguments.get());
        ASSERT_TRUE(booked && booked->mTransactionDictionary);
        auto made = open.document.booking.makeEmptyTransactionOfType(3);
        made->initWithDictionaryRepresentation(*booked->mTransactionDictionary);
        // "12/11/2026" under dd/MM/yyyy books 20261112: the first number is the day.
        EXPECT_EQ(made->mDate(), std::optional<long>(c.booked));
    }
}

TEST_F(QuickEntryPaneTest, BookTakesTheAmountShownWhateverMovedTheFocus)
{
    struct Case {
        const char* what;
        std::function<void()> enter;   // other account chosen, date today
        std::optional<double> booked;  // none: refused with the limit's message
    };
    QLineEdit* amount = field<QLineEdit>("mTransactionAmountField");
    QLineEdit* name = field<QLineEdit>("mTransactionNameField");
    // Booking is a plain mouse click, so what the focus change does to the amount field is part of
    // each case.
    auto book = [&] { QTest::mouseClick(field<QPushButton>("mFastTransactionButton"), Qt::LeftButton); };
    const Case cases[] = {
        {"taken with Tab, typed over, the name clicked with the mouse",
         [&] {
             type("mTransactionAmountField", "-42");
             // Tab takes -42, and then -99 is typed over it. The booking must use -99.
             QTest::keyClick(amount, Qt::Key_Tab);
             type("mTransactionAmountField", "-99");
             // The mouse, not Tab, moves the focus out of the amount field here.
             QTest::mouseClick(name, Qt::LeftButton);
             EXPECT_EQ(QApplication::focusWidget(), name);
             QTest::keyClicks(name, "Lunch");
             book();
         },
         99.0},
        {"typed last, Book clicked at once",
         [&] {
             type("mTransactionNameField", "Lunch");
             type("mTransactionAmountField", "-99");
             // Book is clicked while the amount field still has focus and has not been left.
             book();
         },
         99.0},
        {"beyond the limit",
         [&] {
             type("mTransactionNameField", "Lunch");
             // One cent beyond the limit that the expected message shows as 1,000,000,000,000.00.
             type("mTransactionAmountField", "-1000000000000.01");
             book();
         },
         std::nullopt},
    };
    const std::string expenses = accountName(FixtureBooks::kExpenseAccount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment.alerts().clear();
        const std::size_t before = sent().size();
        // The other account is chosen again before each case. The date stays as the pane left it.
        type("mOtherAccountPopup", QString::fromStdString(expenses));
        c.enter();
        if (!c.booked) {
            // A refused amount raises exactly one alert. The typed text stays, and the focus goes
            // back to the amount field.
            ASSERT_EQ(environment.alerts().records().size(), 1u);
            EXPECT_EQ(environment.alerts().records()[0].alert.message,
                      formatMessage(localized("AMOUNTLIMIT"), {"1,000,000,000,000.00"}));
            EXPECT_EQ(sent().size(), before);
            EXPECT_EQ(amount->text().toStdString(), "-1000000000000.01");
            EXPECT_EQ(QApplication::focusWidget(), amount);
            continue;
        }
        EXPECT_TRUE(environment.alerts().records().empty());
        ASSERT_EQ(sent().size(), before + 1);
        const auto* booked = dynamic_cast<const arguments::CTransactionArguments*>(sent().back().arguments.get());
        ASSERT_TRUE(booked && booked->mTransactionDictionary);
        auto made = open.document.booking.makeEmptyTransactionOfType(3);
        made->initWithDictionaryRepresentation(*booked->mTransactionDictionary);
        // Both cases that book typed -99 last, so the total is 99.
        EXPECT_EQ(made->mTotalAmount(), *c.booked);
        EXPECT_EQ(made->getName(), "Lunch");
    }
}

// Drops on the tree, as the tree's rows receive them.
class SideBarDropTest : public QuickEntryPaneTest {
protected:
    // Builds the data a drag carries: the object's key under the nonvisual type, some text, and a
    // marker of the document it came from. The marker lets a drop refuse objects from another
    // document. The caller owns the returned object, and dropOn takes it over.
    QMimeData* drag(const std::string& key, const void* document)
    {
        auto* data = new QMimeData;
        data->setData(kNonvisualPboardType, QByteArray::fromStdString(key));
        data->setText("dragged");
        data->setData(kDocumentPboardType, documentMarker(document));
        return data;
    }
    // The row titled so (a header when asked).
    QPoint rowCentre(const std::string& title, bool header)
    {
        // Walks the rows the tree shows and takes the first whose item has the title. When a
        // header is asked for, only rows with a header level above zero match, since a title can
        // appear both as a header and as an ordinary row.
        SideBarOutlineModel& model = open.sideBar().outlineModel();
        for (const QModelIndex& row : model.shownRows())
            if (model.itemAt(row)->getName() == title && (!header || model.itemAt(row)->headerLevel() > 0)) {
                const QModelIndex shown = model.index(row.row(), 0, row.parent());
                // Scrolled into view first, so the row's rectangle lies inside the viewport where
                // the drop lands.
                open.outline().scrollTo(shown);
                return open.outline().visualRect(shown).center();
            }
        // With no such row the test fails, and the point answered is (0, 0).
        ADD_FAILURE() << "no row " << title;
        return {};
    }
    // Moves the drag over the row, then drops; whether the tree took it.
    std::pair<bool, bool> dropOn(const std::string& title, QMimeData* data, bool header = false)
    {
        // Owns the data for the length of the drag and deletes it afterwards. As used below, the
        // first answer is whether the move over the row was accepted and the second whether the
        // drop was taken.
        std::unique_ptr<QMimeData> owned(data);
        return dragAndDrop(open.outline().viewport(), rowCentre(title, header), data);
    }
    std::string key(const std::string& accountName)
    {
        // Found by name: ids depend on what earlier tests made.
        if (const CAccount* account = open.books.root().GetAccountForName(std::string_view(accountName)))
            return open.books.getAccountItemForId(account->Get_Id())->calculateKey();
        ADD_FAILURE() << "no account " << accountName;
        return {};
    }
};

TEST_F(SideBarDropTest, AnAccountDroppedOnAnotherAccountTypeMovesThroughCommand30)
{
    open.select("Savings");   // the tree shows every folder
    const std::string checking = key("Checking Account");
    // Checking Account is dropped on the Savings account type.
    const auto [moving, moved] = dropOn("Savings", drag(checking, &open.document));
    EXPECT_TRUE(moving);
    EXPECT_TRUE(moved);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].number, command::kRelocate);
    const auto* args = dynamic_cast<const arguments::CDragAndDropRelocationArgument*>(sent()[0].arguments.get());
    ASSERT_NE(args, nullptr);
    // The id dropped is the number after the "AcnT" prefix of the dragged key.
    EXPECT_EQ(args->idDroppedObject, std::stol(checking.substr(4)));
    EXPECT_EQ(args->droppedObjectType, fourCC("AcnT"));
    EXPECT_EQ(args->receivingObjectType, fourCC("AccT"));
    EXPECT_EQ(open.books.getAccountTypeItemForId(static_cast<ObjectIdT>(args->idReceivingObject))->getName(),
              "Savings");

    // A move the document refuses is refused.
    open.document.booking.commandResult = 0;
    EXPECT_FALSE(dropOn("Savings", drag(checking, &open.document)).second);
}

TEST_F(SideBarDropTest, RefusedDropsChangeNothing)
{
    // A second document opened with the same books. Its account keys can match this document's, so
    // only the document marker can tell them apart.
    OpenDocument other;   // another document with the same books
    open.select("Savings");
    std::string cardType;   // an account type of the debt kind
    if (const CAccType* type = open.books.root().GetAccountTypeForName(std::string_view("Credit Cards")))
        cardType = open.books.getAccountTypeItemForId(type->Get_Id())->calculateKey();
    // Fails here if the fixture has no "Credit Cards" account type.
    ASSERT_FALSE(cardType.empty());
    struct Case {
        const char* what;
        std::string key;
        const void* document;
        const char* row;
        bool header;
    };
    const Case cases[] = {
        {"another document's account", key("Checking Account"), &other.document, "Savings", false},
        {"a key that names nothing", "AcnT999", &open.document, "Savings", false},
        {"an own account on the cards", key("Checking Account"), &open.document, "Credit Cards", true},
        {"the card account type itself", cardType, &open.document, "Credit Cards", true},
    };
    for (const Case& c : cases) {
        const auto [moving, moved] = dropOn(c.row, drag(c.key, c.document), c.header);
        EXPECT_FALSE(moving) << c.what;
        EXPECT_FALSE(moved) << c.what;
    }
    // No case, refused during the move or at the drop, sent any command.
    EXPECT_TRUE(sent().empty());
}

TEST_F(SideBarDropTest, ADebtAccountOnTheCardRootBecomesACardThroughItsCommand)
{
    open.select("Savings");
    const std::string visa = key("Visa Card");
    // The card's id is the number after the key's four-letter prefix.
    auto card = open.books.getAccountItemForId(static_cast<ObjectIdT>(std::stol(visa.substr(4))));
    ASSERT_FALSE(card->isCreditCard());
    // The credit card header is found by its localized title, not by a literal name.
    EXPECT_TRUE(dropOn(localized("CREDITCARDBUTTON"), drag(visa, &open.document), true).second);
    // The account is already a card right after the drop.
    EXPECT_TRUE(card->isCreditCard());
    ASSERT_EQ(sent().size(), 1u);
    // The command goes to the account itself and carries its new card state as arguments.
    EXPECT_EQ(sent()[0].number, kCreditCardCommand);
    EXPECT_EQ(sent()[0].target, card);
    const auto* state = dynamic_cast<const arguments::ObjectStateArguments*>(sent()[0].arguments.get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->isCreditCard, true);
}

TEST_F(SideBarDropTest, ATransactionOnTheVATPeriodsIsOfferedAsTheVATPayment)
{
    open.select("Savings");
    std::shared_ptr<CTrnSItem> transaction;
    // A transaction is taken only when the books hold one; otherwise the assertion below stops the
    // test.
    if (const CTransactionArray* list = open.books.root().Get_TransactionArray(); list && list->GetCount() > 0)
        transaction = open.books.transactionItem(static_cast<CTransaction*>(list->ObjectAt(1)));
    ASSERT_NE(transaction, nullptr);
    // The VAT periods header is found by its localized title.
    const std::string vatPeriods = localized("VATPERIODTITLE");
    // No earlier period to pay: the document says no, and so does the drop.
    EXPECT_FALSE(dropOn(vatPeriods, drag(transaction->calculateKey(), &open.document), true).second);
    open.document.vatPaymentAnswer = true;
    EXPECT_TRUE(dropOn(vatPeriods, drag(transaction->calculateKey(), &open.document), true).second);
    // Both drops asked the document, the refused one too. The last call was for the dragged
    // transaction.
    EXPECT_EQ(open.document.operations(),
              std::vector<std::string>(2, "tryToSetTransactionAsVATBalancePaymentTransaction"));
    EXPECT_EQ(open.document.calls.back().item, transaction);
    // A VAT payment goes through the document's own call, not through a booking command.
    EXPECT_TRUE(sent().empty());
}

TEST_F(SideBarDropTest, AFolderDraggedFromTheTreeMovesUnderAnotherFolder)
{
    open.select("Savings");
    // The tree's drag source builds the data for the selected row, as a real drag from the tree
    // would, so no data is built by hand here.
    std::unique_ptr<QMimeData> dragged(
        open.window->v2Layout().sideBarView()->findChild<SideBarDragAndDrop*>()->dragData());
    ASSERT_NE(dragged, nullptr);
    const std::string savings = dragged->data(kNonvisualPboardType).toStdString();
    // The selected Savings row drags as an account type key, with its name as the text.
    EXPECT_EQ(savings.substr(0, 4), "AccT");
    EXPECT_EQ(dragged->text().toStdString(), "Savings");
    // release() hands ownership to dropOn, which deletes the data after the drop.
    EXPECT_TRUE(dropOn("Bank Accounts", dragged.release()).second);
    ASSERT_EQ(sent().size(), 1u);
    const auto* args = dynamic_cast<const arguments::CDragAndDropRelocationArgument*>(sent()[0].arguments.get());
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->idDroppedObject, std::stol(savings.substr(4)));
    EXPECT_EQ(args->droppedObjectType, fourCC("AccT"));

    // After a page's node is selected, the tree offers no key to drag.
    open.select("Transactions", 2);   // a page's node does not move
    EXPECT_EQ(open.sideBar().dragKey(), std::nullopt);
}

} // namespace
} // namespace ch::test
