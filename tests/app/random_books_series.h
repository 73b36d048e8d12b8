#pragma once
// The random series of steps: the kinds of step, how often each is drawn,
// and the tally of which ones took effect.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ch::test {
namespace {

// --- the steps

enum class Op {
    NewAccount,
    NewCategory,
    Booking,
    SplitBooking,
    Transfer,
    NewCurrency,
    RateChange,
    NewShare,
    BuyShares,
    Dividend,
    SellShares,
    Recurring,
    Budget,
    Invoice,
    CreditNote,
    Payment,
    SplitPayment,
    HomeCurrency,
    YearStart,
    DeleteTransaction,
    DeleteAccount,
    DeleteCategory,
    ModifyTransaction,
    MoveAccount,
    NewOwner,
    NewAccountType,
    DeleteAccountType,
    BudgetLine,
    NewCategoryGroup,
    LinkGenerated,
    NewVATRate,
    EditVATRate,
    DeleteVATRate,
    SupplierInvoice,
    SupplierPayment,
    ModifyInvoice,
    CardSpending,
    VATBalancePayment,
    UnlinkPayment,
    UnlinkInvoicePayments,
    CreditNoteOfInvoice,
    TransactionStatus,
    CreditCard,
    Setting,
    ModifyAccount,
    ModifyCategory,
    ModifyCurrency,
    ModifyOwner,
    ModifyTemplate,
    DeleteOwner,
    DeleteCurrency,
    DeleteShare,
    DeleteTemplate,
    ImportStatement,
    CutAndPaste,
    DeletePaidInvoice,
    PaymentInParts,
    Duplicate,
    ForeignSplit,
    // Drawn only at the start of a series, never among the others.
    WholeUnitBooks,
    kCount
};

const char* opName(Op op)
{
    static const char* names[] = {
        "NewAccount",
        "NewCategory",
        "Booking",
        "SplitBooking",
        "Transfer",
        "NewCurrency",
        "RateChange",
        "NewShare",
        "BuyShares",
        "Dividend",
        "SellShares",
        "Recurring",
        "Budget",
        "Invoice",
        "CreditNote",
        "Payment",
        "SplitPayment",
        "HomeCurrency",
        "YearStart",
        "DeleteTransaction",
        "DeleteAccount",
        "DeleteCategory",
        "ModifyTransaction",
        "MoveAccount",
        "NewOwner",
        "NewAccountType",
        "DeleteAccountType",
        "BudgetLine",
        "NewCategoryGroup",
        "LinkGenerated",
        "NewVATRate",
        "EditVATRate",
        "DeleteVATRate",
        "SupplierInvoice",
        "SupplierPayment",
        "ModifyInvoice",
        "CardSpending",
        "VATBalancePayment",
        "UnlinkPayment",
        "UnlinkInvoicePayments",
        "CreditNoteOfInvoice",
        "TransactionStatus",
        "CreditCard",
        "Setting",
        "ModifyAccount",
        "ModifyCategory",
        "ModifyCurrency",
        "ModifyOwner",
        "ModifyTemplate",
        "DeleteOwner",
        "DeleteCurrency",
        "DeleteShare",
        "DeleteTemplate",
        "ImportStatement",
        "CutAndPaste",
        "DeletePaidInvoice",
        "PaymentInParts",
        "Duplicate",
        "ForeignSplit",
        "WholeUnitBooks",
    };
    return names[static_cast<int>(op)];
}

// One step: what it does and the random numbers it picks its objects and
// values with. It names objects by position among those that exist when it
// runs, so that any step can be left out and the others still run.
struct Step {
    Op op;
    unsigned a, b, c, d;
};

std::string describe(const std::vector<Step>& steps)
{
    std::ostringstream out;
    for (const Step& step : steps)
        out << "  " << opName(step.op) << "(" << step.a << ", " << step.b << ", " << step.c << ", " << step.d
            << ")\n";
    return out.str();
}

// How often each kind of step comes: bookings most, the changes of the
// whole books rarely. RANDOM_BOOKS_OPS="Booking,RateChange,..." keeps those
// kinds of step only, to look for one fault by hand.
const std::vector<std::pair<Op, int>>& stepWeights()
{
    static const std::vector<std::pair<Op, int>> chosen = [] {
        static const std::vector<std::pair<Op, int>> weights = {
            {Op::NewAccount, 8},
            {Op::NewCategory, 4},
            {Op::Booking, 14},
            {Op::SplitBooking, 6},
            {Op::Transfer, 6},
            {Op::NewCurrency, 3},
            {Op::RateChange, 5},
            {Op::NewShare, 2},
            {Op::BuyShares, 4},
            {Op::Dividend, 3},
            {Op::SellShares, 3},
            {Op::Recurring, 2},
            {Op::Budget, 2},
            {Op::Invoice, 6},
            {Op::CreditNote, 2},
            {Op::Payment, 6},
            {Op::SplitPayment, 2},
            {Op::HomeCurrency, 2},
            {Op::YearStart, 2},
            {Op::DeleteTransaction, 3},
            {Op::DeleteAccount, 2},
            {Op::DeleteCategory, 2},
            {Op::ModifyTransaction, 3},
            {Op::MoveAccount, 2},
            {Op::NewOwner, 2},
            {Op::NewAccountType, 2},
            {Op::DeleteAccountType, 2},
            {Op::BudgetLine, 3},
            {Op::NewCategoryGroup, 2},
            {Op::LinkGenerated, 2},
            {Op::NewVATRate, 2},
            {Op::EditVATRate, 2},
            {Op::DeleteVATRate, 2},
            {Op::SupplierInvoice, 4},
            {Op::SupplierPayment, 4},
            {Op::ModifyInvoice, 3},
            {Op::CardSpending, 2},
            {Op::VATBalancePayment, 2},
            {Op::UnlinkPayment, 2},
            {Op::UnlinkInvoicePayments, 2},
            {Op::CreditNoteOfInvoice, 2},
            {Op::TransactionStatus, 2},
            {Op::CreditCard, 2},
            {Op::Setting, 4},
            {Op::ModifyAccount, 2},
            {Op::ModifyCategory, 2},
            {Op::ModifyCurrency, 2},
            {Op::ModifyOwner, 2},
            {Op::ModifyTemplate, 2},
            {Op::DeleteOwner, 2},
            {Op::DeleteCurrency, 2},
            {Op::DeleteShare, 2},
            {Op::DeleteTemplate, 2},
            {Op::ImportStatement, 3},
            {Op::CutAndPaste, 3},
            {Op::DeletePaidInvoice, 2},
            {Op::PaymentInParts, 3},
            {Op::Duplicate, 2},
            {Op::ForeignSplit, 2},
        };
        std::vector<std::pair<Op, int>> out;
        const char* only = std::getenv("RANDOM_BOOKS_OPS");
        for (const auto& entry : weights)
            if (!only || ("," + std::string(only) + ",").find("," + std::string(opName(entry.first)) + ",") !=
                             std::string::npos)
                out.push_back(entry);
        return out.empty() ? weights : out;
    }();
    return chosen;
}

Step drawStep(std::mt19937& random)
{
    const std::vector<std::pair<Op, int>>& weights = stepWeights();
    int total = 0;
    for (const auto& [op, weight] : weights) total += weight;
    int pick = static_cast<int>(random() % static_cast<unsigned>(total));
    Op op = weights.front().first;
    for (const auto& [candidate, weight] : weights) {
        if (pick < weight) {
            op = candidate;
            break;
        }
        pick -= weight;
    }
    return {op, static_cast<unsigned>(random()), static_cast<unsigned>(random()), static_cast<unsigned>(random()),
            static_cast<unsigned>(random())};
}

std::vector<Step> randomSteps(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) steps.push_back(drawStep(random));
    // Half the changes of home currency drawn come as a trip: a customer's
    // invoice typed before it, paid in full in parts in the new home
    // currency, and the home currency changed again, two times in three
    // back to the one before. The invoice is then paid in home amounts
    // only, each line converted from its own currency at the next change:
    // what the conversions leave apart is the settling payment's to take.
    // From a draw of their own, so that the rest of the series is the
    // seed's as before.
    std::mt19937 trips(seed ^ 0x85ebca6bu);
    const char* ops = std::getenv("RANDOM_BOOKS_OPS");
    const bool paysInParts = !ops || ("," + std::string(ops) + ",").find(",PaymentInParts,") != std::string::npos;
    auto drawn = [&trips](Op op) {
        return Step{op, static_cast<unsigned>(trips()), static_cast<unsigned>(trips()), static_cast<unsigned>(trips()),
                    static_cast<unsigned>(trips())};
    };
    for (std::size_t at = 0; paysInParts && at < steps.size(); ++at) {
        if (steps[at].op != Op::HomeCurrency || trips() % 2 != 0) continue;
        // Not paid as it is made (see Invoice).
        Step invoice = drawn(Op::Invoice);
        if (invoice.d % 5 == 0) ++invoice.d;
        // A customer's, one typed before the change (see paymentInParts).
        Step pay = drawn(Op::PaymentInParts);
        pay.b &= ~6u;
        pay.c |= 1u;
        // Back to the home currency before the change where the step's draw
        // says so (see HomeCurrency).
        Step again = drawn(Op::HomeCurrency);
        if (trips() % 3 != 0) again.d -= again.d % 3;
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at) + 1, {pay, again});
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at), invoice);
        at += 3;
    }
    // Some series start in books made without decimals, from a draw of
    // their own so that the rest of the series is the seed's as before;
    // every one where RANDOM_BOOKS_OPS names them, none where it does not.
    std::mt19937 start(seed ^ 0x9e3779b9u);
    const char* only = std::getenv("RANDOM_BOOKS_OPS");
    if (only ? std::string(only).find("WholeUnitBooks") != std::string::npos : start() % 8 == 0)
        steps.insert(steps.begin(), Step{Op::WholeUnitBooks, static_cast<unsigned>(start()), static_cast<unsigned>(start()),
                                         static_cast<unsigned>(start()), static_cast<unsigned>(start())});
    return steps;
}

// The series a report printed ("Op(a, b, c, d)" per step), to run it again
// by itself: RANDOM_BOOKS_REPLAY takes it in place of the seed's series.
std::vector<Step> stepsFromReport(const std::string& report)
{
    std::vector<Step> steps;
    const std::regex step(R"((\w+)\((\d+), (\d+), (\d+), (\d+)\))");
    for (std::sregex_iterator it(report.begin(), report.end(), step), end; it != end; ++it)
        for (int op = 0; op < static_cast<int>(Op::kCount); ++op)
            if ((*it)[1] == opName(static_cast<Op>(op)))
                steps.push_back({static_cast<Op>(op), static_cast<unsigned>(std::stoul((*it)[2])),
                                 static_cast<unsigned>(std::stoul((*it)[3])), static_cast<unsigned>(std::stoul((*it)[4])),
                                 static_cast<unsigned>(std::stoul((*it)[5]))});
    return steps;
}

// Series kept for faults seeds once found, run with the seeds by default.
// One that awaits a mend of the program names it, and the checks it fails
// today: until RANDOM_BOOKS_AWAITED is set, such a failure is printed and
// counted, not failed (any other check failing still fails). Once the mend
// lands, take `awaits` away, or run with RANDOM_BOOKS_AWAITED=1.
// The mends of the program kept series await, by what they mend.
constexpr const char* kAwaitsAnInvoiceOfJune2008AfterThreeHomes =
    "a diagnosis and mend of an invoice of June 2008 whose account, income, expense and VAT lines read more than "
    "twice their values after three changes of home currency and back";
constexpr const char* kAwaitsInvoiceVATKeptAtHome =
    "the mend of an invoice paid in full by payments in another currency that, at a change of home currency, moves "
    "what they paid onto its VAT line when the VAT is its largest line and its account is kept in the new home currency";
struct KeptSeries {
    std::string name;
    std::vector<Step> steps;
    std::string awaits = {};
    std::set<std::string> failsToday = {};
};
const std::vector<KeptSeries>& keptSeries()
{
    static const std::vector<KeptSeries> kept = {
        // Seed 110378 at 200 steps, cut to 31: four changes of home
        // currency, then a rate of the first home currency from March 2009
        // (the payments in parts take no effect; the step drawn after them
        // makes the first currency home again). The supplier invoice of
        // November 2008 then reads 121.73 on Purchases for 132.14 before,
        // its input VAT 142.55 for 132.14 and VAT not yet received -121.74
        // for -132.14: its total stays, its split moves.
        {"a supplier invoice after four changes of home currency, its purchases moved to its input VAT there and back",
         stepsFromReport(
                         "DeleteVATRate(3740448501, 2405862580, 360970540, 2219811171) "
                         "BudgetLine(2173003776, 1818610054, 1583129028, 106213620) "
                         "SupplierInvoice(1481018986, 994006032, 288350257, 2693698113) "
                         "Dividend(2061436350, 4162618459, 4138994060, 409408323) "
                         "Invoice(3870038057, 1327550573, 3384978413, 4007849331) "
                         "ModifyTemplate(412000532, 1775388633, 890604667, 1403419888) "
                         "SupplierInvoice(2532547477, 514210981, 916460608, 1292585978) "
                         "NewCurrency(2444609319, 52553177, 434932877, 2756826424) "
                         "NewCurrency(3750181667, 3870329698, 401152278, 3304189513) "
                         "HomeCurrency(95012512, 3882402914, 33525928, 1632642949) "
                         "VATBalancePayment(2479783523, 1029859169, 843526105, 1277509307) "
                         "SupplierInvoice(2501815011, 3574704884, 1923953897, 2511491779) "
                         "NewVATRate(2317313806, 1862843281, 3122346054, 2787567329) "
                         "NewShare(4034114575, 2233711228, 2387137832, 3723026659) "
                         "DeleteAccount(2786883358, 3130742253, 13695772, 458444972) "
                         "ModifyTransaction(2167946506, 1735649770, 4017950916, 4236984828) "
                         "NewShare(1948261270, 2840643007, 193402586, 659912465) "
                         "NewAccount(2647425942, 2563561718, 302200496, 1017458087) "
                         "Booking(2643493028, 499843283, 1868775230, 278852181) "
                         "Payment(3252579103, 3886882062, 666814473, 2043213044) "
                         "ModifyTemplate(3019205313, 1317792680, 2724790353, 2520730941) "
                         "HomeCurrency(2912590534, 807988152, 683127848, 288692159) "
                         "HomeCurrency(1193525804, 1528813315, 2965884447, 3223386780) "
                         "BuyShares(916845234, 1526699753, 2208759305, 1471003400) "
                         "ModifyTemplate(997748699, 3135700827, 3820415100, 1773658471) "
                         "HomeCurrency(1207920408, 98627402, 1063329541, 836719804) "
                         "Booking(3703363154, 4228249477, 4187821217, 2838833950) "
                         "Payment(459210414, 4218874358, 4110444845, 4028267501) "
                         "SellShares(209188665, 3496300653, 664294057, 551181728) "
                         "RateChange(2727477055, 1432560970, 2963777689, 3835228467) "
                         "PaymentInParts(1798361114, 2130548640, 3356389197, 1183163469)")},
        // Seed 110378 at 200 steps, cut to 46: an invoice typed in a third
        // currency, paid in full as typed, is taken home and away again;
        // away, a payment in that home currency is linked to it beyond, and
        // today's rate of the first home currency changes. Back in it, the
        // invoice went at today's rate (May 2008 read 781.86 of sales for
        // 909.70, the receivable 127.84 of a paid invoice) while its payment
        // kept what the first stop there made it: the payment beyond kept
        // the rate that change kept from the invoice and its payment.
        {"a payment beyond a paid invoice, linked away from home, and back home",
         stepsFromReport(
                         "NewAccount(3717663777, 2017768982, 477423545, 43022687) "
                         "Payment(1514427088, 1893218980, 2450082639, 2140610572) "
                         "ModifyInvoice(53269128, 3569178003, 3097965672, 3204919751) "
                         "PaymentInParts(929661362, 3884554322, 3822512904, 2236317086) "
                         "SupplierInvoice(1481018986, 994006032, 288350257, 2693698113) "
                         "Dividend(2061436350, 4162618459, 4138994060, 409408323) "
                         "SplitBooking(579744450, 1827225862, 2558811096, 3919714402) "
                         "Invoice(3870038057, 1327550573, 3384978413, 4007849331) "
                         "SupplierInvoice(2532547477, 514210981, 916460608, 1292585978) "
                         "NewCurrency(2444609319, 52553177, 434932877, 2756826424) "
                         "NewCurrency(3750181667, 3870329698, 401152278, 3304189513) "
                         "HomeCurrency(95012512, 3882402914, 33525928, 1632642949) "
                         "LinkGenerated(3997654760, 3922573331, 1226734159, 2674665428) "
                         "Invoice(2043445172, 4003296931, 2395326566, 145635065) "
                         "Transfer(3445409182, 2042565101, 4112977242, 1310679586) "
                         "DeletePaidInvoice(1457685247, 1186911226, 257118680, 3259683675) "
                         "SupplierInvoice(2501815011, 3574704884, 1923953897, 2511491779) "
                         "NewVATRate(2317313806, 1862843281, 3122346054, 2787567329) "
                         "ModifyTransaction(2167946506, 1735649770, 4017950916, 4236984828) "
                         "NewAccount(2647425942, 2563561718, 302200496, 1017458087) "
                         "Payment(3252579103, 3886882062, 666814473, 2043213044) "
                         "BuyShares(3617456511, 3597003913, 1237489716, 325882352) "
                         "Dividend(139949369, 1549514856, 529846047, 2754786567) "
                         "Invoice(158460726, 4229971478, 982690251, 789397155) "
                         "Payment(3560881433, 3083881838, 631527278, 4208671555) "
                         "CreditNote(377997054, 1939930780, 3774632532, 4021803215) "
                         "Invoice(3886881512, 1521042486, 502348121, 3412089892) "
                         "HomeCurrency(2912590534, 807988152, 683127848, 288692159) "
                         "HomeCurrency(1193525804, 1528813315, 2965884447, 3223386780) "
                         "BuyShares(916845234, 1526699753, 2208759305, 1471003400) "
                         "Transfer(874182262, 611428536, 3382056744, 27099253) "
                         "HomeCurrency(1207920408, 98627402, 1063329541, 836719804) "
                         "CreditNote(155397919, 4240673321, 127740230, 1626299887) "
                         "DeleteOwner(1865389028, 3780706966, 1752065144, 3439664397) "
                         "NewVATRate(1903355743, 3201119792, 2326023634, 1106987266) "
                         "Booking(1805934889, 509158021, 3952802969, 1888817182) "
                         "CreditNote(1398188076, 1498260661, 3589736721, 1395850489) "
                         "RateChange(4292640115, 3424482016, 3113488246, 658411329) "
                         "SupplierInvoice(1376616458, 2994893896, 4044395228, 1175356496) "
                         "CreditNoteOfInvoice(2348833583, 2967131084, 2648676520, 491799951) "
                         "Payment(3396798253, 125192321, 176075906, 659329015) "
                         "Invoice(436829304, 3762112791, 1527570411, 3150022434) "
                         "SplitBooking(411620119, 3580470406, 654209152, 1028568416) "
                         "DeleteTransaction(887619397, 2809248688, 2835178921, 1796219434) "
                         "Invoice(2427002937, 1808976046, 3991141304, 2872530636) "
                         "PaymentInParts(1798361114, 2130548640, 3356389197, 1183163469)")},
        // Two accounts in euros, the first renamed so that it follows the
        // second by name; saved; then changes of the euro's rate on the day
        // of their opening balances book the rate differences of both, one
        // after the other, and the first is flagged. The books read again
        // list their accounts by name: replayed, the rate differences must
        // come in the order they came before the crash (they came swapped,
        // the flag on the other account's, while a rename left the list as
        // it was).
        {"accounts renamed, then a rate change",
         stepsFromReport("NewCurrency(0, 70, 0, 0) NewAccount(0, 0, 0, 1000) NewAccount(0, 0, 0, 2000) "
                         "ModifyAccount(0, 0, 0, 0) RateChange(0, 0, 1, 90) TransactionStatus(0, 1, 0, 0) "
                         "RateChange(0, 0, 1, 20) YearStart(3, 0, 0, 0)")},
        // An invoice of cents half paid, its payment split, then a new home
        // currency: the invoice is paid in full in it, and its category of
        // VAT invoiced must hold what its VAT line holds (a cent was weighed
        // onto it against the property the lines move, and stayed there).
        {"an invoice of cents across a change of home currency",
         stepsFromReport("NewVATRate(2963644993, 1429785588, 1939601905, 1945722778) "
                         "SplitPayment(2621058462, 2732936483, 80046505, 3776112852) "
                         "HomeCurrency(1393844692, 3246366520, 3101671597, 3784802144)")},
        // A template of dollars on an account in euros leaves its copies
        // waiting; the euro is priced at 0.60 from the first of 2008 (1.20
        // today), then becomes the home currency, and a copy is linked. The
        // account counts the copy at its day's rate, as it would have before
        // the change (41.35 euros for 24.81 dollars), not at today's.
        {"a copy waiting through a change of home currency",
         stepsFromReport("NewCurrency(0, 70, 0, 0) NewAccount(0, 0, 0, 1000) Recurring(0, 1, 1, 2480) "
                         "RateChange(0, 0, 0, 10) HomeCurrency(0, 0, 0, 1) LinkGenerated(0, 0, 0, 0)")},
        // A credit note cut and pasted twice: two alike under one name, each
        // with a number of its own. Each is then booked again with another
        // amount: each takes back its own lines (not the other's), and the
        // ledger, which finds an invoice by its name, leaves their totals
        // unchecked (it compared the one it booked with the other).
        {"a credit note pasted twice, each copy booked again",
         stepsFromReport("CutAndPaste(2368866872, 3078859648, 2657349934, 2718878499) "
                         "ModifyInvoice(0, 2, 1225989656, 3664630111) ModifyInvoice(1, 2, 835554080, 3454394543)")},
        // A refund linked to an invoice of cents nothing was paid of yet,
        // then the invoice paid in three parts; the refund cut and pasted
        // back: the VAT category must come back to where it was. The refund
        // took back VAT it had never been released, the first part took
        // the invoice for paid in full, and 0.27 stayed.
        {"a refund cut and pasted back onto an invoice paid in parts",
         stepsFromReport("TransactionStatus(231785721, 4048135999, 3869587129, 2180496265) "
                         "Payment(1055645142, 3832893357, 2002093804, 280115858) "
                         "PaymentInParts(3198447823, 2561485483, 3853888674, 329269840) "
                         "CutAndPaste(1432160439, 1507978409, 2249341047, 1566008107)")},
        // An invoice of 0.01 and 0.01 of VAT paid in full, then two changes
        // of home currency: the invoice's VAT comes to nothing, and its
        // payment must release nothing either. It kept releasing the cent
        // (an invoice whose VAT was worth nothing was taken for one without
        // VAT, and its payment was not looked at again).
        {"an invoice of cents whose VAT comes to nothing after two changes of home currency",
         stepsFromReport("NewVATRate(1969796832, 3947027358, 30712465, 2760948326) "
                         "CardSpending(3346616858, 3328337623, 798622158, 1590729772) "
                         "DeleteCurrency(2286954608, 1492737604, 1202076600, 3146485902) "
                         "RateChange(2133538297, 1566951198, 2218058596, 3374997229) "
                         "SplitPayment(4030318840, 2755209331, 1168484563, 1580727216) "
                         "Payment(3060641452, 1068235966, 1019970773, 1990627698) "
                         "UnlinkPayment(3577894026, 708026296, 3745536006, 1902255919) "
                         "Setting(2316004292, 3185221170, 124597350, 2252583675) "
                         "RateChange(989535058, 1539229529, 121789159, 4269808121) "
                         "HomeCurrency(1073006426, 635281599, 1355404621, 4232789954) "
                         "HomeCurrency(2094345169, 428228698, 3687987284, 2117685649)")},
        // A supplier's invoice numbered as a share whose trade and dividend
        // refer to it (shares are numbered apart from the transactions); its
        // payment cut, a credit note made for it, the payment pasted back.
        // The trade and the dividend were counted among the invoice's
        // payments: the invoice looked paid before its payment, and the
        // Paste linked the payment again, untold, to an invoice its credit
        // note had settled.
        {"an invoice numbered as a share, its payment cut and pasted after a credit note",
         stepsFromReport("ModifyInvoice(1747082127, 4139373837, 577484049, 2458164735) "
                         "ImportStatement(4070027666, 719269015, 1694114716, 2634402831) "
                         "SupplierInvoice(2007765221, 2845268408, 1006684831, 3830755760) "
                         "CardSpending(639035901, 3880992887, 1724743753, 3017985509) "
                         "SupplierPayment(3093097563, 715559882, 530439452, 1863261357) "
                         "Dividend(3287178105, 2835218823, 2770599740, 569765677) "
                         "PaymentInParts(3468661232, 3115085044, 341764054, 768091489) "
                         "SupplierInvoice(540104120, 990118102, 2446082274, 4064717650) "
                         "Invoice(2048498683, 1543434039, 1235598665, 2639965150) "
                         "CutAndPaste(3990282584, 1913717828, 941899959, 878845333)")},
        // A share sold for cents from the cash, its result and fee typed in
        // another currency, then three changes of home currency between
        // the two: the cash line must keep its sign, or the cash counts what
        // it paid as received once its currency is home again.
        {"a share's trade across three changes of home currency",
         stepsFromReport("ForeignSplit(1011689469, 1173574976, 572017707, 3000200776) "
                         "DeleteCurrency(1700794356, 925915905, 1170219711, 3974358611) "
                         "Dividend(985456011, 1314854030, 627530734, 961672771) "
                         "NewCurrency(1193214844, 1704009232, 3096381081, 4216950530) "
                         "NewShare(3715544574, 1408585256, 1512614224, 2705429602) "
                         "HomeCurrency(3645796265, 3042574116, 153232631, 371967026) "
                         "DeleteShare(1092082485, 672654124, 3940171362, 2096789701) "
                         "BuyShares(3392297877, 962084003, 696653905, 232087315) "
                         "NewAccount(544106346, 1170779652, 3159302911, 3376929206) "
                         "RateChange(2753409404, 3936444645, 2064533048, 3499624915) "
                         "HomeCurrency(637262470, 3983375317, 839130840, 1851407619) "
                         "DeleteCurrency(322267556, 3292790681, 631822333, 3558652009) "
                         "HomeCurrency(1818202334, 686913702, 2400782395, 2399349237)")},
        // An invoice paid in full, made a credit note of, modified and made
        // another of; its VAT rate deleted, and with it the account the
        // invoice and its credit notes book on. The credit notes were
        // unlinked one by one from the invoice going with them: in the order
        // the account listed them live, its payment stayed as it was; replayed
        // after a crash on the books opened again, which list them the other
        // way, the payment was booked again against the invoice half gone.
        {"a VAT rate deleted with an invoice, its two credit notes and a payment that stays",
         stepsFromReport("PaymentInParts(1384847585, 184864448, 827803255, 3544743143) "
                         "CreditNoteOfInvoice(3655969403, 3414279562, 779611250, 227503887) "
                         "ModifyInvoice(523546900, 3789153564, 2294197875, 1016277967) "
                         "CreditNoteOfInvoice(829398747, 393995640, 3034643183, 559689727) "
                         "Invoice(3804440394, 3946131933, 3052000513, 929964366) "
                         "ModifyCurrency(2389134179, 996464300, 132196408, 2188247183) "
                         "DeleteVATRate(679845411, 3330934162, 2501855496, 1513539143) "
                         "DeleteTemplate(3979728876, 2736603966, 3322206213, 3535021064)")},
        // A credit note made a credit note of, paid and its payments split
        // on the way: the lines that refer to it come to nothing. Summed in
        // the order the account listed them live, they left -2.2e-16, and it
        // read "credit note linked"; on the books opened again and the
        // journal replayed after a crash, 0, and "nothing linked".
        {"a credit note whose linked lines cancel out, replayed after a crash",
         stepsFromReport("CutAndPaste(3306143666, 800701727, 3056399374, 1118762041) "
                         "Payment(84906056, 2823257102, 1195992829, 984267248) "
                         "HomeCurrency(2121940642, 745268957, 3854930742, 4073471405) "
                         "CutAndPaste(2234670445, 3938084127, 1514001276, 893430821) "
                         "Invoice(1877748514, 1499221140, 1526239196, 774403228) "
                         "CreditNote(4130277755, 319028466, 2849728344, 511227057) "
                         "CreditNoteOfInvoice(827305413, 123802716, 950252363, 1634170814) "
                         "PaymentInParts(1424690273, 859135539, 757717878, 3662769749) "
                         "Invoice(579619576, 2293026291, 24360832, 3670724333) "
                         "HomeCurrency(4106481459, 1431657669, 2815900258, 1819001827) "
                         "UnlinkPayment(3444195483, 3279666787, 1861693371, 2220172421) "
                         "Payment(3981330133, 1928108446, 3533689924, 3044989716) "
                         "Invoice(1459967644, 2165766558, 936872427, 3998946273) "
                         "Payment(742933388, 3424541519, 1711270348, 4279454596) "
                         "Payment(2098563983, 806137696, 2606926699, 3974221172) "
                         "SplitPayment(3151718688, 4123084384, 2753363235, 3346669666) "
                         "SplitPayment(1246716690, 1112407811, 1615030560, 1132513098) "
                         "RateChange(1608174016, 1344313591, 239826276, 3377516696) "
                         "CreditNote(2212552779, 247062744, 2671683938, 3120564558) "
                         "Invoice(2803198740, 458055327, 4125341785, 1364363212) "
                         "UnlinkInvoicePayments(1512501996, 2195369469, 960150426, 3221849127) "
                         "NewAccountType(2604590600, 1156691597, 4170410764, 3388775598) "
                         "Booking(1340542969, 3745116326, 456612242, 72352422) "
                         "ModifyCurrency(914536527, 2179191902, 4076432748, 3849140182) "
                         "Transfer(1287333290, 1432953402, 332165180, 1561011433) "
                         "NewCategory(2274900933, 1898142927, 1357397088, 1564021611) "
                         "Transfer(1248047368, 3097821394, 36991351, 2061373465) "
                         "SupplierInvoice(478174323, 1144462765, 1573306789, 3687445268) "
                         "ModifyInvoice(3337690745, 1396448458, 2172809203, 1036778541) "
                         "NewAccount(538586637, 1913393449, 2478709243, 3387703422)")},
        // A supplier's credit note of a cent in another currency, which the
        // payable counted as nothing (kept so at a new rate); then the
        // payable's currency made home. The line was left worth its cent,
        // and the payable held a cent less on every day past.
        // Then the books go from dollars to pounds (a Setting drawn in place
        // of a SplitPayment), a dollar rate of 1.74 pounds is entered for 1
        // May 2008, a past day, which changes the history alone (today's rate
        // stays 2.00); back in dollars, December's split of 372.06 pounds was
        // converted at that rate (213.83) where it read 186.03 before, at the
        // rate it was booked with.
        {"a credit note's cent the payable counted as nothing, at a change of home currency",
         stepsFromReport("SupplierInvoice(2732164131, 528946588, 542093494, 1229519375) "
                         "Payment(1730315642, 456053143, 2546333641, 3828312619) "
                         "ForeignSplit(3447480193, 1667412396, 1526530950, 3797218602) "
                         "NewCurrency(2249938513, 3491752950, 2357740475, 2987344548) "
                         "SupplierPayment(625058983, 460945926, 2485421114, 4277734115) "
                         "SupplierPayment(843589221, 1346082118, 896149087, 4184263379) "
                         "NewCurrency(1734042897, 3914639359, 2874781899, 1543845759) "
                         "CreditNoteOfInvoice(2121293360, 1150809175, 1084254553, 2718541822) "
                         "DeletePaidInvoice(1918249708, 1611924493, 1284195098, 1693583427) "
                         "SplitPayment(276435405, 2427846095, 1261734051, 1379400675) "
                         "PaymentInParts(3578222283, 1602013367, 3794672660, 3151590846) "
                         "SplitBooking(349796614, 2698860942, 1840265604, 3023524140) "
                         "RateChange(2046980138, 1580371007, 4228878859, 2735840524) "
                         "HomeCurrency(1800747464, 3140770521, 1702610138, 3830598222)")},
        // A new rate priced an account whose home balance, summed in the
        // order its lines were added, sat a hair beside a half cent: live the
        // rate difference came to 169.63, on the books opened again and the
        // journal replayed after a crash to 169.62; the rounding remainders
        // that followed took other ids, and a later link named the wrong one.
        {"a rate difference of a home balance at a half cent, replayed after a crash",
         stepsFromReport("ModifyInvoice(4040992925, 3272396573, 777756253, 2927344052) "
                         "Invoice(728639897, 53316551, 3667582341, 781856958) "
                         "NewOwner(4253659622, 1164674467, 2164838828, 3540858254) "
                         "Invoice(2801828202, 1694536555, 3655862561, 1017679025) "
                         "BuyShares(482863775, 3229284047, 3648713788, 1394652192) "
                         "RateChange(1070972098, 165917961, 4107850307, 3630753353) "
                         "SupplierInvoice(1119047147, 381666319, 41385189, 3982258745) "
                         "NewAccount(3127856709, 2554477805, 84821193, 2595509928) "
                         "RateChange(16298340, 270928618, 2463286862, 332641116) "
                         "NewAccount(3798143984, 2154380877, 898126864, 3453982891) "
                         "NewAccount(211183442, 4130768616, 362855843, 2540354717) "
                         "NewVATRate(2690968842, 3312005483, 2644235783, 2996582010) "
                         "ForeignSplit(4203526422, 1037063131, 2049794646, 1718557845) "
                         "NewVATRate(643787207, 402702879, 3040055302, 3914335537) "
                         "NewVATRate(464847395, 1714367263, 1666494161, 1398784200) "
                         "DeleteCurrency(332919152, 413045946, 2647853153, 1544865856) "
                         "ForeignSplit(3856414513, 622371001, 2655052045, 363904798) "
                         "SplitBooking(3289789197, 4161341352, 4229331908, 3505460822) "
                         "NewCurrency(2324513057, 83566422, 2734145196, 4292123118) "
                         "ModifyTemplate(1287390639, 2884210349, 180620214, 2610011029) "
                         "NewCurrency(2056066008, 2904594780, 3176563576, 3098324747) "
                         "DeleteCurrency(1623325430, 58344574, 1315200492, 2374608411) "
                         "RateChange(1019277435, 1693278377, 1497529144, 523589839) "
                         "PaymentInParts(3922993983, 2602640630, 2817116172, 1897561001) "
                         "Setting(2938189716, 3768393363, 3178478345, 76663626) "
                         "ModifyCurrency(2802434816, 2580653719, 754862047, 681178607) "
                         "Payment(2355142893, 958094690, 1009735271, 77726143) "
                         "SplitPayment(4169868135, 3102181709, 1133254101, 2713547803) "
                         "ModifyTransaction(3756613899, 3075940327, 1496644933, 1143755527) "
                         "DeleteAccount(2817743712, 1095907339, 1482023693, 663641850) "
                         "NewAccount(3081195334, 2901748772, 2165510145, 543290041) "
                         "ModifyTransaction(3422765048, 2446252546, 4209207338, 4113294837) "
                         "Booking(4182187311, 2626025404, 3466063789, 381455076) "
                         "BuyShares(3591503463, 48405675, 2874304540, 2899222071) "
                         "NewOwner(1689754244, 1318984317, 595335758, 1254212380) "
                         "LinkGenerated(2299890627, 3307287131, 3815599772, 3187217572)")},
        // A supplier's invoice in the former home currency given another VAT
        // rate after the change: its new lines took the rate the currency has
        // now, the net line kept the one of its day, and the invoice did not
        // balance (146.82 from, 146.35 to).
        {"a supplier's invoice given another VAT rate after a change of home currency",
         stepsFromReport("SupplierInvoice(2566376561, 1031383498, 2994871432, 144883175) "
                         "RateChange(1617939458, 3179289119, 4172939684, 477806823) "
                         "NewVATRate(3967609393, 1185085854, 1223066469, 224283280) "
                         "NewCurrency(1293747426, 1683684111, 1046888704, 1574911690) "
                         "NewCurrency(1289959522, 1967772837, 524953737, 728947285) "
                         "HomeCurrency(1836695159, 293905777, 2004469396, 178561265) "
                         "ModifyInvoice(477091272, 2815417557, 307160201, 2093612072)")},
        // An invoice paid as it was made deleted with its VAT rate, its
        // payment staying; the next invoice takes its number, and its payment
        // the name of the one that stayed: cut, with that payment deleted
        // before the Paste, it took the other out of the ledger too.
        {"an invoice's payment under the name of a deleted invoice's, deleted between a Cut and its Paste",
         stepsFromReport("Invoice(414667666, 268962972, 1472453577, 791666605) "
                         "DeleteVATRate(4284136466, 3101909786, 2723847948, 903057339) "
                         "CutAndPaste(3141203980, 2531895599, 3500509989, 3593618437)")},
        // A new account in a foreign currency with an opening balance of a
        // cent; its opening balance cut, and a Copy put in its place with the
        // person's OK: the cent is out of the books for good, and the account
        // holds nothing (the ledger, which took the cent as the account's
        // start, still gave it).
        {"an opening balance cut and let go for a Copy",
         stepsFromReport("SplitBooking(1053972383, 2540064591, 1130908569, 3319345949) "
                         "ForeignSplit(2954650164, 1825402610, 2869094136, 1052880876) "
                         "CutAndPaste(1486958502, 3150427519, 1008838690, 49745433)")},
        // Books made after "Decimals in amounts" 0, in yen; an invoice of 50
        // at 21 %: the ledger reckons 11 of VAT and 61 in all, in whole
        // units; the books held 10.50 and 60.50.
        {"books without decimals: an invoice whose VAT falls on a half unit",
         stepsFromReport("WholeUnitBooks(1668804009, 1660627435, 3104953574, 2528804224) "
                         "Invoice(2074769129, 3406294509, 2169975176, 2847828727)")},
        // The same for a supplier: the payable held -121.50 for -122.
        {"books without decimals: a supplier's credit note and payment",
         stepsFromReport("WholeUnitBooks(1909002083, 728462793, 189400769, 1110924432) "
                         "SupplierPayment(4282876139, 3093770124, 4005303368, 491263)")},
        // Books without decimals, a purchase split on two categories typed
        // as 156.1 and 66.9 (the cells show 156 and 67), then changes of home
        // currency: the books held the tenths, Other Expenses read 2341.10 in
        // February 2008 where the settings question told 2341 (seed 130834).
        {"books without decimals: a split typed with tenths across changes of home currency",
         stepsFromReport("WholeUnitBooks(1017781734, 2148260960, 2678019922, 780023621) "
                         "TransactionStatus(1936922268, 1430371450, 3476300668, 1295715363) "
                         "NewVATRate(1023767193, 3544637790, 2432742524, 1635505379) "
                         "HomeCurrency(245888978, 956536000, 1689655169, 1769883031) "
                         "SupplierPayment(614130290, 1922622875, 1475965927, 3246895450) "
                         "DeletePaidInvoice(878631402, 3677027589, 3750186375, 3002549723) "
                         "Duplicate(580090058, 3391922561, 56140995, 1575041532) "
                         "Transfer(3430906871, 803489949, 3281354744, 590807192) "
                         "SupplierPayment(2789293671, 4235133619, 3115055084, 1042559431) "
                         "Transfer(1012215116, 1769546614, 2980439180, 3245340412) "
                         "HomeCurrency(2366562954, 1475554710, 2427457397, 2747070051) "
                         "NewOwner(2190224118, 892865039, 3722162658, 3852291635) "
                         "SupplierInvoice(3402782608, 1867210069, 1366613411, 3819016088) "
                         "SupplierInvoice(2383086214, 844422808, 4157970966, 2875161657) "
                         "ImportStatement(904829704, 2712771902, 4170710278, 3637294587) "
                         "Booking(2471125459, 3069981309, 3629762386, 2835912613) "
                         "RateChange(858911436, 204810945, 1074986482, 1765857757) "
                         "SplitBooking(3085552578, 3160184849, 3328168106, 30461167) "
                         "HomeCurrency(329056975, 1417512125, 2785675817, 4129199068)")},
        // Books without decimals, a supplier's invoice of 524 yen, the home
        // currency changed to one worth 1.3 yen, and the invoice paid in
        // parts of 175, 175 and 174 into the cash account, still in yen:
        // 175 comes to exactly 227.5 yen, which the books round toward zero
        // as every conversion does; the ledger allowed the half only where
        // it fell on a cent, and read the cash two yen off (seed 122599).
        {"books without decimals: parts of a payment converted to a half yen",
         stepsFromReport("WholeUnitBooks(3185115638, 3423600618, 3984451784, 3284174669) "
                         "SupplierInvoice(67679890, 2229321033, 2195626196, 3109932036) "
                         "HomeCurrency(3084869724, 3285492696, 367237430, 1084533470) "
                         "PaymentInParts(2820315426, 549832683, 511930504, 1032934517)")},
        // Paid in parts in another currency, a change of home currency and
        // a payment unlinked: Invoice 2 of 1224.69, open 406.28 (paid 4.27,
        // 407.07, 407.07), held 70.64 of VAT where the VAT of what is open
        // is 70.51 (it booked 212.55).
        {"a part paid invoice in another currency, a payment unlinked after a change of home currency",
         stepsFromReport("Payment(4282876139, 3093770124, 4005303368, 491263) "
                         "ModifyInvoice(1703301249, 799981516, 1666063943, 1484172013) "
                         "NewCurrency(1704103302, 4018109721, 2314200242, 3634877716) "
                         "PaymentInParts(3925436996, 1792310487, 1963679703, 2399554537) "
                         "ForeignSplit(602957303, 4033523166, 850839392, 3343156310) "
                         "RateChange(1235985687, 513207677, 558468452, 2253996187) "
                         "HomeCurrency(3467719188, 1621712414, 1708008996, 2312516455) "
                         "UnlinkPayment(1839888439, 586070738, 1554367775, 257344540)")},
        // Paid in parts, a change of home currency, a refund beyond what was
        // paid, split: Invoice 2 of 299.36, open in full (paid 1.97, 0.59,
        // -147.71), held 52.19 of VAT where it booked 51.96.
        {"a part paid invoice in another currency, a refund split after a change of home currency",
         stepsFromReport("PaymentInParts(2137393927, 849155846, 1755115542, 479727477) "
                         "HomeCurrency(16515650, 2535051710, 3059310927, 2690586452) "
                         "ModifyInvoice(204342515, 2049700384, 2642699060, 2401089160) "
                         "Payment(2484836867, 3478590408, 1062953008, 3065373798) "
                         "SplitPayment(2696131501, 3744096402, 1371979863, 105323328)")},
        // Paid in part, a change of home currency, paid again, and booked
        // anew in its sheet: Invoice 2 of 727.56, open 238.11 (paid 2.03,
        // 487.42), held 125.91 of VAT where the VAT of what is open is 41.32
        // (it booked 126.27).
        {"a part paid invoice in another currency, modified after a change of home currency",
         stepsFromReport("Payment(3991951195, 3581020191, 3714294387, 1055636621) "
                         "HomeCurrency(600982602, 1896311010, 2244996849, 1399726330) "
                         "Payment(2803730021, 755535368, 1653348741, 3710945709) "
                         "ModifyInvoice(3413215239, 48700482, 1226046729, 364572397)")},
        // Books without decimals, the home currency changed: each line of an
        // invoice converted and rounded on its own left a unit between its
        // sides (43 + 9 from, 53 to) that the books let stand as more than
        // a cent; its sheet okayed unchanged moved the receivable to 52, and
        // a share bought before the change was written unbalanced.
        {"books without decimals: an invoice and a share deal through a change of home currency",
         stepsFromReport("WholeUnitBooks(801422790, 1290518853, 962184280, 2152731522) "
                         "SupplierPayment(3945403792, 4206684233, 2097710088, 385778404) "
                         "Recurring(2789404647, 3171576912, 3519608859, 1895408684) "
                         "RateChange(679935691, 3282955329, 3779300783, 476315166) "
                         "DeleteAccount(3143362433, 1141684434, 62623847, 1222716560) "
                         "Transfer(1089153029, 3550023482, 1406876416, 3579824080) "
                         "ModifyCurrency(4124142367, 388903682, 809234756, 4277739814) "
                         "DeleteShare(2050424787, 878559379, 2941690130, 3005805425) "
                         "ForeignSplit(3347989639, 2646236004, 98496876, 2418871917) "
                         "SplitBooking(1581244606, 7053067, 2967526891, 2213937987) "
                         "BuyShares(2747899329, 3975608503, 4233224579, 24631899) "
                         "HomeCurrency(2506112308, 3825476945, 4034259990, 4005463866)")},
        // The same books, a share bought after the change: its lines balance
        // in the books, but read back from the QIF file, the share's line
        // and the fee each rounded on their own missed the cash by a unit,
        // and the purchase was not booked.
        {"books without decimals: a share bought after a change of home currency, read back from QIF",
         stepsFromReport("WholeUnitBooks(801422790, 1290518853, 962184280, 2152731522) "
                         "RateChange(679935691, 3282955329, 3779300783, 476315166) "
                         "HomeCurrency(2506112308, 3825476945, 4034259990, 4005463866) "
                         "BuyShares(818095806, 4242123243, 1943124139, 2533759076)")},
        // An invoice paid in full in parts, then a change of home currency:
        // each part converted on its own, the invoice read -0.01 open.
        {"an invoice paid in full in parts, then a change of home currency",
         stepsFromReport("PaymentInParts(4223673731, 2594726912, 703697079, 1682622997) "
                         "HomeCurrency(2717271096, 2679699314, 957917382, 3295979239)")},
        // Bookings in a foreign currency across changes of home currency
        // and a rate: back in the first home currency, February 2008 read
        // otherwise than before the first change (Corrections 273.26,
        // 449.91 after), and nothing was said. The rate is the euro's, 1.63
        // dollars from 19 February 2008, entered in dollar books for a past
        // day: it changes the history alone, and the account kept in euros
        // takes no rate difference. Euros and dollars again: the change back
        // books the account's rate differences of every day of the history,
        // this one among them (176.65 on 19 February, taken back today), and
        // the account's month ends moved for a year. A rate entered so prices
        // only what is booked after it.
        {"bookings across a change of home currency and back",
         stepsFromReport("NewCurrency(92841080, 4087086499, 884431548, 2996482658) "
                         "NewAccount(673512177, 1298247882, 3634348872, 2851473006) "
                         "HomeCurrency(1323341228, 3540566845, 2506505469, 750248169) "
                         "Booking(1988116214, 3725473914, 423332144, 572263662) "
                         "Booking(765039590, 1611835988, 2130001211, 1828493972) "
                         "HomeCurrency(719573287, 1517339910, 2653580704, 58076104) "
                         "RateChange(2447673068, 3063859682, 3761371696, 1162517813) "
                         "HomeCurrency(679843082, 955761484, 2866454112, 3383492763) "
                         "HomeCurrency(3374295473, 1983964992, 2143689217, 1285379902)")},
        // A supplier's credit note cut and gone for good (the books written
        // by another program without it) leaves its record behind; opened
        // again, the books give its number to a new customer invoice, which
        // is cut, another Cut answered Cancel, and pasted back. The record of
        // the other kind is not the invoice's: it was read as part of it.
        {"a customer invoice given the number of a supplier's credit note gone for good, cut across another Cut",
         stepsFromReport("CutAndPaste(1382411595, 2960616682, 2762657784, 1259694427) "
                         "CutAndPaste(3333288490, 2212008474, 226089149, 3852561725)")},
        // A rate change, the home currency changed, a refund linked to an
        // invoice typed in the former one, the home currency changed back,
        // then the invoice's credit note: the note's home total was left at
        // today's rate, 4.02, while its lines took back the invoice's 5.36
        // and all its 0.94 of VAT: the books counted the invoice 1.34 open,
        // with none of the VAT of that left in its category (seed 202989).
        {"a credit note of an invoice in the former home currency, refunded",
         stepsFromReport("RateChange(1791340239, 1726435277, 4218145283, 1034052277) "
                         "HomeCurrency(3906588598, 3078017205, 2390808811, 4194891586) "
                         "Payment(1302074774, 2339568587, 1980742329, 3166620618) "
                         "HomeCurrency(4010689565, 4081374049, 1692788762, 3992346784) "
                         "CreditNoteOfInvoice(2406267788, 904479542, 340582061, 2090472122)")},
        // Dollar books with a franc of 0.80 from 2 June 2008 and 1.79 today;
        // francs made home, an invoice dated 20 January 2008, before every
        // rate of the franc, its VAT on an account kept in francs; dollars
        // again. The VAT line, converted at today's rate as no rate prices
        // its day, took a rate difference of 85.48 on 2 June (taken back
        // today): June 2008 moved, where the invoice typed in dollar books
        // would take none (seed 206784).
        {"an invoice dated before every rate of the home currency it was typed in, and back",
         stepsFromReport("DeleteTransaction(2621009601, 3042601755, 2002399274, 4066490288) "
                         "HomeCurrency(57947444, 1041862569, 2213377910, 1787940098) "
                         "Invoice(2010716393, 1186564778, 3607541114, 214649573) "
                         "HomeCurrency(921772519, 2674767514, 2449419569, 3702165983)")},
        // An invoice paid in parts, a rate entered for a past day while a
        // later one is in force, a payment cut and pasted back (drawn for
        // the VAT rate no deletion took), then a new home currency: the
        // payment came back under a new number that the rate priced as a
        // new booking, and the invoice paid in full read 2.06 open (seed 48).
        {"a payment pasted back after a rate for a past day, then a new home currency",
         stepsFromReport("PaymentInParts(1702226128, 3713902828, 2059728541, 1922052102) "
                         "DeleteOwner(2354629535, 1941163822, 1534042032, 2797350619) "
                         "LinkGenerated(1437462485, 4014643866, 1634546198, 263379074) "
                         "RateChange(494322790, 2798941582, 4136388153, 4082747987) "
                         "DeleteVATRate(3037228011, 2606024556, 808659562, 3978974184) "
                         "HomeCurrency(343179862, 3744599095, 2647871999, 322413062)")},
        // A rate of the euro entered for a past day (1.10 from 19 July 2008)
        // while today's 0.6135 is in force, after dollars became home; then a
        // statement line of 1 November 2008 booked before it is typed again in
        // its sheet, 482.53 in euros. It keeps the number it was first booked
        // under, and so the rates that priced it then: today's (296.03), not
        // the 1.10 a line typed new of that day takes (530.78) (seed 121837).
        {"a transaction typed again in a currency given a rate for a past day since",
         stepsFromReport("HomeCurrency(2237680615, 1915711062, 1410174713, 4104202762) "
                         "NewAccount(393295053, 3183445415, 3464710316, 122227834) "
                         "Setting(366094871, 2990328193, 537958587, 3234235814) "
                         "SupplierPayment(2787775301, 703412665, 2060383016, 769902036) "
                         "ImportStatement(1140272919, 1510004565, 2485462247, 2514764802) "
                         "ModifyTransaction(73367922, 1314917343, 2887410742, 2161574687) "
                         "SellShares(1796273328, 3539781364, 3194517762, 695351683) "
                         "RateChange(1569834687, 2963046504, 1017029985, 3126416310) "
                         "BuyShares(2593757729, 4187896723, 3714305119, 2092860992) "
                         "Booking(1978086300, 78004801, 1533177817, 2000219988) "
                         "ModifyTransaction(1397846629, 2897803485, 1198262078, 3970965886)")},
        // The same with the currency of new entries: a transfer of 51.41 in
        // euros typed again as 584.36 of a currency given 1.77 for a past day
        // since; it keeps the earlier rate, 0.87, that priced it when first
        // booked (seed 122197).
        {"a transfer typed again in the currency of new entries, given a rate for a past day since",
         stepsFromReport("SupplierPayment(2112673751, 799899609, 3192296045, 4259768799) "
                         "Transfer(1810669224, 1667737144, 3834359588, 3293305140) "
                         "RateChange(1275290426, 223968751, 2538785737, 4028426377) "
                         "Setting(965272813, 2477081576, 2471531417, 675185558) "
                         "ModifyTransaction(4257743424, 415114608, 4191481806, 3658803241)")},
        // The default income category set to one of an expense kind, an
        // invoice without VAT paid beyond, and the payment duplicated: booked
        // again, the payment took what it paid beyond off what it settled
        // (584.18 paid, 350.50 on its category) (seed 130340).
        {"a payment beyond an invoice without VAT on a category of expense kind, duplicated",
         stepsFromReport("Setting(338493217, 2026340168, 2651323374, 2459975627) "
                         "NewVATRate(3326460718, 3651609635, 3604974771, 3162133965) "
                         "NewCurrency(250250002, 3165970459, 3995195104, 2325458081) "
                         "NewCurrency(3660647529, 1256631420, 2034636818, 3539816038) "
                         "Duplicate(2172738632, 4065965879, 1291394855, 3610188963)")},
        // Rates of francs entered for past days (0.51 from 27 March, 0.96
        // from 5 August 2008); a statement of a franc account imported with
        // a line of 8 June: it took the rate of its day but none of the later
        // rate differences a line typed in the sheet takes, and a change of
        // home currency and back booked 455.49 on 5 August (seed 130358).
        {"a statement line in francs imported, dated before a rate in force, then a change of home currency and back",
         stepsFromReport("SupplierInvoice(4263365813, 1041318327, 208362590, 866956311) "
                         "RateChange(3450439901, 3530310907, 4001535129, 2160829396) "
                         "ForeignSplit(2006373997, 476885034, 123152977, 721305806) "
                         "Setting(1050201380, 997635988, 2089175987, 3902169850) "
                         "Transfer(3407052170, 1763221110, 2524524730, 2644045743) "
                         "NewCurrency(3517788192, 1750126203, 2476583480, 48807722) "
                         "RateChange(1122179171, 1111828922, 2557327934, 1915266451) "
                         "NewAccount(447430807, 3916729596, 420397519, 2093870614) "
                         "DeleteOwner(2280095978, 814600370, 3956183921, 1129048321) "
                         "ImportStatement(3424801879, 4011718953, 3317546868, 2516150609) "
                         "NewCurrency(2350200616, 786915584, 2190060615, 2864188994) "
                         "HomeCurrency(3241038954, 4279725936, 1281049208, 3010152394) "
                         "HomeCurrency(2242801431, 2009338033, 1170629351, 378173973)")},
        // Books without decimals in yen; a supplier's payable kept in euros;
        // the euro's rates of 1.21 from 14 March and 1.06 from 9 April 2008
        // entered while today's 1.05 is in force; then a payment of 842 yen
        // of 1 April typed in the payment sheet: it took none of the later
        // rate differences, and a change of home currency and back booked
        // 104 on 9 April, moving the payable's months since (seed 121470).
        {"a supplier payment typed in the payment sheet, dated before a rate in force, then a change of home currency and back",
         stepsFromReport("WholeUnitBooks(3378980055, 2196822512, 3351229707, 3059172049) "
                         "HomeCurrency(3065421334, 3311142355, 2727634105, 313770418) "
                         "SupplierInvoice(3295499867, 2502248151, 292096357, 1161195937) "
                         "UnlinkInvoicePayments(1971062213, 393343438, 2576292962, 376300866) "
                         "Booking(3411874735, 2268648751, 3992610716, 2207195491) "
                         "Invoice(3084333686, 3567126646, 470754995, 3735574745) "
                         "ImportStatement(2863625476, 2582358619, 1149826750, 559377676) "
                         "HomeCurrency(1882148270, 1731844220, 652313089, 682929443) "
                         "SupplierPayment(1386289894, 3281021776, 1607950188, 639324069) "
                         "RateChange(2443268248, 2046369847, 2586701578, 1669040906) "
                         "RateChange(3372433291, 873207510, 3268627740, 841856921) "
                         "SupplierPayment(3182184285, 4115622106, 4040230191, 1339901843) "
                         "HomeCurrency(1231340526, 3744243009, 67226953, 27803643) "
                         "HomeCurrency(2344176763, 1373461762, 473917120, 4107605932)")},
        // Franc books with the dollar at 1.30 from 19 January 2008 and 1.47
        // today; a credit note of 131.84 CHF of 18 October, dollars made
        // home (101.42 USD at 1.30), then booked again in the invoice sheet
        // at 660.13 CHF of 1 July: it took the ratio of its rounded amounts, 507.81
        // where 1.30 gives 507.79, and francs home and dollars again moved
        // July 2008 two cents (seed 130254).
        {"a credit note in the former home currency booked again at its day's rate kept from then",
         stepsFromReport("UnlinkPayment(1941323136, 2019195491, 2213418045, 3198826986) "
                         "CreditNote(4038571142, 2851230479, 4008077461, 1461790638) "
                         "HomeCurrency(57258096, 513713387, 520168818, 875778564) "
                         "Invoice(4066892997, 312102592, 1039266880, 1823833913) "
                         "RateChange(1035477334, 2649366335, 2060805051, 2214678380) "
                         "CreditNote(3830168788, 3015155456, 1180105447, 2071811360) "
                         "SplitPayment(1434722669, 2930720174, 312241842, 825171920) "
                         "HomeCurrency(3696905757, 3235245626, 1746122058, 2695178446) "
                         "ModifyInvoice(2150164266, 333405814, 3961159959, 2531127277) "
                         "HomeCurrency(1188994541, 3902332014, 3283751492, 2187879520) "
                         "HomeCurrency(2895397228, 2576965822, 1430337229, 3598595319)")},
        // A booking typed in one foreign currency on an account kept in
        // another, dated before a rate of the account's currency already in
        // force: it took no rate difference of that rate when typed, and a
        // change of home currency and back booked one on the rate's day,
        // moving the account's months since (seed 130259).
        {"a line typed in another currency than its account's, before a rate in force",
         stepsFromReport("ForeignSplit(3452192563, 540489176, 783051644, 1235757016) "
                         "NewAccount(3243788264, 1813995464, 1808923928, 4267989402) "
                         "CreditNote(2414190228, 3392663984, 384807731, 2317517695) "
                         "NewOwner(3057223917, 518058026, 3768885897, 3221521318) "
                         "NewCurrency(2507100123, 3000851708, 2847818953, 2642692158) "
                         "SupplierPayment(3789664369, 185159302, 169058071, 1558007335) "
                         "NewAccount(2481474278, 2423829007, 2405419147, 3333590264) "
                         "RateChange(3636512256, 3805469770, 3960932913, 1782325887) "
                         "NewAccount(3278459148, 1454065561, 3587712580, 704732820) "
                         "CutAndPaste(2384676870, 1659786787, 1135369729, 2777193888) "
                         "RateChange(50685245, 3377212371, 1078031164, 3401795833) "
                         "NewAccount(363400356, 437814327, 1786898457, 2867941526) "
                         "Booking(595629596, 3105312878, 2442867113, 266705590) "
                         "HomeCurrency(1972077323, 2052009877, 657388345, 540826494) "
                         "HomeCurrency(2632472684, 3967605433, 2029878975, 2593018031)")},
        // The same booking, with two rates of the account's currency since
        // its day and before today: at the change back the rate difference
        // booked for the first was taken, at the second, for a line no rate
        // prices, and counted again at its home value (seed 130259).
        {"two rates since a line typed in another currency than its account's",
         stepsFromReport("ModifyOwner(3029815376, 3584866740, 3863074014, 2737974761) "
                         "PaymentInParts(505640764, 420836899, 3059561269, 2472034761) "
                         "NewAccount(4098796299, 1922319587, 980075260, 3928237996) "
                         "ModifyInvoice(4035113467, 2694642107, 3536040333, 2075981730) "
                         "ForeignSplit(3452192563, 540489176, 783051644, 1235757016) "
                         "NewAccount(3243788264, 1813995464, 1808923928, 4267989402) "
                         "NewCurrency(2507100123, 3000851708, 2847818953, 2642692158) "
                         "RateChange(3636512256, 3805469770, 3960932913, 1782325887) "
                         "NewAccount(2866286425, 876880355, 177077657, 398711449) "
                         "RateChange(3560229872, 662621934, 4292960401, 2695929044) "
                         "NewAccount(3278459148, 1454065561, 3587712580, 704732820) "
                         "CutAndPaste(2384676870, 1659786787, 1135369729, 2777193888) "
                         "RateChange(50685245, 3377212371, 1078031164, 3401795833) "
                         "NewAccount(363400356, 437814327, 1786898457, 2867941526) "
                         "Booking(595629596, 3105312878, 2442867113, 266705590) "
                         "HomeCurrency(1972077323, 2052009877, 657388345, 540826494) "
                         "HomeCurrency(2632472684, 3967605433, 2029878975, 2593018031)")},
        // Books without decimals: an invoice of 61 paid 30, a rate of the
        // franc entered for a past day while a later one is in force, a
        // credit note booked after it; francs made home, the payment cut and
        // pasted back, yen home and francs again: the payment came back under
        // a new number the rate priced as it priced the credit note, and the
        // invoice read 99 open of 115 where its payment paid 57 (seed 48).
        {"a payment pasted back after a rate for a past day and a booking since, then home and back and away",
         stepsFromReport("WholeUnitBooks(4035233805, 872539899, 447357598, 782446869) "
                         "DeleteOwner(1831733811, 3829278033, 1144485316, 1223469403) "
                         "DeleteTemplate(1284093760, 464765894, 3401761222, 4137477410) "
                         "PaymentInParts(1702226128, 3713902828, 2059728541, 1922052102) "
                         "DeleteTransaction(3682407445, 1446175001, 3995381340, 1951752610) "
                         "LinkGenerated(1437462485, 4014643866, 1634546198, 263379074) "
                         "RateChange(494322790, 2798941582, 4136388153, 4082747987) "
                         "CreditNote(2188568249, 3820632611, 177791886, 2223503824) "
                         "HomeCurrency(3239789914, 2004766123, 1445443802, 3424393) "
                         "DeleteVATRate(3037228011, 2606024556, 808659562, 3978974184) "
                         "HomeCurrency(343179862, 3744599095, 2647871999, 322413062) "
                         "HomeCurrency(66708369, 3386883366, 3569033562, 2995672418)")},
        // Dollar books, a yen rate of 0.95 dollar from 27 December 2008, yen
        // made home; a transfer of 248.88 in dollars dated 24 January 2009
        // from the cash account, kept in dollars, to the output VAT account,
        // kept in yen: it was booked at today's rate (132.38 yen) where a
        // dollar of that day is worth 1/0.95 yen (261.98), the rate the change
        // of home currency prices it by (seed 130230).
        {"a dollar transfer typed in yen books, after a rate of the yen in dollars",
         stepsFromReport("RateChange(2946274857, 3447268933, 1487411388, 77290095) "
                         "HomeCurrency(3211175120, 1955790818, 2224893628, 4052751777) "
                         "Payment(3382704851, 3799236242, 849171551, 2803761794) "
                         "Transfer(1796436095, 431538636, 1913595378, 2815662443)")},
        // The default income category set to one of an expense kind, an
        // invoice without VAT paid in halves, then a new home currency: the
        // payment that settled it takes the cent on its total, and its one
        // line on that category moved the other way (227.05 for 227.03 paid;
        // seed 130241).
        {"a payment in halves on a category of expense kind taking the cent at a change of home currency",
         stepsFromReport("Invoice(830837913, 1153356819, 3287472135, 54506859) "
                         "Setting(815863005, 4099036539, 3071141528, 1614122956) "
                         "PaymentInParts(3956424464, 2605650838, 2339428438, 4241864840) "
                         "NewCurrency(3989097522, 2796449245, 3133315663, 4122820501) "
                         "HomeCurrency(3544251111, 2461569562, 375467320, 414150890)")},
        // An invoice paid by two payments and one beyond, cut; one of its
        // payments deleted while it waits; pasted back: the one beyond now
        // settles it, and must release what its VAT lines still hold (it
        // released nothing, and the category kept 4.16 of a paid invoice;
        // seed 130237).
        {"an invoice pasted back after one of its payments was deleted while it was cut",
         stepsFromReport("Invoice(3273210547, 4170909418, 3357757012, 282575108) "
                         "CreditNote(559710907, 3931776116, 3727840065, 3602938430) "
                         "DeleteCurrency(1989076827, 3771074630, 3517182414, 3186056306) "
                         "SupplierInvoice(745862827, 2900848870, 2857284719, 814676125) "
                         "PaymentInParts(2836323860, 3841276643, 2488133518, 2526615333) "
                         "Invoice(1207128192, 1218504822, 3114107410, 3045245456) "
                         "SupplierInvoice(1167553581, 1487353173, 4264047550, 1745680717) "
                         "SupplierPayment(3433869928, 3540097274, 3169448857, 1497067705) "
                         "Invoice(2588525213, 2697970670, 1624611459, 945759398) "
                         "UnlinkInvoicePayments(447827492, 1518252424, 3110663337, 3559454060) "
                         "NewVATRate(195662123, 4099355501, 1610422200, 2516030536) "
                         "HomeCurrency(1895779881, 1545014910, 3900755633, 2044810839) "
                         "HomeCurrency(3948784304, 2001403426, 2334955681, 2137613036) "
                         "SupplierInvoice(3710943768, 2305311381, 4091799627, 3297198120) "
                         "ModifyInvoice(386840401, 4009075890, 1082590222, 3645622240) "
                         "HomeCurrency(1740554512, 3849870921, 1879951643, 241467247) "
                         "SupplierInvoice(993155695, 2011898195, 2827021464, 1916337333) "
                         "Payment(2826749417, 3672192815, 992478388, 2810234110) "
                         "CreditNoteOfInvoice(2564144960, 2478939007, 3449636925, 1732328967) "
                         "Invoice(444350571, 846226348, 352293216, 698596854) "
                         "Duplicate(110040765, 2837916108, 1442438098, 1121913654) "
                         "CreditNote(1146402337, 3927030787, 449998752, 829788299) "
                         "Payment(3946201799, 3564615731, 413120354, 968404118) "
                         "CutAndPaste(1456852838, 2216700257, 4240494003, 4293415678) "
                         "DeleteVATRate(1765607286, 814702973, 2020195197, 583198303) "
                         "Invoice(4016494354, 1361567790, 2755265558, 2117762426) "
                         "Duplicate(2553146373, 3086285646, 1565157263, 4120671803) "
                         "Invoice(271390943, 2902837167, 1382861859, 514258119) "
                         "CutAndPaste(277478658, 1345324247, 4043266365, 2978628835)")},
        // An invoice of 3.03 refunded 1.52 and paid 2.28 and 2.27 in the
        // home currency of then, paid in full as typed; a new home currency
        // values the payments at rates of their days well below the
        // invoice's: it reads open in home amounts, and the payment that
        // settled it released only its share, leaving 0.12 of the paid
        // invoice's VAT on its category (seed 130304).
        {"an invoice paid in full as typed, read open at the rates of a new home currency",
         stepsFromReport("ModifyCurrency(1750494798, 3567140368, 3188865661, 2698593019) "
                         "Invoice(705262929, 3236256982, 1982517206, 2876919917) "
                         "NewCurrency(3265652359, 3845523739, 833954270, 3366930777) "
                         "Duplicate(1336307740, 1081681516, 2424377251, 601367285) "
                         "Invoice(3301637718, 3463398007, 1545120593, 315338400) "
                         "RateChange(2145492746, 4173574598, 1423921331, 4073902772) "
                         "Payment(766821763, 1068626754, 3148265438, 1862708703) "
                         "Invoice(2371967221, 1430504023, 262318490, 3825978737) "
                         "Invoice(4002611475, 1611046247, 4243017475, 1765988784) "
                         "PaymentInParts(3693858335, 1275299878, 86205809, 2171771937) "
                         "HomeCurrency(1221830544, 426405666, 4027907583, 3022069333)")},
        // Dollar books made euro books, and a supplier's credit note of
        // 964.77 EUR of 15 January 2009 typed; dollars home again (1,269.43
        // at the 0.76 of its day), euros, yen (no rate of that day between
        // euros and yen), and dollars again: yen to dollars, which have no
        // rate of its day either, chained it through the yen at today's rates,
        // 511.33, where the euro has a rate of its day in dollars (seed 121640).
        {"a credit note in a third currency through a home currency without rates of its day",
         stepsFromReport("DeleteCurrency(2123441581, 4286551665, 3246449553, 2480787013) "
                         "Setting(3388669620, 921680868, 2614055517, 721060992) "
                         "RateChange(1329459572, 388474361, 448941258, 322317476) "
                         "NewCurrency(1468287293, 1397091779, 1939255429, 3144793008) "
                         "ModifyInvoice(2960656313, 149862007, 2454560008, 3815032158) "
                         "HomeCurrency(3304971520, 307194792, 3797208519, 1757305920) "
                         "HomeCurrency(2460835532, 2542058234, 494394181, 1862101487) "
                         "HomeCurrency(1784247705, 1391158651, 2805040492, 3725691955) "
                         "HomeCurrency(3481359191, 2651966461, 217007586, 4223250719)")},
        // Dollar books: a split of 2 May 2008 typed in francs, before every
        // franc rate, booked at today's 0.71 (251.18); francs made home (the
        // franc's rate of today goes, its own entry now); while they are home
        // the dollar's rate of today is entered as 0.71 francs, over the one
        // the change recorded on the same day; dollars again: the split comes
        // back at the 0.71 it went away at. It came back at the rate entered
        // over it, 498.28, and May 2008 moved (seed 130386): no entry of the
        // books held the rate it went away at.
        {"a line of a day before every rate, today's rate replaced while away on the day of the change",
         stepsFromReport("RateChange(4098172946, 1595413577, 3100084521, 378324767) "
                         "Invoice(3656595901, 134549716, 2351984356, 2254904230) "
                         "Payment(2441747368, 3879072954, 1751665777, 2655684352) "
                         "CreditNoteOfInvoice(3685637909, 97804701, 1591821925, 3238221871) "
                         "ImportStatement(1643698945, 3421351137, 3266187, 3140575441) "
                         "ForeignSplit(2778306565, 390933219, 3357798186, 282717688) "
                         "Payment(3714640573, 678959364, 2924290921, 2832754241) "
                         "SplitPayment(2050249475, 1788751294, 2281489159, 972106693) "
                         "Payment(1663702531, 2311763525, 1598034464, 4280107382) "
                         "HomeCurrency(2972818379, 2623651627, 3060343002, 2782956665) "
                         "Transfer(393378899, 689972808, 1592763045, 2172171621) "
                         "CutAndPaste(430376955, 1052196790, 1967611558, 1662157141) "
                         "RateChange(228389920, 957664736, 3198547066, 2335567071) "
                         "HomeCurrency(535285331, 4244480127, 144970679, 1279327914)")},
        // The same fault the other way round, found in books without
        // decimals and cut down to books of two: dollar books, a split of 4
        // November 2008 typed in euros, before every euro rate, valued at
        // today's 1.81 (2,667.58); euros made home; while they are home the
        // dollar's rate of today is entered as 1.75 euros, over the one the
        // change recorded that day; dollars again: the split came back at
        // the rate entered, 842.17, and November 2008 moved (seed 130723).
        {"a line of a day before every rate, the former home currency's rate of today replaced while away",
         stepsFromReport("ForeignSplit(3847551626, 2410160140, 3172018181, 3568713354) "
                         "DeletePaidInvoice(169009910, 2394796752, 1639030945, 2579534547) "
                         "Booking(2971911161, 472771985, 1304042858, 2802993617) "
                         "NewVATRate(3575879882, 869153721, 215294173, 1815400717) "
                         "NewCurrency(511614427, 3907232185, 3173538803, 3067015324) "
                         "SupplierPayment(959673443, 1374025644, 97889119, 3476988716) "
                         "SupplierPayment(68497601, 2232045880, 1381904228, 815706115) "
                         "SplitBooking(4028538229, 2476473560, 2919355953, 2441404818) "
                         "Dividend(281505684, 1066705136, 846917115, 2462256075) "
                         "Booking(1045030762, 2300570061, 2479823374, 2026327904) "
                         "SplitBooking(3204512516, 1330411086, 2661293460, 4060360322) "
                         "ForeignSplit(1095833601, 3325646103, 4186167757, 3187586844) "
                         "SplitBooking(236835223, 2402822174, 801503163, 2423163225) "
                         "HomeCurrency(532423736, 205775892, 3853620164, 2674997325) "
                         "NewCurrency(2454344531, 1022435215, 4283211534, 1001110541) "
                         "Dividend(1836665854, 3357712657, 24730954, 1771384089) "
                         "RateChange(732704006, 3670040276, 3794959435, 2912013425) "
                         "HomeCurrency(1226354870, 733047619, 3964602356, 196379157)")},
        // Dollar books: a split of 9 November 2008 in yen, before every yen
        // rate, booked at today's 0.90; the yen's rate of today replaced by
        // 1.03 on the same day; yen home and dollars again: the split comes
        // back at 1.03 and November 2008 moves from 13.50 to 15.45 (seed
        // 130287). The 0.90 is no longer in the books: the settings
        // question tells it when yen are picked.
        {"a line of a day before every rate, booked at today's rate replaced on its own day",
         stepsFromReport("SplitPayment(3074133291, 1581716183, 2148783506, 1575126821) "
                         "ForeignSplit(2115911083, 3569180143, 3348971740, 3308400374) "
                         "RateChange(2282952189, 3040513064, 3548442019, 44467403) "
                         "HomeCurrency(2942273748, 2660547381, 1745109301, 3737816332) "
                         "HomeCurrency(1631607825, 253960770, 1076830116, 1636675776)")},
        // An invoice paid in parts in a currency made home, then a third one
        // made home: each payment's line converted rounds down, and the one
        // that settled it takes the two cents they leave on its total, while
        // its own line beside the VAT it releases stayed (its categories held
        // 0.86 of 0.88 paid; seed 130235).
        {"a payment releasing VAT taking two cents at a change of home currency",
         stepsFromReport("Payment(1425336727, 66248316, 2451700637, 2117158950) "
                         "RateChange(3647043820, 222851947, 4075989142, 2249272518) "
                         "SplitPayment(4050846567, 1013173744, 4218178116, 3712527138) "
                         "SplitPayment(2216899731, 232316621, 4105372292, 3588608735) "
                         "HomeCurrency(1080304560, 201017945, 1723121897, 1041514154) "
                         "PaymentInParts(1203618739, 135361793, 374133554, 2050993798) "
                         "NewCurrency(4083549390, 3639847209, 1367464363, 1033978442) "
                         "HomeCurrency(2321905516, 2935537414, 2698333454, 1069065269)")},
        // An invoice paid in parts on days of other rates, in the home
        // currency of then; a new home currency values each part at its
        // day's rate: the invoice read 1.18 open though paid in full as
        // typed (seed 130217).
        {"an invoice paid in parts as typed, read paid in a new home currency",
         stepsFromReport("DeletePaidInvoice(2732327506, 3068901907, 466888947, 1977627827) "
                         "NewVATRate(2643868544, 1594676408, 2901965764, 3418588635) "
                         "NewAccount(2450709752, 3722193662, 2175424038, 3924961684) "
                         "Setting(3359140920, 1002975851, 3283295800, 521274418) "
                         "PaymentInParts(4113456797, 2141380461, 3537705633, 664666742) "
                         "HomeCurrency(1859402721, 799658558, 2483688990, 1177633482)")},
        // An invoice with credit notes, paid in its own currency, and a
        // payment after those: at a change of home currency and back the
        // payment lost its VAT release of 1.72, taken for one beyond an
        // invoice its credit notes left open at home (seed 130899).
        {"a payment after credit notes, taken for one beyond the invoice at a change of home currency",
         stepsFromReport("CreditNoteOfInvoice(1748364955, 3652567881, 1030795112, 2571525914) "
                         "RateChange(1588762957, 816575434, 2178694914, 1578911933) "
                         "DeleteTemplate(25790718, 3430391443, 3912382094, 306292284) "
                         "DeleteShare(896488190, 2061274016, 3792757294, 408282991) "
                         "NewOwner(3508302815, 2888699800, 4078663674, 1651435202) "
                         "Booking(2516534889, 119343029, 193841429, 3390059807) "
                         "SellShares(2424311351, 1555861663, 625122176, 2843260321) "
                         "NewAccountType(883135683, 1804929853, 4017172339, 2892866327) "
                         "NewAccount(3766489950, 1163456269, 4000617683, 2313706841) "
                         "CreditNoteOfInvoice(3265715458, 3144187823, 3960462452, 1008736350) "
                         "NewVATRate(473027609, 1824085705, 1297258232, 561688133) "
                         "NewAccount(3198677047, 1945591428, 1575223421, 3548957029) "
                         "PaymentInParts(3797333337, 1696867267, 1862156288, 4196478173) "
                         "Payment(3469559470, 3034081258, 3703004847, 3484590602) "
                         "Invoice(2785973122, 2996781887, 3357659325, 2955818611) "
                         "Invoice(1548674402, 3064794595, 1234696066, 2008086210) "
                         "SplitBooking(1507723277, 298915506, 3301947110, 3681773307) "
                         "SplitBooking(149885604, 1764350906, 3678215591, 667427018) "
                         "HomeCurrency(865059894, 537712494, 1387231903, 2792254521) "
                         "Duplicate(1599156007, 1233624184, 2974205581, 244827635) "
                         "Invoice(3032556383, 4087092464, 2068406542, 1569728840) "
                         "Payment(2644423554, 1800343409, 2866707891, 4258802081) "
                         "Invoice(770742672, 1716712731, 2947213222, 3783574425) "
                         "SupplierPayment(605860997, 3761466114, 384036477, 3185003664) "
                         "PaymentInParts(2914321431, 100270690, 1944224443, 1907764180) "
                         "Booking(3464954451, 1816509773, 2031456624, 1387029915) "
                         "BuyShares(3493897808, 1214070480, 2459416198, 2039769874) "
                         "RateChange(244472437, 4111212321, 1795370479, 1504706290) "
                         "CreditNoteOfInvoice(3692025426, 1055223382, 442922025, 1121965055) "
                         "PaymentInParts(3734575872, 272867800, 1416929341, 1600013788) "
                         "Dividend(1476303805, 2507825384, 2964925145, 3284113041) "
                         "DeleteTransaction(1262225926, 3790068374, 562240107, 3123358687) "
                         "HomeCurrency(2304416849, 1431318948, 825436745, 2893950712) "
                         "HomeCurrency(2572707104, 3137080226, 334807556, 2620379296) "
                         "CreditNoteOfInvoice(3497834923, 2492006483, 168132058, 2694584924) "
                         "Payment(1835903269, 3185182746, 1888228136, 280936296) "
                         "HomeCurrency(2930056269, 3702546808, 3782650719, 2093436690)")},
        // An invoice paid in full in the currency it and its payments are
        // typed in, a new home currency, then a refund typed at home linked
        // to it: its sheet okayed unchanged had the payments release their
        // shares of its home amount again, and the category held 0.16 where
        // the refund took back 0.05 (seed 130367).
        {"an invoice paid in full as typed, refunded at home, its sheet okayed unchanged",
         stepsFromReport("RateChange(542627674, 1312972681, 2978228121, 1155797476) "
                         "PaymentInParts(1774244467, 1274234219, 569596362, 2931920368) "
                         "HomeCurrency(711600376, 2109897472, 1237585340, 1822872906) "
                         "Payment(231675731, 3180995222, 3013556188, 926592086)")},
        // Whole-unit books: an invoice paid in full in its currency by two
        // payments, that currency's rate moved between their days; another
        // made home, the second payment releasing what was left in the new
        // home's units; a third payment there, beyond; home again: the third
        // took back what the second had released beyond its share, and the
        // second's month moved (seed 130271).
        {"a payment beyond an invoice paid in full as typed, then home again",
         stepsFromReport("WholeUnitBooks(4167475630, 326474371, 3399239333, 2334150819) "
                         "SupplierInvoice(428156590, 867078089, 3089943720, 1274371138) "
                         "RateChange(3115416004, 5367876, 1982333154, 3851042441) "
                         "Payment(2785139837, 2798602757, 468847534, 1783159872) "
                         "PaymentInParts(1772403638, 2890423306, 2409654584, 2960811221) "
                         "Invoice(2906972041, 3883257854, 386909999, 1456991198) "
                         "CreditNote(571384657, 2303305600, 3560858419, 1204605956) "
                         "DeletePaidInvoice(3333515482, 4178858773, 961231137, 1540410295) "
                         "UnlinkInvoicePayments(1984147439, 4091234262, 846576650, 2425469031) "
                         "RateChange(3159868628, 2189857933, 344078704, 3035088122) "
                         "CutAndPaste(586760611, 1280812306, 2156887628, 2627823490) "
                         "CreditNoteOfInvoice(649603190, 254697779, 1574765287, 3038515536) "
                         "PaymentInParts(501364879, 2453867264, 1005409261, 2934773382) "
                         "Invoice(53083931, 449548490, 2008910100, 1135059385) "
                         "Invoice(788585296, 1784500282, 1004404738, 889771770) "
                         "HomeCurrency(942571040, 3326070700, 1653501603, 480904090) "
                         "Invoice(2866479752, 399878786, 3414880949, 2324898925) "
                         "Payment(3716110256, 2388285466, 958118679, 2036444332) "
                         "HomeCurrency(872490590, 1270940839, 3335566987, 3871413258)")},
        // An invoice typed in the home currency of then, paid in full in it
        // on its day; the former home currency again: the invoice is worth
        // its day's rate, its payment less, what its account (kept in the
        // home currency, so now in the new one) counts at today's rate. A
        // payment typed at home then, beyond it, releases no VAT, as the
        // first released all of it (seed 130287).
        {"a payment typed at home beyond an invoice paid in full in its own currency, after a change of home currency",
         stepsFromReport("Payment(4056822548, 1808298902, 851117252, 132812609) "
                         "Invoice(1452032892, 1290093072, 1708724928, 3780280834) "
                         "Invoice(54063104, 3254895840, 2713659964, 1802782592) "
                         "Booking(3258924141, 595054504, 2113803280, 3171346685) "
                         "DeletePaidInvoice(4078498610, 300924189, 2068264903, 3117079626) "
                         "CreditNote(2661484781, 2394603336, 3449599053, 3184792476) "
                         "Invoice(187935441, 1733116036, 1728348524, 537869400) "
                         "Invoice(4051858474, 2202128174, 696567276, 2334304544) "
                         "Payment(1640606163, 1309234347, 1941845623, 299300651) "
                         "PaymentInParts(961546863, 26265369, 3150540700, 1659043089) "
                         "Duplicate(3496159812, 3169010308, 3623212126, 3860747950) "
                         "Transfer(2232052049, 130327442, 1514161685, 849272998) "
                         "RateChange(4059919309, 3177839868, 2866217472, 413358263) "
                         "Invoice(3558667048, 715105082, 4135106958, 1544586306) "
                         "HomeCurrency(1773390729, 3821996992, 812834745, 2550444020) "
                         "Transfer(2591966641, 1017816494, 453968681, 2151337219) "
                         "CreditNote(2996354170, 2866506194, 3206174354, 4241147501) "
                         "SellShares(4009679224, 560281843, 1429614276, 1797136541) "
                         "Invoice(3803590333, 2752873499, 4230713557, 2854329078) "
                         "Payment(1196830163, 4267299904, 386048057, 3116368020) "
                         "Payment(2718366199, 1560105006, 1613205212, 2928495988) "
                         "SellShares(2242070169, 2223409609, 3557113763, 3883051543) "
                         "Invoice(1055965044, 3834393192, 321448878, 1467763805) "
                         "HomeCurrency(2942273748, 2660547381, 1745109301, 3737816332) "
                         "PaymentInParts(34439973, 4031474441, 2440464614, 4161043621) "
                         "VATBalancePayment(745833516, 1374178314, 2579074738, 3128899871) "
                         "CreditNoteOfInvoice(1443787100, 2298673085, 3281596018, 2821631865) "
                         "CreditNoteOfInvoice(4014800829, 2133121722, 2307439754, 4174850105) "
                         "Payment(1517866359, 2018348540, 2608581814, 2946111639)")},
        // An invoice of 3.03 paid in full by one payment dated months before
        // it, in the home currency of then; a new home currency, in which the
        // payment released all the invoice's VAT; the invoice deleted with
        // its VAT rate, and the former home currency again: the payment, booked
        // anew in the new one, came back at its day's rate, and its month
        // moved (Other Income 2.50 -> 1.89, the VAT -0.53 -> -1.14; seed 121281).
        {"an invoice paid in full, a new home currency, the invoice deleted, the former one again",
         stepsFromReport("RateChange(3282040356, 1447615855, 494759796, 4258644018) "
                         "Invoice(2570857517, 60144172, 2817137456, 1208006768) "
                         "Payment(2893960305, 3807216494, 3243069024, 1839219623) "
                         "HomeCurrency(3751771649, 513604712, 599901556, 3741002545) "
                         "DeleteVATRate(3481709073, 1095327067, 504411871, 211344909) "
                         "HomeCurrency(192447146, 2691674374, 441812790, 4191509707)")},
        // Euro books (as the test names them, currency 1): a supplier invoice
        // of 25 March 2008, the first day a change of home currency finds no
        // rate of, so the change to currency 12 (1.05) keeps today's rate
        // from that day for the lines it converted; then the euro's rate
        // entered for 25 March 2008 as 0.64 while a later one is in force,
        // and a booking of 16 September 2008 of 415.88 in euros on the
        // supplier's payable. The rate entered took the kept entry's place
        // (the same day) and kept its mark, so it priced only what the
        // change converted: the booking took today's rate, 396.08, where
        // the rate of its day gives 266.16 (seed 447 at 60 steps).
        {"a rate entered for the day of the rate a change of home currency kept",
         stepsFromReport("SplitBooking(2342179340, 1798981864, 2636527976, 4255344433) "
                         "SupplierPayment(502885186, 2330552795, 2273023344, 1211884346) "
                         "SupplierInvoice(3763992483, 2769795954, 3523815872, 797892211) "
                         "HomeCurrency(904778180, 3069207091, 2581212055, 1166009789) "
                         "NewOwner(3541459612, 2388292844, 680142524, 304272485) "
                         "SupplierInvoice(4184525380, 3576134464, 1373794059, 2376441800) "
                         "RateChange(3111755544, 811940181, 2793520066, 2729382164) "
                         "NewAccount(2314311164, 815374675, 1703092656, 42027300) "
                         "Booking(3963365501, 3889318265, 1531317029, 2966970793)")},
        // A franc account takes a rate difference when a new rate comes
        // (-4.21 on 31 October 2008) and another for a split of an earlier
        // day booked after it (+14.72); a change of home currency and back
        // books one for the day (10.52, rounded once): October reads a cent
        // beside 10.51 on one line fewer (seed 130259).
        {"two rate differences of one day booked again as one at a change and back",
         stepsFromReport("RateChange(3326943599, 2172438142, 3739984886, 1339825585) "
                         "RateChange(3181200721, 1139087652, 1973329517, 2050087737) "
                         "DeletePaidInvoice(385802935, 208911573, 212175000, 1751542722) "
                         "ForeignSplit(3452192563, 540489176, 783051644, 1235757016) "
                         "NewCurrency(2507100123, 3000851708, 2847818953, 2642692158) "
                         "SupplierPayment(3789664369, 185159302, 169058071, 1558007335) "
                         "Transfer(1792412496, 2195350329, 1699173292, 1180399674) "
                         "HomeCurrency(1972077323, 2052009877, 657388345, 540826494) "
                         "HomeCurrency(2632472684, 3967605433, 2029878975, 2593018031)")},
        // Another home currency, an invoice typed in it, paid in full by two
        // payments of half into an account kept in the first; the first home
        // again: each payment's value is what that account holds (152.19),
        // the invoice's is its lines converted (304.37), and it read -0.01
        // open (seed 130221).
        {"an invoice paid in halves into an account kept in the home currency to come",
         stepsFromReport("EditVATRate(1912263178, 1230168938, 816746228, 1187677552) "
                         "HomeCurrency(3861038690, 1566665344, 2798858808, 273895999) "
                         "Invoice(3185638058, 4107367720, 2579105030, 3948876367) "
                         "PaymentInParts(43258700, 3042462290, 1043281645, 2926691135) "
                         "HomeCurrency(1061026983, 1403405243, 2673535821, 515864161)")},
        // An invoice of 857.79 paid in full by three payments of 285.93 and
        // paid beyond by a fourth of 215.18, all in the home currency; a new
        // home currency, where the three read a cent beside the invoice, and
        // the first again: the one beyond had taken that cent of VAT at the
        // change, and kept it, 0.01 held where nothing is open (seed 130469).
        {"an invoice paid in full and beyond, the cent of a change taken by the payment beyond",
         stepsFromReport("NewCategory(2372016426, 447312868, 818420617, 424653772) "
                         "Payment(506395811, 4194015259, 369851252, 789824169) "
                         "Invoice(833926713, 3153917292, 556689351, 3247893831) "
                         "Setting(598573873, 3772181694, 2547988271, 3196395887) "
                         "CreditNote(895953257, 1826451266, 2406144596, 1901736103) "
                         "Duplicate(3780566485, 2837211554, 1966327630, 1575274487) "
                         "Invoice(3363484402, 1491044144, 1444685445, 2569685992) "
                         "DeleteCurrency(848126252, 2237813060, 3081699069, 133472078) "
                         "PaymentInParts(1499657492, 1609453951, 1895451406, 1077880879) "
                         "CreditNoteOfInvoice(2393055329, 3238798324, 1612757051, 2909408816) "
                         "Payment(2780636643, 2306649908, 3033021517, 640319167) "
                         "HomeCurrency(2504508960, 1216030640, 3691385823, 2290150490) "
                         "HomeCurrency(2472299627, 1390737912, 2332741313, 2617762183)")},
        // An invoice of 1.78 paid in three parts of 0.59 and beyond by a
        // payment of 157.33, all in the home currency; a new currency made
        // home: the parts come a cent short of the invoice there, and the
        // payment beyond, not the third part, takes that cent; the third,
        // left to settle what it did not pay, had the VAT category hold -0.01
        // (seed 121302 at 60 steps).
        {"an invoice paid in parts a cent short at a change of home currency, and beyond",
         stepsFromReport("PaymentInParts(2461458943, 66752351, 3974369269, 602524952) "
                         "Payment(2866750652, 2680508590, 2450613372, 561519786) "
                         "NewCurrency(1247274980, 1911098370, 3252421045, 3945798597) "
                         "HomeCurrency(1249550532, 4127965531, 1895172018, 4141119138)")},
        // Books without decimals in yen, another currency made home and a
        // supplier invoice of 2 February 2009 typed in it (61); a third made
        // home, which has only today's rate, then yen: the invoice is chained
        // through the third at today's rates (42, VAT 7), where its own
        // currency has a rate of its day in yen; the other currency home and
        // yen again: 50, VAT 9 (seed 130421). The settings question tells
        // it when the other currency is picked.
        {"a supplier invoice typed away, taken home through a currency without a rate of its day",
         stepsFromReport("WholeUnitBooks(2379300568, 4134746600, 2977496627, 148878973) "
                         "ImportStatement(1684374811, 832771420, 327590586, 2743073498) "
                         "HomeCurrency(3972100559, 688545777, 3611831962, 3765059358) "
                         "DeleteCurrency(660665140, 691822193, 980063693, 2512776483) "
                         "SupplierPayment(732842672, 1627983862, 1787211103, 2472952460) "
                         "Setting(3169126548, 211483977, 3997769354, 2965360306) "
                         "HomeCurrency(1351345236, 3473104853, 2040743644, 992991374) "
                         "HomeCurrency(1509069247, 1162863329, 2542961581, 4241775865) "
                         "NewCurrency(2918989182, 3595895877, 3902832821, 1159153649) "
                         "HomeCurrency(3787662147, 915104551, 1820199631, 395756515)")},
        // An invoice paid 3.03 in the home currency, cancelled in full there
        // by its credit note (the payment releasing nothing, beyond it);
        // another home currency, and a payment typed in it linked: what is
        // open is reckoned in the new home amounts, where the first payment
        // settles its part, yet it still released nothing, and the VAT
        // category held 0.93 beside the VAT of what is open (seed 122227).
        {"a payment typed in a new home currency linked to an invoice its credit note cancelled in the former one",
         stepsFromReport("DeleteCurrency(62197800, 3843545719, 937934498, 2663709937) "
                         "RateChange(1718905879, 344857802, 337216810, 3045397357) "
                         "ModifyInvoice(917161165, 4262421482, 78192239, 3786566030) "
                         "CreditNoteOfInvoice(2384345423, 3625519433, 1624308034, 3151250051) "
                         "HomeCurrency(1352118479, 267020834, 553031934, 3960175640) "
                         "Payment(1439969751, 53473378, 246979466, 3742224720)")},
        // Dollar books: a supplier invoice typed while francs were home, a
        // franc rate of a past day entered once dollars are home again, then
        // a monthly payment's copy waiting under Generated linked by hand:
        // dated 4 January at that rate, it took no difference of the franc's
        // later rates on the payable, and a change to francs and back booked
        // 509.58 on 14 February unsaid (seed 130578).
        {"a waiting copy of a day before later rates linked by hand",
         stepsFromReport("RateChange(3197787456, 653756137, 4136704009, 2205147118) "
                         "HomeCurrency(4184483894, 2809911816, 189020779, 1241092349) "
                         "SupplierInvoice(1899692631, 917789729, 1014515349, 2982460452) "
                         "HomeCurrency(3561740723, 2138413717, 1492330453, 3371498495) "
                         "RateChange(1891587674, 1955106565, 4191738257, 240923628) "
                         "LinkGenerated(2587840765, 2575223249, 3617649146, 1216090828) "
                         "HomeCurrency(3605341014, 442015919, 2393139206, 3261980985) "
                         "HomeCurrency(1659391625, 2393051481, 4190514890, 1644692958)")},
        // Dollar books: francs made home, an invoice typed in francs, euros
        // made home, dollars again: the invoice of 28 February came home
        // through the euro, which has only today's rate, at 1.13 (1,264.05),
        // where the franc has a rate of its day in dollars, 0.92; francs home
        // and dollars again, it read 1,029.13 (seed 130540).
        {"an invoice in francs taken home through the euro, which has no rate of its day",
         stepsFromReport("RateChange(3682522522, 139549337, 1091268513, 3138277392) "
                         "SupplierPayment(3194682050, 3561236480, 330009444, 82290887) "
                         "HomeCurrency(335866185, 3317266167, 3172924782, 1229592288) "
                         "ModifyTemplate(2090946834, 541910950, 3956172307, 1388814628) "
                         "Invoice(2417438096, 1696382468, 938130815, 89242151) "
                         "NewCurrency(786176265, 647492816, 2594529117, 77741865) "
                         "HomeCurrency(878852133, 896625492, 115244292, 3660145603) "
                         "HomeCurrency(1653997130, 4015668667, 2214576664, 2616291644) "
                         "DeleteCurrency(3749160639, 1529065116, 1675069456, 331703464) "
                         "HomeCurrency(3586935312, 3723986155, 748653455, 1378124048) "
                         "DeleteVATRate(3722031670, 3474493223, 3490354532, 2605370218)")},
        // Dollar books: a pound rate of 1.28 from 15 May 2008, a split of 29
        // August in pounds booked at it (447.16), the rate of 15 May then
        // made 1.25 on its own day: the split keeps 447.16; pounds home and
        // dollars again, it read 436.67 at 1.25, and the pound account's
        // months from May moved with it (seed 130546).
        {"a rate of a past day replaced after a line of a later day was booked at it",
         stepsFromReport("RateChange(2889465302, 726575426, 218583012, 1238513478) "
                         "SupplierPayment(1950759904, 1719243697, 2819644833, 2227452712) "
                         "ForeignSplit(559598375, 2474034807, 3650529219, 3755117466) "
                         "RateChange(1546718274, 1783674634, 1234530, 2947535796) "
                         "DeleteTemplate(1796662472, 1580212788, 3097671674, 1652328142) "
                         "RateChange(1238227432, 1131819294, 2059529815, 1655712975) "
                         "HomeCurrency(3162036904, 2388187815, 2599836513, 1777761418) "
                         "HomeCurrency(2320050321, 2063176025, 328620918, 493702298)")},
        // Dollar books with an account in francs, which have only today's
        // rate: euros made home book the account's difference of the euro's
        // rate of 20 November 2008 (2.65 EUR); dollars again reckon 4.81 for
        // that day where the 2.65 comes back as 4.80: neither goes, and
        // November keeps 0.01 (seed 130533).
        {"a third-currency account's rate difference a cent apart from the one the way back reckons",
         stepsFromReport("ForeignSplit(623435518, 3440071532, 2627921209, 28911880) "
                         "NewCurrency(1409197165, 3984261582, 4186297278, 3003069716) "
                         "RateChange(1352235678, 760119166, 2484310950, 1279954481) "
                         "Setting(3384375843, 4234385073, 487312188, 723946200) "
                         "RateChange(2299549264, 2349226857, 1716856798, 3547114070) "
                         "Payment(2146254067, 4279976159, 107085239, 838167074) "
                         "HomeCurrency(3776817509, 23436187, 121728160, 2744593777) "
                         "HomeCurrency(701093665, 688786164, 2794104882, 2702877111)")},
        // The same account, dollars to euros to pounds and dollars again:
        // the euros' difference of 20 November (1,098.35 EUR) must go on the
        // way to pounds, which hold rates of today alone and weigh the euro
        // by its dollar rate of the day: the euro moves against pounds that
        // day as the account moved in euros. It stayed (seed 130533, 200
        // steps): the change to pounds looked for days of rates between
        // euros and pounds alone, none moved the account, and the
        // difference came back to dollars and stood in November, taken back
        // by today's remainder.
        {"a third-currency account's rate difference left standing by a way back through another home currency",
         stepsFromReport("ForeignSplit(623435518, 3440071532, 2627921209, 28911880) "
                         "NewCurrency(1409197165, 3984261582, 4186297278, 3003069716) "
                         "Invoice(3737194013, 1185444751, 867835070, 2695003195) "
                         "RateChange(1352235678, 760119166, 2484310950, 1279954481) "
                         "Invoice(1257708481, 1381631531, 688734204, 1879081118) "
                         "Setting(3384375843, 4234385073, 487312188, 723946200) "
                         "Invoice(1241322738, 1675586900, 2949126070, 1015731864) "
                         "Duplicate(1853654172, 3323356588, 1744275065, 2101274746) "
                         "RateChange(2299549264, 2349226857, 1716856798, 3547114070) "
                         "Payment(2146254067, 4279976159, 107085239, 838167074) "
                         "RateChange(3315251320, 2458200283, 2036861008, 2480468742) "
                         "NewCurrency(4138776501, 2124798645, 2055854640, 386905070) "
                         "SupplierPayment(2649542194, 1227176295, 3711671474, 2404311527) "
                         "Payment(248406444, 3735531910, 1569866236, 2375947365) "
                         "HomeCurrency(4194747877, 1669333037, 1678393140, 2790343193) "
                         "NewCurrency(388005526, 3332030232, 2426189970, 1603320836) "
                         "NewCurrency(3320431585, 129225035, 1235462058, 1111965262) "
                         "HomeCurrency(3776817509, 23436187, 121728160, 2744593777)")},
        // A currency at 1.87 today, given 0.57 from 23 February 2008 while
        // the books' own is home, and pounds at 1.63 of today alone: a split
        // of September 2008 typed in pounds on a pound account (771.28). That
        // currency made home, then pounds, then the first again: the way out
        // took the 0.57 of the split's day, the leg between the two took
        // today's 1.87 / 1.63 (neither priced in the other that day), and
        // September read 2,530.33 (seed 130955).
        {"a split in pounds taken through two other home currencies, one priced on its day",
         stepsFromReport("NewVATRate(1480717543, 2652746327, 1861074942, 3604566901) "
                         "NewVATRate(761517071, 2924354131, 2666090818, 4284183971) "
                         "NewAccountType(2071197816, 2081142566, 3371264310, 578044160) "
                         "SupplierInvoice(4023291780, 1443788198, 264850097, 2584931968) "
                         "DeleteCurrency(3721630117, 3832273630, 739363787, 3718893343) "
                         "TransactionStatus(565583314, 1866135206, 2240814302, 1484084006) "
                         "NewCurrency(4251936996, 3735356663, 4252806554, 3781547065) "
                         "BuyShares(224935163, 2094559708, 563624141, 3353505539) "
                         "DeleteOwner(4128908408, 2232179480, 645760320, 3126496218) "
                         "RateChange(776736087, 3586112033, 2386466367, 4159028407) "
                         "NewCurrency(408323088, 4276097065, 2348611458, 1398542777) "
                         "CutAndPaste(3216611557, 4055144516, 1777309832, 1281804389) "
                         "ForeignSplit(2292930046, 1620964818, 2305177360, 1469623371) "
                         "CutAndPaste(1215618971, 593893644, 2648167395, 1925821109) "
                         "HomeCurrency(3715425540, 2912404125, 4235843514, 466729031) "
                         "HomeCurrency(2779466157, 2483909027, 3621197533, 1015407500) "
                         "Setting(2950792572, 79412831, 1209865356, 3890742790)")},
        // A currency at 0.90 of today alone, made home and back, and home
        // again; while it is home, the rate of today of the books' own is
        // entered as 1.50 over the one the change recorded on the same day
        // (1.11); back: lines of days before every rate went away at 1.11
        // and came back at 1.50, a customer's sales of January 2008 read
        // 3.99 where they had read 5.39 (seed 130932).
        {"lines of days before every rate, the old home's rate of today replaced while away",
         stepsFromReport("SupplierInvoice(3304021376, 637883448, 863946638, 858546671) "
                         "DeleteTransaction(1013452773, 3636141591, 3037793702, 151937346) "
                         "HomeCurrency(1245087096, 3708161865, 1503931690, 1627066220) "
                         "ForeignSplit(3072085112, 1724445019, 3607443919, 3945785440) "
                         "SupplierInvoice(2569944645, 678804274, 2732882847, 404751797) "
                         "Payment(167577907, 3462975989, 4069598233, 2751928629) "
                         "ModifyTransaction(3775165407, 3467335737, 3550571931, 2234248627) "
                         "ModifyInvoice(2599093373, 3587152582, 3169195020, 822500598) "
                         "HomeCurrency(1879884970, 352531074, 4190313995, 3124105786) "
                         "RateChange(991100757, 4077285675, 2136348763, 2296919200) "
                         "HomeCurrency(4072973162, 3658131499, 2581831129, 331849877)")},
        // An invoice of 861.47 typed in the books' first currency, dated
        // before every rate between the two; another currency made home at
        // 1.62 (the invoice 531.77 there), and the change keeps the rate it
        // took the invoice at from the invoice's day. A payment of 861.47
        // while away; the first currency given a rate of 0.78 for that very
        // day; home and away again: the invoice must read 531.77 as before,
        // -329.70 open (it read 671.95, -189.52 open: the rate typed wrote
        // over the one the change kept, and priced the invoice booked before
        // it). Cut from seed 110217 at 200 steps.
        {"a rate typed while away for the day of the rate a change kept",
         stepsFromReport("Transfer(192388415, 1777575435, 2501348962, 906749039) "
                         "Invoice(1554968234, 4061349601, 3569804276, 2205158774) "
                         "Transfer(1993288091, 1563540333, 200278294, 1804587466) "
                         "Duplicate(3976895442, 4247812349, 4208318755, 1195985252) "
                         "SupplierInvoice(2619514321, 1583958696, 3823291820, 1738657000) "
                         "Invoice(23893818, 3090944896, 1518317798, 1158580036) "
                         "Duplicate(1639369936, 3669301759, 3789799668, 4099568304) "
                         "Transfer(3280732949, 4193343755, 994597341, 207592872) "
                         "SupplierInvoice(1671274311, 858365413, 3904439033, 2236146645) "
                         "HomeCurrency(104734098, 2680295336, 1327256062, 1330076079) "
                         "Duplicate(619355708, 850076706, 1640132927, 3087287259) "
                         "Payment(1107109122, 651899598, 17086917, 661689570) "
                         "SplitBooking(527195349, 77710796, 1127350386, 1205660463) "
                         "BuyShares(3989349895, 3340920817, 2268810080, 3561127307) "
                         "Invoice(3141480223, 350016278, 1021741035, 3058011326) "
                         "RateChange(42088948, 2650551783, 3598061710, 2670105328) "
                         "HomeCurrency(1774039816, 1969448769, 2501416865, 1080854140) "
                         "HomeCurrency(103055186, 2535636299, 1543654558, 4056284660)")},
        // The same books, the rate of 0.78 typed for today instead: the
        // invoice reads 531.77 again once away again, at the rate the first
        // change converted it at and kept for it, as a change there and back
        // leaves the months of a line of a day before every rate (the record
        // had it at today's 0.78, 671.95). Cut from seed 110217 at 200 steps.
        {"a rate of today typed while away, and an invoice of a day before every rate away again",
         stepsFromReport("Transfer(192388415, 1777575435, 2501348962, 906749039) "
                         "Invoice(1554968234, 4061349601, 3569804276, 2205158774) "
                         "Transfer(1993288091, 1563540333, 200278294, 1804587466) "
                         "SupplierPayment(2618777769, 2059211263, 4273990709, 3055536664) "
                         "Duplicate(3976895442, 4247812349, 4208318755, 1195985252) "
                         "SupplierInvoice(2619514321, 1583958696, 3823291820, 1738657000) "
                         "Invoice(23893818, 3090944896, 1518317798, 1158580036) "
                         "Duplicate(1639369936, 3669301759, 3789799668, 4099568304) "
                         "Transfer(3280732949, 4193343755, 994597341, 207592872) "
                         "SupplierInvoice(1671274311, 858365413, 3904439033, 2236146645) "
                         "HomeCurrency(104734098, 2680295336, 1327256062, 1330076079) "
                         "Duplicate(619355708, 850076706, 1640132927, 3087287259) "
                         "Payment(1107109122, 651899598, 17086917, 661689570) "
                         "SplitBooking(527195349, 77710796, 1127350386, 1205660463) "
                         "BuyShares(3989349895, 3340920817, 2268810080, 3561127307) "
                         "Invoice(3141480223, 350016278, 1021741035, 3058011326) "
                         "RateChange(42088948, 2650551783, 3598061710, 2670105328) "
                         "HomeCurrency(1774039816, 1969448769, 2501416865, 1080854140) "
                         "HomeCurrency(103055186, 2535636299, 1543654558, 4056284660)")},
        // An invoice of 117.98 typed in the books' first currency; another
        // made home, where a refund of 58.99 is linked to it; home again,
        // the other given a rate of 1.51 from 22 July 2008 and a payment of
        // 195.85 booked after it, which pays the invoice in full at home.
        // Away again, the invoice (89.38 at the rate the first change kept)
        // stays paid, but its payments are worth 70.71 (-58.99, and 129.70 at
        // the 1.51 typed before the payment was booked, as the rule of such a
        // rate has it). The refund gave back what the payment paid beyond,
        // and the payment releases all 15.52 of its VAT, where its share
        // converted at its own day's rate left 1.96 on the category of VAT.
        // Cut from seed 110208 at 200 steps.
        {"an invoice paid in full at home and its payments priced by a rate typed between them",
         stepsFromReport("Invoice(947839024, 1280405885, 338152436, 2561342002) "
                         "Invoice(4081790447, 2808485073, 3328962905, 3048243852) "
                         "SupplierInvoice(1365345127, 947387378, 2369254475, 3271283635) "
                         "HomeCurrency(4227938218, 2515480167, 4214920432, 956620854) "
                         "NewAccount(318943663, 506140996, 2254115513, 502816147) "
                         "DeleteOwner(360889983, 3157282777, 4235569164, 2370831702) "
                         "Invoice(2441433461, 2514430327, 568011917, 1678279802) "
                         "ImportStatement(3867063195, 1648273651, 1165286367, 3561555028) "
                         "Booking(556009508, 3727512050, 1643297998, 4083105529) "
                         "Invoice(774679063, 3076907479, 4227881878, 2262672945) "
                         "Payment(760909170, 470686767, 2934070045, 4025151537) "
                         "NewAccount(3855588597, 1793910949, 512486772, 313248448) "
                         "Invoice(541110435, 4051225606, 1847499771, 3589318996) "
                         "Invoice(4268638577, 527761047, 130513173, 1611255550) "
                         "HomeCurrency(2552275678, 3931471898, 4258761442, 1316114140) "
                         "RateChange(3033316718, 3496713974, 697283474, 1633508051) "
                         "Payment(2794220033, 2489824264, 1339588662, 4235538969) "
                         "HomeCurrency(4205097424, 3698287971, 2279204719, 428741356)")},
        // An invoice of 0.01 without VAT typed in the books' first currency,
        // paid by 0.01 typed in another made home (priced 0.87 from 31 May
        // 2008); a third made home, then the first again: the payment's
        // lines on the receivable and the bank still read 0.01, its line on
        // its own category, typed 0.01 in the same currency, read 0.00. The
        // invoice was paid in full and a cent of its income was gone (seed
        // 110357 at 200 steps, cut down to 10 steps).
        {"a payment of a cent whose own category line a change of home currency takes to nothing",
         stepsFromReport("ForeignSplit(746871540, 1360117722, 345536687, 3964778) "
                         "UnlinkPayment(578867927, 822015585, 869593681, 2518968943) "
                         "NewCurrency(1974932599, 110997413, 2666003757, 3811755598) "
                         "DeleteCurrency(2947023481, 4176070758, 1314946988, 162070684) "
                         "NewCurrency(2597367070, 3551307266, 4036414326, 382240962) "
                         "RateChange(999386814, 4126418844, 3784237728, 99210637) "
                         "HomeCurrency(3800859603, 2570018912, 1024768162, 2951966833) "
                         "Payment(2075606409, 3970923280, 3194020427, 269394813) "
                         "HomeCurrency(3939542470, 385168111, 3432820504, 3200629583) "
                         "Setting(507144147, 2649181991, 846945521, 3585295517)")},
        // An invoice of 3.03 with 0.53 of VAT typed in one currency (2.27 in
        // the home one), paid in full by three payments of 0.76, 0.76 and
        // 0.75 typed at home; the invoice's currency made home, it is still
        // paid in full (3.03 by 1.01 each) and its VAT all released. A third
        // currency, priced 1.31 from 29 May 2008, made home: the invoice
        // reads 2.44 and the payments 0.58 each, 0.70 open, and 0.12 of its
        // VAT stays on the category of VAT (seed 110309 at 200 steps, cut
        // down to 11 steps). Its day comes before every rate of the third
        // currency, and today's rate priced it: it now takes what its
        // payments' days made them worth, 1.74, and they release all its VAT.
        {"an invoice paid in full at home left open by a third home currency",
         stepsFromReport("HomeCurrency(3572521813, 3880249086, 3479218243, 1411872069) "
                         "RateChange(3921295940, 1052403874, 342628169, 1052333781) "
                         "NewCurrency(2100125737, 1300339525, 3637455155, 2239961432) "
                         "HomeCurrency(2969619834, 3128990552, 2666318552, 2512023187) "
                         "NewCurrency(3306486389, 642283746, 356967262, 2474408865) "
                         "Invoice(2293817551, 3734539270, 138434880, 470611538) "
                         "HomeCurrency(1560008865, 646052326, 2926309071, 1484253201) "
                         "PaymentInParts(1583527635, 3355809577, 232362545, 34967959) "
                         "HomeCurrency(3056772305, 3281143572, 330384284, 571232605) "
                         "NewCurrency(3454514422, 4084760462, 3532821145, 3820281591) "
                         "HomeCurrency(2875417468, 9471497, 1900739939, 1141555817)")},
        // The same shape in larger figures: an invoice typed while a second
        // currency is home, its currency made home again and paid in parts
        // there, then a third currency made home and the first again. Today's
        // rate priced the invoice; where it took what its payments were worth
        // at their days' rates on its first category line, its VAT, that line
        // read -2495.67 instead of 456.77 back in the first home currency: the
        // category line that shows its income takes it (seed 110378 at 200
        // steps, cut down to 10 steps).
        {"an invoice paid in full at home left open by a third home currency, and home again",
         stepsFromReport("NewCurrency(2444609319, 52553177, 434932877, 2756826424) "
                         "NewCurrency(3750181667, 3870329698, 401152278, 3304189513) "
                         "HomeCurrency(95012512, 3882402914, 33525928, 1632642949) "
                         "RateChange(2317091450, 3809195007, 1733659475, 2427839181) "
                         "Invoice(3886881512, 1521042486, 502348121, 3412089892) "
                         "HomeCurrency(2912590534, 807988152, 683127848, 288692159) "
                         "PaymentInParts(2268011886, 51840073, 2238709015, 1068417478) "
                         "HomeCurrency(1193525804, 1528813315, 2965884447, 3223386780) "
                         "HomeCurrency(1207920408, 98627402, 1063329541, 836719804) "
                         "HomeCurrency(1064307572, 3133176635, 2051362557, 1458808795)")},
        // A monthly income typed in the books' own currency into an account
        // kept in a third currency, priced in the other: the other
        // made home, the books' own currency given a rate there from 25
        // January 2009 (for what is booked after it), then the copies of
        // October 2008 to March 2009 made. Back home, the account is worth
        // its lines at the rate between the two homes of each day: the
        // change books its difference of 25 January (2,162.56 on
        // Corrections) and takes the rest back today. That month moves by
        // the copies made while away, as the same account at home would by
        // its currency's rate; the record held it to the month before the
        // first change (seed 130699 at 200 steps, cut down to 21 steps).
        {"a third-currency account booked while away, back home across a rate day between the two homes",
         stepsFromReport("HomeCurrency(1650659152, 1797415235, 3874644088, 358018324) "
                         "DeleteTemplate(170390024, 1331223407, 2266457899, 3531137044) "
                         "NewAccount(1682968092, 3232237494, 592545705, 370189776) "
                         "Invoice(2161678257, 2904812568, 604853709, 2569477872) "
                         "SupplierPayment(905821632, 3157823278, 2446706808, 4074324212) "
                         "NewOwner(1553446045, 164524828, 2517152368, 2097050135) "
                         "SplitBooking(287322846, 4040729104, 2618988251, 1159139150) "
                         "Transfer(3775424426, 256591829, 2165253362, 2647886408) "
                         "Invoice(3383136318, 3727092527, 1377067055, 1383596407) "
                         "NewCurrency(2807739903, 1900243438, 3194933320, 1387237528) "
                         "SplitBooking(3399445583, 2310271699, 275783862, 1391864192) "
                         "NewVATRate(1825190857, 3484035333, 3068320933, 3102825091) "
                         "SellShares(3803438303, 2645769468, 1626973421, 104411052) "
                         "NewAccount(3763099424, 833697207, 1105036611, 1624276899) "
                         "RateChange(3402092249, 1538829137, 1055771890, 478771508) "
                         "NewVATRate(145879276, 2872858340, 4026276591, 440847550) "
                         "Payment(2899830251, 1659625982, 3373508663, 1154324364) "
                         "PaymentInParts(102181883, 3912622756, 3217760653, 389799150) "
                         "RateChange(379815037, 1367430958, 2439150473, 2794035038) "
                         "Recurring(370452447, 268833212, 2688717832, 3438439646) "
                         "NewCurrency(633065335, 1197909349, 2648684275, 1281986380)")},
        // The same shape reached another way. The third currency is given
        // rates while the books' own is home (1.39 from 12 February 2008,
        // 1.41 from 15 April 2008, 1.99 from 2 January 2009, each for what
        // is booked after it); an invoice of 1,812.40 of 3 March 2008 in the
        // books' own currency; another currency made home, the invoice paid
        // in full in three parts of 702.48 typed in it; the books' own home
        // again, the parts worth 604.13, 604.13 and 604.14: paid in full.
        // The third currency made home in Books > Settings: the invoice
        // reads 1,303.88 at its day's rate, its parts 428.46, 303.58 and
        // 303.59 at theirs, 268.25 is open and 134.12 of its 651.94 of VAT
        // stays on the category of VAT (seed 130688 at 200 steps, cut down
        // to 14 steps).
        {"an invoice paid in full at home, its own currency home again, left open by a third home currency",
         stepsFromReport("SupplierPayment(556566219, 2238357603, 3057654508, 3502007080) "
                         "RateChange(4087671560, 1221124198, 639236868, 4072592789) "
                         "NewVATRate(817613211, 1854500430, 2722935757, 2842665674) "
                         "NewVATRate(2873327677, 4185287280, 1038010639, 3024308109) "
                         "RateChange(3510614098, 3783306495, 2146386700, 2235954241) "
                         "RateChange(3860836911, 3287576104, 2766426660, 1714373399) "
                         "NewCurrency(517738050, 1800058686, 1250285055, 74889999) "
                         "CreditNoteOfInvoice(998681089, 2522463518, 4262933368, 2018791771) "
                         "NewVATRate(3741294251, 525081468, 3069482379, 257591720) "
                         "Invoice(3242344758, 2929291656, 2161645309, 2544906056) "
                         "HomeCurrency(3806562584, 1007390035, 1917281236, 1691894819) "
                         "PaymentInParts(770285244, 3151250001, 1553798507, 2943666997) "
                         "HomeCurrency(1519204729, 1068257310, 1092711191, 3632541642) "
                         "Setting(3866932692, 2565349342, 3837072063, 885561048)")},
        // Two currencies only. While the other is home, the books' own is
        // given a rate of 10 February 2008 (for what is booked after it
        // alone), and an invoice and a payment in parts are booked; home and
        // away again, a paid invoice deleted while away, and home: the VAT
        // that payments of July and August 2008 release moves (August's
        // income 195.17 before, 166.50 after; its VAT -6.30 before, -34.97
        // after). Cut from seed 130670, which a rule of the day for a third
        // currency made fail where its full series passed. Traced: the
        // invoice (269.36 while the other is home) and a refund linked to it
        // (-222.23) were booked before that rate and convert at the current
        // one (444.45, -366.68 at home), the two payments (245.80 of July,
        // 245.79 of August) at the rate of their day (201.48, 201.47). Each
        // change of home currency reckoned their shares again in the new home
        // amounts: away, July releases -4.09 and August -42.66, at home 0.00
        // and -6.30. The invoice deleted while away left the away shares,
        // which came home as -3.35 and -34.97. Now shares right before a
        // change stay, converted with their payments, where the invoice is
        // still open after it.
        {"VAT shares of payments moved by a trip, an invoice and its payments priced by rates of other days",
         stepsFromReport("VATBalancePayment(239584964, 4181531142, 3690531644, 35524624) "
                         "NewCurrency(912956360, 75607165, 2370773555, 1922333126) "
                         "DeleteAccount(3801823178, 1042622466, 48888491, 2843177996) "
                         "CreditNoteOfInvoice(2925818794, 318261130, 3589735558, 3159441946) "
                         "Invoice(2622045197, 4140017320, 319686730, 969418967) "
                         "LinkGenerated(3047644593, 3751968871, 3763870914, 2693426864) "
                         "NewAccount(3755521869, 1426599050, 407474645, 1059648580) "
                         "NewAccount(2227381708, 1244405838, 1140567815, 369058002) "
                         "Invoice(2402764291, 4079767350, 3069263617, 118942770) "
                         "NewAccount(1614579455, 3131659037, 3258672386, 2754105075) "
                         "UnlinkPayment(1289647760, 52393668, 3545872892, 2029203633) "
                         "Setting(3721642456, 3535041632, 679547499, 1229152615) "
                         "NewAccount(607655883, 2971625344, 3797367097, 687212462) "
                         "Payment(875267114, 1910586968, 741741312, 1001993017) "
                         "NewOwner(2719782708, 2469275774, 3942377233, 2931405174) "
                         "DeleteVATRate(214957012, 3677375883, 1380573146, 1306251089) "
                         "UnlinkPayment(1245075035, 976811258, 1199322147, 2227312574) "
                         "Invoice(3023691357, 1009151895, 3504613537, 303603409) "
                         "RateChange(567214141, 1191057964, 3787341627, 3629790372) "
                         "SupplierInvoice(1025356491, 667798405, 3711256604, 788597535) "
                         "PaymentInParts(2920480982, 3745697546, 4243687315, 989784093) "
                         "HomeCurrency(459708692, 2357321210, 1265283440, 3205397312) "
                         "HomeCurrency(1607286152, 3858090921, 1198632091, 3955658017) "
                         "DeletePaidInvoice(2365271235, 2324626927, 3592802408, 1354577081) "
                         "HomeCurrency(602375496, 1176096839, 4235644016, 692716020)")},
        // Books without decimals: an invoice of 1,527 in the yen paid 736 and
        // 920 there, 129 beyond it; another home currency, where they are
        // worth 589 and 482 of its 1,222; a payment of 45 typed in it is
        // beyond the invoice and releases none of its VAT. The check read it
        // open 106 and wanted 7 of VAT held, where before the payment it
        // wanted none: a payment releases VAT, it never takes it back
        // (seed 130563).
        {"an invoice paid beyond in whole units, then a payment typed in a new home currency",
         stepsFromReport("WholeUnitBooks(3780993221, 3715119443, 582552954, 2446497900) "
                         "Invoice(3838440491, 2034012838, 799249053, 4239554172) "
                         "CardSpending(787454690, 4075477547, 607307230, 462380811) "
                         "RateChange(595922059, 3838138937, 3955129449, 708584541) "
                         "Duplicate(2987989510, 3702952269, 3041631013, 3960174172) "
                         "Payment(3180344099, 2305003675, 2936236787, 2624409532) "
                         "NewVATRate(1495680743, 939167703, 339044095, 3552510505) "
                         "NewCurrency(2684143188, 3864238417, 805444999, 3569185229) "
                         "DeleteVATRate(1925395149, 4031396719, 2108953288, 1011015678) "
                         "NewCurrency(98833443, 3288215144, 3448783019, 3629024188) "
                         "HomeCurrency(1192063222, 4058264193, 3630058993, 221146920) "
                         "Payment(2416315866, 1698583925, 3916161022, 852372208)")},
        // The same in cents: an invoice of 1,717.62 paid 1,839.53 in euros,
        // 121.91 beyond; another home currency, where they are worth 963.10
        // of its 1,152.77; a refund of 94.83 typed in it gives back first
        // what was paid beyond (81.82 at the invoice's rate) and opens 13.01,
        // taking back 2.26 of VAT. The check wanted 49.38 held, more than
        // the whole refund's share of VAT (16.46) (seed 130563, cut down).
        {"an invoice paid beyond, then refunded in a new home currency",
         stepsFromReport("Invoice(3838440491, 2034012838, 799249053, 4239554172) "
                         "RateChange(595922059, 3838138937, 3955129449, 708584541) "
                         "NewCurrency(3618290204, 3837969659, 4067423484, 3493167794) "
                         "Payment(3180344099, 2305003675, 2936236787, 2624409532) "
                         "NewCurrency(98833443, 3288215144, 3448783019, 3629024188) "
                         "HomeCurrency(1192063222, 4058264193, 3630058993, 221146920) "
                         "Payment(3402529288, 557862738, 2416497459, 2862697688)")},
        // A supplier's payable kept in dollars in euro books, an invoice
        // typed in euros paid in parts from an account in dollars: in euros
        // paid in full, on the payable a cent apart (each part's dollars
        // rounded on its own). Dollars made home: the payable counts its
        // lines by their values from then on, and the invoice's value was
        // moved by the cent to read paid, so that the payable held a cent
        // less on every day since the invoice (1304.85 -> 1304.84 on
        // 31/03/2008; seed 130561 at 200 steps).
        {"an invoice paid in full in euros, a cent apart on its payable kept in dollars, dollars made home",
         stepsFromReport("SupplierPayment(1401424822, 115360034, 3495022805, 2492782003) "
                         "DeleteOwner(3845296359, 4242372250, 435762106, 1112785965) "
                         "ForeignSplit(3404461133, 4048525042, 4005107189, 1613263179) "
                         "HomeCurrency(3477437320, 1586376099, 2693876532, 2971943226) "
                         "SupplierInvoice(2505552426, 1159045934, 332953018, 4127589015) "
                         "Duplicate(4209215182, 1535181912, 2721323425, 814069013) "
                         "SupplierInvoice(1438733397, 3658100743, 1511436490, 2589783556) "
                         "Duplicate(88281165, 917696584, 2553294270, 2019570605) "
                         "SupplierInvoice(629170312, 3300973654, 643638790, 3405742636) "
                         "CutAndPaste(3199123888, 2408399904, 718673083, 3443561292) "
                         "Duplicate(2320751538, 827534864, 70083362, 3397422588) "
                         "PaymentInParts(468228501, 1969568974, 3651913908, 3237631747) "
                         "HomeCurrency(2652979007, 2776548720, 2855949643, 4187857555)")},
        // A monthly template in a currency whose rate of some of its copies'
        // days was entered while another currency was home: such a copy made
        // after the template's date was changed in its sheet kept the value
        // the template took for that date, 1,096 where a line typed for its
        // day (and the same day's copy made before the change) reads 671 at
        // the current rate; the supplier's payable was 850 off
        // (seed 130646, books without decimals).
        {"a template redated in its sheet, its copies of days priced in a former home currency",
         stepsFromReport("WholeUnitBooks(2078503675, 355943908, 164576166, 3687054971) "
                         "DeleteCurrency(3902281616, 4137298008, 1424032036, 3691564435) "
                         "HomeCurrency(4273808251, 1316123246, 3642368396, 3419412079) "
                         "SupplierInvoice(3704287072, 3073859993, 1914911486, 1291597850) "
                         "DeleteVATRate(2466744220, 2717846837, 2320481926, 4141578213) "
                         "EditVATRate(2628199689, 3684200555, 3100702400, 1586308788) "
                         "HomeCurrency(2669428274, 3472261772, 700290884, 981791434) "
                         "HomeCurrency(2889396137, 3475007123, 3133884028, 1794276271) "
                         "RateChange(810119669, 3663216976, 3376116561, 2253429605) "
                         "HomeCurrency(3743186896, 2004256496, 2806853431, 3267879818) "
                         "DeletePaidInvoice(3055593940, 894737693, 782805363, 1225534720) "
                         "NewCurrency(57809085, 4245256082, 1434699238, 1196632856) "
                         "NewOwner(758314806, 2196767265, 427264696, 3225328811) "
                         "RateChange(1520961194, 2324775156, 2752380495, 4045265222) "
                         "Recurring(543520263, 254436036, 3837441090, 1307521231) "
                         "ModifyTemplate(3278393544, 3161284894, 1351415275, 3409843329)")},
        // Books without decimals: an invoice of 61 in the yen (11 of VAT)
        // paid 20, 20 and 21, releasing 4, 4 and 3; another home currency,
        // where it is 32 (6 of VAT) and the last payment, booked again,
        // releases nothing there while its line keeps the 3 yen it released.
        // Back in the yen that line was worth nothing: the category held 3
        // on an invoice paid in full, and March 2008 read -4 for -7
        // (seed 130563).
        {"a payment's release worth nothing in a new home currency, then the yen home again",
         stepsFromReport("WholeUnitBooks(3780993221, 3715119443, 582552954, 2446497900) "
                         "Invoice(3838440491, 2034012838, 799249053, 4239554172) "
                         "CardSpending(787454690, 4075477547, 607307230, 462380811) "
                         "SupplierInvoice(3861457124, 2897932050, 1282340405, 1689316656) "
                         "RateChange(595922059, 3838138937, 3955129449, 708584541) "
                         "Duplicate(1286608155, 450004642, 2777647773, 2373726414) "
                         "NewAccount(2747915001, 1533561695, 2921354578, 1750492465) "
                         "ModifyInvoice(1058016040, 2241088934, 3223859981, 994223944) "
                         "NewCurrency(3618290204, 3837969659, 4067423484, 3493167794) "
                         "PaymentInParts(617325606, 2907695351, 1204520042, 243725820) "
                         "EditVATRate(2967668492, 1604278742, 2097891012, 2491650629) "
                         "HomeCurrency(1376149601, 2235093641, 3691637608, 832871925)")},
        // An invoice paid in parts while another currency was home, that
        // currency home again later: the settings question on the next
        // change reckoned the trip on the model alone, and March 2008,
        // where the payments' release of the VAT moves when the invoice's
        // payments release their shares again at the change, went untold
        // (Other Income 1.43 -> 0.99; seed 123768).
        {"a trip whose business reckoning moves a payment's VAT release, told before",
         stepsFromReport("HomeCurrency(3364310216, 1078402472, 1993622314, 31640802) "
                         "PaymentInParts(2332928698, 1480088136, 2815971653, 2718194107) "
                         "NewAccount(980842126, 450391026, 1476342867, 2299503332) "
                         "HomeCurrency(474433891, 4009935861, 2801261835, 4259660252) "
                         "RateChange(1542618853, 904535256, 3275722402, 1368074246) "
                         "HomeCurrency(1357922599, 1123145951, 3221246236, 3431185190) "
                         "HomeCurrency(1, 1, 1, 3)")},
        // Home changed to a second currency, then to a third, then back: the
        // question had told what the way straight back from the second
        // would move, and the months read as before (seed 123403).
        {"home to a second currency, a third, and back",
         stepsFromReport("ForeignSplit(2737961256, 2601198939, 386846644, 1567949710) "
                         "Payment(3209000344, 1239448621, 214731389, 275421209) "
                         "ImportStatement(2399329281, 1801831589, 3762629198, 2002696475) "
                         "NewCurrency(4291920691, 2169304924, 1591189331, 3726165781) "
                         "HomeCurrency(2532708168, 4263855740, 3204846665, 3437987316) "
                         "HomeCurrency(1004024520, 529475373, 3402146891, 3812301272) "
                         "HomeCurrency(3986923151, 1100407224, 3060498886, 2880574681)")},
        // Books without decimals: an invoice of 369 (26 of VAT) paid in full
        // by three payments of 123, then 1,643 beyond it. Another home
        // currency reads it open by their days' rates, and the one beyond
        // takes the 6 of VAT left; back in the first, it was passed over as
        // beyond and kept releasing what that came to, 4: the category held
        // -4 on an invoice paid in full (seed 130625).
        {"a payment beyond an invoice paid in full in whole units, there and back",
         stepsFromReport("WholeUnitBooks(4099464196, 2615896516, 2660674619, 3946578165) "
                         "RateChange(814294445, 1309173541, 1550143609, 2245415866) "
                         "RateChange(3881646, 3211051337, 30409253, 427466623) "
                         "Payment(2288319941, 3804317228, 2607485714, 1024721274) "
                         "Invoice(3592824778, 1942437046, 993931814, 7078048) "
                         "HomeCurrency(3555987781, 36242792, 3918515986, 2942522202) "
                         "CreditNote(2242007447, 3204601153, 1150802717, 348784321) "
                         "Invoice(2130239912, 1740659420, 2489557128, 1577433622) "
                         "CreditNote(4080580682, 801316227, 1607215489, 3515115419) "
                         "EditVATRate(2129709557, 2204042559, 2662618124, 2839001765) "
                         "Invoice(865088110, 1733679184, 86406642, 2841874253) "
                         "RateChange(4199392565, 3570863376, 947860728, 1983722001) "
                         "Invoice(4156323467, 839355657, 1451484275, 3925256057) "
                         "PaymentInParts(1829567620, 2026073147, 2164534778, 3375508621) "
                         "Invoice(98184029, 208470767, 2751645961, 607832915) "
                         "CreditNoteOfInvoice(2519813520, 572452398, 1064201231, 584891524) "
                         "Payment(191642924, 926535892, 221541076, 2866004037) "
                         "HomeCurrency(1134738536, 3879948554, 2726817299, 666328851) "
                         "HomeCurrency(2468774648, 1374010328, 368159745, 407311539)")},
        // Books without decimals: an invoice of 61 in the yen (11 of VAT) of
        // 2 January 2008, paid 30 on 27 September (5 of VAT released), 31
        // still owed. Another currency made home values the invoice at 38
        // (7 of VAT) and the payment, at its day's rate, at 45: its release,
        // converted with it, came to 8, and the category held -1 for an
        // invoice still owed in the yen. It releases its share by what it
        // paid of the 61 now, 3, and 4 stay (seed 130625 at 60 steps, where
        // payments of 45 and 29 left -6 on an invoice of 38).
        {"payments worth more than their invoice in a new home currency, open as typed",
         stepsFromReport("WholeUnitBooks(4099464196, 2615896516, 2660674619, 3946578165) "
                         "RateChange(814294445, 1309173541, 1550143609, 2245415866) "
                         "UnlinkPayment(487617207, 4119612404, 1512452268, 3218297847) "
                         "Payment(2288319941, 3804317228, 2607485714, 1024721274) "
                         "SplitPayment(4092978987, 2871084499, 2365188615, 598245440) "
                         "HomeCurrency(3555987781, 36242792, 3918515986, 2942522202)")},
        // Payments unlinked all at once from an invoice's row while another
        // currency is home kept releasing its VAT; back home, those releases
        // were valued at their own days' rates, no longer as the invoice's
        // VAT line, and December moved 164.84 between income and VAT unsaid
        // (seed 130666).
        {"payments unlinked from their invoice all at once while another currency is home",
         stepsFromReport("Setting(1250132271, 2649086321, 3095673898, 4005963784) "
                         "Payment(889183255, 358751985, 278643278, 2632730318) "
                         "RateChange(3539146666, 2356392407, 1162115559, 3708614176) "
                         "CreditNote(4116918595, 2615600163, 3042819575, 2202879314) "
                         "HomeCurrency(4275717180, 1746165060, 1541119083, 2669553467) "
                         "Invoice(568284563, 1207310926, 284537562, 4060311943) "
                         "Invoice(253208240, 988657052, 179812464, 1215693988) "
                         "Invoice(2360492324, 4004212436, 811142459, 147540765) "
                         "CreditNote(88429148, 3819107739, 2615325278, 3546489169) "
                         "Invoice(2381746898, 2121113089, 1311439050, 2257265887) "
                         "DeleteCurrency(1672035958, 3344318181, 3598547508, 1510514108) "
                         "DeleteAccountType(2520290684, 2721362357, 3792415660, 1291714701) "
                         "HomeCurrency(3739852441, 3403391495, 2457503856, 590902887) "
                         "HomeCurrency(175889758, 3700908904, 3703785219, 659375787) "
                         "UnlinkInvoicePayments(1104774540, 2345974809, 1524262595, 1865069414) "
                         "NewCurrency(4193063513, 1610600768, 1878742468, 597481025) "
                         "HomeCurrency(1066874470, 54580292, 1887018054, 3003431870)")},
        // An invoice typed while one currency is home, paid in full in parts
        // while the next one is, then another home currency: no currency
        // says it is paid, and its lines and its payments' converted each on
        // its own come a cent apart. The payment that settled it takes that
        // cent, and the invoice reads 0.00 open (-0.01 where none took it).
        {"an invoice paid in full in parts in the next home currency, then another",
         stepsFromReport("NewCurrency(4110066082, 3117949387, 589309558, 1601311818) "
                         "NewCurrency(3299111058, 4113413590, 690273202, 1958723792) "
                         "HomeCurrency(705955296, 1406900164, 3720414785, 1437300203) "
                         "Invoice(146643623, 783800173, 2733313728, 575720002) "
                         "HomeCurrency(1746506812, 1811292640, 1938354858, 2612448454) "
                         "PaymentInParts(3758112508, 3417759001, 3597227451, 2158337968) "
                         "HomeCurrency(2522933812, 2757641660, 3690068346, 397560544)")},
        // An invoice of 1,029.52 paid in three parts, its payments booked on
        // Corrections (the unspecified income), then three changes of home
        // currency: at the third the last payment takes the cent its lines'
        // conversions leave (343.17 -> 343.16), its own line, typed in the
        // new home currency, following. Its VAT release then booked again
        // (-59.57 -> -59.56) found that line's typed amount unchanged and
        // left its value a cent short: its category lines came to 343.15 and
        // the payments' own categories held 850.83 where 850.84 is paid less
        // the VAT settled (seed 130741 at 200 steps, cut to 7).
        {"a settling payment's release booked again after it took the cent of a change of home currency",
         stepsFromReport("Invoice(3314106665, 2283464162, 3826753692, 271319483) "
                         "Setting(944743505, 650117898, 1429202393, 4042582670) "
                         "HomeCurrency(2149069523, 1822693950, 3888456219, 1565043989) "
                         "PaymentInParts(731253630, 1921600673, 1472840769, 3454616435) "
                         "HomeCurrency(684533906, 3172829355, 2884115677, 1660132494) "
                         "HomeCurrency(3690471222, 3155023353, 4170273865, 3352009293) "
                         "HomeCurrency(2125253327, 1597104179, 2962149368, 2883092742)")},
        // An invoice in euros; dollars (1.34 euros) made home, and the
        // invoice paid in parts in dollars, in full; euros made home again.
        // The own account the payments went into, kept in euros, counted
        // each part at the rate, to the cent: their euros came to a cent
        // less than the invoice, and it read 0.01 open though paid in full
        // (seed 110 at 60 steps, cut to 4).
        {"an invoice paid in parts in another home currency, then its account's currency home again",
         stepsFromReport("Invoice(3928521360, 4167310705, 152348949, 2969772877) "
                         "HomeCurrency(804231790, 2390178408, 1825554384, 3655667621) "
                         "PaymentInParts(3972976071, 1655779704, 1961338811, 710491208) "
                         "HomeCurrency(2459981324, 1207505136, 2991454977, 1078944093)")},
        // An invoice duplicated under its own name, the first paid in part,
        // the second paid in parts in the next home currency, in full: the
        // payment that settles the second receives in the account of its
        // currency what the second asked less its own payments' (408.37),
        // not less the first one's too (seed 379 at 60 steps, cut to 6).
        {"an invoice's duplicate paid in parts in another home currency, the first paid in part",
         stepsFromReport("Invoice(2144234575, 23256301, 1524942460, 3127658452) "
                         "Duplicate(3962085892, 3723939944, 2442348298, 3602873802) "
                         "CreditNoteOfInvoice(244546119, 2307003185, 790794306, 1155539926) "
                         "Payment(643831481, 4197587812, 113822128, 921073426) "
                         "HomeCurrency(917016442, 867315702, 3602977451, 1537874023) "
                         "PaymentInParts(460289569, 2244873473, 3250668407, 4178727157)")},
        // An invoice of 0.22 paid by 0.07 and -0.08, priced at other rates
        // on other days; a new home currency, and two payments of 0.10 in
        // it settle it: the account of its currency counted 0.19 of it, and
        // the settling payment takes the 0.03 left, half a cent for each of
        // the five lines and one more (seed 480 at 60 steps, cut to 9).
        {"an invoice of cents paid at rates of other days, settled in the next home currency",
         stepsFromReport("SupplierPayment(1723339146, 2494710847, 2082856632, 1061517900) "
                         "DeleteCurrency(999973449, 4182119677, 886301596, 2826977550) "
                         "EditVATRate(4022090259, 1525244703, 4118932021, 3154139230) "
                         "RateChange(4142899425, 295082199, 2013401939, 3482040369) "
                         "Payment(2593420487, 959918389, 1467238433, 827926010) "
                         "RateChange(1497303647, 1620191144, 4271713742, 306116003) "
                         "Payment(2727742372, 385186758, 569965421, 2795305707) "
                         "HomeCurrency(3526707382, 62771272, 4183519850, 3507289370) "
                         "PaymentInParts(1388203517, 1560993352, 1732350965, 2417238926)")},
        // A credit note of its own without VAT paid out in full with it; its
        // sheet then books it larger and with VAT. Its refund must take back
        // its share of that VAT then, as its drop would: it kept taking back
        // none, and a Cut and Paste of the refund brought it back changed
        // (seed 636 at 60 steps, cut to 7).
        {"a credit note's refund, the note booked again with VAT, cut and pasted back",
         stepsFromReport("DeletePaidInvoice(3181084968, 3833131970, 845938202, 1635582466) "
                         "Invoice(3603742529, 740220668, 3838673025, 736975719) "
                         "Invoice(2931300053, 2086212946, 1772471516, 3810662464) "
                         "Invoice(3547170288, 3762826257, 3012070717, 1500375651) "
                         "CreditNote(4165101177, 3049967938, 4038196366, 3871045050) "
                         "ModifyInvoice(2035047645, 3137586324, 1358818759, 3597947498) "
                         "CutAndPaste(3120041484, 3420352921, 1324112791, 2797018780)")},
        // An invoice of 937.31 typed in the books' first currency, paid in
        // three parts in the second while it is home: the own account kept
        // in the first counts them 312.44 each, and the third receives
        // 312.43, what was left. Home and back again, one part split, so that
        // the invoice is open again, and it is paid in two more parts in the
        // second: the last must receive what the own account still lacks of
        // the 937.31 (140.60). Counted from the invoice's account, where the
        // third still reads 312.44, it took 140.59, Cash read a cent short of
        // the steps, and the first currency home again the invoice read 0.01
        // open and its category of VAT -0.01 (seed 797 at 60 steps, cut to
        // 11).
        {"an invoice settled twice in another home currency, its own account counting what it received",
         stepsFromReport("NewCurrency(1112794125, 3160782782, 428859241, 624396950) "
                         "Payment(239702439, 3487983517, 252904363, 291094384) "
                         "Invoice(3969358663, 1420858227, 855219365, 3254128384) "
                         "HomeCurrency(3229522952, 3318550074, 2538766143, 4195750840) "
                         "PaymentInParts(3353033599, 2469849289, 2912213977, 2810370660) "
                         "HomeCurrency(3193183929, 1891846156, 1459913601, 568699233) "
                         "Payment(2370376221, 199610985, 1495772421, 3053177801) "
                         "SplitPayment(1718135612, 2298486712, 484580426, 3912476429) "
                         "HomeCurrency(837873149, 3824639364, 1043921892, 2090970696) "
                         "PaymentInParts(3510336575, 2349273528, 488308451, 852879024) "
                         "HomeCurrency(2920810421, 1971931215, 2518948854, 363909231)")},
        // An invoice of 592.26 (102.79 of VAT) paid 296.13 in March and
        // again in April 2008; another home currency, where the invoice's
        // sheet books it for 3.03: the March payment alone pays it in full,
        // in euros as at home, and releases all of its VAT; the April one,
        // beyond it, none. The OK left March releasing its share of the
        // invoice of before and had April take back what that was beyond
        // the new VAT; back in euros the payments were spread again, and
        // March moved with no word (Other Income 244.73 -> 295.60, its VAT
        // -51.40 -> -0.53; seed 841 at 60 steps, cut to 6).
        {"an invoice booked for less than its first payment while away, then home again",
         stepsFromReport("Invoice(2113592617, 1376496994, 378448946, 1905870367) "
                         "HomeCurrency(2039940683, 4174651647, 1201785379, 2435555445) "
                         "PaymentInParts(2404264240, 4777680, 2698908385, 366953162) "
                         "HomeCurrency(3971197207, 1188571506, 3790775405, 1387393794) "
                         "ModifyInvoice(1961485768, 1094551004, 2294385494, 701065696) "
                         "HomeCurrency(460879265, 3636503214, 2468900675, 516335640)")},
        // A supplier's invoice of 218.57 typed at home, its payable and the
        // own account kept in the home currency of before (at 1.09 there:
        // 238.24); a rate given since for the invoice's day moves its line on
        // the payable into that currency, keeping what the payable counted.
        // Paid in full in three parts typed at home (72.86, 72.86, 72.85):
        // the payable and the own account count the first two 79.42 each, and
        // the payment that settles it pays out what is left, 79.40. The
        // record left 0.01 on the payable, a cent on the own account beside
        // the books: it reckoned the settling payment only for invoices made
        // in another home currency (seed 110355 at 200 steps, cut to 31).
        {"a supplier's invoice typed at home settled on its payable kept in the currency of before",
         stepsFromReport("Invoice(2175127731, 1073520733, 3212431406, 2396801006) "
                         "Booking(3056058959, 3580810993, 1392460985, 3127122834) "
                         "Invoice(192416303, 1329724272, 1631883125, 3252258229) "
                         "NewVATRate(3352199069, 493671516, 125622730, 1526593718) "
                         "DeleteOwner(2209733109, 229396752, 878933315, 3531085533) "
                         "DeleteCategory(4290001961, 2594584635, 2530146376, 1442728315) "
                         "SplitBooking(3436613914, 1489632331, 184831227, 2131335091) "
                         "Transfer(1001768267, 3064111948, 4006018844, 813757038) "
                         "Booking(3419546170, 4221023987, 3181424148, 638836758) "
                         "SellShares(444237156, 2383663308, 3502143146, 2366770401) "
                         "NewAccountType(3221785617, 2700026437, 3714618413, 1014553160) "
                         "Booking(16259650, 3173149113, 2180371220, 205113887) "
                         "UnlinkInvoicePayments(2108630619, 4083903311, 3858193558, 2585851267) "
                         "Booking(1081648341, 1892845903, 310939900, 4184582601) "
                         "VATBalancePayment(3785492059, 437098030, 2230089534, 4005771341) "
                         "Dividend(1181995581, 1377634378, 2836282260, 2842322775) "
                         "Booking(483994328, 94974296, 3830266065, 3699604260) "
                         "ForeignSplit(548402349, 3469495627, 771620920, 433661200) "
                         "Budget(1809150482, 1761207199, 362157698, 2195009263) "
                         "SplitBooking(1914711974, 2435028113, 3429945010, 3473379831) "
                         "ModifyTemplate(661311681, 3862914810, 4178716339, 3030298322) "
                         "Transfer(780621655, 1652422059, 3784648291, 1428011087) "
                         "LinkGenerated(988032275, 3754936092, 2501149909, 3660924888) "
                         "SplitBooking(1969617720, 2688745630, 776210332, 3230583174) "
                         "SupplierPayment(1690244511, 1522602733, 3051273545, 83508363) "
                         "EditVATRate(1228406216, 279894070, 3027780827, 72931510) "
                         "Setting(3926237865, 1565568850, 3770561913, 279023878) "
                         "SupplierInvoice(207804667, 1850989041, 1481960309, 3792668869) "
                         "Invoice(2769019399, 1461872095, 3210827473, 3854560145) "
                         "RateChange(321466499, 3081171940, 1648442816, 154425670) "
                         "PaymentInParts(990721445, 2370072233, 1435344248, 2137706598)")},
        // The same with the own account kept at home and the payable alone
        // in the other currency (107.59 at home, 93.56 there, after a rate
        // given since for its day): paid 35.86, 35.86 and 35.87 at home, the
        // payable counts 31.18 twice and the settling payment's line there
        // takes what is left, 31.20 (seed 110322 at 200 steps, cut to 32).
        {"a supplier's invoice typed at home settled on its payable alone kept in another currency",
         stepsFromReport("DeleteTemplate(1437172396, 3208477434, 645680752, 3188940290) "
                         "NewCurrency(1847593807, 1816410965, 3884485930, 3559310966) "
                         "NewAccount(3810742747, 1655913272, 2277726729, 1688583267) "
                         "DeleteShare(3928424134, 2385483009, 1652180232, 2255299414) "
                         "SplitBooking(2062053624, 2822249372, 1234082453, 2473885970) "
                         "DeleteCategory(3534363930, 4240949515, 588739035, 1422506923) "
                         "DeleteAccountType(2046638562, 1132124047, 3039376701, 658532184) "
                         "NewAccount(1294153588, 1641892705, 1919409439, 3900251882) "
                         "Dividend(1831828339, 1066093819, 3009268892, 1671309448) "
                         "Invoice(2092573071, 3985077279, 1069555155, 1943971214) "
                         "SplitBooking(2161678993, 2306692086, 1662313122, 18619589) "
                         "Setting(3733394364, 2749810842, 1676898280, 2549866534) "
                         "NewCategory(696314203, 2778774010, 102637972, 846160813) "
                         "Transfer(2758361385, 2744640022, 3727318852, 254728914) "
                         "Invoice(2355014702, 2425731686, 3362582642, 1954412767) "
                         "PaymentInParts(4156836668, 3375525951, 3228663082, 2262744230) "
                         "ImportStatement(1355825213, 1140546620, 708597448, 4004283645) "
                         "SupplierPayment(1975960042, 2286123684, 3372587595, 265949795) "
                         "Setting(3398046456, 4160067713, 2075145572, 1257076569) "
                         "NewAccount(1972154782, 1819796391, 3491558347, 1710529243) "
                         "SupplierPayment(941298169, 3024836354, 445983969, 4213571163) "
                         "DeletePaidInvoice(1406150267, 1665682031, 2703919801, 696466421) "
                         "Booking(1639477295, 1057300494, 3510456469, 2186355004) "
                         "ModifyInvoice(1139734307, 2578999343, 844318851, 126610758) "
                         "SupplierInvoice(675061562, 2853658850, 1806633638, 530833708) "
                         "RateChange(3745200710, 959376818, 1672995124, 513519426) "
                         "DeleteVATRate(276679086, 1183209311, 3307861453, 3228971978) "
                         "ModifyInvoice(137928863, 419392094, 839107557, 1452502963) "
                         "Payment(567944219, 2785898036, 1496219673, 77885197) "
                         "HomeCurrency(934117196, 216046801, 711466302, 3452137579) "
                         "HomeCurrency(2391655865, 2660228144, 2287453536, 712744896) "
                         "PaymentInParts(3868529678, 4241799520, 1180391019, 2078896917)")},
        // A supplier made while the other currency is home, its payable kept
        // there; home again, an invoice of 1,221.10 typed at home (1,061.83
        // on the payable) and a rate of the other currency given from a day
        // before it, which moves its line on the payable into that currency.
        // Away, it is paid in full by two payments (530.92 and 530.91), which
        // back home are worth 1,221.11. The change took that cent on the
        // invoice's own lines typed at home (its VAT category read 211.94),
        // and its sheet okayed unchanged then booked its payable line again
        // at the day's rate: the payable moved by 368.02 (seed 110322 at 200
        // steps, where it moved by 32.43, cut to 13).
        {"a supplier's invoice typed at home, paid in full away, its sheet okayed back home",
         stepsFromReport("NewCurrency(1847593807, 1816410965, 3884485930, 3559310966) "
                         "Setting(3733394364, 2749810842, 1676898280, 2549866534) "
                         "SupplierPayment(1975960042, 2286123684, 3372587595, 265949795) "
                         "CutAndPaste(3280194236, 4170620838, 1939288119, 3515426009) "
                         "Setting(3398046456, 4160067713, 2075145572, 1257076569) "
                         "Invoice(1221372087, 2615694478, 427771071, 3849345924) "
                         "SplitPayment(114624724, 2796508035, 1402819874, 642646573) "
                         "CreditNoteOfInvoice(1840617520, 3278005212, 1075267622, 3805569710) "
                         "SupplierInvoice(675061562, 2853658850, 1806633638, 530833708) "
                         "RateChange(3745200710, 959376818, 1672995124, 513519426) "
                         "HomeCurrency(934117196, 216046801, 711466302, 3452137579) "
                         "PaymentInParts(3139368537, 4081476725, 1426463405, 2986293628) "
                         "HomeCurrency(2247899, 1054742175, 3534626745, 3005140839)")},
        // An invoice of 236.36 typed in a second currency while it is home
        // (392.36 with 68.09 of VAT at home), paid in three parts at home on
        // 22 August, 14 September and 7 October 2008, which release 22.70,
        // 22.70 and 22.69. The second home again, the converted releases
        // missed its VAT by a cent, and the October part, which settled it,
        // was booked anew there to take it (13.68); a payment beyond linked
        // while away. Home again, October's part released 22.71, the payment
        // beyond gave back 0.02, and October's VAT moved with no word (-22.69
        // before, -22.71 after; seed 130540 at 200 steps, cut to 11).
        {"a settling payment's cent taken in another home currency, a payment beyond linked there, then home again",
         stepsFromReport("Invoice(227189760, 1587669250, 3966415851, 1374157941) "
                         "Duplicate(703719932, 3850955758, 2944637430, 1876236555) "
                         "Invoice(2417438096, 1696382468, 938130815, 89242151) "
                         "NewCurrency(786176265, 647492816, 2594529117, 77741865) "
                         "HomeCurrency(878852133, 896625492, 115244292, 3660145603) "
                         "Invoice(3370292436, 2436090907, 538509766, 3950382881) "
                         "HomeCurrency(1653997130, 4015668667, 2214576664, 2616291644) "
                         "PaymentInParts(960443376, 289114553, 3502211225, 3996398980) "
                         "HomeCurrency(42283462, 2336138523, 2165726478, 1006955439) "
                         "Payment(2458037992, 1578255205, 2087855986, 1445843154) "
                         "HomeCurrency(3586935312, 3723986155, 748653455, 1378124048)")},
        // An invoice of 1,145.34 at home, paid in two parts of 773.88 typed in
        // a second currency while it is home (7 and 30 October 2008); home
        // again, they release 145.06 and 53.72 of its VAT. Away again, where
        // the two parts pay it in full, the change spreads their shares
        // again, each 134.31, booked anew in that currency; the VAT rate is
        // deleted there, and the invoice with it. Home again, nothing books
        // the parts back: they read their away shares converted, 145.06
        // each, and October's VAT moved with no word (-198.78 before,
        // -290.12 after; its income 1,472.80, 1,381.46; seed 130557 at 200
        // steps, cut to 16). The second part's lines were typed in the
        // second currency at its share there while it released 53.72 at
        // home; now the change that makes that currency home types them at
        // home at what they were worth there.
        {"VAT shares spread again at a change of home currency, their invoice deleted while away",
         stepsFromReport("DeletePaidInvoice(983927890, 530213071, 937671266, 4293697494) "
                         "ModifyCategory(2684300259, 1324548238, 878173169, 3214369533) "
                         "NewVATRate(586908642, 1985534186, 3142088701, 1835525905) "
                         "RateChange(2205593160, 351418845, 255208258, 2513146974) "
                         "NewCurrency(538070733, 700920046, 4078657749, 31244277) "
                         "CutAndPaste(627583565, 2302418362, 1889756347, 2162674531) "
                         "Invoice(4112061686, 833719372, 1757373663, 710237818) "
                         "HomeCurrency(3761289103, 2331677749, 1489675396, 1624151206) "
                         "HomeCurrency(3066367814, 3160734330, 239200804, 898829700) "
                         "DeleteVATRate(2605829799, 2897757673, 553883826, 3261720097) "
                         "HomeCurrency(2262273641, 628662602, 4022555480, 2848444156) "
                         "PaymentInParts(4176116535, 605968320, 2882735465, 4082943047) "
                         "HomeCurrency(1512928666, 3614152168, 431991018, 3695792877) "
                         "HomeCurrency(965484555, 1244452287, 3290742561, 2365648249) "
                         "DeleteVATRate(2563977197, 269016967, 3735101019, 1090960257) "
                         "HomeCurrency(1217104566, 1155078919, 3750479894, 2698944267)")},
        // A second currency worth 1.59 today and 1.13 from 18 September 2008,
        // made home; an invoice of 703.81 typed in it (122.15 of VAT), home
        // again, and paid in two parts of 559.53 in September and October,
        // each releasing 97.11 of its 194.22 of VAT. Away again: at 1.13 the
        // parts are worth 495.16 each, more than the invoice, so the change
        // has September release 85.94 and October the 36.21 left, its lines
        // typed anew in that home currency. A VAT rate deleted while away
        // takes its accounts and the invoice booked on them; back home,
        // nothing spread the parts again, and October kept the share of
        // away at its day's rate: its income 462.42 before, 518.61 after, its
        // VAT -97.11 before, -40.92 after, and nothing said (seed 130578 at
        // 200 steps, cut to 9). Now the spread keeps the lines typed as they
        // were, and moves only their home values.
        {"a payment's VAT share spread again away, its invoice deleted there, then home",
         stepsFromReport("RateChange(3197787456, 653756137, 4136704009, 2205147118) "
                         "RateChange(3489551396, 2063479373, 1149827293, 1961281413) "
                         "HomeCurrency(4184483894, 2809911816, 189020779, 1241092349) "
                         "Invoice(2625927189, 2690876132, 3462129082, 4059098813) "
                         "HomeCurrency(3561740723, 2138413717, 1492330453, 3371498495) "
                         "PaymentInParts(2536444973, 414594160, 2305289815, 584447119) "
                         "HomeCurrency(4294951465, 3123419903, 3062339917, 1598198643) "
                         "DeleteVATRate(2703680571, 1804642293, 768402631, 4250638210) "
                         "HomeCurrency(1659391625, 2393051481, 4190514890, 1644692958)")},
        // An account kept in a fourth currency whose only rate is today's,
        // -210.14 at home since a line of October 2008, a day before that
        // rate. Two other currencies made home in turn, the second with
        // rates of 1.79 from April and 0.87 from 14 November 2008 given in
        // the first home, then the first again: the change back reckoned
        // the line by its worth in the second and booked the account a rate
        // difference of 108.01 on 14 November (Currency Differences and
        // Corrections), a rate day the books at home never booked one on,
        // where the settings question told of no month that moves (seed
        // 130636 at 200 steps, cut to 17). A line before every rate of its
        // account's currency is worth that currency's current rate, in any
        // home.
        {"an account's own currency home on the way, back home a rate difference of a history rate",
         stepsFromReport("RateChange(3247275435, 1220434359, 1825938012, 3929474334) "
                         "DeleteTransaction(4253560666, 3902554673, 673625744, 3155700975) "
                         "CreditNote(1949505420, 1925621106, 4172080258, 3768193362) "
                         "BuyShares(3865715583, 350108148, 1455807591, 1864344242) "
                         "SupplierPayment(2480443764, 181097409, 809828758, 3594557996) "
                         "NewCurrency(2589776658, 1577037341, 3652205762, 2502505384) "
                         "ModifyAccount(3954596109, 2243381456, 1392846572, 355263647) "
                         "NewCurrency(988576244, 24773962, 988524201, 2215518586) "
                         "RateChange(730644666, 3684160108, 399841544, 2059840779) "
                         "RateChange(1345583163, 3900672919, 3539392145, 3821588137) "
                         "CutAndPaste(2975164841, 2921329416, 219617019, 2412264818) "
                         "DeleteVATRate(3401015523, 3148289594, 3642266302, 2855217077) "
                         "NewVATRate(3844357488, 1299610273, 2142482576, 3025131342) "
                         "SplitBooking(840750111, 687342505, 2509959034, 3150821013) "
                         "Setting(1462095656, 2872244484, 888386752, 1837141259) "
                         "HomeCurrency(3415063677, 918203087, 2781228572, 3125063710) "
                         "HomeCurrency(4191879959, 811721573, 891337026, 3962915476)")},
        // A currency with rates of 1.27 from 26 February and 1.25 from 15
        // July 2008 in its history alone; a third currency made home, then
        // that one, then the first again: the change back books a rate
        // difference of 118.32 on 15 July (Currency Differences and
        // Corrections), a day the books at home never booked one on (seed
        // 130714 at 200 steps, cut to 9; the shape of the one above, not
        // traced further).
        {"a history rate's day, back home from a currency of that history, books a rate difference",
         stepsFromReport("NewCurrency(3123901001, 675484508, 256444233, 2602098848) "
                         "NewCurrency(2215944658, 1890624570, 4191756384, 2673235873) "
                         "RateChange(4174887289, 2674663010, 246965619, 3182177175) "
                         "HomeCurrency(1069211576, 3309857299, 199856537, 1824067547) "
                         "NewVATRate(2611447228, 1581216404, 4269782385, 3823450806) "
                         "RateChange(1740536540, 3193803198, 3235674953, 3074824277) "
                         "HomeCurrency(135353625, 1691742784, 641232086, 3951160741) "
                         "Invoice(653488233, 2262215914, 856313016, 3632934776) "
                         "HomeCurrency(3918378763, 2221507508, 183276250, 1715513008)")},
        // Account 4 kept in a currency whose rates, 0.58 from 10 and 0.90
        // from 26 September 2008, are given in the books' first home
        // currency, where the account took a rate difference of -219.89 on
        // 26 September. Another currency made home, then the account's own
        // (the difference goes), the other again and the first: the way
        // from the account's own currency books only rates given in the
        // new home, the way back to the first only the rates between the
        // two homes, and the account reads 219.89 otherwise from September
        // on (seed 130890 at 200 steps, cut to 16).
        {"an account's own currency home on the way, its history given in the first home, back there without its difference",
         stepsFromReport(
                         "UnlinkPayment(4000430756, 2922701830, 2244980181, 1218792696) "
                         "ForeignSplit(3996620274, 996778370, 3539113537, 2075642973) "
                         "RateChange(2033392241, 1459633564, 2934806295, 3333054040) "
                         "Booking(2288624127, 829939292, 2337809987, 3988372119) "
                         "LinkGenerated(3897281038, 840669159, 1271600823, 4191106256) "
                         "RateChange(332217053, 3045898457, 3572760692, 633707408) "
                         "Invoice(2339830052, 1424875167, 1787255934, 3154996463) "
                         "NewAccount(76396389, 955743350, 2789351311, 351174807) "
                         "NewCurrency(4160866554, 2873617057, 3519954, 538912861) "
                         "SupplierInvoice(3256548961, 1489795399, 3313060187, 2126412762) "
                         "SupplierInvoice(186691320, 1257000077, 977957062, 3791261646) "
                         "Recurring(1758839599, 1845513036, 1727910442, 3644609963) "
                         "HomeCurrency(3177910196, 813651327, 621607975, 2969185509) "
                         "HomeCurrency(2075004898, 4278818614, 2491057092, 3114355264) "
                         "HomeCurrency(2199392845, 2966722593, 3788495939, 1632976224) "
                         "HomeCurrency(2924932802, 1713780428, 383260054, 2473806116)")},
        // Another currency made home, in which the first home takes a rate
        // from 26 January 2009 and a new currency 1.01 from 12 December
        // 2008 and 1.31 from 27 February 2009, in their histories alone;
        // the new one made home, an account kept in it, the first home
        // again, the new one, a booking there of a past day, and the first
        // again. The new currency's history is given in a home of the way
        // only: weighed through it for every line with a rate of its day,
        // the last change booked 190.20 on 27 February 2009 that the books
        // in the first home never held (seed 130562 at 200 steps, cut to 15).
        {"a history given in a home of the way only, weighed through it on a change back, books no difference a home never held",
         stepsFromReport("HomeCurrency(3249191341, 2661280060, 3186135212, 1939002395) "
                         "PaymentInParts(4188505759, 396858393, 3525069421, 297065300) "
                         "HomeCurrency(3535228764, 1550222650, 3405828457, 1386965514) "
                         "RateChange(1609296326, 2702783950, 3159277207, 1376558914) "
                         "NewCurrency(2487429261, 1777763398, 2204485401, 719067028) "
                         "RateChange(3394058862, 1283809828, 3100312300, 3582251181) "
                         "RateChange(2556750848, 959094621, 850205101, 2184350601) "
                         "ModifyCategory(1625314915, 1459329348, 449240827, 352351448) "
                         "DeleteCategory(2106674184, 1192466926, 2254674588, 945041457) "
                         "CutAndPaste(1907799531, 1837027251, 2915762202, 2559009854) "
                         "NewAccount(3783718189, 3860457844, 3189879786, 3167524646) "
                         "HomeCurrency(334852043, 1358318310, 2653208933, 1888020299) "
                         "HomeCurrency(2259450017, 1425156019, 2684546767, 1371634041) "
                         "Booking(2205928311, 393957404, 3716137158, 261119737) "
                         "HomeCurrency(3307705450, 2908892681, 1926832215, 425080199)")},
        // An account kept in a currency whose rates, 0.58 from 26 June and
        // 1.28 from 20 September 2008, are given in the first home, and a
        // line of 5 September on it: the first home took a rate difference
        // of -561.62 on 20 September. Another currency takes a rate of 4
        // September in the first home, which prices what is booked after
        // it; that one made home, the account's own, the other again and
        // the first. The way from the account's own currency weighed the
        // line at the other's current rate and the difference at its rate
        // of the day, and the difference came back as -814.16 (seed 130890
        // at 200 steps, cut to 78).
        {"a history given in the first home weighed on the way out through it, the new home with a rate of a past day that prices only later bookings",
         stepsFromReport("Payment(4266946508, 2026503586, 4124344030, 3683615177) "
                         "Budget(1255293324, 2084125863, 4285571303, 976498523) "
                         "SupplierPayment(347538026, 2554294796, 4042808651, 1099948673) "
                         "DeleteVATRate(566188426, 3907072274, 1893870721, 4261419952) "
                         "Booking(2911910903, 1980489795, 3437924183, 4180956768) "
                         "ModifyCurrency(509160171, 1508725353, 1957739170, 3306111242) "
                         "SplitBooking(851640904, 3193464307, 165646745, 3019936129) "
                         "ModifyCategory(3366471876, 1696003474, 1308424180, 2165380346) "
                         "ModifyTemplate(675462134, 305051359, 2892136514, 1009802144) "
                         "Transfer(1723758099, 2123077034, 4015536591, 844827016) "
                         "NewCategory(2583144747, 3386855455, 1523886579, 472587701) "
                         "DeleteOwner(2758401112, 928412768, 2755478830, 1100340933) "
                         "SplitBooking(1427465444, 2352566323, 671223626, 2896249656) "
                         "Booking(2919536657, 984887572, 3222343221, 2424189065) "
                         "SplitBooking(3583507184, 2899451236, 3928485893, 668451406) "
                         "SplitBooking(1228311900, 3884031675, 3039488288, 1505176688) "
                         "Booking(579392810, 2662091166, 3231647235, 2341497508) "
                         "Booking(2198748331, 2058876064, 3802280451, 842240558) "
                         "NewAccount(513491783, 713080131, 343107360, 4045377555) "
                         "ModifyOwner(1667145739, 1404539975, 3568029643, 14997915) "
                         "Booking(678514618, 3252300211, 1126729604, 3171842422) "
                         "NewAccount(2911991460, 186557567, 3503209198, 2957927927) "
                         "DeleteOwner(2971853698, 2326299055, 227197998, 1681472392) "
                         "DeletePaidInvoice(2845486191, 1393520273, 2281863880, 4185039822) "
                         "Invoice(3919391183, 3578988096, 1320143157, 3879689470) "
                         "RateChange(1335265412, 3231188645, 1516535057, 3392509128) "
                         "NewCategory(1026068079, 1423715856, 1177095871, 3546884811) "
                         "SellShares(1039937492, 662540877, 3823799206, 2971239140) "
                         "CreditNote(3624458289, 892157025, 33819144, 1550153275) "
                         "Booking(686388614, 242213808, 2139477147, 3217747702) "
                         "ModifyOwner(3975582902, 4118270130, 1659862064, 3722574438) "
                         "PaymentInParts(2042674000, 1229579208, 1729978042, 3778528616) "
                         "NewShare(1913284792, 443464418, 16870252, 173603462) "
                         "Booking(3337095322, 703665480, 2561096381, 1860800940) "
                         "DeleteOwner(1966700910, 1015339846, 806211438, 3176487425) "
                         "SplitBooking(1302474116, 1477262618, 2917550666, 2546731254) "
                         "SupplierInvoice(1653975446, 2572420116, 1595937002, 3798391685) "
                         "DeletePaidInvoice(824556662, 2502305506, 3237772225, 4004811860) "
                         "NewAccount(2852029279, 3557100877, 1838833725, 2178925500) "
                         "NewCategoryGroup(3523598804, 2250891501, 1843133479, 2814170322) "
                         "ModifyOwner(822874861, 2058282097, 3953326936, 4253113583) "
                         "ModifyAccount(803728854, 2898140970, 3643077100, 1506803405) "
                         "SplitPayment(1969948497, 370572456, 1668209573, 1296635391) "
                         "BuyShares(3533531179, 81337295, 1897298254, 2134227888) "
                         "NewShare(818953869, 3300868678, 167647774, 928384811) "
                         "PaymentInParts(1528144212, 3116658776, 2358430325, 4240334762) "
                         "Dividend(1074782979, 4211886054, 2655895034, 566436746) "
                         "NewCurrency(1088318931, 2186780001, 3006192089, 381727449) "
                         "Invoice(1311094114, 1488123762, 2383817607, 3474910324) "
                         "ModifyCurrency(2305319051, 3427562693, 1074665059, 744919704) "
                         "DeleteCurrency(2005872610, 3624432562, 1380282666, 1038471430) "
                         "CutAndPaste(2351047165, 3698414578, 2710818065, 766477249) "
                         "DeleteTemplate(2596564929, 16920481, 2000514562, 3885984287) "
                         "BuyShares(1835800534, 4091865681, 75310403, 2279912064) "
                         "ModifyInvoice(3083072425, 1845174887, 2461532525, 838999405) "
                         "Transfer(693282985, 2973387594, 802036553, 1397005912) "
                         "DeleteVATRate(1135125166, 1917725496, 2262855120, 3298246264) "
                         "NewShare(265781465, 1806239297, 1834284404, 1177638947) "
                         "ModifyTemplate(2481426705, 2972609360, 3083994681, 1655617344) "
                         "ModifyInvoice(2081849328, 2299713159, 3739598063, 3788899815) "
                         "BudgetLine(2978879027, 4102547092, 2471564839, 2360918618) "
                         "ImportStatement(4032775233, 1859866251, 3713258853, 3391605417) "
                         "NewAccountType(1919750927, 1630352461, 4161673730, 2568140412) "
                         "VATBalancePayment(1546251240, 2660074551, 4052382583, 49279509) "
                         "PaymentInParts(298675756, 4222440382, 2793262766, 2577110918) "
                         "SplitBooking(2118470180, 1704538026, 319200877, 839500645) "
                         "ForeignSplit(3996620274, 996778370, 3539113537, 2075642973) "
                         "RateChange(332217053, 3045898457, 3572760692, 633707408) "
                         "NewAccount(76396389, 955743350, 2789351311, 351174807) "
                         "NewCurrency(4160866554, 2873617057, 3519954, 538912861) "
                         "SupplierInvoice(1850819804, 3983215064, 518325442, 2582880357) "
                         "NewAccount(1929187162, 3727210054, 2254083405, 1475818716) "
                         "Transfer(2184290983, 2578242866, 278566857, 3703646533) "
                         "RateChange(1553342072, 853224, 2085810555, 422436941) "
                         "HomeCurrency(3177910196, 813651327, 621607975, 2969185509) "
                         "HomeCurrency(2075004898, 4278818614, 2491057092, 3114355264) "
                         "HomeCurrency(2199392845, 2966722593, 3788495939, 1632976224) "
                         "HomeCurrency(2924932802, 1713780428, 383260054, 2473806116)")},
        // Account 67 kept in a currency whose rates, 0.58 from 26 June, 1.28
        // from 20 and 0.90 from 26 September 2008, are given in the first
        // home. A split booking dated after 26 June puts 1,457.53 on it at
        // 0.58 and takes the later rates' differences on their days; then it
        // is deleted, and its differences stayed: the account read 1,442.95
        // less than its holding at today's rate. Three changes of home
        // currency through the account's own and back reckon its differences
        // from its lines, and September read -4,097.69 for -3,631.29 (seed
        // 130890 at 200 steps, cut to 118).
        {"a booking of a past day deleted, its later rate differences taken back, then a trip through its account's currency",
         stepsFromReport(
                         "Payment(4266946508, 2026503586, 4124344030, 3683615177) "
                         "SupplierPayment(347538026, 2554294796, 4042808651, 1099948673) "
                         "DeleteVATRate(566188426, 3907072274, 1893870721, 4261419952) "
                         "Booking(2911910903, 1980489795, 3437924183, 4180956768) "
                         "Invoice(2310876504, 4176445913, 2934144027, 2367648963) "
                         "ModifyCurrency(509160171, 1508725353, 1957739170, 3306111242) "
                         "SplitBooking(851640904, 3193464307, 165646745, 3019936129) "
                         "ModifyCategory(3366471876, 1696003474, 1308424180, 2165380346) "
                         "ModifyTemplate(675462134, 305051359, 2892136514, 1009802144) "
                         "Transfer(1723758099, 2123077034, 4015536591, 844827016) "
                         "NewCategory(2583144747, 3386855455, 1523886579, 472587701) "
                         "DeleteOwner(2758401112, 928412768, 2755478830, 1100340933) "
                         "SplitBooking(1427465444, 2352566323, 671223626, 2896249656) "
                         "Booking(2919536657, 984887572, 3222343221, 2424189065) "
                         "SplitBooking(3583507184, 2899451236, 3928485893, 668451406) "
                         "SplitBooking(1228311900, 3884031675, 3039488288, 1505176688) "
                         "Booking(579392810, 2662091166, 3231647235, 2341497508) "
                         "Booking(2198748331, 2058876064, 3802280451, 842240558) "
                         "NewAccount(513491783, 713080131, 343107360, 4045377555) "
                         "ModifyOwner(1667145739, 1404539975, 3568029643, 14997915) "
                         "Booking(678514618, 3252300211, 1126729604, 3171842422) "
                         "NewAccount(2911991460, 186557567, 3503209198, 2957927927) "
                         "DeleteOwner(2971853698, 2326299055, 227197998, 1681472392) "
                         "DeletePaidInvoice(2845486191, 1393520273, 2281863880, 4185039822) "
                         "Invoice(3919391183, 3578988096, 1320143157, 3879689470) "
                         "RateChange(1335265412, 3231188645, 1516535057, 3392509128) "
                         "NewCategory(1026068079, 1423715856, 1177095871, 3546884811) "
                         "LinkGenerated(2198947824, 1094337516, 555095833, 3771753274) "
                         "SellShares(1039937492, 662540877, 3823799206, 2971239140) "
                         "Duplicate(2349917030, 3092067156, 760197912, 2879131725) "
                         "ModifyOwner(3975582902, 4118270130, 1659862064, 3722574438) "
                         "PaymentInParts(2042674000, 1229579208, 1729978042, 3778528616) "
                         "NewShare(1913284792, 443464418, 16870252, 173603462) "
                         "Booking(3337095322, 703665480, 2561096381, 1860800940) "
                         "DeleteOwner(1966700910, 1015339846, 806211438, 3176487425) "
                         "SplitBooking(1302474116, 1477262618, 2917550666, 2546731254) "
                         "SplitPayment(4186360383, 3877899080, 4156519557, 1879366932) "
                         "SupplierInvoice(1653975446, 2572420116, 1595937002, 3798391685) "
                         "NewAccount(2852029279, 3557100877, 1838833725, 2178925500) "
                         "NewCategoryGroup(3523598804, 2250891501, 1843133479, 2814170322) "
                         "ModifyOwner(822874861, 2058282097, 3953326936, 4253113583) "
                         "ModifyAccount(803728854, 2898140970, 3643077100, 1506803405) "
                         "SplitPayment(1969948497, 370572456, 1668209573, 1296635391) "
                         "SupplierInvoice(1387338438, 460990818, 2614953471, 3022873515) "
                         "BuyShares(3533531179, 81337295, 1897298254, 2134227888) "
                         "NewShare(818953869, 3300868678, 167647774, 928384811) "
                         "PaymentInParts(1528144212, 3116658776, 2358430325, 4240334762) "
                         "Dividend(1074782979, 4211886054, 2655895034, 566436746) "
                         "NewCurrency(1088318931, 2186780001, 3006192089, 381727449) "
                         "Invoice(1311094114, 1488123762, 2383817607, 3474910324) "
                         "ModifyCurrency(2305319051, 3427562693, 1074665059, 744919704) "
                         "DeleteCurrency(2005872610, 3624432562, 1380282666, 1038471430) "
                         "DeleteTemplate(2596564929, 16920481, 2000514562, 3885984287) "
                         "BuyShares(1835800534, 4091865681, 75310403, 2279912064) "
                         "Transfer(693282985, 2973387594, 802036553, 1397005912) "
                         "DeleteVATRate(1135125166, 1917725496, 2262855120, 3298246264) "
                         "NewShare(265781465, 1806239297, 1834284404, 1177638947) "
                         "BudgetLine(2978879027, 4102547092, 2471564839, 2360918618) "
                         "Booking(3744440311, 2094399551, 1898688936, 820661385) "
                         "Payment(1837124438, 1560683119, 1518220106, 519662984) "
                         "ImportStatement(4032775233, 1859866251, 3713258853, 3391605417) "
                         "NewAccountType(1919750927, 1630352461, 4161673730, 2568140412) "
                         "PaymentInParts(298675756, 4222440382, 2793262766, 2577110918) "
                         "SplitPayment(266456849, 4089342621, 93796799, 2555692289) "
                         "SplitBooking(2118470180, 1704538026, 319200877, 839500645) "
                         "ForeignSplit(3996620274, 996778370, 3539113537, 2075642973) "
                         "BuyShares(2704152226, 1364933118, 2274414396, 2892348532) "
                         "NewCategory(1197767587, 1148990779, 3392398684, 1015353611) "
                         "SplitBooking(1430972901, 631113754, 1471436551, 3629322834) "
                         "Invoice(2295347127, 4007931891, 2410281338, 3979718193) "
                         "NewCategoryGroup(1329879098, 4220391717, 1199428051, 2147485159) "
                         "SupplierPayment(2787419678, 3963159560, 4213688294, 3397893488) "
                         "DeleteTransaction(1048333323, 3989975187, 2227233247, 974879163) "
                         "RateChange(2033392241, 1459633564, 2934806295, 3333054040) "
                         "Booking(2288624127, 829939292, 2337809987, 3988372119) "
                         "PaymentInParts(3709833448, 350784548, 2391219590, 3518427372) "
                         "NewShare(4147524833, 1018190621, 2154750808, 1820776502) "
                         "SplitBooking(372869058, 1343391911, 2473159025, 2755016293) "
                         "Booking(3126646318, 2470012093, 271324035, 3093740997) "
                         "Invoice(1488307476, 3285326499, 368312617, 1495361) "
                         "MoveAccount(1993356096, 2744166647, 3862917313, 2080293201) "
                         "LinkGenerated(3897281038, 840669159, 1271600823, 4191106256) "
                         "Booking(2606759954, 3862019966, 2899752330, 3349068691) "
                         "RateChange(332217053, 3045898457, 3572760692, 633707408) "
                         "Invoice(2339830052, 1424875167, 1787255934, 3154996463) "
                         "DeleteTemplate(1930607350, 1773687303, 860849832, 3276206411) "
                         "NewAccount(76396389, 955743350, 2789351311, 351174807) "
                         "CutAndPaste(4004998690, 3025478623, 3047579832, 2701731452) "
                         "MoveAccount(3173250977, 2310073326, 4014879593, 2019697789) "
                         "SupplierInvoice(968394060, 713196268, 14629060, 877700226) "
                         "BudgetLine(2091940586, 1131309842, 769550223, 969257127) "
                         "DeleteTransaction(2348487957, 3848508773, 2405050498, 1906432335) "
                         "NewCurrency(4160866554, 2873617057, 3519954, 538912861) "
                         "SupplierInvoice(3256548961, 1489795399, 3313060187, 2126412762) "
                         "SupplierPayment(1185219809, 272218689, 2047362292, 4135643186) "
                         "NewCategory(4038999912, 3390903236, 3826592573, 36977382) "
                         "Transfer(1069792256, 874938421, 3995785142, 1083726392) "
                         "SupplierInvoice(1850819804, 3983215064, 518325442, 2582880357) "
                         "NewCategoryGroup(3243772325, 4074847207, 1707172138, 4146189673) "
                         "ModifyCurrency(2463905692, 809468136, 253568405, 1007337) "
                         "NewAccount(1929187162, 3727210054, 2254083405, 1475818716) "
                         "ImportStatement(563290134, 437495813, 749229698, 574240580) "
                         "SupplierPayment(3339392201, 134172063, 1071083169, 431041885) "
                         "Transfer(2184290983, 2578242866, 278566857, 3703646533) "
                         "DeleteTransaction(3701695833, 2790189788, 3680677393, 3777884579) "
                         "SplitBooking(3190326982, 3695241342, 4180747436, 2204328178) "
                         "SupplierInvoice(917537398, 50571474, 2018443162, 1547428216) "
                         "SupplierInvoice(186691320, 1257000077, 977957062, 3791261646) "
                         "SupplierInvoice(58436399, 3883623614, 1102369896, 4291583500) "
                         "SupplierInvoice(1264812683, 3409528856, 2070487138, 1282299969) "
                         "SupplierInvoice(3224236228, 3334479896, 3135514090, 2681942066) "
                         "Payment(3275876310, 2433324389, 1048054605, 4178527210) "
                         "DeleteTemplate(2053708731, 3491423387, 2353035712, 4175140365) "
                         "DeleteTransaction(2079435646, 2002536652, 2101325820, 1540544832) "
                         "HomeCurrency(3177910196, 813651327, 621607975, 2969185509) "
                         "HomeCurrency(2075004898, 4278818614, 2491057092, 3114355264) "
                         "HomeCurrency(2199392845, 2966722593, 3788495939, 1632976224) "
                         "HomeCurrency(2924932802, 1713780428, 383260054, 2473806116)")},
        // Seed 130890 at 200 steps, cut down to 62 on the way to another of
        // its faults: an account of an invoice of June 2008 reads -1,495.50
        // in the first home currency, and after three changes of home
        // currency and back -3,300.40, its Income -1,495.50 for -3,300.40,
        // Other Expenses 498.50 for 1,100.14 and its VAT not yet received
        // 1,037.01 for 2,240.27. Not traced yet: it awaits a diagnosis.
        {"an invoice of June 2008 back home after three changes of home currency at twice and more its value",
         stepsFromReport(
                         "Payment(4266946508, 2026503586, 4124344030, 3683615177) "
                         "SupplierPayment(347538026, 2554294796, 4042808651, 1099948673) "
                         "DeleteVATRate(566188426, 3907072274, 1893870721, 4261419952) "
                         "Booking(2911910903, 1980489795, 3437924183, 4180956768) "
                         "ModifyCurrency(509160171, 1508725353, 1957739170, 3306111242) "
                         "SplitBooking(851640904, 3193464307, 165646745, 3019936129) "
                         "ModifyCategory(3366471876, 1696003474, 1308424180, 2165380346) "
                         "ModifyTemplate(675462134, 305051359, 2892136514, 1009802144) "
                         "Transfer(1723758099, 2123077034, 4015536591, 844827016) "
                         "NewCategory(2583144747, 3386855455, 1523886579, 472587701) "
                         "DeleteOwner(2758401112, 928412768, 2755478830, 1100340933) "
                         "SplitBooking(1427465444, 2352566323, 671223626, 2896249656) "
                         "Booking(2919536657, 984887572, 3222343221, 2424189065) "
                         "SplitBooking(3583507184, 2899451236, 3928485893, 668451406) "
                         "SplitBooking(1228311900, 3884031675, 3039488288, 1505176688) "
                         "Booking(579392810, 2662091166, 3231647235, 2341497508) "
                         "Booking(2198748331, 2058876064, 3802280451, 842240558) "
                         "NewAccount(513491783, 713080131, 343107360, 4045377555) "
                         "ModifyOwner(1667145739, 1404539975, 3568029643, 14997915) "
                         "Booking(678514618, 3252300211, 1126729604, 3171842422) "
                         "DeleteOwner(2971853698, 2326299055, 227197998, 1681472392) "
                         "DeletePaidInvoice(2845486191, 1393520273, 2281863880, 4185039822) "
                         "NewCategory(1026068079, 1423715856, 1177095871, 3546884811) "
                         "LinkGenerated(2198947824, 1094337516, 555095833, 3771753274) "
                         "SellShares(1039937492, 662540877, 3823799206, 2971239140) "
                         "CreditNote(3624458289, 892157025, 33819144, 1550153275) "
                         "Booking(686388614, 242213808, 2139477147, 3217747702) "
                         "ModifyOwner(3975582902, 4118270130, 1659862064, 3722574438) "
                         "NewShare(1913284792, 443464418, 16870252, 173603462) "
                         "Booking(3337095322, 703665480, 2561096381, 1860800940) "
                         "DeleteOwner(1966700910, 1015339846, 806211438, 3176487425) "
                         "SplitBooking(1302474116, 1477262618, 2917550666, 2546731254) "
                         "SupplierInvoice(1653975446, 2572420116, 1595937002, 3798391685) "
                         "DeletePaidInvoice(824556662, 2502305506, 3237772225, 4004811860) "
                         "NewAccount(2852029279, 3557100877, 1838833725, 2178925500) "
                         "NewCategoryGroup(3523598804, 2250891501, 1843133479, 2814170322) "
                         "ModifyOwner(822874861, 2058282097, 3953326936, 4253113583) "
                         "ModifyAccount(803728854, 2898140970, 3643077100, 1506803405) "
                         "SplitPayment(1969948497, 370572456, 1668209573, 1296635391) "
                         "SupplierInvoice(1387338438, 460990818, 2614953471, 3022873515) "
                         "BuyShares(3533531179, 81337295, 1897298254, 2134227888) "
                         "NewShare(818953869, 3300868678, 167647774, 928384811) "
                         "PaymentInParts(1528144212, 3116658776, 2358430325, 4240334762) "
                         "Dividend(1074782979, 4211886054, 2655895034, 566436746) "
                         "ModifyCurrency(2305319051, 3427562693, 1074665059, 744919704) "
                         "BuyShares(1835800534, 4091865681, 75310403, 2279912064) "
                         "Transfer(693282985, 2973387594, 802036553, 1397005912) "
                         "NewShare(265781465, 1806239297, 1834284404, 1177638947) "
                         "BudgetLine(2978879027, 4102547092, 2471564839, 2360918618) "
                         "Booking(3744440311, 2094399551, 1898688936, 820661385) "
                         "Payment(1837124438, 1560683119, 1518220106, 519662984) "
                         "ImportStatement(4032775233, 1859866251, 3713258853, 3391605417) "
                         "NewAccountType(1919750927, 1630352461, 4161673730, 2568140412) "
                         "VATBalancePayment(1546251240, 2660074551, 4052382583, 49279509) "
                         "PaymentInParts(298675756, 4222440382, 2793262766, 2577110918) "
                         "SplitBooking(2118470180, 1704538026, 319200877, 839500645) "
                         "ForeignSplit(3996620274, 996778370, 3539113537, 2075642973) "
                         "NewCurrency(4160866554, 2873617057, 3519954, 538912861) "
                         "RateChange(1431274593, 234884083, 1122195529, 1150510342) "
                         "HomeCurrency(3177910196, 813651327, 621607975, 2969185509) "
                         "HomeCurrency(2075004898, 4278818614, 2491057092, 3114355264) "
                         "HomeCurrency(2924932802, 1713780428, 383260054, 2473806116)"),
         kAwaitsAnInvoiceOfJune2008AfterThreeHomes,
         {"past months at a change of home currency and back"}},
        // Seed 130562 at 200 steps, cut to 73: a customer payment of
        // February 2008 beyond the one that paid its invoice in full at home
        // released none of its VAT (Other Income 139.97, Category 50 0.00).
        // Another home currency made, in which the two paid it together, the
        // change spread the VAT again over both, typed anew there; a refund
        // left it open, so that back home each kept its share converted and
        // February read 115.68 and -24.29.
        {"a payment that released no VAT, its invoice's payments unlinked on a trip to another home currency",
         stepsFromReport(
                         "Invoice(248477658, 1627290840, 1605516112, 1605367448) "
                         "Invoice(783724878, 2572253160, 4032700039, 2792887332) "
                         "HomeCurrency(3249191341, 2661280060, 3186135212, 1939002395) "
                         "PaymentInParts(4188505759, 396858393, 3525069421, 297065300) "
                         "HomeCurrency(3535228764, 1550222650, 3405828457, 1386965514) "
                         "BudgetLine(2330608079, 3443412149, 787735055, 55358860) "
                         "RateChange(2231127077, 2969405178, 596580865, 76116986) "
                         "NewOwner(3602540230, 3296232311, 1736356808, 542078717) "
                         "UnlinkPayment(2519262192, 536027261, 1677863362, 1958983728) "
                         "NewCategory(3585996892, 1442586876, 2579825540, 2571373838) "
                         "NewAccount(1922312145, 2660118114, 2231114219, 816812013) "
                         "DeleteShare(1825427607, 2585160168, 916526838, 82885180) "
                         "CreditNote(3767207664, 4006948196, 686950958, 1503186808) "
                         "Booking(1570254423, 84902675, 835515663, 3692593120) "
                         "BuyShares(1191107188, 1188330245, 509738279, 423049036) "
                         "Duplicate(3366799823, 101973809, 1165589752, 3420279225) "
                         "RateChange(1609296326, 2702783950, 3159277207, 1376558914) "
                         "RateChange(3192413409, 2019031275, 2283692895, 4090859241) "
                         "PaymentInParts(841871878, 3667083204, 3695516861, 2917859129) "
                         "NewCurrency(2487429261, 1777763398, 2204485401, 719067028) "
                         "ModifyAccount(264913368, 3785763845, 1487626542, 4274181990) "
                         "Dividend(945291600, 338102738, 2348721065, 216858023) "
                         "ImportStatement(983523667, 1068045198, 2283928239, 447338503) "
                         "RateChange(2556750848, 959094621, 850205101, 2184350601) "
                         "UnlinkPayment(1400338785, 1904795599, 3457633465, 2316327733) "
                         "NewAccount(1768873406, 2385970418, 1175521184, 1861216534) "
                         "ModifyCategory(1625314915, 1459329348, 449240827, 352351448) "
                         "UnlinkInvoicePayments(291240404, 2966206765, 2350352650, 3451125188) "
                         "Invoice(4146364679, 2663781667, 1704822315, 3636175996) "
                         "BudgetLine(2405171082, 592633527, 3800699232, 1463866439) "
                         "Invoice(2106495237, 688673052, 2188001574, 2884844820) "
                         "ImportStatement(2794486543, 454726252, 1666578922, 418750910) "
                         "NewAccount(1505869160, 3233766257, 1342622913, 738901117) "
                         "SplitBooking(2956954427, 1730337975, 3730699863, 2228712350) "
                         "Booking(700665709, 2079536, 1183683638, 3112785678) "
                         "NewAccount(3974255776, 3540147523, 3887061931, 1752147952) "
                         "Booking(992636584, 2483063613, 2949025094, 557934201) "
                         "Recurring(3439714183, 2867726567, 386706169, 3030976368) "
                         "SupplierPayment(3342040206, 3929735136, 3856685298, 4147668458) "
                         "ForeignSplit(3403298303, 805512631, 1402770667, 3653027389) "
                         "MoveAccount(1143651992, 3818445577, 2312836556, 2285752593) "
                         "ModifyCurrency(134577581, 1648571354, 1526375906, 56187842) "
                         "SupplierPayment(4287774218, 1057337253, 1016670644, 1143897565) "
                         "SplitBooking(2207788727, 3732541536, 1502295329, 1046062458) "
                         "Booking(3578861652, 2227634389, 1499364277, 3883484792) "
                         "PaymentInParts(365591902, 1602721087, 1161796421, 2924554292) "
                         "BuyShares(487623943, 1601975905, 261479947, 2678216255) "
                         "ForeignSplit(2249939172, 204541870, 1388187496, 3892951586) "
                         "VATBalancePayment(8611972, 509648340, 424994829, 2719549735) "
                         "ModifyCategory(3678588095, 1735608468, 3771734643, 56100325) "
                         "Invoice(41499363, 2271576052, 2858931866, 1989722940) "
                         "DeleteCategory(2106674184, 1192466926, 2254674588, 945041457) "
                         "DeletePaidInvoice(2588887297, 3417310672, 3563301336, 2030108369) "
                         "ModifyInvoice(1059383875, 4111184370, 3571470030, 3209999934) "
                         "Invoice(1438723060, 2076723648, 1670295522, 3284823815) "
                         "Invoice(1848738435, 2853604606, 331543121, 1584383117) "
                         "CreditNoteOfInvoice(249504601, 3532987371, 1850043609, 1719612190) "
                         "SupplierInvoice(3527771881, 4025945408, 435026354, 685373139) "
                         "PaymentInParts(3446750036, 1197978739, 25742573, 997553769) "
                         "Invoice(810266869, 224680821, 33326342, 1641180094) "
                         "Payment(1824160677, 3615135031, 3428328668, 640935999) "
                         "CreditNoteOfInvoice(2802209731, 558294764, 2529295886, 4220912070) "
                         "CutAndPaste(1907799531, 1837027251, 2915762202, 2559009854) "
                         "Invoice(42814042, 3411712187, 2668088621, 188323476) "
                         "SupplierInvoice(1549942112, 415198598, 2032933059, 2818265733) "
                         "SupplierPayment(2929204089, 2600708062, 2340378961, 2911126924) "
                         "CutAndPaste(1878700829, 3863338172, 1591568247, 3415501152) "
                         "HomeCurrency(334852043, 1358318310, 2653208933, 1888020299) "
                         "HomeCurrency(2259450017, 1425156019, 2684546767, 1371634041) "
                         "UnlinkInvoicePayments(3384569661, 2716305414, 1090731728, 198493959) "
                         "Payment(2148546232, 1699718508, 3877127962, 3253741342) "
                         "UnlinkPayment(3965431486, 1208405341, 1986208077, 2565746572) "
                         "HomeCurrency(3307705450, 2908892681, 1926832215, 425080199)")},
        // An invoice of 1306.50 in the books' first currency, dated 3
        // February 2009, paid in full by three parts typed in a second
        // currency while it is home (250.29, 250.29 and 250.28 in March and
        // April 2008); the first currency home again, it is paid in full
        // (435.50 each). A third currency made home, priced 1.50 of the first
        // and 1.08 from 11 June 2008: the invoice is worth 1209.72 at its
        // day's rate and each payment 290.33 at theirs, and the invoice reads
        // 338.73 open (seed 130647 at 200 steps, cut to 8 steps).
        {"an invoice paid in full at home left open by a third home currency priced otherwise on its day",
         stepsFromReport("RateChange(1892953110, 2069948817, 664000, 2890992508) "
                         "ForeignSplit(1049634111, 2135255217, 3328879291, 3521803783) "
                         "DeleteCurrency(3696123769, 3206487319, 803716341, 2709437322) "
                         "Invoice(3704357229, 914667874, 3341143549, 889000269) "
                         "HomeCurrency(3178809399, 3076077694, 3844208037, 3076073070) "
                         "PaymentInParts(3754097257, 384253697, 18690607, 258597404) "
                         "HomeCurrency(1155486839, 1734027422, 2132019040, 3180027986) "
                         "HomeCurrency(973916374, 3285132923, 3563161903, 3115133548)")},
        // An invoice of 3.03 in the books' first currency, dated 1 January
        // 2009, paid in the first currency (1.52) and in a second one (0.96
        // twice) while the second is home: paid in full there, 3.84. A third
        // currency made home prices its day at today's rate and keeps that
        // rate for it; the invoice takes what its payments paid (4.09). Back
        // to the second, the kept rate priced it at 6.11 while its payments
        // came back as they were (3.85): 2.26 read open and its VAT stayed
        // on the category where nothing is owed (seed 130804 at 200 steps,
        // cut to 11 steps).
        {"an invoice that took what its payments paid in a third home currency, back from it",
         stepsFromReport("PaymentInParts(1971385378, 2374431050, 2713003245, 164521161) "
                         "DeleteCurrency(1563481313, 3093308775, 3996969329, 3131262702) "
                         "UnlinkPayment(2462378696, 1849830744, 1486603502, 3272512365) "
                         "NewAccount(1915582664, 3490190196, 3908099528, 4268042314) "
                         "RateChange(2684360765, 3786575635, 1403955551, 3590462972) "
                         "DeleteCurrency(2964387403, 1053769753, 1640654768, 1345951296) "
                         "Setting(4243264455, 2237625148, 71494003, 2466260941) "
                         "HomeCurrency(2056610434, 3856814557, 395427932, 3030370346) "
                         "PaymentInParts(3542591453, 564524672, 3836946039, 3911859085) "
                         "HomeCurrency(3334219353, 236788027, 463301796, 3792222755) "
                         "HomeCurrency(3442199883, 3650563712, 293178935, 3291925107)")},
        // The home currency moved between the books' first currency and a
        // second one and back, more than once, with a rate typed in between;
        // then a booking of January 2008 (639.44 of the first currency from
        // Output VAT to Account 7) is typed again in its sheet as 72.56 of
        // the second, dated 30 November 2008, with no rate of that day typed
        // before it was first booked. The books price it by the rate a
        // change back to the first currency kept for what it converted (0.95
        // from 18 January 2008, for the transactions booked before that
        // change, this one too): 68.93. The record priced it at today's 0.80
        // (58.05), a rate of no such day, and found Account 7 and Output VAT
        // 10.88 apart. It now leaves out what such a booking moves (seed
        // 130638 at 200 steps, cut to 65 steps).
        {"a booking typed again in a currency a change of home currency kept a rate of",
         stepsFromReport("Recurring(408567523, 2597804063, 2841060146, 907023087) "
                         "SupplierPayment(2009302265, 2869253834, 478392623, 1261642844) "
                         "Invoice(1463458723, 3424158266, 3019756802, 1139918297) "
                         "NewAccount(1452279432, 2337643589, 1328835271, 3595712129) "
                         "BuyShares(3730459112, 2813052101, 3802171034, 1086292978) "
                         "Booking(3517794839, 1349194448, 2902020393, 2533423729) "
                         "SupplierInvoice(4048812237, 1777348458, 3798862212, 2964990958) "
                         "Transfer(1264020003, 2998965634, 3696868242, 1787946494) "
                         "Invoice(835488224, 2314716616, 1496263250, 2737931470) "
                         "SplitBooking(3467692598, 194057129, 3703605250, 500293016) "
                         "SupplierPayment(1303200847, 454074839, 701072249, 3832696704) "
                         "Setting(671726444, 748689520, 247537480, 4238252595) "
                         "Booking(3710959650, 657141767, 4125620479, 2442864366) "
                         "Booking(1373673994, 4072885024, 1946023489, 3239082525) "
                         "Invoice(1258451871, 1267532250, 3733513613, 1083439673) "
                         "Invoice(192561225, 2653891317, 2742563981, 3686028246) "
                         "DeleteTransaction(2168554025, 598803849, 4012019472, 3033625563) "
                         "Transfer(1972579710, 267769768, 763646514, 12365985) "
                         "ModifyInvoice(3493167476, 291721480, 1151329957, 1600671348) "
                         "HomeCurrency(1996197186, 1812011806, 4076023995, 2051310641) "
                         "NewAccount(1205127208, 3156718862, 3557063687, 4070380739) "
                         "SellShares(286136257, 1577809701, 2633494374, 1625905775) "
                         "ModifyInvoice(1551449740, 421000338, 1651069481, 774994740) "
                         "Invoice(924400185, 1625022114, 399530271, 1442955632) "
                         "HomeCurrency(1061126908, 1018555587, 3855939557, 2907273274) "
                         "HomeCurrency(4250112753, 2181249114, 713125324, 1891505706) "
                         "ModifyTransaction(3928051606, 4066011235, 1380635107, 2594056757) "
                         "CutAndPaste(2800288813, 3810360222, 1007596310, 2380449481) "
                         "SellShares(981995119, 3508297377, 2214225595, 2607194481) "
                         "Booking(3915083448, 3074707196, 194243828, 2571172309) "
                         "RateChange(4032708696, 1687859742, 1766657303, 1522275494) "
                         "NewShare(2218613746, 822923078, 3252906019, 1668137851) "
                         "Payment(758290095, 1610254707, 4114291184, 1446985910) "
                         "Booking(2779700570, 2790940643, 1818941640, 1027416752) "
                         "SplitBooking(2212513333, 3506600306, 1105065677, 1619422024) "
                         "SupplierPayment(3566478176, 3628636412, 956327067, 924326651) "
                         "Booking(2668569270, 2198064633, 337765340, 4188848695) "
                         "NewAccount(3627475486, 2972048451, 4214435193, 2715127409) "
                         "CutAndPaste(2475147143, 317948953, 731750570, 2295011736) "
                         "NewShare(2955115581, 4181602092, 3184931113, 1642391782) "
                         "SellShares(1839704428, 1833131337, 3327682587, 1783771095) "
                         "SupplierPayment(3719226710, 337175473, 2589032053, 3903625045) "
                         "Booking(3046752380, 2654570250, 2643365201, 1262932758) "
                         "Transfer(553477785, 294204325, 552790790, 397738537) "
                         "Setting(3903147245, 3703119600, 3675274411, 3522049686) "
                         "Payment(1204410063, 2658652569, 420192590, 2123197058) "
                         "RateChange(21977939, 3517412035, 2161694009, 1696223125) "
                         "SplitBooking(3937106231, 2629688216, 3500202527, 1646301942) "
                         "SplitPayment(2576083903, 2103254738, 2589046952, 1055078882) "
                         "HomeCurrency(1293545990, 3649820863, 1877910537, 1853616925) "
                         "PaymentInParts(3126642969, 3323360337, 1902082809, 1207784905) "
                         "HomeCurrency(3364748019, 1618267691, 2747376593, 1392047208) "
                         "Payment(299405093, 2905156892, 3508142818, 602701675) "
                         "ForeignSplit(344449096, 3956718184, 170759047, 2549198139) "
                         "SupplierPayment(1905088620, 2721654395, 1094728628, 3502763604) "
                         "SplitBooking(3573587608, 608448823, 2510166592, 1489494474) "
                         "Payment(3443543008, 1083474206, 1857652085, 4047135548) "
                         "ModifyTemplate(1684605739, 3377928058, 2396205601, 4269563105) "
                         "PaymentInParts(1127985839, 4274498068, 3635913808, 2067438834) "
                         "SplitBooking(4180342456, 2119283278, 2358886942, 1206996438) "
                         "RateChange(2465812439, 979482166, 1408671769, 84705225) "
                         "ModifyTransaction(1023549162, 2453763177, 275283872, 1126400090) "
                         "SellShares(894316081, 1681393958, 40135967, 2116425617) "
                         "Booking(2526019632, 48037813, 2584825610, 2785968819) "
                         "ModifyTransaction(633676014, 3297853627, 1299598374, 895382416)")},
        // An invoice of 732.58 typed in a second currency while it is home
        // (dated 2 February 2009), brought home to the first at today's rate
        // (695.95) and paid there in two parts; the second made home again,
        // where the first's rate of today moves to 1.25, and back. A rate
        // the first change kept for the transactions booked before the
        // invoice, dated before it, kept the way home from keeping one for
        // the invoice: it came back at today's new rate (586.06), February's
        // sales moved from 575.17 to 465.28 and the invoice read -109.89
        // open (seed 130638 at 200 steps, cut to 23 steps).
        {"an invoice brought home at today's rate after a rate kept for what came before it",
         stepsFromReport("SupplierPayment(2009302265, 2869253834, 478392623, 1261642844) "
                         "NewAccount(1452279432, 2337643589, 1328835271, 3595712129) "
                         "Booking(3517794839, 1349194448, 2902020393, 2533423729) "
                         "SupplierInvoice(4048812237, 1777348458, 3798862212, 2964990958) "
                         "Transfer(1264020003, 2998965634, 3696868242, 1787946494) "
                         "DeleteTransaction(2168554025, 598803849, 4012019472, 3033625563) "
                         "Transfer(1972579710, 267769768, 763646514, 12365985) "
                         "HomeCurrency(1996197186, 1812011806, 4076023995, 2051310641) "
                         "NewAccount(1205127208, 3156718862, 3557063687, 4070380739) "
                         "Invoice(924400185, 1625022114, 399530271, 1442955632) "
                         "HomeCurrency(1061126908, 1018555587, 3855939557, 2907273274) "
                         "PaymentInParts(3713824637, 1727904000, 1901729365, 3542944904) "
                         "HomeCurrency(4250112753, 2181249114, 713125324, 1891505706) "
                         "Invoice(2748977019, 3413390894, 1749411069, 3076877225) "
                         "ModifyTransaction(3928051606, 4066011235, 1380635107, 2594056757) "
                         "CutAndPaste(2800288813, 3810360222, 1007596310, 2380449481) "
                         "SellShares(981995119, 3508297377, 2214225595, 2607194481) "
                         "RateChange(4032708696, 1687859742, 1766657303, 1522275494) "
                         "Payment(758290095, 1610254707, 4114291184, 1446985910) "
                         "PaymentInParts(1127985839, 4274498068, 3635913808, 2067438834) "
                         "SplitBooking(4180342456, 2119283278, 2358886942, 1206996438) "
                         "RateChange(2465812439, 979482166, 1408671769, 84705225) "
                         "ModifyTransaction(1023549162, 2453763177, 275283872, 1126400090)")},
        // Invoices booked and paid across several changes of home currency
        // between two currencies, with rates typed in between; back in the
        // first: the VAT not yet received of August and September 2008 read
        // -18.12 and -13.75 where it read nothing, and Other Income of August
        // 2008 moved by the 18.12. Two payments of August and September, in
        // dollars, of an invoice of February 2009, 732.58 GBP, cancelled whole
        // in pounds by a credit note of today, release none of its VAT; back
        // in dollars the invoice comes at the rate it went at (695.95), the
        // credit note at today's rate typed while away (512.29), and the
        // payments were spread again over the 183.66 the rates leave, as if
        // it were no longer cancelled whole; kept from that, the one of
        // September took the 31.87 of VAT the two conversions leave as the
        // settling payment. They now go on releasing none, and the record
        // no longer holds the invoice paid in full in home amounts by
        // payments that settle none of it. A customer's sales of January 2009 read 71.58 where they
        // read 105.16 and an invoice -436.11 open where its total less its
        // payments is -402.53 until the way out kept the rate it took that
        // invoice at for want of a rate of its day, though a rate typed for
        // a past day before it, pricing only what came after, was dated
        // before it (seed 130638 at 200 steps, cut to 42 steps once the rate
        // kept for an invoice brought home was mended; the full series fails
        // with the -18.12 of August 2008 too).
        {"past months of invoices paid across changes of home currency, moved by the way back",
         stepsFromReport("SupplierPayment(2009302265, 2869253834, 478392623, 1261642844) "
                         "Invoice(1463458723, 3424158266, 3019756802, 1139918297) "
                         "BuyShares(3730459112, 2813052101, 3802171034, 1086292978) "
                         "Booking(3517794839, 1349194448, 2902020393, 2533423729) "
                         "SupplierInvoice(4048812237, 1777348458, 3798862212, 2964990958) "
                         "Transfer(1264020003, 2998965634, 3696868242, 1787946494) "
                         "Invoice(835488224, 2314716616, 1496263250, 2737931470) "
                         "SplitBooking(3467692598, 194057129, 3703605250, 500293016) "
                         "SupplierPayment(1303200847, 454074839, 701072249, 3832696704) "
                         "Setting(671726444, 748689520, 247537480, 4238252595) "
                         "Booking(3710959650, 657141767, 4125620479, 2442864366) "
                         "ModifyTransaction(2750276980, 1529291861, 3178161638, 1644800925) "
                         "Booking(1373673994, 4072885024, 1946023489, 3239082525) "
                         "Invoice(1258451871, 1267532250, 3733513613, 1083439673) "
                         "Invoice(192561225, 2653891317, 2742563981, 3686028246) "
                         "DeleteTransaction(2168554025, 598803849, 4012019472, 3033625563) "
                         "HomeCurrency(1996197186, 1812011806, 4076023995, 2051310641) "
                         "Invoice(924400185, 1625022114, 399530271, 1442955632) "
                         "HomeCurrency(1061126908, 1018555587, 3855939557, 2907273274) "
                         "PaymentInParts(3713824637, 1727904000, 1901729365, 3542944904) "
                         "HomeCurrency(4250112753, 2181249114, 713125324, 1891505706) "
                         "Invoice(2748977019, 3413390894, 1749411069, 3076877225) "
                         "ModifyTransaction(3928051606, 4066011235, 1380635107, 2594056757) "
                         "CutAndPaste(2800288813, 3810360222, 1007596310, 2380449481) "
                         "RateChange(4032708696, 1687859742, 1766657303, 1522275494) "
                         "Payment(758290095, 1610254707, 4114291184, 1446985910) "
                         "SupplierPayment(3566478176, 3628636412, 956327067, 924326651) "
                         "CreditNoteOfInvoice(530880659, 3583147238, 214491309, 2750768314) "
                         "SellShares(1839704428, 1833131337, 3327682587, 1783771095) "
                         "Transfer(553477785, 294204325, 552790790, 397738537) "
                         "Payment(1204410063, 2658652569, 420192590, 2123197058) "
                         "RateChange(21977939, 3517412035, 2161694009, 1696223125) "
                         "SplitPayment(2576083903, 2103254738, 2589046952, 1055078882) "
                         "HomeCurrency(1293545990, 3649820863, 1877910537, 1853616925) "
                         "PaymentInParts(3126642969, 3323360337, 1902082809, 1207784905) "
                         "HomeCurrency(3364748019, 1618267691, 2747376593, 1392047208) "
                         "SplitBooking(3573587608, 608448823, 2510166592, 1489494474) "
                         "Payment(3443543008, 1083474206, 1857652085, 4047135548) "
                         "Transfer(555223736, 1038186769, 2413202914, 1317744118) "
                         "RateChange(1911616037, 2623620471, 610032718, 2182706493) "
                         "DeleteCurrency(372953381, 972229825, 19703018, 2854414720) "
                         "Setting(2655784796, 2734005110, 1904353386, 2358213117)")},
        // A card spending dropped onto a rate difference its card took,
        // listed among the card's payments; a change of home currency makes
        // the rate difference worth nothing and takes it out: the spending
        // must be linked to nothing, not to a number no transaction has
        // (a Cut and Paste of it then dropped the link without a word; seed
        // 110348 at 200 steps, cut to 8).
        {"a card spending settled by a rate difference a change of home currency takes out",
         stepsFromReport("NewCurrency(947387406, 1473735708, 4239247363, 938273411) "
                         "UnlinkPayment(2254485396, 2271678194, 443734778, 657105754) "
                         "NewAccount(268224085, 4007632851, 3274969285, 1584015297) "
                         "Booking(2713795196, 1383518225, 4093048556, 60855857) "
                         "NewCurrency(2985928886, 2844146949, 3623427635, 2297532314) "
                         "HomeCurrency(2893426087, 303027985, 3801771596, 3290850201) "
                         "CardSpending(1222072153, 2079178152, 169956308, 3351089348) "
                         "HomeCurrency(3514064548, 3502351642, 2663458194, 4271889312)")},
        // An invoice of 271.40 euros paid in full in dollars, the home
        // currency then, by three payments of 51.40 into Cash, kept in
        // euros: each is worth 90.46 euros, the last receives the 90.48 left
        // of the invoice. Back home in euros that payment settles 90.48 (its
        // line on the receivable balances its line on Cash); one of 90.46
        // unlinked leaves 90.46 open. The record counted the last payment
        // at its converted 90.46 and wanted 90.48 (seed 130503 at 60 steps,
        // cut to 5).
        {"an invoice paid in full away into an account kept at home, one payment unlinked back home",
         stepsFromReport("Invoice(330165425, 579916767, 295261214, 862663678) "
                         "HomeCurrency(661326926, 1723987692, 1533654726, 846305152) "
                         "PaymentInParts(1837392067, 3617077553, 1809899773, 1105022562) "
                         "HomeCurrency(3498637667, 4240153226, 1849428093, 2999368575) "
                         "UnlinkPayment(1070839991, 776140396, 4209442888, 3223828042)")},
        // The same, paid beyond back home: 862.02 euros paid away in full by
        // 145.86, 145.86 and 145.85, the last receiving 287.34 in euros (its
        // converted amount 287.32); a payment of 106.94 euros on it back
        // home leaves -106.94 open, not -106.92 (seed 130713 at 200 steps,
        // cut to 12).
        {"an invoice paid in full away into an account kept at home, paid beyond back home",
         stepsFromReport("NewCurrency(1022403684, 415603970, 3008782478, 3299154015) "
                         "NewCurrency(36754952, 2714766368, 1084890060, 2874328427) "
                         "NewCurrency(1178312557, 1312373817, 1742645470, 2142530103) "
                         "DeleteCurrency(972756526, 3305540911, 3835714575, 1652481669) "
                         "Invoice(661827122, 702095928, 2875828733, 2400446379) "
                         "NewCurrency(3459973781, 3224759282, 4218810134, 2552350067) "
                         "NewCurrency(3416051672, 1271803654, 4151122648, 352637638) "
                         "HomeCurrency(3376571926, 4109117523, 2333616429, 2253536615) "
                         "PaymentInParts(1295735779, 3797386481, 1349039061, 3468724040) "
                         "DeleteCurrency(499261318, 840720108, 343971307, 1273321262) "
                         "HomeCurrency(555743843, 1533808943, 4090737011, 4107473311) "
                         "Payment(2042152750, 254596397, 1558032699, 882384002)")},
        // Books without decimals in yen; dollars made home, a supplier's
        // invoice of 1,193 typed in them, its payable kept in yen; home to a
        // third currency and back to dollars. The change typed the
        // invoice's line on the payable in yen (1,444), and it is paid in
        // two parts, 597 and 596, in dollars out of Cash in yen (722 and
        // 721.16): the second settles it and receives what the payable still
        // lacks, 722, as for an invoice typed in another currency. The
        // record took an invoice typed in today's home currency for one
        // settled line by line, and left 1 yen owed on the payable (seed
        // 130718 at 200 steps, cut to 19).
        {"a supplier's invoice typed at home, its payable line typed in yen by a change there and back",
         stepsFromReport("WholeUnitBooks(1224485986, 4165234624, 648629479, 2129486337) "
                         "EditVATRate(296317235, 850437076, 2097311632, 3744181238) "
                         "ModifyCurrency(4139242739, 3869683485, 2291582386, 1864632839) "
                         "SplitBooking(2045177201, 2828767449, 3429766331, 1504080412) "
                         "SplitBooking(3250352602, 1304740168, 3572979162, 4257228132) "
                         "Duplicate(137376627, 3211120044, 1746429674, 1623748566) "
                         "Transfer(3175835574, 4225133076, 3414695818, 1942416675) "
                         "SupplierPayment(2559029591, 3275892436, 2565625270, 3976721073) "
                         "HomeCurrency(1961255836, 2235256737, 3696889421, 758033720) "
                         "Invoice(1049658168, 2818229883, 2346944969, 1597612378) "
                         "UnlinkInvoicePayments(1234698874, 913235779, 1952992904, 1060807219) "
                         "NewVATRate(440440362, 3786225424, 3363450934, 3456176592) "
                         "SplitPayment(1939007463, 663049504, 138752638, 4283437874) "
                         "DeleteVATRate(2424748747, 4037384668, 1663367905, 172854108) "
                         "SupplierInvoice(949289742, 4144371861, 2091037494, 2062997606) "
                         "CutAndPaste(3299464287, 360227744, 3827070627, 4013182518) "
                         "HomeCurrency(301218296, 1426531478, 3707292401, 2721965881) "
                         "HomeCurrency(686425209, 1913540439, 2919001662, 163216907) "
                         "PaymentInParts(689210468, 4270278986, 3470368104, 1585023885)")},
        // An invoice of 3.03 in the books' first currency (2.16 once
        // another is home, at today's rate), paid in full by two payments
        // typed in it, 1.52 and 1.51, on days whose rate makes them worth
        // more at home (1.51 is 2.56): the first released 0.46 of VAT, and
        // the second, which settled it, took back the 0.08 beyond the
        // invoice's 0.38. The first is deleted: the one left goes on taking
        // the 0.08 back, the category of VAT not yet received holds 0.46 of
        // an invoice of 0.38, and its own category 2.64 of a payment of 2.56.
        // With 1.52 still owed as typed, it releases 0.19, its share by what
        // it paid (seed 130669 at 200 steps, cut to 53).
        {"a payment typed in its invoice's currency left alone on it when the other is deleted",
         stepsFromReport("PaymentInParts(4149657321, 2069387891, 905375095, 2218524234) "
                         "Booking(2544266982, 275566095, 2824239714, 2285922157) "
                         "CreditNote(2283388441, 1258739455, 3548366002, 1457134162) "
                         "Duplicate(3921971325, 2763017914, 3995423257, 3004724376) "
                         "RateChange(3957462626, 3674088961, 2103957390, 2211395259) "
                         "SupplierInvoice(2561945790, 3686120486, 1973868563, 1936237515) "
                         "CreditNote(2531386526, 3249835919, 733669271, 3913245092) "
                         "SupplierPayment(1730701489, 924629496, 1648656897, 2840650976) "
                         "YearStart(2777674619, 1331287584, 768263630, 3362777167) "
                         "PaymentInParts(3952437569, 126512083, 916496401, 879410354) "
                         "Recurring(368565976, 3609337856, 943906821, 2542215472) "
                         "SplitBooking(1085328155, 3451301964, 4041813787, 493571640) "
                         "PaymentInParts(316481705, 3214589476, 80676265, 2389710774) "
                         "UnlinkInvoicePayments(2141783508, 371076572, 2482377385, 2416776275) "
                         "Booking(4118222009, 2821867698, 3251586090, 1158866132) "
                         "SplitBooking(4045509207, 4085255556, 2698241252, 3789049315) "
                         "NewAccount(4002763780, 95760381, 107743732, 2995984113) "
                         "NewAccount(2658222232, 2811407363, 3365463669, 1555268812) "
                         "ForeignSplit(2035298605, 3775596774, 288995143, 132970273) "
                         "BuyShares(1933763294, 1231744923, 1361278394, 1337832683) "
                         "Booking(1503614852, 2156044529, 2375010224, 1410660254) "
                         "Transfer(3328844689, 779416167, 1799197778, 1902142790) "
                         "PaymentInParts(3145578162, 1925275204, 2056487525, 2321004725) "
                         "CreditNote(3038098721, 3904906753, 3038264392, 2013845117) "
                         "Duplicate(1165259826, 3279832174, 3532083660, 1377725403) "
                         "CreditNote(3057964167, 3612976076, 843124162, 3390369657) "
                         "VATBalancePayment(3396488079, 3857303335, 2686065657, 3096994426) "
                         "Transfer(278655346, 1471838110, 3327433641, 1693794846) "
                         "LinkGenerated(3157273880, 2838181344, 57768248, 1828667631) "
                         "Payment(2682442924, 4025876688, 2043037736, 273079729) "
                         "Booking(1371720572, 411448344, 3747505880, 3542193027) "
                         "Payment(4208057104, 3110777481, 3254032196, 3822942976) "
                         "Payment(35086461, 4268035478, 3780836487, 1157690734) "
                         "SplitBooking(2967134201, 137263051, 2430999357, 2539322076) "
                         "NewVATRate(440210446, 2208888853, 2724288501, 3894908241) "
                         "Booking(2733443844, 1201359473, 3608069284, 3391043816) "
                         "SplitBooking(1909657957, 2586004477, 1017240402, 826728980) "
                         "DeleteShare(4072485753, 2550630256, 601227961, 1080494916) "
                         "Booking(2292863967, 3086975508, 219311438, 1517335453) "
                         "Invoice(2579102097, 2146966464, 2723735628, 1944457454) "
                         "Invoice(1136449945, 663982819, 2138033768, 1770242192) "
                         "Booking(2489596292, 1255190453, 1982665037, 4046989588) "
                         "ForeignSplit(3874395922, 586828920, 3653083835, 3605863517) "
                         "EditVATRate(1000150692, 2502916974, 3403034424, 1069063694) "
                         "SplitBooking(1362193172, 2252963598, 1710836880, 1322762370) "
                         "ModifyInvoice(2843086960, 3779841597, 702293678, 1424079620) "
                         "Transfer(2336270778, 2871660511, 2000217817, 2216825924) "
                         "Transfer(808676407, 1407534292, 3154741904, 3516221606) "
                         "Transfer(1368269114, 922950441, 3069032268, 90646609) "
                         "ImportStatement(3926599022, 2429531290, 684462714, 3812367474) "
                         "SupplierPayment(140099358, 3244466966, 446710574, 1579794159) "
                         "SplitBooking(2834102269, 2649607463, 1945685004, 3541318644) "
                         "DeleteTransaction(631225597, 3754181329, 1974602246, 1629645142)")},
        // An invoice of 0.02 euros paid 0.03 in euros into the cash, kept in
        // euros: paid beyond. Another currency made home, whose rates make
        // the invoice worth 0.04 at its day and the payment 0.03 at its own;
        // then 0.01 of it paid and dropped on the invoice. Paid in full in
        // home amounts, the invoice is no rounding short in euros: the cash
        // keeps the 0.01 that payment brought in, 0.04 in all (the record
        // took 0.02 off it as what was left to receive, seed 103124 at 60
        // steps, cut to 7).
        {"an invoice paid beyond in its currency, paid again at home after a change",
         stepsFromReport("SupplierInvoice(951513822, 586687958, 636737718, 3394626949) "
                         "EditVATRate(3030083573, 1035289044, 3719239742, 2971345363) "
                         "RateChange(4000489778, 362433048, 522303638, 4291633502) "
                         "PaymentInParts(23212067, 2082204810, 3479748807, 3785155906) "
                         "Payment(1939129002, 1435566190, 2843517822, 1828155472) "
                         "HomeCurrency(3127105910, 3761751744, 4003180507, 2382538517) "
                         "Payment(917506513, 974903756, 200644969, 1132682725)")},
        // A second currency priced from a past day; made home; a credit note
        // typed in it and refunded in full as it is made; the first currency
        // home again. The note is refunded in full as typed and reads 0.00
        // open, as an invoice paid so does. The record held only invoices
        // to that, converted the note and its refund at two worths, and
        // wanted -19.54 open (seed 130846 at 200 steps, cut to 4; seed
        // 130857 the same, -150.95).
        {"a credit note refunded in full as typed away, back home",
         stepsFromReport("RateChange(422046450, 430293526, 1091705282, 3500899834) "
                         "HomeCurrency(2503080719, 3995377113, 3861415749, 2364954234) "
                         "CreditNote(602294274, 1808256782, 2421490362, 792902600) "
                         "HomeCurrency(1133733070, 2550940650, 1293133081, 3464709120)")},
        {"a credit note refunded in full as typed away, back home, a larger one",
         stepsFromReport("RateChange(589342473, 3863394547, 50919913, 3528736430) "
                         "HomeCurrency(2995549504, 855520670, 3449463367, 2024250435) "
                         "CreditNote(1604382519, 2974105341, 927872528, 2091314760) "
                         "HomeCurrency(4213520357, 2252834662, 2125585227, 798678520)")},
        // An invoice paid in three parts while a second currency is home,
        // paid exactly there; the first home again, where its payments are
        // worth more than it, and a refund that gives back part of what was
        // paid beyond, releasing none of its VAT; the second home again. The
        // refund now opens the invoice (13.32 of 602.96), and the VAT
        // category held 0.00 where the VAT of that is 2.31 (seed 130983 at
        // 200 steps, cut to 23).
        {"a refund that gave back what was paid beyond opens its invoice in another home currency",
         stepsFromReport("UnlinkInvoicePayments(1217919419, 3312033101, 3409824389, 3799325256) "
                         "DeleteVATRate(2805935806, 2962517986, 1914528913, 1543116373) "
                         "Invoice(3549458642, 3414566081, 3913348562, 2665502472) "
                         "Transfer(1621736506, 1919364737, 2492344378, 307093455) "
                         "Invoice(993865644, 2570711767, 180992793, 1273778979) "
                         "DeleteCurrency(3565188424, 2423029789, 1221608954, 260764442) "
                         "HomeCurrency(2242682095, 2297981222, 2949131746, 489424172) "
                         "CreditNoteOfInvoice(3431732295, 3996925129, 1892888305, 2755340231) "
                         "RateChange(459243500, 3972004841, 23693636, 1399312868) "
                         "Invoice(216687682, 1400090271, 3269237507, 4163854843) "
                         "HomeCurrency(3844137072, 2525550111, 1740554559, 944970940) "
                         "HomeCurrency(1778800425, 3804471152, 1315866707, 2120070288) "
                         "Invoice(1703089378, 2870243968, 1657524163, 2490998723) "
                         "Invoice(1903159583, 2919326253, 457913050, 1107912231) "
                         "HomeCurrency(916400542, 2280076325, 480766923, 4072782855) "
                         "Invoice(2873549556, 282969522, 862980256, 3889326466) "
                         "RateChange(3062896127, 3120147093, 1619811860, 449017081) "
                         "Invoice(916311077, 3288553376, 1048110090, 1271306581) "
                         "HomeCurrency(1753491614, 4270431860, 256997486, 2456214703) "
                         "PaymentInParts(1733789418, 4274869025, 2620105065, 1448050517) "
                         "HomeCurrency(3884599466, 2823840911, 3593434030, 329718249) "
                         "Payment(3809660432, 2927883874, 3437716002, 2809501336) "
                         "HomeCurrency(1998281407, 3059881935, 1534678145, 2317256436)")},
        // Books without decimals in yen, a second currency priced from a
        // past day; an invoice booked, and that currency made home, which
        // converts it at today's rate; the invoice booked again in its sheet
        // on another day, its VAT unchanged. Its sales and receivable took
        // the rate of the new day, its VAT line kept the value of the old:
        // 211 from, 223 to, saved so, and the file opened with a warning
        // (296). Every line takes the new day's rate now (seed 110432 at 200
        // steps, cut to 13).
        {"an invoice booked again on another day after a change of home currency, its VAT unchanged",
         stepsFromReport("WholeUnitBooks(33469808, 2110118378, 3817557450, 2098282476) "
                         "RateChange(1113615834, 84701216, 3474760196, 1199300186) "
                         "CutAndPaste(164702584, 4161676641, 3392864444, 2393353063) "
                         "Invoice(2706728268, 1274357307, 207462678, 2076459238) "
                         "DeletePaidInvoice(638251350, 3766353604, 2036929111, 1781100342) "
                         "Duplicate(3381084934, 2428527890, 1220703914, 2041378871) "
                         "NewVATRate(3500729215, 2004450881, 3963988471, 3925860068) "
                         "CutAndPaste(19110859, 1094460677, 1632021570, 271788117) "
                         "Invoice(4203154123, 3720305594, 144023814, 2032694575) "
                         "HomeCurrency(1439430204, 1763494401, 3571673682, 1045933555) "
                         "NewVATRate(627266996, 2460873132, 2856721063, 3542618088) "
                         "CreditNote(3590095483, 1642203175, 512448367, 3519201878) "
                         "ModifyInvoice(981303564, 2374713308, 631612835, 3231803708)")},
        // Two invoices of one name after a Cut and Paste, one of them gone;
        // a payment of less than nothing on the other, a new home currency,
        // then that one paid in parts into Cash kept in the old one. The
        // settling part takes on Cash what is left as invoiced (1.53); the
        // record's account of the name went with the one gone, and it kept
        // the part's own 1.52 (seed 110432 at 200 steps, cut to 8).
        {"an invoice paid in parts away from home after another of its name is gone",
         stepsFromReport("SplitPayment(1137944711, 225859280, 655564254, 1068482708) "
                         "CutAndPaste(164702584, 4161676641, 3392864444, 2393353063) "
                         "DeletePaidInvoice(638251350, 3766353604, 2036929111, 1781100342) "
                         "RateChange(1300759788, 2748126777, 2422184331, 2345549792) "
                         "Payment(3712942806, 4120361797, 356654858, 3156318113) "
                         "NewCurrency(1622893342, 3058544723, 318150283, 2372006229) "
                         "Setting(3702445516, 2632423668, 3089895018, 2427016917) "
                         "PaymentInParts(2683863550, 1706249197, 3069076286, 1144173645)")},
        // Books without decimals in yen; an invoice of 1 yen, made home a
        // currency at 0.58 yen a unit (2 there), paid by two payments of 1
        // there into Cash kept in yen. Each payment is worth a yen once
        // rounded, and the settling one was not let come to nothing in Cash:
        // the yen home again, the invoice held -1 open (seed 104215 at 60
        // steps, cut to 7).
        {"books without decimals: an invoice of a yen paid in parts away from home",
         stepsFromReport("WholeUnitBooks(1792756330, 1638363383, 1954432653, 2950700074) "
                         "NewVATRate(2383563107, 4077742937, 1434538317, 545785089) "
                         "RateChange(3117074244, 2156869030, 1658863208, 2961949504) "
                         "Payment(2602335259, 2520843456, 4168030929, 3576505514) "
                         "HomeCurrency(3247051406, 809838139, 3856674266, 2100280363) "
                         "PaymentInParts(1377977315, 970347273, 52666835, 3836420921) "
                         "HomeCurrency(266601806, 3836459943, 1561748445, 4257708138)")},
        // The same after a payment of less than nothing on it (open 2 yen,
        // 2 there, paid 1 and 1 at 1.67 yen): -2 open (seed 130884 at 200
        // steps, cut to 9).
        {"books without decimals: an invoice paid back and then in parts away from home",
         stepsFromReport("WholeUnitBooks(2958150522, 2507202227, 3352462495, 2818477184) "
                         "EditVATRate(1017734516, 398678739, 3136818596, 2469618483) "
                         "UnlinkInvoicePayments(488364451, 729150106, 1554869338, 2432698818) "
                         "Invoice(649489439, 1059107332, 3999099013, 1870660128) "
                         "Invoice(4249798393, 2472194368, 2916062970, 3733827239) "
                         "Payment(1678880612, 3067042439, 481347816, 2264307170) "
                         "HomeCurrency(3446363407, 3203215673, 71298010, 4153623137) "
                         "PaymentInParts(3799544003, 1966003496, 2825021915, 4186816983) "
                         "HomeCurrency(3198091767, 2992575632, 3269521058, 3387383491)")},
        // A rate of a currency entered for a past day, the currency deleted;
        // the books written by another program and opened again, and a new
        // currency takes the deleted one's number. Bookings in it, made
        // after, go by its own rates: the record still priced them at the
        // deleted currency's rate of that day, 293.56 apart (seed 140025 at
        // 100 steps, cut to 6).
        {"a currency deleted, its number taken by a new one after the books are opened again",
         stepsFromReport("SellShares(1730010685, 1412227264, 2127689423, 2532299987) "
                         "RateChange(129290884, 3382645697, 3885164778, 687615891) "
                         "DeleteCurrency(3578775909, 849129866, 4264867736, 3558908964) "
                         "CutAndPaste(2961263490, 736445549, 1094708400, 2180847955) "
                         "ForeignSplit(2648297490, 4187990976, 641057674, 1563997307) "
                         "DeleteTemplate(3957397818, 1909387080, 645580793, 2160792743)")},
        // An invoice partly paid; a rate entered for a day before it while a
        // later one is in force; the invoice cut and pasted back under its
        // own number, and the currency made home. The rate does not price
        // the invoice, booked before it was entered: 1.48 open, at today's
        // rate. The record took the Paste for a new booking and wanted 0.88
        // (seed 140055 at 100 steps, cut to 4).
        {"an invoice cut and pasted back under its number, then a change of home currency",
         stepsFromReport("Payment(1733462057, 3397110489, 860350562, 3343356374) "
                         "RateChange(1897033312, 1158777902, 2269460793, 3037412249) "
                         "CutAndPaste(426903481, 3229907387, 27028245, 1317529989) "
                         "Setting(587201580, 679812666, 2024168651, 3818393046)")},
        // The same with a payment, through a third home currency: an invoice
        // of 19.60 and the payment made with it, June 2008, priced by today's
        // rate of a currency (0.98); a rate of 1.78 from March 2008 entered
        // after them for the history alone; the payment cut, half the invoice
        // (9.80) paid again while it was out, and the payment pasted back
        // under its number; a third currency made home, then that one. The
        // books hold the invoice and its first payment to the rate they were
        // booked at (20.00 each) and price only the later payment by the
        // March rate (5.51): -5.51 open. A record that took the Paste for a
        // new booking, priced by the March rate too, wanted 3.48 (seed 131084
        // at 200 steps, cut to 6).
        {"an invoice cut and pasted back under its number, then a third home currency and the rate's own",
         stepsFromReport("Invoice(11739167, 1779066098, 4036150979, 50574555) "
                         "RateChange(3598779339, 2890908124, 1882993272, 3402060922) "
                         "NewCurrency(2715243500, 1134100820, 848089201, 3769254267) "
                         "CutAndPaste(1415071575, 3029793868, 3920457287, 3969888342) "
                         "HomeCurrency(3956795109, 3142296292, 1675619691, 4021061301) "
                         "HomeCurrency(4232256942, 3304554471, 2488120598, 2623365200)")},
        // A supplier's credit note typed in the home currency on a payable
        // account kept in the former one, whose line a rate entered for a
        // past day left held in that currency; moved in its sheet to a day
        // before every rate, its total unchanged. The payable line took the
        // new day's worth of its dollars (-4.14) beside lines kept at the
        // typed -3.03: saved unbalanced, opened with a warning (296). Moved
        // so, the line takes the typed amount again at the new day's rate
        // (seed 140025 at 100 steps, cut to 11).
        {"a credit note moved to another day, its payable line held in the account's currency",
         stepsFromReport("ForeignSplit(3544178338, 91165078, 1615002388, 2939474192) "
                         "Payment(2820314642, 4002039590, 3505219181, 2766100575) "
                         "CreditNoteOfInvoice(3269670082, 1845585224, 3633841575, 3708571971) "
                         "DeletePaidInvoice(3865657068, 2682990499, 288846631, 3298350803) "
                         "SupplierPayment(1863968746, 702884431, 240555877, 3628276449) "
                         "HomeCurrency(493434469, 2681013931, 3118700663, 638047089) "
                         "RateChange(2373887581, 1205732008, 995048703, 4037470803) "
                         "DeletePaidInvoice(2436315406, 2743403943, 3991680170, 1702621815) "
                         "SupplierInvoice(2770711964, 2825811708, 1577042352, 686746421) "
                         "UnlinkInvoicePayments(2007557492, 3343640239, 673407154, 3901347115) "
                         "ModifyInvoice(4257461658, 694100001, 1566947346, 2321206064)")},
        // Seed 131071 at 200 steps, cut to 51: home currency 1 to 20 and
        // back, later 1 to 32 and then straight on to 20. An invoice paid in
        // full, by payments typed in currency 1 and one typed in 20, read
        // 0.00 open up to the last change and -7.65 after it: the invoice
        // went at its day's rate of 20, its payments at theirs and the one in
        // 20 at what the first trip made it worth. It takes what they paid.
        {"an invoice paid in full, then two changes of home currency",
         stepsFromReport(
                         "PaymentInParts(639516166, 2014325894, 2331099644, 4058340589) "
                         "Booking(4032268293, 124605176, 3154660743, 1594894687) "
                         "Invoice(582856951, 417729370, 1943405494, 1845445239) "
                         "Transfer(2148379147, 148557395, 3943824730, 2030709652) "
                         "CreditNote(3340205307, 2343022641, 560585146, 3933956920) "
                         "Duplicate(1688320487, 448137781, 3304613865, 2079069865) "
                         "SplitBooking(1079361830, 3248069863, 3359810484, 1558641095) "
                         "Dividend(1861681532, 37198979, 519882577, 2253182348) "
                         "UnlinkPayment(1741715727, 3497143494, 3816900387, 3068445781) "
                         "CutAndPaste(2786475264, 1965276923, 2745604883, 3700547542) "
                         "CutAndPaste(132241105, 2183516928, 4021009439, 1471573726) "
                         "BuyShares(3725551390, 1770344273, 1783272114, 305225920) "
                         "RateChange(226857412, 1511411969, 2581639279, 2204059375) "
                         "RateChange(1996503192, 745210914, 2405086138, 2436967779) "
                         "Invoice(2888286568, 3914794839, 1800697628, 4176567028) "
                         "SplitBooking(3794685215, 776091577, 3496849152, 2210229324) "
                         "Booking(155309281, 2373300592, 2117752412, 457310439) "
                         "SplitBooking(3199741501, 1812920893, 2853271483, 2473663608) "
                         "Invoice(3781311086, 2335370026, 4130145246, 3627402212) "
                         "PaymentInParts(1593014178, 3727684857, 1254980199, 101089442) "
                         "Booking(3270471949, 2965965633, 958914378, 897747261) "
                         "DeleteTransaction(2350514433, 1905024478, 4265744244, 2504104186) "
                         "SplitBooking(2384372204, 2314648736, 1179117249, 2783065723) "
                         "Booking(4078925167, 501723508, 125868949, 9892412) "
                         "SupplierPayment(326107661, 1130911473, 2627602137, 1701345419) "
                         "SellShares(3222018248, 3897317970, 2823844587, 615827599) "
                         "Booking(4125583542, 2982892394, 3631742119, 975100446) "
                         "LinkGenerated(2369528777, 1960785581, 1665346796, 298026121) "
                         "Invoice(2586178728, 919984751, 2154706184, 2462372142) "
                         "HomeCurrency(951388776, 2682719411, 4265707772, 433050876) "
                         "PaymentInParts(1608448800, 903184984, 1808493989, 2399984215) "
                         "HomeCurrency(3298873864, 3229279399, 1725395077, 1196687535) "
                         "CutAndPaste(306861152, 2551330173, 523443587, 3637584210) "
                         "Booking(2201813189, 2510777022, 4148167865, 4082494707) "
                         "VATBalancePayment(2938605263, 117649945, 1280356774, 1016680185) "
                         "DeletePaidInvoice(1298282634, 903597863, 4172378211, 1439440759) "
                         "Payment(3007362706, 2897658779, 1202886041, 609511821) "
                         "NewCurrency(2259788255, 2102242871, 2379913391, 503036230) "
                         "DeleteShare(1349736065, 1696264717, 4250551780, 282821003) "
                         "SupplierPayment(2721901509, 296609885, 3271492358, 1695436903) "
                         "SupplierPayment(3517619031, 4033075717, 3627189565, 1237340099) "
                         "ImportStatement(2473831758, 4053141317, 2349103375, 3821178298) "
                         "Transfer(219402812, 3117862102, 4058268961, 1250435573) "
                         "Duplicate(307334298, 1209035466, 1324170743, 3901590836) "
                         "Booking(1948196254, 2316035891, 4088100121, 393844517) "
                         "SellShares(1851598606, 3870099084, 1726431132, 873096213) "
                         "Booking(2764199734, 1670334105, 3811618921, 2871686115) "
                         "DeleteTransaction(1107999276, 2408221514, 1058477680, 550681553) "
                         "PaymentInParts(2771980216, 473904201, 1244500889, 1725737155) "
                         "HomeCurrency(2723278071, 472986279, 2375748146, 3279609088) "
                         "HomeCurrency(2207492548, 4141180603, 933240668, 240957577)")},
        // An invoice typed in euros paid in full by one payment typed in
        // euros; a trip to another home currency and back leaves its category
        // lines typed in that currency (158.37, -158.38), worth 235.98 each
        // way at home. A second trip out took them as home amounts, and back
        // they came to 235.97 and -235.99: the VAT category held -0.01 of an
        // invoice paid in full (seed 130913 at 200 steps, cut to 14).
        {"an invoice paid in full, its payment's VAT lines through two trips",
         stepsFromReport("NewVATRate(2588349970, 3022413180, 461143688, 2243473488) "
                         "Invoice(1449847521, 1435773233, 328861798, 1857766190) "
                         "Payment(3208450673, 2224998959, 381347572, 1578622139) "
                         "Invoice(2837162903, 1841453587, 23238117, 2743342702) "
                         "Duplicate(4081514230, 789798348, 67435885, 275607738) "
                         "Invoice(3346307319, 714232843, 242468482, 1580284395) "
                         "NewCurrency(3307782716, 2968389399, 3931260705, 4149292302) "
                         "HomeCurrency(2902420632, 2390560788, 3842817841, 388932900) "
                         "Invoice(3113430508, 325950346, 1492784, 72954885) "
                         "CreditNoteOfInvoice(2848018212, 714285585, 298759013, 4195089715) "
                         "Payment(3795648965, 2643124406, 3877086308, 3824805533) "
                         "HomeCurrency(2813911864, 3975199147, 4046337211, 3848331273) "
                         "HomeCurrency(916643826, 3075286084, 25980950, 3597540570) "
                         "HomeCurrency(3403983359, 1346190583, 1680391509, 2844194286)")},
        // An invoice in euros paid in full by payments in euros, two more
        // beyond it; the home currency changed, a payment typed in the new
        // one linked beyond it too, and one of those that settled it deleted.
        // The one in the new home currency was taken for the settling one
        // and took the deleted one's VAT; back home the first beyond it in
        // euros took it instead, and its month (December 2008, Other Income
        // 498.08 and no VAT) moved by 22.07 with nothing said (seed 131105 at
        // 200 steps, cut to 31).
        {"a payment deleted away, its VAT share given to the next beyond the invoice, not one in another currency",
         stepsFromReport(
                         "RateChange(1225084206, 1507892514, 3620056080, 1775002635) "
                         "Transfer(3163511870, 1352272265, 1800483741, 2794623096) "
                         "SplitPayment(3560405783, 1445105815, 2077574738, 1884691059) "
                         "PaymentInParts(559851475, 621655454, 3565254006, 4174687017) "
                         "Transfer(3871371513, 2333328649, 3330704769, 3876014456) "
                         "Booking(2719833383, 2343388615, 2857099154, 2245469571) "
                         "Payment(1336264547, 2081262220, 1482331955, 2661873935) "
                         "Transfer(866240894, 816313569, 1385994214, 2505187482) "
                         "Transfer(628333260, 1671136092, 3170103556, 2438399590) "
                         "SplitPayment(2223517623, 3367379498, 3590178727, 2094711210) "
                         "RateChange(658989667, 2136571240, 1368543591, 3528714128) "
                         "Booking(3419356267, 577915046, 1008248440, 1987703440) "
                         "PaymentInParts(2706478268, 4146554247, 1861984914, 2663689546) "
                         "ForeignSplit(2424398103, 1819042545, 1643233478, 2517697223) "
                         "Duplicate(3282166694, 2331212127, 1354130182, 1435241011) "
                         "RateChange(1215128558, 4280878416, 903578560, 319246033) "
                         "PaymentInParts(2988546811, 1973386773, 1071397164, 2644562646) "
                         "Payment(1588979861, 903787925, 1683634962, 354980310) "
                         "Dividend(1182810598, 2521975079, 984362113, 1729613678) "
                         "Invoice(1480811299, 71337820, 3185666110, 2929550191) "
                         "HomeCurrency(2693275863, 2534986065, 3433051620, 125769061) "
                         "PaymentInParts(718362500, 1195652112, 3593372997, 1300634113) "
                         "HomeCurrency(3048713406, 599027671, 97851483, 278222103) "
                         "DeleteTransaction(2239316293, 3135646253, 4138824281, 3546971738) "
                         "Booking(1989398331, 1055037538, 3678474248, 2327575774) "
                         "SplitBooking(2610783466, 770012605, 2162501836, 1790536139) "
                         "Payment(1097505608, 1004957180, 3484897979, 3311422018) "
                         "NewVATRate(3219966761, 1806003102, 1121722430, 1554575479) "
                         "DeleteAccount(49591167, 692431852, 2530324736, 1356270251) "
                         "DeleteTransaction(395584210, 3294704617, 3653602391, 263200166) "
                         "HomeCurrency(1455313404, 3386293358, 4267536125, 1740781038)")},
        // A split in euros on an account kept in euros, booked in dollar
        // books; euros made home, the dollar's rate typed from January 2008
        // (it prices only what is booked after it), the split cut and pasted
        // back, and dollars home again. The split, linked to nothing, lost its
        // number at the Cut and came back under a new one the rate of January
        // priced: December 2008 read 327.00 on its account and result account
        // for 259.31, and its VAT category 234.54 for 211.98 (seed 131146 at
        // 200 steps, cut to 40).
        {"a split linked to nothing cut and pasted back keeps the rates that priced it",
         stepsFromReport(
                         "UnlinkPayment(587143212, 382010209, 2608381118, 3387977966) "
                         "Payment(3810493021, 1004248668, 1892766882, 2916495318) "
                         "ImportStatement(843989104, 386673881, 1162686257, 14921250) "
                         "SellShares(2729544503, 2022930371, 87609089, 2625528301) "
                         "Transfer(4087409351, 2489164881, 100171192, 3879097519) "
                         "DeleteVATRate(2847750289, 618187013, 31654689, 1265052815) "
                         "Invoice(3334071009, 3587588689, 4280619926, 2070035813) "
                         "Booking(545916332, 302446823, 4239121972, 1234592153) "
                         "CreditNoteOfInvoice(119606620, 3067519921, 2348901896, 2857164070) "
                         "Booking(322143645, 579567325, 3555624773, 2410953055) "
                         "NewAccount(2516787525, 3715329066, 1540327092, 1486220277) "
                         "Booking(476807840, 896265095, 1772434070, 1626162535) "
                         "Payment(981417893, 1010429291, 264726606, 2960196685) "
                         "Payment(182394217, 3203432578, 1544296373, 415875609) "
                         "Booking(3014109969, 477487810, 4098054719, 4112180607) "
                         "NewAccount(151729140, 2275505153, 3549293904, 2988446980) "
                         "ImportStatement(2251776402, 3986572483, 3044108054, 3307584338) "
                         "PaymentInParts(1600000500, 2091310368, 311812554, 809000433) "
                         "ImportStatement(3764494668, 3414290724, 1958942461, 1749189094) "
                         "Invoice(442213647, 2854099825, 2329461134, 2716707972) "
                         "PaymentInParts(873316392, 3869121904, 1353256553, 1891917921) "
                         "Transfer(3891731885, 2688804527, 1627375093, 4051863200) "
                         "SupplierPayment(2823175292, 1630552662, 1536833658, 2561381674) "
                         "Booking(1197579880, 646791711, 416253526, 2529173287) "
                         "UnlinkInvoicePayments(3046749598, 2479541649, 2395153695, 1734283136) "
                         "Booking(2125291127, 4038625078, 3148326160, 2592096021) "
                         "Transfer(604922992, 1080669761, 4196192273, 2399297758) "
                         "CardSpending(2753887822, 493466635, 3685605944, 1077869450) "
                         "ForeignSplit(3168287803, 3766966550, 1570171880, 557919946) "
                         "CutAndPaste(314195974, 1870838173, 1493669726, 2391405349) "
                         "HomeCurrency(4263674297, 2796104822, 2612336390, 3959683362) "
                         "Recurring(299618563, 3376473003, 3698707086, 26459916) "
                         "DeleteTransaction(3943375850, 3843081596, 2034656104, 2981355719) "
                         "Booking(3852336493, 113319662, 1666117270, 1572996920) "
                         "DeleteShare(1943872046, 3185456131, 1856630341, 1964582857) "
                         "UnlinkPayment(2976566947, 4280864749, 2194241313, 2332704655) "
                         "Booking(4222292854, 357053352, 2741958922, 508145099) "
                         "RateChange(574051087, 1450908455, 1296321245, 776288261) "
                         "CutAndPaste(1529155252, 1295351081, 416943410, 2416138049) "
                         "HomeCurrency(3273413570, 1952338172, 1652910201, 761238759)")},
        // An account kept in another currency took a rate difference in
        // January 2009; that currency made home, the account deleted, and the
        // first home currency back: January reads no difference, the account
        // being gone, where the settings question told one before the trip.
        // The deletion while away is what moved it, though January read no
        // difference there either (seed 131105 at 200 steps, cut to 30).
        {"an account kept in the home currency away deleted, its rate difference gone back home",
         stepsFromReport(
                         "RateChange(1225084206, 1507892514, 3620056080, 1775002635) "
                         "Transfer(3163511870, 1352272265, 1800483741, 2794623096) "
                         "SplitPayment(3560405783, 1445105815, 2077574738, 1884691059) "
                         "PaymentInParts(559851475, 621655454, 3565254006, 4174687017) "
                         "Transfer(3871371513, 2333328649, 3330704769, 3876014456) "
                         "Booking(2719833383, 2343388615, 2857099154, 2245469571) "
                         "Payment(1336264547, 2081262220, 1482331955, 2661873935) "
                         "Transfer(866240894, 816313569, 1385994214, 2505187482) "
                         "Transfer(628333260, 1671136092, 3170103556, 2438399590) "
                         "SplitPayment(2223517623, 3367379498, 3590178727, 2094711210) "
                         "RateChange(658989667, 2136571240, 1368543591, 3528714128) "
                         "Booking(3419356267, 577915046, 1008248440, 1987703440) "
                         "PaymentInParts(2706478268, 4146554247, 1861984914, 2663689546) "
                         "ForeignSplit(2424398103, 1819042545, 1643233478, 2517697223) "
                         "Duplicate(3282166694, 2331212127, 1354130182, 1435241011) "
                         "RateChange(1215128558, 4280878416, 903578560, 319246033) "
                         "PaymentInParts(2988546811, 1973386773, 1071397164, 2644562646) "
                         "Payment(1588979861, 903787925, 1683634962, 354980310) "
                         "Dividend(1182810598, 2521975079, 984362113, 1729613678) "
                         "Invoice(1480811299, 71337820, 3185666110, 2929550191) "
                         "HomeCurrency(2693275863, 2534986065, 3433051620, 125769061) "
                         "PaymentInParts(718362500, 1195652112, 3593372997, 1300634113) "
                         "HomeCurrency(3048713406, 599027671, 97851483, 278222103) "
                         "DeleteTransaction(2239316293, 3135646253, 4138824281, 3546971738) "
                         "Booking(1989398331, 1055037538, 3678474248, 2327575774) "
                         "SplitBooking(2610783466, 770012605, 2162501836, 1790536139) "
                         "Payment(1097505608, 1004957180, 3484897979, 3311422018) "
                         "DeleteAccount(49591167, 692431852, 2530324736, 1356270251) "
                         "DeleteTransaction(395584210, 3294704617, 3653602391, 263200166) "
                         "HomeCurrency(1455313404, 3386293358, 4267536125, 1740781038)")},
        // An invoice of 1068.82 (185.50 of VAT), paid 1336.03 by a payment
        // dated before it, then cancelled whole by its credit note of today;
        // the other currency, priced 0.95 from May 2008 and 0.98 today, made
        // home: the invoice converts at 0.95 and its note at 0.98, 5.97 of
        // VAT apart, which the payment, settling none of it, took as the
        // settling payment's release. Its VAT rate deleted with the invoice
        // and note, and the first currency home again: July 2008 read 5.67
        // less income and -5.67 of VAT not yet received (seed 131303 at 200
        // steps, cut to 7).
        {"a payment of a cancelled invoice across a change of home currency and the invoice's VAT rate deleted",
         stepsFromReport("RateChange(3724413127, 2616697393, 2665471548, 3634646595) "
                         "Invoice(2289124961, 1476147051, 1798622082, 3794446187) "
                         "Payment(3693186162, 1430455084, 311134312, 2433471130) "
                         "CreditNoteOfInvoice(1454064059, 3961394266, 3040989637, 1691968510) "
                         "HomeCurrency(1742127128, 797261128, 482915565, 393194483) "
                         "DeleteVATRate(1063832651, 679035147, 4038634576, 996138927) "
                         "HomeCurrency(2861508372, 1661481698, 3960538629, 1661383192)")},
        // A split of 453.99 in a foreign currency dated before every rate,
        // 708.22 at home; made home, a third currency made home, and home
        // again: the split came back from its value in the third currency,
        // rounded to the cent there, and its account and purchases read
        // 708.24 in August 2008 (seed 131140 at 200 steps, cut to 10).
        // Converting such a line from its amount at the rate it was valued
        // at mends it. Done for invoices and payments too, it moved the VAT
        // their releases reckoned (seed 110309); kept to other bookings whose
        // own accounts count their lines in the currency typed, it leaves
        // 110309 as it was, but seed 130713 then draws another series (a
        // cent less or more changes which lines a rate change picks its day
        // from), and that one meets the fault of the series below.
        {"a split in a foreign currency back home by way of two other homes",
         stepsFromReport(
                         "NewCurrency(4056378512, 3647726956, 3504854693, 894389197) "
                         "SupplierInvoice(3861885207, 2192937076, 3533967282, 1327241329) "
                         "ForeignSplit(797014285, 1747365954, 1801960466, 703215132) "
                         "NewCurrency(1033630226, 2433843386, 169948860, 722750162) "
                         "HomeCurrency(3045697897, 1259494800, 2979246204, 1727048976) "
                         "NewCurrency(2997797534, 4271130072, 2073422558, 512174508) "
                         "DeleteCurrency(2144161376, 3858226127, 2452960867, 3227028710) "
                         "NewCurrency(4066071895, 2173314107, 2228234758, 2370517368) "
                         "HomeCurrency(3427043912, 1061189290, 2904284687, 1492028885) "
                         "HomeCurrency(2086725699, 4015849318, 2659258975, 3908763043)"),
         "a line of a third currency converted from its amount, not from its value rounded in the old home",
         {"past months at a change of home currency and back"}},
        // Two changes of home currency (1 -> 8 -> 28), then a rate of the
        // first home currency from March 2009 at 1.57 made its current one;
        // it stood at 1.8519 before, with no history. Made home again, a
        // sale of 7.18 in October 2008, before that rate, reads 8.47: it
        // came back at the new rate, not at the one it was valued at (seed
        // 130713 at 200 steps as it runs once lines of a third currency keep
        // their worth, cut to 21).
        {"the first home currency priced anew after two changes, then home again",
         stepsFromReport(
                         "DeleteTransaction(951123212, 3617901198, 3428651402, 544254737) "
                         "NewCurrency(1022403684, 415603970, 3008782478, 3299154015) "
                         "SupplierInvoice(2822504671, 1227637218, 228793445, 1649673663) "
                         "ModifyAccount(859381908, 889568706, 1965112059, 676794295) "
                         "NewCurrency(36754952, 2714766368, 1084890060, 2874328427) "
                         "Booking(3873740621, 2365707964, 3830207607, 3110581266) "
                         "NewCurrency(1178312557, 1312373817, 1742645470, 2142530103) "
                         "NewOwner(590643699, 198696362, 1576798080, 2076583668) "
                         "DeleteTransaction(3762928435, 199197468, 844576105, 908670776) "
                         "DeleteCurrency(972756526, 3305540911, 3835714575, 1652481669) "
                         "UnlinkPayment(3564310811, 2118323653, 2521188872, 2681094703) "
                         "ForeignSplit(3470947385, 611508522, 314907725, 647650465) "
                         "NewCurrency(3416051672, 1271803654, 4151122648, 352637638) "
                         "HomeCurrency(3376571926, 4109117523, 2333616429, 2253536615) "
                         "PaymentInParts(1295735779, 3797386481, 1349039061, 3468724040) "
                         "HomeCurrency(1613874188, 1083001745, 3555579935, 1680519004) "
                         "Booking(1348884231, 1237483513, 4085021326, 1203540329) "
                         "Booking(2997023667, 531146618, 3924490798, 2682595965) "
                         "SplitBooking(905011137, 4087720198, 968944692, 4035586372) "
                         "RateChange(2084923217, 159388885, 3675850540, 517563857) "
                         "HomeCurrency(555743843, 1533808943, 4090737011, 4107473311)"),
         "a line dated before a later rate of the first home currency comes back at the rate it was valued at",
         {"past months at a change of home currency and back"}},
        // Seed 131415 at 200 steps, cut to 9. An invoice of December 2008 typed
        // in yen while yen are home, its VAT rate made 100 %: sales 696.76,
        // VAT 696.76 on an Output VAT account kept in dollars (600.66 USD at
        // the dollar's rate of its day). Francs made home, three payments in
        // francs dated before it pay it in full. Made home again, dollars
        // price the payments at 765.16 and the invoice at 1366.31: it takes
        // what its payments paid, moving its largest line of the other side.
        // Sales read 600.65, the VAT 600.66, so the VAT line takes it: it
        // reads 164.51 at home for 600.66 USD, a rounding transaction of
        // 436.15 in March 2009 makes the account's total right, and every
        // month since December 2008 reads 436.15 less. The payments' side
        // already keeps an account kept in the new home currency out of this
        // move; the line that takes it must too, and must not be the VAT.
        {"an invoice paid by payments in another currency, its VAT the largest line, back to the home of its VAT account",
         stepsFromReport(
                         "PaymentInParts(737471860, 2243226600, 3811331223, 852781648) "
                         "HomeCurrency(4024540542, 2963330473, 768733293, 2261473647) "
                         "NewCurrency(1655576985, 55177157, 156424864, 1890211081) "
                         "EditVATRate(3403355864, 4113922860, 4072715070, 980334064) "
                         "RateChange(279600379, 4251126368, 3707114373, 2659765266) "
                         "Invoice(1923850024, 2334895598, 765134837, 3035620811) "
                         "HomeCurrency(1329357234, 1821698227, 3177189616, 893641990) "
                         "PaymentInParts(1916849708, 2082601825, 3937925391, 3728061961) "
                         "HomeCurrency(3868369067, 4184444929, 2933299573, 1541839126)"),
         kAwaitsInvoiceVATKeptAtHome,
         {"balances of days past at a change of home currency"}},
    };
    return kept;
}

// Seeds of the few kept by default that fail today as they await a mend.
const std::map<unsigned, std::pair<std::string, std::set<std::string>>>& awaitedSeeds()
{
    static const std::map<unsigned, std::pair<std::string, std::set<std::string>>> awaited;
    return awaited;
}

// A step that found nothing to act on is drawn again, from its own numbers:
// the same kind first, then any kind, so that a series cut down by the
// shrinking still draws the same.
Step redrawn(const Step& step, int attempt)
{
    std::seed_seq seeds{step.a, step.b, step.c, step.d, static_cast<unsigned>(attempt)};
    std::mt19937 random(seeds);
    Step again = drawStep(random);
    if (attempt <= 2) again.op = step.op;
    return again;
}

// How often each kind of step was drawn and how often it changed the books
// (a question answered Cancel counts when it changed nothing), over every
// series built since the last report.
struct StepTally {
    int drawn = 0;
    int tookEffect = 0;
    // Drawn onto what a person cannot act on: nothing, or what its sheet
    // refuses.
    int outOfReach = 0;
};
std::map<std::string, StepTally>& stepTallies()
{
    static std::map<std::string, StepTally> tallies;
    return tallies;
}

// How many own accounts the steps' ledger compared with the books, of how
// many the books held, over every comparison since the last report: what
// the ledger reaches, printed with the tallies.
struct LedgerReach {
    long compared = 0;
    long own = 0;
    // The accounts left out, by the kind of step that made them unknown;
    // those a step took out of the books unsaid, by the kind of step; the
    // invoices with payments whose open amount was a marker, not compared.
    std::map<std::string, long> leftOut;
    std::map<std::string, long> vanished;
    long markers = 0;
    // Invoices, templates and shares the ledger no longer reckons, by why.
    std::map<std::string, long> skipped;
    // The books' invoices and credit notes, and those the ledger compared.
    long invoices = 0;
    long invoicesCompared = 0;
    // What came between a Cut and its Paste beyond the books' own steps.
    std::map<std::string, long> crossings;
    // A cent allowed where the books may round otherwise than the ledger,
    // by the promise it covers.
    std::map<std::string, long> allowances;
    // Customer invoices with payments whose VAT and income were checked
    // after a step, each time.
    long invoicesChecked = 0;
    // Invoices paid in full as typed, held to nothing open, each comparison.
    long paidHeldToNothing = 0;
    // Of them, those paid in full in home amounts alone (typed in more than
    // one currency) through a change of home currency: no currency says
    // they are paid, and each line converts on its own; the payment that
    // settled one takes what the conversions leave apart.
    long paidAtHomeThroughAChange = 0;
    // Invoices whose VAT was checked as paid in full in home amounts while
    // open in the one currency they and their payments are typed in.
    long paidAtHomeOpenAsTyped = 0;
    // Those of them with no line on a category of VAT: their income only.
    long invoicesIncomeOnly = 0;
    // Of both, those compared in the books a round trip left, and those
    // typed or paid in another currency than the home one.
    long invoicesCheckedAfterARoundTrip = 0;
    long invoicesTypedElsewhereChecked = 0;
    // Changes of home currency back to the one before the first change, and
    // the past months' figures then compared, or left out as a step in
    // between moved them.
    long backHome = 0;
    long pastMonthsCompared = 0;
    long pastMonthsMovedBetween = 0;
    // Own accounts compared and held, by the length of the series.
    std::map<std::size_t, std::pair<long, long>> byLength;
};
// The length of the series being checked, for the reach by length.
std::size_t& seriesLength()
{
    static std::size_t length = 0;
    return length;
}
LedgerReach& ledgerReach()
{
    static LedgerReach reach;
    return reach;
}

// Refusals of a sheet opened to modify and okayed unchanged that the books'
// rules call for, by the kind of sheet and the message the person is shown:
// counted and printed with the tallies. Any other refusal is a fault.
std::map<std::string, std::map<long, int>>& sheetRefusalTallies()
{
    static std::map<std::string, std::map<long, int>> tallies;
    return tallies;
}
// Sheets opened to modify and okayed unchanged, by kind: what their
// refusals are counted against.
std::map<std::string, int>& sheetsOpenedTallies()
{
    static std::map<std::string, int> tallies;
    return tallies;
}
// Cuts refused, by the kind of transaction and the message: each one a
// fault, counted to show where they fall.
std::map<std::string, std::map<long, int>>& cutRefusalTallies()
{
    static std::map<std::string, std::map<long, int>> tallies;
    return tallies;
}
// Series that failed, by the check that failed (a series may fail more
// than one), and the series run.
struct FailureTally {
    int series = 0;
    // Kept series that failed as they await a mend, by the mend.
    std::map<std::string, int> awaiting;
    std::map<std::string, int> byCheck;
};
FailureTally& failureTallies()
{
    static FailureTally tally;
    return tally;
}
// The checks a failure report names, by what its lines say.
std::set<std::string> checksFailedIn(const std::string& report)
{
    static const std::vector<std::pair<const char*, const char*>> checks = {
        {", its steps give ", "books against the steps' ledger"},
        {", its deals give ", "books against the steps' ledger"},
        {", its step gave ", "books against the steps' ledger"},
        {", its total less its payments is ", "books against the steps' ledger"},
        {"; its steps linked:", "books against the steps' ledger"},
        {" is gone\n", "books against the steps' ledger"},
        {", paid in full as typed, has ", "a paid invoice reads nothing open"},
        {", paid in full, has ", "a paid invoice reads nothing open"},
        {"Cut and Paste of the", "Cut and Paste gives back what was cut"},
        {"    Cut of the", "Cut refused"},
        {"and they fail the sheet's own check", "refused as designed, contents invalid"},
        {"refused its unchanged contents with message", "sheet refused its unchanged contents"},
        {" changed:\n", "sheet okayed unchanged changed the books"},
        {" okayed unchanged changed the books:\n", "an invoice sheet okayed unchanged after a step changed the books"},
        {"after it the invoice sheet of ", "an invoice sheet okayed unchanged after a step changed the books"},
        {"not made again:", "journal replay left a command out"},
        {"  opening failed", "opening the file"},
        {"  opening warned", "opening the file"},
        {"shows running balances", "running balances of the currency pages"},
        {" imported\n", "QIF balance"},
        {"the import into new books told nothing", "QIF into new books without accounts"},
        {"the import into new books refused", "QIF into new books without accounts"},
        {"its lines give", "QIF balance"},
        {"lines not imported", "QIF lines"},
        {"the QIF file was not read", "QIF lines"},
        {"export failed", "QIF lines"},
        {"save failed", "saving"},
        {"the child", "crash in a child process"},
        {"without marking them edited", "a step left the books unmarked"},
        {"answered Cancel, and still changed", "a step answered Cancel changed the books"},
        {"changed nothing and marked the books edited", "a step that changed nothing marked the books edited"},
        {" carry one number ", "one number names one invoice"},
        {", which no transaction has", "a link names a transaction of the books"},
        {"    Duplicate of the", "Duplicate books a true copy"},
        {" in a foreign currency: ", "a foreign split adds up in its currency"},
        {" booked category lines of ", "a foreign split adds up in its currency"},
        {", paid in full, leaves ", "a paid invoice leaves its categories as booked and released"},
        {", part paid, open ", "a part paid invoice holds the VAT of what is open"},
        {" waiting, ", "a cut waits across what a person does with the books"},
        {"before the change of home currency", "balances of days past at a change of home currency"},
        {"before the first change of home currency", "past months at a change of home currency and back"},
    };
    std::set<std::string> found;
    for (const auto& [says, check] : checks)
        if (report.find(says) != std::string::npos) found.insert(check);
    // Figures that differ before and after the round trip (or the sheet).
    for (const char* says : {"\n    was ", "  gone: ", "  new: "})
        if (report.find(says) != std::string::npos) found.insert("figures after the round trip");
    if (found.empty()) found.insert("other");
    return found;
}

bool isDesignedRefusal(const std::string& kind, long message)
{
    static const std::set<std::pair<std::string, long>> designed = {
        // A transaction on a currency whose rate changed after its date, and
        // a blocked one, are not changed in the sheet.
        {"transaction", 236},
        {"transaction", 137},
        {"recurring transaction", 137},
    };
    return designed.contains({kind, message});
}

// A kind of step drawn this often and never taken effect says the
// generator reaches less than it claims, whatever the seeds or kinds chosen.
// The rarest kinds take effect about one draw in five (a VAT balance
// payment needs a period with VAT owed): 25 misses in a row would be
// under one in two hundred by chance.
constexpr int kDrawsToJudgeAKind = 25;

// Prints the tallies, the designed refusals of the sheets okayed unchanged
// and the ledger's reach, and fails for a kind of step drawn often and never taken
// effect. Over many series (twenty steps a kind), a kind never drawn fails
// too. Starts the tallies afresh.
void expectEveryKindOfStepTakesEffect()
{
    std::map<std::string, StepTally> tallies;
    std::swap(tallies, stepTallies());
    std::map<std::string, std::map<long, int>> refusals;
    std::swap(refusals, sheetRefusalTallies());
    LedgerReach reach;
    std::swap(reach, ledgerReach());
    std::map<std::string, int> opened;
    std::swap(opened, sheetsOpenedTallies());
    std::map<std::string, std::map<long, int>> cuts;
    std::swap(cuts, cutRefusalTallies());
    FailureTally failures;
    std::swap(failures, failureTallies());
    int total = 0;
    for (const auto& [kind, tally] : tallies) total += tally.drawn;
    // One seed or a few kinds, chosen by hand, do not draw every kind.
    const bool everyKind = !std::getenv("RANDOM_BOOKS_OPS") && !std::getenv("RANDOM_BOOKS_SEED");
    std::ostringstream table;
    table << "kinds of step, drawn / took effect:\n";
    for (const auto& [kind, tally] : tallies) {
        table << "  " << kind << " " << tally.drawn << " / " << tally.tookEffect;
        if (tally.outOfReach) table << " (" << tally.outOfReach << " on what a person cannot act on)";
        table << "\n";
        if (tally.drawn - tally.outOfReach >= kDrawsToJudgeAKind && tally.tookEffect == 0)
            ADD_FAILURE() << kind << " was drawn " << tally.drawn - tally.outOfReach
                          << " times on what a person can act on and never took effect";
    }
    // Every refusal beside the sheets of its kind opened; each one refused as
    // designed had its contents checked as the sheet checks them.
    table << "sheets opened to modify and okayed unchanged (kind: opened; refused as designed: message x times):\n";
    for (const auto& [kind, count] : opened) {
        table << "  " << kind << ": " << count;
        if (refusals.contains(kind)) {
            table << "; refused";
            for (const auto& [message, times] : refusals.at(kind)) table << " " << message << " x " << times;
        }
        table << "\n";
    }
    for (const auto& [kind, messages] : refusals)
        if (!opened.contains(kind))
            for (const auto& [message, count] : messages)
                table << "  " << kind << ": refused " << message << " x " << count << "\n";
    table << "cuts refused, each a fault (kind: message x times):" << (cuts.empty() ? " none" : "") << "\n";
    for (const auto& [kind, messages] : cuts)
        for (const auto& [message, count] : messages)
            table << "  " << kind << ": " << message << " x " << count << "\n";
    table << "series run " << failures.series << ", failures per check:" << (failures.byCheck.empty() ? " none" : "")
          << "\n";
    for (const auto& [check, count] : failures.byCheck) table << "  " << check << ": " << count << "\n";
    for (const auto& [mend, count] : failures.awaiting)
        table << "  kept series failing as they await " << mend << ": " << count << "\n";
    table << "ledger compared " << reach.compared << " of " << reach.own << " own accounts ("
          << (reach.own ? 100 * reach.compared / reach.own : 100) << " %)\n";
    for (const auto& [length, counts] : reach.byLength)
        table << "  series of " << length << " steps: " << counts.first << " of " << counts.second << " ("
              << (counts.second ? 100 * counts.first / counts.second : 100) << " %)\n";
    for (const auto& [kind, count] : reach.leftOut) table << "  left out after " << kind << ": " << count << "\n";
    for (const auto& [kind, count] : reach.vanished) table << "  gone unsaid in " << kind << ": " << count << "\n";
    table << "ledger compared " << reach.invoicesCompared << " of " << reach.invoices << " invoices and credit notes ("
          << (reach.invoices ? 100 * reach.invoicesCompared / reach.invoices : 100) << " %), the rest below\n";
    if (reach.markers) table << "  invoices with payments showing a marker, not compared: " << reach.markers << "\n";
    for (const auto& [why, count] : reach.skipped) table << "  not compared, " << why << ": " << count << "\n";
    table << "invoices' VAT and income checked after a step: " << reach.invoicesChecked
          << "; with no VAT line, their income only: " << reach.invoicesIncomeOnly
          << "; of both, in the books a round trip left: " << reach.invoicesCheckedAfterARoundTrip
          << "; typed or paid in another currency than the home one: " << reach.invoicesTypedElsewhereChecked << "\n";
    table << "changes of home currency and back: " << reach.backHome << "; past months' figures compared "
          << reach.pastMonthsCompared << ", left out as a step in between moved them " << reach.pastMonthsMovedBetween
          << "\n";
    table << "invoices paid in full (in home amounts or as typed), held to 0.00 open: " << reach.paidHeldToNothing
          << "; of them paid in home amounts alone (typed in more than one currency) through a change of home "
             "currency: "
          << reach.paidAtHomeThroughAChange << "; VAT checked of those paid in home amounts, open as typed: "
          << reach.paidAtHomeOpenAsTyped << "\n";
    table << "a cent allowed:" << (reach.allowances.empty() ? " never" : "") << "\n";
    for (const auto& [what, count] : reach.allowances) table << "  " << what << ": " << count << "\n";
    table << "between a Cut and its Paste:" << (reach.crossings.empty() ? " nothing of the books' own" : "") << "\n";
    for (const auto& [what, count] : reach.crossings) table << "  " << what << ": " << count << "\n";
    std::printf("%s", table.str().c_str());
    // A kind never drawn says nothing of the step until the series are long
    // enough to draw every kind many times.
    if (everyKind && total >= 20 * static_cast<int>(Op::kCount))
        for (int op = 0; op < static_cast<int>(Op::kCount); ++op)
            if (!tallies.contains(opName(static_cast<Op>(op))))
                ADD_FAILURE() << opName(static_cast<Op>(op)) << " was never drawn in " << total << " steps";
}

} // namespace
} // namespace ch::test
