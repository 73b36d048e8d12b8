// Names in scripts the books' character set cannot hold, read from a
// statement: the books keep them whole through booking, saving, opening
// again and exporting, and the notice the import gives says so.

#include <gtest/gtest.h>

#include <algorithm>

#include "../document/document_fixture.h"
#include "document/DocumentFile.h"
#include "document/StatementImport.h"
#include "document/TransactionExport.h"
#include "document/app/CharacterSetNotice.h"
#include "import/CQuickenData.h"
#include "import/InstallStatementImport.h"
#include "model/CAccount.h"
#include "model/CExpenseType.h"
#include "model/CTransaction.h"
#include "platform/core/user_defaults.h"

namespace ch::test {
namespace {

class CharacterSetImportTest : public DocumentTest {
protected:
    CharacterSetImportTest()
    {
        // The names below are asserted to fall outside this character set, so the import has to
        // keep them rather than convert them.
        environment.defaults().set(std::string(kDestinationEncodingKey), 30);   // Mac OS Roman
        environment.defaults().set(std::string(CQuickenData::kDateFormatKey), 0);
        // Named like the statement's "NCurrent Account" line, so the imported lines have an own
        // account to be booked on.
        root().InsertAccount(-1, "Current Account", std::string_view("Current Account"), "", std::string_view(),
                             books::kOwnPropertyType, books::kEUR,
                             root().GetAccountTypeForId(books::kOwnPropertyType));
    }

    // Sorted so the comparison does not depend on the order of the transaction array; the test's
    // names are already in byte order, since 'Α' encodes to lead byte 0xCE and '北' to 0xE5.
    static std::vector<std::string> transactionNames(MyDocument& books)
    {
        std::vector<std::string> names;
        for (const auto& transaction : books.mTransactionArray()) names.push_back(transaction->getName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Only Info-kind alerts count as notices; other recorded alerts are ignored.
    std::vector<std::string> infos()
    {
        std::vector<std::string> texts;
        for (const auto& record : environment.alerts().records())
            if (record.kind == RecordingAlertPresenter::Kind::Info) texts.push_back(record.alert.message);
        return texts;
    }
};

TEST_F(CharacterSetImportTest, NamesTheCharacterSetCannotHoldAreKeptWholeAndTheNoticeSaysSo)
{
    const std::vector<std::string> names = {"Αθήνα Ταβέρνα", "北京烤鸭店"};
    ASSERT_FALSE(characterSetHolds(names[0]));
    ASSERT_FALSE(characterSetHolds(names[1]));
    const std::string statement = folder.file("statement.qif");
    const std::string category = root().GetExpenseTypeForID(books::kExpenseCategory)->Get_StringrefName();
    writeFile(statement, "!Account\r\nNCurrent Account\r\nTBank\r\n^\r\n!Type:Bank\r\n"
                         "D03/10/2009\r\nT-25.00\r\nP" + names[0] + "\r\nL" + category + "\r\n^\r\n"
                         "D03/11/2009\r\nT-12.00\r\nP" + names[1] + "\r\nL" + category + "\r\n^\r\n");
    installStatementImport(*document);
    // Cleared after installing the import so that only alerts raised by this import are counted.
    environment.alerts().clear();
    ASSERT_TRUE(document->statementImport().importFile(statement, StatementKind::QIF));
    // importFile only reads the statement; the names reach the books' transactions through
    // doActualImport.
    document->statementImport().doActualImport();
    const std::vector<std::string> told = infos();
    // Exactly one notice, and it is the character-set notice, so no other information alert was
    // raised.
    ASSERT_EQ(told, std::vector<std::string>{characterSetNotice()});
    EXPECT_EQ(transactionNames(*document), names);

    // Saved, opened again: whole; and exported whole.
    const std::string path = folder.file("Names.books");
    ASSERT_TRUE(saveDocumentAs(*document, path).ok());
    // The first document is dropped so that the reopened names can only have come from the saved
    // file.
    document.reset();
    auto reopened = std::make_unique<MyDocument>(dispatcher);
    ASSERT_TRUE(readFromFile(*reopened, path).ok());
    EXPECT_EQ(transactionNames(*reopened), names);
    TransactionExport exporter(*reopened);
    const std::string exported = folder.file("names.qif");
    // The range covers all of 2009, which holds both statement dates whichever way day and month
    // are read.
    ASSERT_TRUE(exporter.exportTransactionsFromDate(20090101, 20091231, true, exported));
    const std::string text = readFile(exported);
    // Each name must appear as a whole QIF payee line, "P" plus the name plus CRLF, not just
    // somewhere in the text.
    for (const std::string& name : names) EXPECT_NE(text.find("P" + name + "\r\n"), std::string::npos) << text;

    // What the person was told is what happened: the names were kept whole.
    EXPECT_EQ(told.front().find("question marks:"), std::string::npos) << told.front();
    EXPECT_EQ(told.front().find("kept as question marks"), std::string::npos) << told.front();
    EXPECT_NE(told.front().find("kept whole"), std::string::npos) << told.front();
}

} // namespace
} // namespace ch::test
