// A cut kept on the disk comes back only as the program wrote it. Its
// record carries a check of its own: changed on the disk, a byte flipped
// or a field written anew, it is told (587) and set aside, never booked as
// it reads; and a record whose transaction no sheet would book (a date the
// books do not hold, an amount beyond their limit, lines that do not add up
// to the value, both sides on one account, an account they do not have)
// is told and set aside alike, whether it carries a check that passes or
// is of the form written before records had one.

#include <functional>

#include "app/PasswordQuestion.h"
#include "bridge/CDebetItem.h"
#include "document/app/KeptCuts.h"
#include "kept_cut_steps.h"
#include "platform/core/plist.h"
#include "ui/MainToolbar.h"
#include "ui/sheets/CFilePreferenceController.h"

namespace ch {
namespace {

using namespace ch::test;

class KeptCutRecordCheckTest : public KeptCutSteps {
protected:
    // Books with the salary cut and saved, then closed: the record kept
    // for them, and the figures without the salary.
    void cutTheSalaryAndClose()
    {
        cutTheSalaryAndSave();
        ASSERT_FALSE(HasFatalFailure());
        stamp = books().commandExecutor().fileStamp();
        closeBooks();
        record = theRecord();
        ASSERT_FALSE(record.empty());
        written = bytesOf(record);
        const KeptCuts::Found found = KeptCuts(keptCutsFolder()).forState(stamp);
        ASSERT_TRUE(found.kept.has_value()) << found.why;
        kept = *found.kept;
    }

    // Opened again over a record that is not what was written: told (587)
    // that it could not be read back, set aside beside where it was, Paste
    // greyed and nothing booked.
    void expectToldAndSetAside(const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(openBooks(booksPath), std::vector<long>{587});
        EXPECT_EQ(books().waitingCut(), nullptr);
        EXPECT_FALSE(pasteEnabled());
        EXPECT_EQ(transactionsNamed("Salary"), 0);
        EXPECT_EQ(figures(), withoutTheSalary);
        EXPECT_FALSE(std::filesystem::exists(record));
        EXPECT_TRUE(std::filesystem::exists(record.string() + ".unreadable"));
        closeBooks();
    }

    // Settings in the toolbar, its Password page, the password typed and
    // typed again, OK.
    void protectWithPassword(const QString& password)
    {
        QAction* item = frame().toolbar().itemAction("settings");
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(frame().toolbar().widgetForAction(item), Qt::LeftButton);
        settle();
        CFilePreferenceController* settings = nullptr;
        for (auto* shown : frame().findChildren<CFilePreferenceController*>())
            if (shown->isVisible()) settings = shown;
        ASSERT_NE(settings, nullptr);
        auto* pages = settings->findChild<QToolBar*>("setupToolbar");
        QAction* passwordPage = settings->findChild<QAction*>("password");
        ASSERT_TRUE(pages && passwordPage);
        QTest::mouseClick(pages->widgetForAction(passwordPage), Qt::LeftButton);
        settle();
        for (const char* field : {"mPassword", "mOtherPasword"}) {
            typeInto(outlet(*settings, field), password);
            QTest::keyClick(outlet(*settings, field), Qt::Key_Tab);
        }
        click(*settings, "OKButton");
        settle();
    }

    // The record as the program wrote it before records carried a check.
    std::string uncheckedRecord(const KeptCut& cut) const
    {
        Dictionary fields;
        fields.set("Stamp", Value(cut.stamp));
        fields.set("Books", Value(cut.booksPath));
        fields.set("Kept", Value(cut.keptAt));
        fields.set("Transaction", Value(cut.cut.transaction));
        fields.set("Links", Value(cut.cut.links));
        fields.set("Recurring", Value(cut.cut.recurring));
        return writePlist(Value(std::move(fields)), PlistFormat::Binary).bytes;
    }

    std::string stamp;
    std::filesystem::path record;
    std::string written;
    KeptCut kept;
};

// Each line of a list of the transaction's dictionary changed.
void eachLine(Dictionary& transaction, std::string_view list, const std::function<void(Dictionary&)>& change)
{
    Value lines = transaction[list];
    if (Array* all = lines.asArray())
        for (Value& line : *all)
            if (Dictionary* fields = line.asDictionary()) change(*fields);
    transaction.set(std::string(list), std::move(lines));
}

void everyAmount(Dictionary& transaction, double amount)
{
    transaction.set(std::string(transaction_key::kAmount), Value(amount));
    for (std::string_view list : {transaction_key::kFromList, transaction_key::kToList, transaction_key::kForList})
        eachLine(transaction, list, [&](Dictionary& line) {
            line.set(std::string(line_key::kAmount), Value(amount));
            line.set(std::string(line_key::kLocalAmount), Value(amount));
        });
}

struct Alteration {
    const char* what;
    std::function<void(Dictionary&)> change;
};

const std::vector<Alteration>& alterations()
{
    static const std::vector<Alteration> all = {
        {"a date past every year",
         [](Dictionary& t) { t.set(std::string(transaction_key::kDate), Value(2147483647L)); }},
        {"a date of the year 99", [](Dictionary& t) { t.set(std::string(transaction_key::kDate), Value(999999L)); }},
        {"an amount of 1e300", [](Dictionary& t) { everyAmount(t, 1e300); }},
        {"an amount of 0.00", [](Dictionary& t) { everyAmount(t, 0.0); }},
        {"lines of 999,999.00 against a value of 1,000.00",
         [](Dictionary& t) {
             for (std::string_view list : {transaction_key::kFromList, transaction_key::kToList})
                 eachLine(t, list, [](Dictionary& line) {
                     line.set(std::string(line_key::kAmount), Value(999999.0));
                     line.set(std::string(line_key::kLocalAmount), Value(999999.0));
                 });
         }},
        {"both lines on one account",
         [](Dictionary& t) {
             Value from;
             eachLine(t, transaction_key::kFromList, [&](Dictionary& line) { from = line[line_key::kAccountId]; });
             eachLine(t, transaction_key::kToList,
                      [&](Dictionary& line) { line.set(std::string(line_key::kAccountId), from); });
         }},
        {"a line on an account the books do not have",
         [](Dictionary& t) {
             eachLine(t, transaction_key::kFromList, [](Dictionary& line) {
                 line.set(std::string(line_key::kAccountId), Value(999L));
                 line.set(std::string(line_key::kAccountName), Value("Nowhere"));
             });
         }},
        {"a line on account -1",
         [](Dictionary& t) {
             eachLine(t, transaction_key::kToList,
                      [](Dictionary& line) { line.set(std::string(line_key::kAccountId), Value(-1L)); });
         }},
    };
    return all;
}

// Changed fields of the transaction, in a record written anew whose check
// passes and in one of the form without a check: each told and set aside.
// The record as it was written, put back last, still brings the salary back.
TEST_F(KeptCutRecordCheckTest, ARecordWhoseTransactionNoSheetWouldBookIsToldAndSetAside)
{
    cutTheSalaryAndClose();
    ASSERT_FALSE(HasFailure());
    const KeptCuts store(keptCutsFolder());
    for (const Alteration& alteration : alterations()) {
        KeptCut altered = kept;
        alteration.change(altered.cut.transaction);
        ASSERT_FALSE(store.keep(altered).has_value());
        expectToldAndSetAside(std::string(alteration.what) + ", written with its check");
        write(record, uncheckedRecord(altered));
        expectToldAndSetAside(std::string(alteration.what) + ", written without a check");
    }

    write(record, written);
    EXPECT_TRUE(openBooks(booksPath).empty());
    pasteBack();
    EXPECT_EQ(figures(), withTheSalary);
}

// Single bytes of the record flipped, one at a time, all through it: each
// is told and set aside, unless the record still reads as what was written
// (a byte no reader looks at), and then the salary comes back as it was.
TEST_F(KeptCutRecordCheckTest, ARecordWithAByteFlippedIsNeverBookedAsItReads)
{
    cutTheSalaryAndClose();
    ASSERT_FALSE(HasFailure());
    const std::size_t size = written.size();
    ASSERT_GT(size, 48u);
    int told = 0;
    for (std::size_t flip = 0; flip < 48; ++flip) {
        const std::size_t at = flip * (size - 1) / 47;
        std::string flipped = written;
        flipped[at] = char(flipped[at] ^ (flip % 2 ? 0x01 : 0x80));
        write(record, flipped);
        SCOPED_TRACE("byte " + std::to_string(at) + " of " + std::to_string(size));
        const std::vector<long> numbers = openBooks(booksPath);
        if (numbers == std::vector<long>{587}) {
            ++told;
            EXPECT_EQ(books().waitingCut(), nullptr);
            EXPECT_FALSE(pasteEnabled());
            EXPECT_EQ(figures(), withoutTheSalary);
            closeBooks();
            continue;
        }
        EXPECT_TRUE(numbers.empty()) << ::testing::PrintToString(numbers);
        // Read as written: the salary, pasted back, is what was cut.
        pasteBack();
        EXPECT_EQ(figures(), withTheSalary);
        closeBooks();
        write(record, written);
    }
    EXPECT_GT(told, 40);
}

// Books behind a password, their record altered on the disk: opened and
// left at the password question (Cancel), they were never opened, so they
// set nothing aside and tell nothing; opened with the password, they tell
// (587) and set it aside then.
TEST_F(KeptCutRecordCheckTest, BooksLeftAtThePasswordQuestionSetNothingAside)
{
    makeBooksWithASalary("Accounts.books");
    ASSERT_FALSE(HasFatalFailure());
    protectWithPassword("pw");
    ASSERT_FALSE(HasFatalFailure());
    choose(localizedText("SAVEDOCUMENTMENUITEM"));
    cutAndSave("Salary");
    ASSERT_FALSE(HasFatalFailure());
    withoutTheSalary = figures();
    closeBooks();
    record = theRecord();
    ASSERT_FALSE(record.empty());
    damage(record);

    EXPECT_TRUE(openBooks(booksPath).empty());
    ASSERT_NE(controller.passwordQuestion(), nullptr);
    click(*controller.passwordQuestion(), "CancelButton");
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.windows().empty());
    EXPECT_TRUE(environment.alerts().numbers().empty());
    EXPECT_TRUE(std::filesystem::exists(record));

    EXPECT_TRUE(openBooks(booksPath).empty());
    ASSERT_NE(controller.passwordQuestion(), nullptr);
    controller.passwordQuestion()->passwordField()->setText("pw");
    click(*controller.passwordQuestion(), "OKButton");
    settle();
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{587});
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(std::filesystem::exists(record.string() + ".unreadable"));
    EXPECT_EQ(books().waitingCut(), nullptr);
    EXPECT_EQ(figures(), withoutTheSalary);
}

} // namespace
} // namespace ch
