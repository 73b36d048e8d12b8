// The checks of the invoice, payment and split sheets, and which contacts
// count as changed.

#include <gtest/gtest.h>

#include "business/BusinessSheetChecks.h"
#include "business/OwnerContactsLinking.h"

namespace ch::business {
namespace {

// Each row pairs a split amount and an original payment with the error number checkSplitAmount
// gives, 0 meaning accepted. The rows show that a split must be nonzero, have the original's sign
// and be smaller in size. A missing split, 0 or an opposite sign gives 278, and a split as large
// as the original or larger gives 561. An original of 0 gives 278 even for a split of 5.
TEST(BusinessSheetChecks, SplitMustLeaveTwoPaymentsOfTheOriginalSign)
{
    struct Case {
        std::optional<double> split;
        double original;
        long error;
    } cases[] = {
        {400, 1000, 0},     {std::nullopt, 1000, 278}, {0, 1000, 278},   {1000, 1000, 561},
        {1200, 1000, 561},  {-400, 1000, 278},         {-400, -1000, 0}, {400, -1000, 278},
        {-1000, -1000, 561}, {-1200, -1000, 561},      {5, 0, 278},
    };
    // A missing split is printed as -999, so a failing row can still be identified.
    for (const Case& c : cases)
        EXPECT_EQ(checkSplitAmount(c.split, c.original), c.error) << c.split.value_or(-999) << " of " << c.original;
}

TEST(BusinessSheetChecks, InvoiceAndPaymentRefuseTheFirstMissingValue)
{
    const InvoiceSheetValues good{"Consulting", true, 100, 20090310, 20090409};
    EXPECT_EQ(checkInvoiceSheet(good), 0);
    // with copies the good sheet, applies one change and returns the check's result, so each case
    // differs from an accepted sheet only in what its lambda changes.
    auto with = [good](auto change) { InvoiceSheetValues v = good; change(v); return checkInvoiceSheet(v); };
    // A missing name (202) is reported before a missing owner.
    EXPECT_EQ(with([](auto& v) { v.name.clear(); v.hasOwner = false; }), 202);
    // A missing owner (129) is reported before a zero amount (238).
    EXPECT_EQ(with([](auto& v) { v.hasOwner = false; v.amountWithoutVAT = 0; }), 129);
    EXPECT_EQ(with([](auto& v) { v.amountWithoutVAT = 0; }), 238);
    EXPECT_EQ(with([](auto& v) { v.amountWithoutVAT = -100; }), 560);
    // A credit note stays one: its amount is below 0.
    EXPECT_EQ(with([](auto& v) { v.creditNote = true; v.amountWithoutVAT = -100; }), 0);
    // A credit note needs an amount below 0; with the good amount of 100 it gives 430.
    EXPECT_EQ(with([](auto& v) { v.creditNote = true; }), 430);
    EXPECT_EQ(with([](auto& v) { v.creditNote = true; v.amountWithoutVAT = 0; }), 238);
    // Every day of the years the books hold; each date field named apart.
    EXPECT_EQ(with([](auto& v) { v.invoiceDate = 15821231; }), 591);
    EXPECT_EQ(with([](auto& v) { v.invoiceDate = 15830101; v.dueDate = 99991231; }), 0);
    EXPECT_EQ(with([](auto& v) { v.invoiceDate = 19801211; v.dueDate = 30001213; }), 0);
    EXPECT_EQ(with([](auto& v) { v.invoiceDate = 0; }), 591);
    // A date of the right form that is no calendar day, such as 30 February, is refused like one
    // out of range.
    EXPECT_EQ(with([](auto& v) { v.invoiceDate = 20090230; }), 591);
    EXPECT_EQ(with([](auto& v) { v.dueDate = 100000130; }), 592);
    EXPECT_EQ(with([](auto& v) { v.dueDate = 0; }), 592);

    // The payment sheet's fields are name, owner, amount, date and a last flag; only the flag
    // differs between this case and the next.
    EXPECT_EQ(checkPaymentSheet({"Paid", true, 50, 20090310, true}), 0);
    EXPECT_EQ(checkPaymentSheet({"Paid", true, 50, 20090310, false}), 277);
    // A zero amount gives 238 before the false flag can give 277.
    EXPECT_EQ(checkPaymentSheet({"Paid", true, 0, 20090310, false}), 238);
    EXPECT_EQ(checkPaymentSheet({"Paid", true, 50, 17000714, true}), 0);
    EXPECT_EQ(checkPaymentSheet({"Paid", true, 50, 0, true}), 593);
}

TEST(BusinessSheetChecks, GeneratedReferencesAreRecognisedByTheirPattern)
{
    // Only the exact +++ddd/dddd/ddddd+++ shape counts: one digit short, a trailing space, a
    // letter, other delimiters or bare digits are all refused.
    EXPECT_TRUE(isGeneratedStructuredReference("+++200/9000/00143+++"));
    for (const char* text : {"", "+++200/9000/0014+++", "+++200/9000/00143+++ ", "+++20a/9000/00143+++",
                             "---200/9000/00143---", "2009000001"})
        EXPECT_FALSE(isGeneratedStructuredReference(text)) << text;
}

TEST(OwnerContacts, OnlyPeopleWhoStayedAndChangedCount)
{
    auto person = [](const char* uid, const char* first) {
        ContactPerson made;
        made.uid = uid;
        made.firstName = first;
        return made;
    };
    const ContactPerson anna = person("A-1", "Anna"), bert = person("B-2", "Bert"), carl = person("C-3", "Carl");
    ContactPerson anna2 = anna;
    anna2.lastName = "Peeters";
    ContactPerson bert2 = bert;
    bert2.phones.push_back({{"work"}, "+32 3 123 45 67", false});
    // Anna (last name) and Bert (phone) are in both lists and changed, so both are listed, in the
    // first list's order. Carl is absent from the second list, so he is not.
    EXPECT_EQ(updatedPeople({anna, bert, carl}, {anna2, bert2}), (std::vector<std::string>{"A-1", "B-2"}));
    // An unchanged Anna and a Carl only in the second list give nothing.
    EXPECT_TRUE(updatedPeople({anna}, {anna, carl}).empty());
}

} // namespace
} // namespace ch::business
