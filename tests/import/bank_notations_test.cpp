// Statements as banks of many countries write them, read under US and German
// settings: sign texts in any script, quotes the field rule reads leniently,
// rows left out told apart from headings and totals, digits grouped by
// blanks, QIF dates written with dots, and a QIF file without a type line.

#include <gtest/gtest.h>

#include "import/CQuickenData.h"
#include "import/ImportDefinition.h"
#include "import_test_support.h"

namespace ch::test {
namespace {

// A ";" definition of rows of exactly `fields` fields after one heading.
Dictionary Definition(int fields, std::initializer_list<std::pair<std::string_view, Value>> roles)
{
    using namespace definition_key;
    // Separator ";", a double quote as the surrounding character that is stripped from fields, one
    // heading line skipped, and dates as day.month.year. The minimum and maximum columns are both
    // `fields`, so a row with any other field count is left out, as the row-count test expects.
    Dictionary definition{{std::string(kSeparatorCharacters), Value(";")},
                          {std::string(kSurroundingCharacters), Value("\"")},
                          {std::string(kDeleteSurroundingCharacters), Value(true)},
                          {std::string(kMinimumColumns), Value(fields)},
                          {std::string(kMaximumColumns), Value(fields)},
                          {std::string(kFirstLinesToSkip), Value(1)},
                          {std::string(kDateFormat), Value("dd.mm.yyyy")}};
    // Each role, a column list or a sign text, is added to the base definition under its key.
    for (const auto& [key, value] : roles) definition.set(std::string(key), value);
    return definition;
}

// Rows of a date, a name and an amount.
Dictionary DateNameAmount()
{
    using namespace definition_key;
    // Columns are zero-based positions in a row, so a row such as 01.03.2024;Shop;25 gives date,
    // name and amount.
    return Definition(3, {{kBookingDateColumn, Columns({0})},
                          {kCounterpartyNameColumn, Columns({1})},
                          {kAmountColumn, Columns({2})}});
}

// One user notation: the decimal and grouping marks, the short date format stored under
// NSShortDateFormatString, and the QIF date-order setting. The name only labels traces.
struct Settings {
    const char* name;
    const char* decimal;
    const char* grouping;
    const char* shortDate;
    int qifDateFormat;
};
const Settings kUS{"US", ".", ",", "M/d/yy", 0};
const Settings kGerman{"German", ",", ".", "dd.MM.yy", 1};
// German, with QIF dates left at their default, month/day/year.
const Settings kGermanQifDefault{"German, QIF default", ",", ".", "dd.MM.yy", 0};

class BankNotationsTest : public ImportTest {
protected:
    // Each note key is given a text that echoes the key and up to three arguments separated by
    // colons, so expectations such as DELIMITEDROWSUNREAD:2:4:4 check the arguments passed.
    // Arguments not supplied leave empty fields, as in QIFDATEUNDECIDED:QIFDATEMDY::.
    BankNotationsTest()
    {
        // The notes with their arguments, so that a test sees them.
        for (const char* key : {"DELIMITEDROWSUNREAD", "DELIMITEDROWSLEFTOUT", "DELIMITEDSIGNUNMATCHED",
                                "DELIMITEDSIGNSUNMATCHED", "QIFDATEUNDECIDED", "QIFDATEORDERUSED", "415"})
            LocalizedStrings::shared().set(key, std::string(key) + ":%@:%@:%@");
        // Notes without arguments map to their own key, so the expected note is just the key. A
        // note used as another note's argument, such as QIFDATEMDY inside QIFDATEUNDECIDED, also
        // appears by its key.
        for (const char* key : {"DELIMITEDDECIMALCOMMA", "DELIMITEDDECIMALPOINT", "QIFDATEMDY", "QIFDATEDMY",
                                "QIFNOTYPE", "310"})
            LocalizedStrings::shared().set(key, key);
    }

    // Sets the notation for the reads that follow. It stays in force until Use is called again,
    // which is why the loops call it before each group of cases.
    void Use(const Settings& settings)
    {
        env.useNotation(settings.decimal, settings.grouping);
        env.defaults().set("NSShortDateFormatString", settings.shortDate);
        env.defaults().set(std::string(CQuickenData::kDateFormatKey), settings.qifDateFormat);
    }

    // Reads the text as a delimited statement into the fixture's document with the given
    // definition, and returns its lines and notes.
    StatementImportResult Delimited(const std::string& text, const Dictionary& definition)
    {
        return readStatement(text, StatementFormat::Delimited, document, &definition);
    }
    // QIF takes no definition; its date order comes from what Use set.
    StatementImportResult Qif(const std::string& text) { return readStatement(text, StatementFormat::Qif, document); }
};

TEST_F(BankNotationsTest, SignTextsMatchInAnyScriptAndANoteSaysWhenNoneMatched)
{
    using namespace definition_key;
    const struct {
        const char* expense;
        const char* income;   // null: the definition has none
        const char* sign;     // as the file writes it
        double amount;
        const char* note;     // null: none
    } cases[] = {
        // Letters the 8-bit encoding of the books cannot hold.
        {"Obciążenie", "Uznanie", "Obciążenie", -25.0, nullptr},
        {"Obciążenie", "Uznanie", "Uznanie", 25.0, nullptr},
        // Both become the same substitutes in that encoding: only the
        // texts as written tell them apart.
        {"支出", "收入", "支出", -25.0, nullptr},
        {"支出", "收入", "收入", 25.0, nullptr},
        {"Débit", "Crédit", "  Débit\t", -25.0, nullptr},
        // The accent as a character of its own (decomposed).
        {"Débit", "Crédit", "De\xCC\x81" "bit", -25.0, nullptr},
        // The case counts; no row matched, and a note says so.
        {"Soll", "Haben", "soll", 25.0, "DELIMITEDSIGNSUNMATCHED:Soll:Haben:"},
        {"D", nullptr, "X", 25.0, "DELIMITEDSIGNUNMATCHED:D::"},
    };
    // Every case is checked under both notations, and each case expects the same amount and note
    // under either one.
    for (const Settings& settings : {kUS, kGerman}) {
        Use(settings);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(settings.name) + " " + c.sign);
            // Four fields per row, with the sign in column 3; an expense text is always set, and
            // an income text only when the case has one.
            Dictionary definition = Definition(4, {{kBookingDateColumn, Columns({0})},
                                                   {kCounterpartyNameColumn, Columns({1})},
                                                   {kAmountColumn, Columns({2})},
                                                   {kSignColumn, Columns({3})},
                                                   {kExpenseSign, Value(c.expense)}});
            // Without an income text, the note's second argument is empty, which gives
            // DELIMITEDSIGNUNMATCHED:D::.
            if (c.income) definition.set(std::string(kIncomeSign), Value(c.income));
            const StatementImportResult result =
                Delimited(std::string("Date;Name;Amount;Sign\n01.03.2024;Shop;25;") + c.sign + "\n", definition);
            ASSERT_EQ(result.lines.size(), 1u);
            // A matched expense sign turns the row's 25 into -25, and income keeps it at 25. An
            // unmatched sign leaves 25 as written, and that includes soll against Soll, which
            // differ only in case.
            EXPECT_EQ(result.lines[0]->mAmount(), c.amount);
            EXPECT_EQ(result.notes, c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
        }
    }
}

TEST_F(BankNotationsTest, QuotesAreReadAsTheFieldRuleReadsThem)
{
    using namespace definition_key;
    // The name is in column 1 and the communication text in column 2, so each row has four fields.
    const Dictionary definition = Definition(4, {{kBookingDateColumn, Columns({0})},
                                                 {kCounterpartyNameColumn, Columns({1})},
                                                 {kCommunicationColumn, Columns({2})},
                                                 {kAmountColumn, Columns({3})}});
    const struct {
        const char* what;
        const char* row;
        const char* name;
    } cases[] = {
        {"blanks after a quoted field", "01.03.2024;\"Shop\"  ;\"Rent\";-25", "Shop"},
        {"a tab after a quoted field", "01.03.2024;\"Shop\"\t;\"Rent\";-25", "Shop"},
        {"quotes inside not doubled", "01.03.2024;\"UAB \"Naktida\"\";\"Rent\";-25", "UAB \"Naktida\""},
        {"a doubled quote before a separator", "01.03.2024;\"x\"\";y\";\"Rent\";-25", "x\";y"},
        {"a quoted amount followed by a tab", "01.03.2024;\"Shop\";\"Rent\";\"-25\"\t", "Shop"},
        {"blanks around a quoted amount", "01.03.2024;\"Shop\";\"Rent\"; \"-25\" ", "Shop"},
    };
    for (const Settings& settings : {kUS, kGerman}) {
        Use(settings);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(settings.name) + " " + c.what);
            const StatementImportResult result = Delimited(std::string("Date;Name;Text;Amount\n") + c.row, definition);
            // EXPECT rather than ASSERT, so a wrongly split row is reported and the other cases
            // still run; the continue avoids indexing an empty list.
            EXPECT_EQ(result.lines.size(), 1u);
            if (result.lines.size() != 1u) continue;
            const CImpTItem& line = *result.lines[0];
            // Inner quotes that are not doubled stay in the name, and a doubled quote becomes one,
            // so the field "x"";y" reads as x";y.
            EXPECT_EQ(line.mPartnerName(), c.name);
            EXPECT_EQ(line.mTransactionDescription(), "Rent");
            EXPECT_EQ(line.mAmount(), -25.0);
            EXPECT_FALSE(line.amountUnread());
            // The message is built only when the check fails, that is, when there is a note, so
            // front() is never taken from an empty list.
            EXPECT_TRUE(result.notes.empty()) << result.notes.front();
        }
    }
}

TEST_F(BankNotationsTest, RowsLeftOutAmongTheLinesAreToldByLineApartFromHeadingsAndTotals)
{
    using namespace definition_key;
    const Dictionary definition = Definition(4, {{kBookingDateColumn, Columns({0})},
                                                 {kCounterpartyNameColumn, Columns({1})},
                                                 {kCommunicationColumn, Columns({2})},
                                                 {kAmountColumn, Columns({3})}});
    // Counting the heading as row 1, the rows with five and three fields are rows 4 and 5, and
    // DELIMITEDROWSLEFTOUT names them as "4, 5". The heading and total rows go into a separate
    // DELIMITEDROWSUNREAD note.
    const std::string file = "Date;Name;Text;Amount\n"
                             "Account;DE12\n"                    // a heading
                             "01.03.2024;Shop;Rent;-25\n"
                             "02.03.2024;Shop;Rent;more;-30\n"   // too many fields
                             "03.03.2024;Shop;-5\n"              // too few
                             "04.03.2024;Shop;Rent;-7\n"
                             "Total;-37\n";                      // a total
    for (const Settings& settings : {kUS, kGerman}) {
        SCOPED_TRACE(settings.name);
        Use(settings);
        const StatementImportResult result = Delimited(file, definition);
        // Only the rows dated 01.03 and 04.03 are read, so the second line holds -7.
        ASSERT_EQ(result.lines.size(), 2u);
        EXPECT_EQ(result.lines[1]->mAmount(), -7.0);
        EXPECT_EQ(result.notes,
                  (std::vector<std::string>{"DELIMITEDROWSUNREAD:2:4:4", "DELIMITEDROWSLEFTOUT:4, 5:4:4"}));
    }
}

TEST_F(BankNotationsTest, DigitsGroupedByBlanksAreReadInEitherNotation)
{
    const Dictionary definition = DateNameAmount();
    const struct {
        const char* amount;
        double read;
        bool decimalComma;
    } cases[] = {
        {"1 234,56", 1234.56, true},
        {"-1\xC2\xA0" "234,56", -1234.56, true},         // no-break space
        {"1\xE2\x80\xAF" "234,56", 1234.56, true},       // narrow no-break space
        {"12 345 678,90", 12345678.90, true},
        {"1\xC2\xA0" "234,56\xC2\xA0\xE2\x82\xAC", 1234.56, true},   // and the euro's sign
        {"-1 234.56", -1234.56, false},
    };
    for (const Settings& settings : {kUS, kGerman}) {
        Use(settings);
        // A note is expected only when a case's notation differs from this, for example 1 234,56
        // under kUS gives DELIMITEDDECIMALCOMMA.
        const bool userComma = std::string(settings.decimal) == ",";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(settings.name) + " " + c.amount);
            const StatementImportResult result =
                Delimited(std::string("Date;Name;Amount\n01.03.2024;Shop;") + c.amount + "\n", definition);
            ASSERT_EQ(result.lines.size(), 1u);
            EXPECT_FALSE(result.lines[0]->amountUnread()) << result.lines[0]->mRemark();
            EXPECT_NEAR(result.lines[0]->mAmount(), c.read, 1e-9);
            // Every case expects the currency EUR, whether or not the amount ends with a currency
            // sign.
            EXPECT_EQ(result.lines[0]->mCurrencyId(), books::kEUR);
            // The other notation than the user's is told, as for any amount.
            const std::vector<std::string> notes =
                c.decimalComma == userComma ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.decimalComma ? "DELIMITEDDECIMALCOMMA"
                                                                                      : "DELIMITEDDECIMALPOINT"};
            EXPECT_EQ(result.notes, notes);
        }
    }
}

TEST_F(BankNotationsTest, AmountsThatReadBothWaysToDifferentValuesAreTold)
{
    const Dictionary definition = DateNameAmount();
    // Each case is one file whose rows are read together, so the notation is decided over all of
    // its amounts rather than row by row.
    const struct {
        const Settings& settings;
        std::vector<std::string> amounts;
        std::vector<double> read;
        std::vector<std::string> notes;
    } cases[] = {
        // Yen written with grouping commas: a German reading is 1,000 times too small, and told.
        {kGerman, {"40,000", "-35,000"}, {40.0, -35.0}, {"415:40,000:40:40000"}},
        {kUS, {"40,000", "-35,000"}, {40000.0, -35000.0}, {"415:40,000:40000:40"}},
        {kGerman, {"1.500", "2.250"}, {1500.0, 2250.0}, {"415:1.500:1500:1,5"}},
        // One amount that reads only one way settles the notation.
        {kGerman, {"40,000", "-35,50"}, {40.0, -35.5}, {}},
        {kUS, {"40,000", "1.234,56"}, {40.0, 1234.56}, {"DELIMITEDDECIMALCOMMA"}},
        // Amounts that read to the same value both ways say nothing.
        {kGerman, {"40", "-35"}, {40.0, -35.0}, {}},
    };
    for (const auto& c : cases) {
        Use(c.settings);
        SCOPED_TRACE(std::string(c.settings.name) + " " + c.amounts.front() + " " + c.amounts.back());
        std::string text = "Date;Name;Amount\n";
        for (const std::string& amount : c.amounts) text += "01.03.2024;Shop;" + amount + "\n";
        const StatementImportResult result = Delimited(text, definition);
        std::vector<double> read;
        for (const auto& line : result.lines) read.push_back(line->mAmount());
        // Under kUS, the row 1.234,56 can be read only with a decimal comma, so 40,000 in the same
        // file also becomes 40. Under kGerman, -35,50 likewise keeps 40,000 at 40 and gives no
        // note.
        EXPECT_EQ(read, c.read);
        // The 415 note gives the amount as written, its value read in the user's notation and its
        // value read in the other one: 40,000:40:40000 under German settings and 40,000:40000:40
        // under US settings.
        EXPECT_EQ(result.notes, c.notes);
    }
}

TEST_F(BankNotationsTest, TextsTheBooksCharacterSetCannotHoldAreToldOncePerImport)
{
    // Both notices take one argument, so each expected note is its key followed by the localized
    // name of the character set.
    LocalizedStrings::shared().set("416", "416:%@");
    LocalizedStrings::shared().set("DELIMITEDTEXTNOTHELD", "DELIMITEDTEXTNOTHELD:%@");
    const Dictionary definition = DateNameAmount();
    // One OFX statement with two debits that both carry the given name, so two lines are expected,
    // as for the other formats.
    auto ofx = [](const std::string& name) {
        return "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR<BANKACCTFROM>"
               "<ACCTID>111</BANKACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240301<TRNAMT>-25.00"
               "<FITID>1<NAME>" + name + "</STMTTRN><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240302<TRNAMT>-5.00<FITID>2"
               "<NAME>" + name + "</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    };
    // Each format gets the same two rows, -25 and -5, under the same name.
    auto read = [&](StatementFormat format, const std::string& name) {
        switch (format) {
        case StatementFormat::Delimited:
            return Delimited("Date;Name;Amount\n01.03.2024;" + name + ";-25\n02.03.2024;" + name + ";-5\n",
                             definition);
        case StatementFormat::Qif:
            return Qif("!Type:Bank\nD3/1/24\nT-25.00\nP" + name + "\n^\nD3/2/24\nT-5.00\nP" + name + "\n^\n");
        case StatementFormat::Ofx: break;
        }
        // Ofx breaks out of the switch to this return, so the lambda returns a result on every
        // path.
        return readStatement(ofx(name), StatementFormat::Ofx, document);
    };
    Use(kUS);
    for (const StatementFormat format : {StatementFormat::Delimited, StatementFormat::Qif, StatementFormat::Ofx}) {
        // Delimited text is read through the character set, as question
        // marks; OFX and QIF keep the names whole, and each is told so.
        const bool delimited = format == StatementFormat::Delimited;
        const std::string notice =
            (delimited ? "DELIMITEDTEXTNOTHELD:" : "416:") + localized("PREFENCODINGMACROMAN");
        for (const char* name : {"Москва Маркет", "Αθήνα", "東京ストア", "Café Müller"}) {
            // Mac OS Roman (the default) holds the accents, not the other scripts.
            const bool held = std::string(name) == "Café Müller";
            // Each name is read under encoding 30 and under encoding 4; a notice is expected only
            // under 30 and only for a name it cannot hold.
            for (const long long encoding : {30LL, 4LL}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " " + name + " " + std::to_string(encoding));
                env.defaults().set(std::string(kDestinationEncodingKey), encoding);
                const StatementImportResult result = read(format, name);
                EXPECT_EQ(result.lines.size(), 2u);
                const bool told = encoding == 30 && !held;
                EXPECT_EQ(result.notes, told ? std::vector<std::string>{notice} : std::vector<std::string>{});
                // Stops the case before front() is taken from an empty list.
                ASSERT_FALSE(result.lines.empty());
                const std::string read =
                    result.lines.front()->mTitle() + " " + result.lines.front()->mPartnerName();
                // Question marks in the title or partner name are expected only for delimited text
                // that was told; QIF and OFX keep the names whole even when told.
                EXPECT_EQ(read.find('?') != std::string::npos, told && delimited) << read;
            }
        }
    }
}

TEST_F(BankNotationsTest, QifDatesWithDotsAreDayFirstWhereTheUsersDateFormatPutsTheDayFirst)
{
    // Index s into read and notes follows this order: US, German with the QIF default, German.
    const Settings settings[] = {kUS, kGermanQifDefault, kGerman};
    const struct {
        const char* date;
        DateT read[3];           // under each of the settings above
        const char* notes[3];    // "": none
    } cases[] = {
        {"03.11.25",
         {20250311, 20251103, 20251103},
         {"QIFDATEUNDECIDED:QIFDATEMDY::", "", ""}},
        {"3.11.2025",
         {20250311, 20251103, 20251103},
         {"QIFDATEUNDECIDED:QIFDATEMDY::", "", ""}},
        // The file's own dates decide where only one order reads them.
        {"13.11.25",
         {20251113, 20251113, 20251113},
         {"QIFDATEORDERUSED:QIFDATEDMY::", "QIFDATEORDERUSED:QIFDATEDMY::", ""}},
    };
    for (std::size_t s = 0; s < std::size(settings); ++s) {
        Use(settings[s]);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(settings[s].name) + " " + c.date);
            const StatementImportResult result = Qif(std::string("!Type:Bank\nD") + c.date + "\nPShop\nT-25.00\n^\n");
            ASSERT_EQ(result.lines.size(), 1u);
            // Under kUS, 03.11.25 reads month first with an undecided note. Both German settings
            // read it day first. 13.11.25 has no thirteenth month, so every setting reads it day
            // first, and only kGerman, whose QIF setting differs from the default, adds no note.
            EXPECT_EQ(result.lines[0]->mValueDate(), c.read[s]);
            EXPECT_EQ(result.notes,
                      *c.notes[s] ? std::vector<std::string>{c.notes[s]} : std::vector<std::string>{});
        }
    }
}

TEST_F(BankNotationsTest, AQifFileWithoutATypeLineSaysSo)
{
    // Records alone, or an account header without a type line, each give QIFNOTYPE and no lines;
    // an empty file gives note 310 instead.
    const struct {
        const char* what;
        const char* text;
        const char* note;
    } cases[] = {
        {"records alone", "D03.11.25\nPShop\nT-25.00\n^\n", "QIFNOTYPE"},
        {"an account header alone", "!Account\nNChecking\nTBank\n^\nD11/03/25\nT-25.00\n^\n", "QIFNOTYPE"},
        {"an empty file", "", "310"},
    };
    for (const Settings& settings : {kUS, kGerman}) {
        Use(settings);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(settings.name) + " " + c.what);
            const StatementImportResult result = Qif(c.text);
            EXPECT_TRUE(result.lines.empty());
            EXPECT_EQ(result.notes, std::vector<std::string>{c.note});
        }
    }
}

} // namespace
} // namespace ch::test
