// Text the books' character set cannot hold, typed into the sheets that
// store names and descriptions: OK stores it as before and tells the person
// once, naming the character set and where it is chosen.

#include "sheet_test_support.h"
#include "ui/sheets/CCreateTransactionPopupController.h"
#include "ui/sheets/CNewAccountController.h"
#include "ui/sheets/CNewExpenseTypeController.h"
#include "ui/sheets/CNewOwnerController.h"

#include <functional>

namespace ch::test {
namespace {

// The fixture lets a test build any of the four sheets inside it and share one document and
// environment.
class CharacterSetNoticeTest : public ::testing::Test {
protected:
    BridgeEnvironment env;
    SheetTestDocument doc;

    // Account 20 has type 1 and account 21 has type 3, which are the from and to accounts of
    // openTransaction. The "416" string is given as "416:%@", so the notice reads as its number
    // followed by the character set's name, giving the expected "416:Mac OS Roman".
    CharacterSetNoticeTest()
    {
        doc.addAccount(20, 1, "Bank");
        doc.addAccount(21, 3, "Market stall");
        doc.addCategory(40, 1, "Food");
        LocalizedStrings::shared().set("416", "416:%@");
        LocalizedStrings::shared().set("PREFENCODINGMACROMAN", "Mac OS Roman");
    }

    void open(CPopupWindowAncestor& sheet, SheetParameters parameters)
    {
        parameters.set(sheet_key::kDocument, static_cast<SheetDocument*>(&doc));
        sheet.openSheet(nullptr, parameters);
        // Makes the sheet the application's active window before the test types into it.
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(sheet.isVisible());
    }

    // A new transaction from the bank to the market stall.
    void openTransaction(CCreateTransactionPopupController& sheet)
    {
        // The transaction sheet finds its books under a key of its own.
        open(sheet, {{std::string(transaction_sheet_key::kDocument), static_cast<SheetDocument*>(&doc)},
                     {std::string(transaction_sheet_key::kAction), 1L},
                     {std::string(transaction_sheet_key::kTransactionType), 3L},
                     {std::string(transaction_sheet_key::kFromAccount), doc.getAccountItemForId(20)},
                     {std::string(transaction_sheet_key::kToAccount), doc.getAccountItemForId(21)}});
    }

    // Keeps only Info-kind records, in the order they were raised, so question or error alerts
    // never count as the notice.
    std::vector<std::string> infos()
    {
        std::vector<std::string> texts;
        for (const auto& record : env.alerts().records())
            if (record.kind == RecordingAlertPresenter::Kind::Info) texts.push_back(record.alert.message);
        return texts;
    }
};

TEST_F(CharacterSetNoticeTest, OkStoringTextTheCharacterSetCannotHoldTellsOnce)
{
    // Each sheet with the name typed into its name field, and a
    // description where it has one.
    const std::vector<std::pair<const char*, std::function<void(const QString&, const QString&)>>> sheets = {
        {"account",
         [&](const QString& name, const QString& description) {
             // Each lambda builds its own sheet, so every case starts from a freshly constructed
             // one.
             CNewAccountController sheet;
             open(sheet, {{std::string(sheet_key::kAccountType), 1L}});
             typeInto(outlet(sheet, "nameField"), name);
             typeInto(outlet(sheet, "descriptionField"), description);
             click(sheet, "OKButton");
             // The streamed alert numbers show which alert kept the sheet open when OK did not
             // close it.
             EXPECT_FALSE(sheet.isVisible()) << ::testing::PrintToString(env.alerts().numbers());
         }},
        {"category",
         [&](const QString& name, const QString& description) {
             CNewExpenseTypeController sheet;
             open(sheet, {});
             typeInto(outlet(sheet, "nameField"), name);
             typeInto(outlet(sheet, "descriptionField"), description);
             // A category also needs its group, typed as the name of master expense type 1.
             typeInto(outlet(sheet, "masterTypeField"),
                      QString::fromStdString(doc.root().GetMasterExpenseTypeForId(1)->Get_StringrefName()));
             click(sheet, "OKButton");
             EXPECT_FALSE(sheet.isVisible()) << ::testing::PrintToString(env.alerts().numbers());
         }},
        {"owner",
         [&](const QString& name, const QString&) {
             CNewOwnerController sheet;
             open(sheet, {});
             typeInto(outlet(sheet, "nameField"), name);
             click(sheet, "OKButton");
             EXPECT_FALSE(sheet.isVisible()) << ::testing::PrintToString(env.alerts().numbers());
         }},
        {"transaction",
         [&](const QString& name, const QString&) {
             CCreateTransactionPopupController sheet;
             openTransaction(sheet);
             typeInto(outlet(sheet, "mNameField"), name);
             typeInto(outlet(sheet, "mAmountField"), "12");
             // Tab moves the focus out of the amount field before OK is clicked.
             QTest::keyClick(outlet(sheet, "mAmountField"), Qt::Key_Tab);
             click(sheet, "OKButton");
             EXPECT_FALSE(sheet.isVisible()) << ::testing::PrintToString(env.alerts().numbers());
         }},
    };
    const std::vector<std::string> notice{"416:Mac OS Roman"};
    // The encoding value of each row is written to the defaults under kDestinationEncodingKey
    // before the entry. The told flag says whether the notice is expected.
    const struct {
        const char* name;
        const char* description;
        long long encoding;
        bool told;
    } cases[] = {
        {"Москва", "Рынок", 30, true},          // two texts, one notice
        {"Αθήνα", "", 30, true},
        {"東京", "", 30, true},
        {"Café Müller", "Crème brûlée", 30, false},
        {"Казань", "Рынок", 4, false},          // UTF-8 holds every script
    };
    // Every sheet is run against every row, each in its own trace so a failure names the sheet,
    // the text and the encoding.
    for (const auto& [kind, enter] : sheets) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.name + " " + std::to_string(c.encoding));
            env.defaults().set(std::string(kDestinationEncodingKey), c.encoding);
            // Alerts are cleared per entry, so each expectation counts only that entry's notices.
            env.alerts().clear();
            // The count taken before the entry lets the next check require exactly one new
            // command.
            const std::size_t sent = doc.sent().size();
            enter(QString::fromUtf8(c.name), QString::fromUtf8(c.description));
            // Stored as before, whatever the notice.
            EXPECT_EQ(doc.sent().size(), sent + 1);
            // Either exactly one notice or none; a second notice for the description would fail
            // the check.
            EXPECT_EQ(infos(), c.told ? notice : std::vector<std::string>{});
        }
    }
}

// OK and Next keeps the sheet open for the next entry: told the first time.
TEST_F(CharacterSetNoticeTest, EntriesMadeOneAfterAnotherInOneSheetAreToldOnce)
{
    CCreateTransactionPopupController sheet;
    openTransaction(sheet);
    for (const char* name : {"Москва", "Αθήνα"}) {
        typeInto(outlet(sheet, "mNameField"), QString::fromUtf8(name));
        typeInto(outlet(sheet, "mAmountField"), "10");
        // The controlOkButton keeps the sheet open, so both entries are made in the same sheet
        // session.
        click(sheet, "controlOkButton");
        EXPECT_TRUE(sheet.isVisible());
    }
    EXPECT_EQ(doc.sentNumbers(), (std::vector<int>{command::kNewTransaction, command::kNewTransaction}));
    // Alerts are not cleared between the two entries, so a single notice over both proves the
    // second entry was not told.
    EXPECT_EQ(infos(), std::vector<std::string>{"416:Mac OS Roman"});
}

} // namespace
} // namespace ch::test
