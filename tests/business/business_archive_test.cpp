// The business archive behind the model stream: the five arrays written in
// the keyed-archive form of the original platform and read back, and what
// reading does with archives that are damaged, older or incomplete.

#include <gtest/gtest.h>

#include <tuple>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../fuzz/smoke_run.h"
#include "business/BusinessArchive.h"
#include "business/BusinessArchiveChecks.h"
#include "business/VATPeriods.h"
#include "document/WaitingCutNote.h"
#include "business_test_support.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/plist.h"

namespace ch::business {
namespace {

using test::BusinessTest;

// Books with two rates, two periods (one closed by a balancing transaction)
// and an invoice of each kind.
class BusinessArchiveTest : public BusinessTest {
protected:
    void SetUp() override
    {
        // Today is fixed before the business objects are initialised, so the books start the same
        // on every run. The layout test depends on this, since it expects the first GXVATPeriod in
        // the archive to run from 20070101 to 20070331.
        environment.setToday({2007, 1, 15});
        initializeBusinessObjectsOfNewDocument(document);

        // Every field of this rate is set, and its name carries non-ASCII bytes. A round trip
        // therefore has to carry text, cancellation keys, account ids and a category unchanged.
        auto standard = std::make_shared<GXVATRate>(&document);
        standard->setIdKey(-1);
        standard->setName("Standard \xE2\x82\xAC");
        standard->setDescription("Most goods");
        standard->setRate(21.0);
        standard->setAccountIdPaid(40);
        standard->setAccountIdReceived(41);
        standard->setKeyPaid("59");
        standard->setKeyPaidCancelled("63");
        standard->setKeyReceived("54");
        standard->setKeyReceivedCancelled("64");
        standard->setCategoryInvoicedNotYetReceived(14);
        auto reduced = std::make_shared<GXVATRate>(&document);
        reduced->setIdKey(-1);
        reduced->setName("Reduced");
        reduced->setRate(6.0);
        reduced->setFiscalRecoverablePercentage(50.0);
        reduced->setAccountIdPaid(42);
        reduced->setAccountIdReceived(43);
        reduced->setAccountIdReconciled(44);
        // The reduced rate goes first because the layout test reads the first GXVATRate object in
        // the archive. It expects that object's values from "$4" on to be 6.0, 50.0, 42, 43 and
        // 44, which are exactly reduced's rate, recoverable percentage and three account ids.
        document.arrays.VATRateArray = {reduced, standard};

        // This transfer dated 20070110 becomes the VAT balance payment. It gives the last period
        // the closing transaction and the stored closing date of 20070110 that the round-trip test
        // checks after reading.
        CTransaction* payment = document.addTransfer(20070110, 4, 4, 250.0);
        std::shared_ptr<CTrnSItem> item = document.books.transactionItem(payment);
        EXPECT_TRUE(tryToSetTransactionAsVATBalancePaymentTransaction(document, *item));
        // The first period is marked "next" and the last is recalculated, so the archive holds
        // periods in more than one state.
        document.arrays.VATPeriodArray.front()->setStatus(std::string("next"));
        document.arrays.VATPeriodArray.back()->calculatePeriod();

        // The values from invoice date through the receivable flag reappear in the layout test as
        // "$4" to "$7" of the first GXInvoice: 20061115, 20061215, 812 and true.
        auto customer = std::make_shared<GXInvoice>(&document);
        customer->setInvoiceDate(20061115);
        customer->setDueDate(20061215);
        customer->setTransactionId(812);
        customer->setIsReceivable(true);
        customer->setPaymentReference("+++200/8000/00191+++");
        customer->setPaymentTransactionIdArray({815, 820});
        customer->setcontestationInd(0);
        customer->setBlockedForReminders(false);
        // The supplier invoice carries a name, a contestation text and a reminder array explicitly
        // set to nullopt. An absent optional array must therefore survive writing and reading as
        // well.
        auto supplier = std::make_shared<GXInvoice>(&document);
        supplier->setName("Paper");
        supplier->setInvoiceDate(20061120);
        supplier->setTransactionId(813);
        supplier->setIsReceivable(false);
        supplier->setContestationDescription("Wrong quantity");
        supplier->setReminderTransactionIdArray(std::nullopt);
        document.arrays.customerInvoiceArray = {customer};
        document.arrays.supplierInvoiceArray = {supplier};
    }

    // A failed encode is recorded as a non-fatal test failure, and out.bytes is still returned.
    // Callers go on to compare whatever was written.
    std::string encoded(const BusinessArrays& arrays)
    {
        PlistOutput out = encodeBusinessArchive(arrays);
        EXPECT_TRUE(out.ok()) << out.error;
        return out.bytes;
    }

    // The dictionary forms of an array's objects, to compare what was read.
    template <class T>
    static std::vector<Dictionary> forms(const std::vector<std::shared_ptr<T>>& objects)
    {
        // Objects read back are new objects that belong to another document. They are therefore
        // compared by their dictionary forms, not by pointer.
        std::vector<Dictionary> result;
        for (const auto& object : objects)
            result.push_back(object->dictionaryRepresentation());
        return result;
    }
};

TEST_F(BusinessArchiveTest, ABookRoundTripsByteForByte)
{
    const std::string bytes = encoded(document.arrays);
    // Those 8 bytes are the binary plist header, so the archive is written in binary form.
    ASSERT_EQ(bytes.substr(0, 8), "bplist00");

    // Reading into a second document lets the end of the test check that each object read is
    // parented to the reader and not to the writer.
    test::BusinessTestDocument other;
    BusinessArchiveContents read = decodeBusinessArchive(bytes, &other);
    ASSERT_TRUE(read.complete()) << read.problem;
    EXPECT_TRUE(read.checkVATPeriods);
    // Encoding the arrays read back must give the very same bytes. This holds only if encoding is
    // deterministic and reading keeps every value, nil ones included.
    EXPECT_EQ(encoded(read.arrays), bytes);

    EXPECT_EQ(forms(read.arrays.VATRateArray), forms(document.arrays.VATRateArray));
    EXPECT_EQ(forms(read.arrays.VATPeriodArray), forms(document.arrays.VATPeriodArray));
    EXPECT_EQ(forms(read.arrays.customerInvoiceArray), forms(document.arrays.customerInvoiceArray));
    EXPECT_EQ(forms(read.arrays.supplierInvoiceArray), forms(document.arrays.supplierInvoiceArray));
    // The fixture sets no amortisation schemes, so an empty array must come back empty and not be
    // reported missing.
    EXPECT_TRUE(read.arrays.amortisationSchemeArray.empty());
    // The closed period keeps its balancing transaction.
    const auto& closed = read.arrays.VATPeriodArray.back();
    EXPECT_TRUE(closed->closingTransactionId());
    EXPECT_EQ(closed->storedClosingDate(), 20070110);
    // Every object read belongs to the document that read it.
    for (const auto& rate : read.arrays.VATRateArray)
        EXPECT_EQ(rate->parentDocument(), &other);
    EXPECT_EQ(read.arrays.supplierInvoiceArray.front()->parentDocument(), &other);
}

// The document's note of a cut waiting for its Paste stands beside the
// arrays: with the checksum, and in an archive written without one (by a
// document without business bookkeeping), the arrays read complete.
TEST_F(BusinessArchiveTest, TheDocumentsOwnEntryBesideTheArraysIsNoDamage)
{
    WaitingCutNote note;
    note.name = "Salary";
    note.amount = 1000.0;
    // The note is tried both beside a full archive and beside the one written without a checksum.
    for (const PlistOutput& written : {encodeBusinessArchive(document.arrays), emptyBusinessArchive()}) {
        ASSERT_TRUE(written.ok()) << written.error;
        const std::vector<std::uint8_t> noted =
            note.besideTheArraysOf(std::vector<std::uint8_t>(written.bytes.begin(), written.bytes.end()));
        // The view points into noted, which lives until the end of this loop pass, after every use
        // of bytes.
        const std::string_view bytes(reinterpret_cast<const char*>(noted.data()), noted.size());
        // Adding the note has to change the bytes. Otherwise the complete read below would prove
        // nothing.
        ASSERT_NE(bytes, written.bytes);
        test::BusinessTestDocument other;
        const BusinessArchiveContents read = decodeBusinessArchive(bytes, &other);
        EXPECT_TRUE(read.complete()) << read.problem;
        const std::optional<WaitingCutNote> back = WaitingCutNote::readFrom(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->name, "Salary");
        EXPECT_EQ(back->amount, 1000.0);
        // The plain archive carries no note, so readFrom gives nullopt for it rather than a
        // default note.
        EXPECT_FALSE(WaitingCutNote::readFrom(written.bytes).has_value());
    }
}

TEST_F(BusinessArchiveTest, TheArchiveHasThePlatformsLayoutClassNamesAndValueSequence)
{
    ParseResult parsed = readPlist(encoded(document.arrays));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Value& root = parsed.value;
    // These two root entries mark the plist as a keyed archive. Readers of that format check them
    // before looking at "$top".
    EXPECT_EQ(root["$archiver"], Value("NSKeyedArchiver"));
    EXPECT_EQ(root["$version"], Value(100000));
    const Dictionary* top = root["$top"].asDictionary();
    ASSERT_NE(top, nullptr);
    // The keys are collected in the dictionary's stored order. The expected list thus fixes the
    // order of the entries as well as their names, with the checksum last.
    std::vector<std::string> keys;
    for (const auto entry : *top)
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"SERIALIZEDVATARRAY", "SERIALIZEDAMORTISATIONSCHEMEARRAY",
                                              "SERIALIZEDVATPERIODARRAY", "SERIALIZEDCUSTOMERINVOICEARRAY",
                                              "SERIALIZEDSUPPLIERINVOICEARRAY", "SERIALIZEDCHECKSUM"}));

    // Each object: its class chain and its values under "$0", "$1", ... in
    // the order of the file format.
    const Array& objects = *root["$objects"].asArray();
    // A reference is a UID whose index points into "$objects". at() throws on an index past the
    // end instead of reading beyond it.
    auto deref = [&](const Value& reference) -> const Value& { return objects.at(reference.asUid()->index); };
    struct Expected {
        const char* className;
        const char* type;
        std::size_t values;
        std::vector<Value> firstOwnValues;
    };
    // Each entry gives the class, the type tag stored at "$0", the count of positional values, and
    // the values expected from "$4" on. The first four slots "$0" to "$3" are shared base values,
    // and "$2" holds the name, as OlderRate's "Old" shows. For example, a rate holds 14 values, so
    // its dictionary has 15 entries.
    const Expected expected[] = {{"GXVATRate", "VatR", 14, {Value(6.0), Value(50.0), Value(42), Value(43), Value(44)}},
                                 {"GXVATPeriod", "VatP", 16, {Value(20070101), Value(20070331)}},
                                 {"GXInvoice", "InvC", 17, {Value(20061115), Value(20061215), Value(812), Value(true)}}};
    // For each class, the first object whose class description carries that class name is taken.
    // This is the first object of that kind in archive order.
    for (const Expected& kind : expected) {
        const Dictionary* found = nullptr;
        for (const Value& object : objects) {
            const Dictionary* fields = object.asDictionary();
            if (fields && fields->contains("$class") &&
                deref((*fields)["$class"])["$classname"] == Value(kind.className)) {
                found = fields;
                break;
            }
        }
        ASSERT_NE(found, nullptr) << kind.className;
        // Each business class is archived with the same three-level chain, ending in GXNonVisual
        // and NSObject.
        EXPECT_EQ(deref((*found)["$class"])["$classes"],
                  Value(Array{Value(kind.className), Value("GXNonVisual"), Value("NSObject")}));
        // The one entry beyond the positional values is "$class", the reference to the class
        // description.
        EXPECT_EQ(found->size(), kind.values + 1) << kind.className;
        EXPECT_EQ(deref((*found)["$0"]), Value(kind.type));
        // Own values start at "$4". For the rate, "$4" is 6.0 and "$8" is 44.
        for (std::size_t i = 0; i < kind.firstOwnValues.size(); ++i)
            EXPECT_EQ(deref((*found)["$" + std::to_string(4 + i)]), kind.firstOwnValues[i])
                << kind.className << " value " << 4 + i;
    }
}

// An archive of the given objects under the given keys only.
template <class T>
std::string archiveOf(const std::vector<std::pair<const char*, std::vector<std::shared_ptr<T>>>>& entries)
{
    // Only the listed keys are written, in the order given, so a test can leave out an entry or
    // put objects of the wrong class under it.
    KeyedArchiver archiver;
    for (const auto& [key, objects] : entries)
        archiver.encodeObjectArray(objects, key);
    return archiver.finish().bytes;
}

// A rate as an older version wrote it: fewer values after the base ones.
struct OlderRate : Archivable {
    // The class chain matches a current rate, so the reader takes this object as a GXVATRate.
    std::vector<std::string> archiveClassNames() const override { return {"GXVATRate", "GXNonVisual", "NSObject"}; }
    // Only six values are written, "$0" to "$5", against 14 for a current rate. Every value from
    // "$6" on, the account ids and keys among them, is absent and must read as nil.
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        for (const Value& value : {Value("VatR"), Value(3), Value("Old"), Value(), Value(12.0), Value(100.0)})
            coder.encodeValue(value);
    }
};

TEST_F(BusinessArchiveTest, NoAmortisationSchemesAndOlderObjectsReadWithNils)
{
    // No amortisation entry is written at all. The read is still expected to be complete, with an
    // empty amortisation array.
    const std::string bytes = archiveOf<Archivable>({{"SERIALIZEDVATARRAY", {std::make_shared<OlderRate>()}},
                                                     {"SERIALIZEDVATPERIODARRAY", {}},
                                                     {"SERIALIZEDCUSTOMERINVOICEARRAY", {}},
                                                     {"SERIALIZEDSUPPLIERINVOICEARRAY", {}}});
    BusinessArchiveContents read = decodeBusinessArchive(bytes, &document);
    ASSERT_TRUE(read.complete()) << read.problem;
    ASSERT_EQ(read.arrays.VATRateArray.size(), 1u);
    const GXVATRate& rate = *read.arrays.VATRateArray.front();
    EXPECT_EQ(rate.name(), "Old");
    EXPECT_EQ(rate.rate(), 12.0);
    // "$6", where accountIdPaid is read, is absent, so the optional is empty rather than zero.
    EXPECT_FALSE(rate.accountIdPaid());
    EXPECT_FALSE(rate.keyReceivedCancelled());
    EXPECT_TRUE(read.arrays.amortisationSchemeArray.empty());
    EXPECT_TRUE(read.arrays.customerInvoiceArray.empty());
    // Period checking stays on even though the period array is empty, because its entry was
    // present.
    EXPECT_TRUE(read.checkVATPeriods);

    // Nothing behind the end tag: five empty arrays, no period check.
    BusinessArchiveContents none = decodeBusinessArchive("", &document);
    EXPECT_TRUE(none.complete());
    EXPECT_FALSE(none.checkVATPeriods);
    EXPECT_TRUE(none.arrays.VATPeriodArray.empty());
}

// The archive with one value of the first object of the class replaced.
std::string withCorruptedMember(const std::string& bytes, const char* className, const char* key, Value value)
{
    // The plist is parsed into values, edited and written back in binary form, so the rest of the
    // archive stays as it was.
    ParseResult parsed = readPlist(bytes);
    Array& objects = *parsed.value.asDictionary()->find("$objects")->asArray();
    // Only the first object whose class description names className is changed. With set(), an
    // existing key is replaced and a missing one is added.
    for (Value& object : objects) {
        Dictionary* fields = object.asDictionary();
        if (!fields || !fields->contains("$class"))
            continue;
        const Value& classDescription = objects.at((*fields)["$class"].asUid()->index);
        if (classDescription["$classname"] == Value(className)) {
            fields->set(key, std::move(value));
            break;
        }
    }
    return writePlist(parsed.value, PlistFormat::Binary).bytes;
}

TEST_F(BusinessArchiveTest, DamageCostsOnlyTheArrayItIsInAndIsReportedWithTheWarning)
{
    const std::string bytes = encoded(document.arrays);
    struct Case {
        const char* className;
        Value damage;
        const char* key;
    };
    // Each case overwrites "$2", the slot the name is read from, with a UID instead of a text. The
    // key is the top-level entry whose array must be lost.
    const Case cases[] = {
        {"GXVATRate", Value(Uid{999999}), "SERIALIZEDVATARRAY"},           // a reference out of range
        {"GXVATPeriod", Value(Uid{1}), "SERIALIZEDVATPERIODARRAY"},          // refers to an object of no use
        {"GXInvoice", Value(Uid{999999}), "SERIALIZEDCUSTOMERINVOICEARRAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The damaged bytes must differ from the original, or the case would test nothing.
        const std::string damaged = withCorruptedMember(bytes, c.className, "$2", c.damage);
        ASSERT_NE(damaged, bytes);
        BusinessArchiveContents read = decodeBusinessArchive(damaged, &document);
        EXPECT_EQ(read.warning, kIncompleteBusinessArchiveWarning);
        EXPECT_NE(read.problem.find(c.key), std::string::npos) << read.problem;

        // Exactly one array is lost per case. The others, the supplier invoices among them, must
        // read exactly as written.
        const bool rates = std::string(c.key) == "SERIALIZEDVATARRAY";
        const bool periods = std::string(c.key) == "SERIALIZEDVATPERIODARRAY";
        const bool customers = std::string(c.key) == "SERIALIZEDCUSTOMERINVOICEARRAY";
        EXPECT_EQ(forms(read.arrays.VATRateArray), rates ? std::vector<Dictionary>{}
                                                         : forms(document.arrays.VATRateArray));
        EXPECT_EQ(forms(read.arrays.VATPeriodArray), periods ? std::vector<Dictionary>{}
                                                             : forms(document.arrays.VATPeriodArray));
        EXPECT_EQ(forms(read.arrays.customerInvoiceArray),
                  customers ? std::vector<Dictionary>{} : forms(document.arrays.customerInvoiceArray));
        EXPECT_EQ(forms(read.arrays.supplierInvoiceArray), forms(document.arrays.supplierInvoiceArray));
        // The periods are checked afterwards only when their own array read intact.
        EXPECT_EQ(read.checkVATPeriods, !periods);
    }

    // Cut anywhere, the archive is refused as a whole, never silently.
    for (std::size_t length = 1; length < bytes.size(); length += 13) {
        BusinessArchiveContents read = decodeBusinessArchive(std::string_view(bytes).substr(0, length), &document);
        EXPECT_EQ(read.warning, kIncompleteBusinessArchiveWarning) << length;
        EXPECT_FALSE(read.problem.empty());
        // Nothing was read, so there is nothing to check the periods against.
        EXPECT_FALSE(read.checkVATPeriods);
    }

    // An object of a class that is no business class, where the amortisation
    // schemes belong.
    KeyedArchiver archiver;
    // The rate entry is an empty array, and the amortisation entry holds GXVATPeriod objects. The
    // reader must drop these objects instead of keeping them as schemes.
    archiver.encodeObjectArray(std::vector<std::shared_ptr<OlderRate>>{}, "SERIALIZEDVATARRAY");
    archiver.encodeObjectArray(document.arrays.VATPeriodArray, "SERIALIZEDAMORTISATIONSCHEMEARRAY");
    BusinessArchiveContents read = decodeBusinessArchive(archiver.finish().bytes, &document);
    EXPECT_EQ(read.warning, kIncompleteBusinessArchiveWarning);
    EXPECT_TRUE(read.arrays.amortisationSchemeArray.empty());
}

// An object of a business class as another program might have written it.
struct Handmade : Archivable {
    // The class name is chosen per object, so the same type can pose as a rate or as an invoice.
    std::string className;
    std::vector<Value> values;
    std::vector<std::pair<std::string, Value>> keyed;
    std::vector<std::string> archiveClassNames() const override { return {className, "GXNonVisual", "NSObject"}; }
    // Positional values land in "$0", "$1", and so on, in order. Keyed values are written under
    // their own names after them, in a form the reader must report and not accept.
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        for (const Value& value : values)
            coder.encodeValue(value);
        for (const auto& [key, value] : keyed)
            coder.encodeValue(value, key);
    }
};

// The archive's plist with the change made, written again.
std::string rewritten(const std::string& bytes, const std::function<void(Dictionary& root)>& change)
{
    // The change receives the root dictionary, which holds "$top" and "$objects", and may edit it
    // in place before the plist is written again in binary form.
    ParseResult parsed = readPlist(bytes);
    change(*parsed.value.asDictionary());
    return writePlist(parsed.value, PlistFormat::Binary).bytes;
}

// The counters the books numbered their objects from travel with the arrays:
// read back as written, absent from archives written without them, and a
// value that is no three counters is damage like any other.
TEST_F(BusinessArchiveTest, TheIdCountersAreReadAsWrittenAndDamageToThemIsReported)
{
    // The three counters are for rates, periods and invoices, in that order, as the tuple
    // comparison below reads them back.
    const BusinessIdCounters saved{5, 3, 0};
    // Handing the counters to the encoder adds a SERIALIZEDIDCOUNTERS entry. Without them, as in
    // encoded(), no such entry is written.
    PlistOutput out = encodeBusinessArchive(document.arrays, &saved);
    ASSERT_TRUE(out.ok()) << out.error;
    // No document is passed, so reading the arrays and the counters here does not depend on one.
    BusinessArchiveContents read = decodeBusinessArchive(out.bytes, nullptr);
    EXPECT_TRUE(read.complete()) << read.problem;
    ASSERT_TRUE(read.counters.has_value());
    EXPECT_EQ(std::tuple(read.counters->VATRates, read.counters->VATPeriods, read.counters->invoices),
              std::tuple(5, 3, 0));

    // An archive without the counters is still complete and yields an empty optional, not zeros.
    BusinessArchiveContents without = decodeBusinessArchive(encoded(document.arrays), nullptr);
    EXPECT_TRUE(without.complete()) << without.problem;
    EXPECT_FALSE(without.counters.has_value());

    // The damaged forms are a non-number, two counters, four counters and a negative counter. Each
    // one must be refused.
    for (const char* damaged : {"5 x 0", "5 3", "5 3 0 1", "-1 3 0"}) {
        SCOPED_TRACE(damaged);
        const std::string bytes = rewritten(out.bytes, [&](Dictionary& root) {
            for (Value& object : *root.find("$objects")->asArray())
                if (object.asString() && *object.asString() == "5 3 0") object = Value(std::string(damaged));
        });
        BusinessArchiveContents hurt = decodeBusinessArchive(bytes, nullptr);
        EXPECT_FALSE(hurt.complete());
        EXPECT_NE(hurt.problem.find("SERIALIZEDIDCOUNTERS"), std::string::npos) << hurt.problem;
        EXPECT_FALSE(hurt.counters.has_value());
        // The rates still read in full, so damage to the counters costs only the counters.
        EXPECT_EQ(hurt.arrays.VATRateArray.size(), document.arrays.VATRateArray.size());
    }
}

TEST_F(BusinessArchiveTest, DamageThatStillReadsIsReportedAndKeepsWhatCanBeKept)
{
    const std::string ours = encoded(document.arrays);
    // Every handmade invoice starts with the base values "InvC", 7 and two nils in "$0" to "$3".
    // The caller's values follow from "$4", which is the invoice date.
    auto invoice = [](std::vector<Value> values) {
        auto made = std::make_shared<Handmade>();
        made->className = "GXInvoice";
        made->values = {Value("InvC"), Value(7), Value(), Value()};
        made->values.insert(made->values.end(), values.begin(), values.end());
        return made;
    };
    // Every known entry is written, and the object goes only under the key asked for. Index 3 of
    // kBusinessArchiveKeys names the customer invoices, and index 0 names the rates.
    auto archive = [](const std::shared_ptr<Handmade>& object, const char* key) {
        KeyedArchiver archiver;
        for (std::string_view entry : kBusinessArchiveKeys)
            archiver.encodeObjectArray(entry == key ? std::vector<std::shared_ptr<Handmade>>{object}
                                                    : std::vector<std::shared_ptr<Handmade>>{},
                                       entry);
        return archiver.finish().bytes;
    };
    auto rate = std::make_shared<Handmade>();
    rate->className = "GXVATRate";
    // "$6", where accountIdPaid is read, holds 2 to the power 40, which is 1099511627776 and does
    // not fit in 32 bits.
    rate->values = {Value("VatR"), Value(3), Value("Big"), Value(), Value(21.0), Value(100.0),
                    Value(std::int64_t(1) << 40)};
    // The due date is written under the name "dueDate" instead of in "$5", so the reader must name
    // it in the problem.
    auto keyedField = invoice({Value(20061115)});
    keyedField->keyed = {{"dueDate", Value(20061215)}};
    struct Case {
        const char* what;
        std::string bytes;
        const char* where; // in the problem told
        std::size_t customerInvoices;
    };
    // The last field of each case is how many customer invoices survive. A bad single value keeps
    // its invoice, while a missing entry or a damaged rate leaves none.
    const Case cases[] = {
        {"a due date of text", archive(invoice({Value(20061115), Value("soon"), Value(812)}), kBusinessArchiveKeys[3].data()),
         "dueDate", 1},
        {"payments holding text", archive(invoice({Value(20061115), Value(), Value(812), Value(true), Value(),
                                                   Value(Array{Value(815), Value("x")})}),
                                          kBusinessArchiveKeys[3].data()),
         "paymentTransactionIdArray", 1},
        {"an account id beyond 32 bits", archive(rate, kBusinessArchiveKeys[0].data()), "accountIdPaid", 0},
        {"a field under a name", archive(keyedField, kBusinessArchiveKeys[3].data()), "dueDate", 1},
        {"no customer invoice entry", archiveOf<GXVATRate>({{"SERIALIZEDVATARRAY", document.arrays.VATRateArray},
                                                            {"SERIALIZEDAMORTISATIONSCHEMEARRAY", {}},
                                                            {"SERIALIZEDVATPERIODARRAY", {}},
                                                            {"SERIALIZEDSUPPLIERINVOICEARRAY", {}}}),
         "SERIALIZEDCUSTOMERINVOICEARRAY", 0},
        {"an entry renamed", rewritten(ours, [](Dictionary& root) {
             // The supplier entry is moved under a misspelt key, so the known key is missing and
             // the unknown one is named in the problem.
             Dictionary& top = *root.find("$top")->asDictionary();
             Value entry = top["SERIALIZEDSUPPLIERINVOICEARRAY"];
             top.remove("SERIALIZEDSUPPLIERINVOICEARRAY");
             top.set("SERIALIZEDSUPPLIERINVOICEARRAX", entry);
         }),
         "SERIALIZEDSUPPLIERINVOICEARRAX", 1},
        {"a date changed by one day", rewritten(ours, [](Dictionary& root) {
             // Every integer 20061115 in "$objects" becomes 20061116. The customer invoice date is
             // the only such value here, since the supplier's is 20061120. The archive still
             // parses, but the arrays no longer match the stored checksum.
             for (Value& entry : *root.find("$objects")->asArray())
                 if (entry == Value(20061115))
                     entry = Value(20061116);
         }),
         "SERIALIZEDCHECKSUM", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BusinessArchiveContents read = decodeBusinessArchive(c.bytes, &document);
        EXPECT_EQ(read.warning, kIncompleteBusinessArchiveWarning);
        EXPECT_NE(read.problem.find(c.where), std::string::npos) << read.problem;
        EXPECT_EQ(read.arrays.customerInvoiceArray.size(), c.customerInvoices);
    }
    // An entry a later version adds beside arrays that match their checksum
    // is no damage.
    const std::string later = rewritten(ours, [](Dictionary& root) {
        // A new string object is appended, and an unknown top-level entry refers to it. Unlike the
        // renamed entry above, every known entry is still present and matches the checksum.
        Array& objects = *root.find("$objects")->asArray();
        objects.push_back(Value("stamp"));
        root.find("$top")->asDictionary()->set("SERIALIZEDSAVESTAMP", Value(Uid{objects.size() - 1}));
    });
    BusinessArchiveContents laterRead = decodeBusinessArchive(later, &document);
    EXPECT_TRUE(laterRead.complete()) << laterRead.problem;
    EXPECT_TRUE(laterRead.matchesChecksum);

    // A value of the wrong kind costs that value only.
    BusinessArchiveContents read = decodeBusinessArchive(cases[0].bytes, &document);
    ASSERT_EQ(read.arrays.customerInvoiceArray.size(), 1u);
    EXPECT_FALSE(read.arrays.customerInvoiceArray.front()->dueDate());
    EXPECT_EQ(read.arrays.customerInvoiceArray.front()->transactionId(), 812);
}

TEST_F(BusinessArchiveTest, EveryIdNamesAnObjectOfItsKindInTheBooksAndEveryDateIsADate)
{
    // Accounts 40 to 42 and category 14 are added, so every id the fresh arrays name exists in the
    // books.
    for (ObjectIdT id : {40, 41, 42})
        document.books.addAccount(id, 1, "VAT");
    document.books.addCategory(14, 1, "VAT invoiced");
    const long invoiceId = document.addTransfer(20061115, 4, 4, 10.0)->Get_Id();
    const long paymentId = document.addTransfer(20061201, 4, 4, 10.0)->Get_Id();
    const long closingId = document.addTransfer(20070110, 4, 4, 10.0)->Get_Id();
    // One object of each kind that names only what the books hold.
    auto fresh = [&] {
        BusinessArrays arrays;
        auto rate = std::make_shared<GXVATRate>(&document);
        rate->setAccountIdPaid(40);
        rate->setAccountIdReceived(41);
        rate->setAccountIdReconciled(42);
        rate->setCategoryInvoicedNotYetReceived(14);
        auto period = std::make_shared<GXVATPeriod>(&document);
        period->setStartDate(20070101);
        period->setEndDate(20070331);
        period->setClosingTransactionId(closingId);
        period->setClosingDate(20070110);
        auto invoice = std::make_shared<GXInvoice>(&document);
        invoice->setTransactionId(invoiceId);
        invoice->setInvoiceDate(20061115);
        invoice->setDueDate(20061215);
        invoice->setPaymentTransactionIdArray({paymentId});
        arrays.VATRateArray = {rate};
        arrays.VATPeriodArray = {period};
        arrays.supplierInvoiceArray = {invoice};
        return arrays;
    };
    const CDocAccounting& books = document.books.root();
    // A transaction's id that no account shares: an id of another kind.
    long notAnAccount = invoiceId;
    while (books.GetAccountForID(notAnAccount)) notAnAccount = document.addTransfer(20061115, 4, 4, 1.0)->Get_Id();
    // An empty string means that no field names something missing from the books.
    EXPECT_EQ(namesMissingFromBooks(fresh(), books), "");
    // An invoice whose transaction was deleted, with reminders deleted too.
    BusinessArrays stale = fresh();
    stale.supplierInvoiceArray[0]->setTransactionId(closingId + 100);
    stale.supplierInvoiceArray[0]->setReminderTransactionIdArray(std::vector<long>{closingId + 101});
    EXPECT_EQ(namesMissingFromBooks(stale, books), "");

    struct Case {
        const char* field;
        std::function<void(BusinessArrays&)> damage;
    };
    // Each case breaks one field, and that field's name must appear in the text returned. Category
    // 40 and payment 40 are account ids, and 41 is one too. 20070132 has a day 32, and 20060229
    // falls in a year that is not a leap year.
    const Case cases[] = {
        {"accountIdPaid", [](BusinessArrays& a) { a.VATRateArray[0]->setAccountIdPaid(0); }},
        {"accountIdReceived", [&](BusinessArrays& a) { a.VATRateArray[0]->setAccountIdReceived(notAnAccount); }},
        {"categoryInvoicedNotYetReceived", [](BusinessArrays& a) { a.VATRateArray[0]->setCategoryInvoicedNotYetReceived(40); }},
        {"startDate", [](BusinessArrays& a) { a.VATPeriodArray[0]->setStartDate(20070132); }},
        {"closingTransactionId", [](BusinessArrays& a) { a.VATPeriodArray[0]->setClosingTransactionId(41); }},
        {"transactionId", [](BusinessArrays& a) { a.supplierInvoiceArray[0]->setTransactionId(std::nullopt); }},
        {"transactionId", [](BusinessArrays& a) { a.supplierInvoiceArray[0]->setTransactionId(0); }},
        {"reminderTransactionIdArray", [](BusinessArrays& a) {
             a.supplierInvoiceArray[0]->setReminderTransactionIdArray(std::vector<long>{-1});
         }},
        {"dueDate", [](BusinessArrays& a) { a.supplierInvoiceArray[0]->setDueDate(0); }},
        {"invoiceDate", [](BusinessArrays& a) { a.supplierInvoiceArray[0]->setInvoiceDate(20060229); }},
        {"paymentTransactionIdArray", [&](BusinessArrays& a) {
             a.supplierInvoiceArray[0]->setPaymentTransactionIdArray({paymentId, 40});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        BusinessArrays arrays = fresh();
        c.damage(arrays);
        EXPECT_NE(namesMissingFromBooks(arrays, books).find(c.field), std::string::npos);
    }
}

TEST_F(BusinessArchiveTest, ATextThatCouldNotBeWrittenAgainCostsItsArrayWithTheWarning)
{
    // A rate's name holding a NUL character, which a file may carry but no
    // archive can be written with: saving such books would always fail.
    document.arrays.VATRateArray.front()->setName("Rate*NUL*");
    std::string bytes = encoded(document.arrays);
    const std::size_t at = bytes.find("Rate*NUL*");
    ASSERT_NE(at, std::string::npos);
    // The byte at offset 4 is the first '*' of the name. It becomes a NUL, giving a text that can
    // be read but could never be written again.
    bytes[at + 4] = '\0';

    BusinessArchiveContents read = decodeBusinessArchive(bytes, &document);
    EXPECT_EQ(read.warning, kIncompleteBusinessArchiveWarning);
    EXPECT_NE(read.problem.find("SERIALIZEDVATARRAY"), std::string::npos) << read.problem;
    // The whole rate array is dropped, while the periods read as written and are still checked.
    EXPECT_TRUE(read.arrays.VATRateArray.empty());
    EXPECT_EQ(forms(read.arrays.VATPeriodArray), forms(document.arrays.VATPeriodArray));
    EXPECT_TRUE(read.checkVATPeriods);
    // With the unwritable text gone, the books read back can be saved.
    EXPECT_TRUE(encodeBusinessArchive(read.arrays).ok());
}

TEST_F(BusinessArchiveTest, DamagedArchivesNeverCrashAndWhatReadsCompletelyWritesBackStably)
{
    // The corpus holds the full archive and one that carries only the rates from the fixture.
    const std::vector<std::string> corpus{encoded(document.arrays),
                                          encoded(BusinessArrays{document.arrays.VATRateArray, {}, {}, {}, {}})};
    // A fixed seed makes every mutated input, and so every failure, repeat from run to run.
    std::mt19937 random(20070115);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = fuzz::mutate(corpus, random);
        BusinessArchiveContents read = decodeBusinessArchive(input, &document);
        // Incomplete reads are skipped, because their only promise is not to crash.
        if (!read.complete())
            continue;
        // A complete read is written, read and written again. The two writings must match, though
        // they may differ from the mutated input.
        const std::string again = encoded(read.arrays);
        BusinessArchiveContents reread = decodeBusinessArchive(again, &document);
        ASSERT_TRUE(reread.complete()) << fuzz::hexPrefix(input);
        // A hex prefix of the mutated input is printed so that a failing case can be rebuilt.
        ASSERT_EQ(encoded(reread.arrays), again) << fuzz::hexPrefix(input);
    }
}

} // namespace
} // namespace ch::business
