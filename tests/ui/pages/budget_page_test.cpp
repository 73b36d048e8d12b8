// The budget page offscreen: budgets made, spread, transferred and
// cross-referenced through its sheets, and every cell of both sides read
// against the budget model afterwards.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "../../document/budget_fixture.h"
#include "../popup_clicks.h"
#include "ui/pages/CBudgetPageController.h"
#include "document/arguments/BudgetArguments.h"
#include "bridge/CBuDhItem.h"
#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CNSStringDateTBridge.h"
#include "model/CAccount.h"
#include "model/CExpenseType.h"
#include "model/foundation/AmountLimit.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "ui/outlines/CNonVisualOutlineView.h"
#include "ui/outlines/CNonVisualOutlineViewController.h"

namespace ch::test {
namespace {

class BudgetPageTest : public BudgetBooksTest {
protected:
    // Each test gets a fresh page over the fixture's document. The document is attached before
    // setContent, so the content the page builds belongs to these books.
    BudgetPageTest()
    {
        page.resize(1100, 700);
        page.setParentDocument(document.get());
        page.setContent();
    }

    // Returns the page's open sheet cast to the wanted controller, or null if no sheet is open or
    // it is another kind. EXPECT_NE is used because gtest's ASSERT macros only work in functions
    // returning void, so callers still assert on the result before using it.
    template <class SheetType>
    SheetType* openSheet()
    {
        auto* sheet = dynamic_cast<SheetType*>(page.openSheet());
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }

    // makeBudget adds a budget to the books behind the page's back. setContent is called again so
    // the page lists it, and the selection is expected to be the new budget; a null return means
    // it was not picked up.
    std::shared_ptr<CBuDhItem> showNewBudget()
    {
        makeBudget();
        page.setContent();
        return page.selectedBudget();
    }

    // Every cell of the side's tables shows what the model holds.
    void expectSideAgreesWithModel(bool accounts, FourCharCode type, ObjectIdT id)
    {
        // The tables are read for one outline row, so the object is selected first. The assertion
        // fails fast if the side does not list it, instead of comparing some other row's figures.
        SCOPED_TRACE(accounts ? "accounts" : "categories");
        ASSERT_TRUE(page.selectObject(accounts, type, id));
        QTableWidget* table = page.budgetTable(accounts);
        const auto& rows = budget_page::rows(accounts);
        // Table rows must match the figures budget_page::rows defines for the side one to one,
        // since rows[row].figure below chooses the figure each table row is checked against.
        ASSERT_EQ(table->rowCount(), static_cast<int>(rows.size()));
        const CNonVisualDataItem::Ptr& current = page.outlineController(accounts).currentItem();
        ASSERT_TRUE(current && current->getSourceItem());
        const CNonVisual& object = *current->getSourceItem();
        EXPECT_EQ(object.Get_ObjectType(), type);
        EXPECT_EQ(object.Get_Id(), id);
        // Columns 1 to 12 hold months 0 to 11, so each cell at (row, month + 1) is compared with
        // cellAmount. Column 0 is not read here. A month without an amount must show empty text
        // rather than a zero.
        for (int row = 0; row < table->rowCount(); ++row)
            for (int month = 0; month < 12; ++month) {
                const std::optional<double> amount =
                    budget_page::cellAmount(*page.selectedBudget(), object, rows[row].figure, month);
                EXPECT_EQ(table->item(row, month + 1)->text().toStdString(),
                          amount ? CNSNumberAmountTBridge::NSNumberToNSString(*amount) : std::string())
                    << "row " << row << " month " << month;
            }
        // The cross-reference table must have as many rows as the page's list, and none when the
        // page has no list.
        QTableWidget* xrefs = page.xrefTable(accounts);
        const auto* list = page.xrefList(accounts);
        ASSERT_EQ(xrefs->rowCount(), list ? static_cast<int>(list->size()) : 0);
        for (int row = 0; row < xrefs->rowCount(); ++row) {
            const CBuDxItem& xref = *(*list)[row];
            EXPECT_NE(xref.getSourceItem(), nullptr);
            // Column 0 names the other side of the pair: the category on the account side, the
            // account on the category side. Columns 1 and 3 show the from and to amounts, with a
            // missing amount shown as 0. Column 2 is not checked.
            EXPECT_EQ(xrefs->item(row, 0)->text().toStdString(), accounts ? xref.reasonName() : xref.accountName());
            EXPECT_EQ(xrefs->item(row, 1)->text().toStdString(),
                      CNSNumberAmountTBridge::NSNumberToNSString(xref.mBudgetFrom().value_or(0)));
            EXPECT_EQ(xrefs->item(row, 3)->text().toStdString(),
                      CNSNumberAmountTBridge::NSNumberToNSString(xref.mBudgetTo().value_or(0)));
        }
    }

    // The outline row of the object; invalid when the outline does not list it.
    QModelIndex rowOf(bool accounts, FourCharCode type, ObjectIdT id, const QModelIndex& parent = {})
    {
        // Walks the outline depth first, checking each row before its children. It returns the
        // first match, so a nested object is found even when its folders are collapsed.
        NamedListOutlineModel& model = page.outlineController(accounts).model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const CNonVisual* object = model.itemAt(index)->getSourceItem();
            if (object && object->Get_ObjectType() == type && object->Get_Id() == id) return index;
            // The recursion searches below the current row before moving to the next sibling. An
            // invalid index from a subtree means keep looking, not that the search failed.
            if (const QModelIndex below = rowOf(accounts, type, id, index); below.isValid()) return below;
        }
        return {};
    }

    // A click on the row, its folders opened first as the user would.
    void click(bool accounts, const QModelIndex& row)
    {
        // Folders above the row are expanded and the row scrolled into view. Otherwise visualRect
        // could be empty or off the viewport, and the click would land on another row or on
        // nothing.
        CNonVisualOutlineView* outline = page.outlineView(accounts);
        for (QModelIndex up = row.parent(); up.isValid(); up = up.parent()) outline->expand(up);
        outline->scrollTo(row);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(row).center());
    }

    // True when the list holds a cross-reference between exactly this account and category. A null
    // list, meaning the page has no cross-references to show, counts as not found.
    static bool listHas(const std::vector<std::shared_ptr<CBuDxItem>>* list, ObjectIdT accountId, ObjectIdT categoryId)
    {
        if (!list) return false;
        for (const auto& xref : *list)
            if (xref->accountId() == accountId && xref->reasonId() == categoryId) return true;
        return false;
    }

    // The page under test. Tests drive it through its public commands and read back its tables,
    // outlines and open sheet.
    CBudgetPageController page;
};

TEST_F(BudgetPageTest, NewBudgetFromPastBookingsThroughTheSheet)
{
    // createBudget opens the new-budget sheet without adding anything. The budget only appears
    // after OK passes the sheet's checks.
    page.createBudget();
    auto* sheet = openSheet<CNewBudgetController>();
    ASSERT_NE(sheet, nullptr);
    // No name: refused with 202, the sheet stays open.
    sheet->ok();
    // The alert list must hold exactly 202. A second alert on the same OK would fail this
    // comparison.
    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{202});
    EXPECT_EQ(page.openSheet(), sheet);
    sheet->budgetNameField->setText("Household");
    sheet->budgetPeriodMatrix->button(budget_period::kCurrentYear)->setChecked(true);
    sheet->ok();
    ASSERT_EQ(page.openSheet(), nullptr);
    // A refused OK adds no budget, so after the accepted one the books hold exactly one.
    ASSERT_EQ(document->mBudgetArray().size(), 1u);
    ASSERT_NE(page.selectedBudget(), nullptr);
    EXPECT_EQ(page.budgetSelectionMenu()->currentText(), "Household");
    EXPECT_EQ(page.selectedBudget()->mStartDate(), 20090101);
    // Both sides are compared cell by cell against the model, before the single spot-check of row
    // 1 below.
    expectSideAgreesWithModel(true, type::kAccount, books::kDefaultAccount);
    expectSideAgreesWithModel(false, type::kExpenseType, books::kExpenseCategory);
    // January planned last January's pay.
    EXPECT_EQ(page.budgetTable(true)->item(1, 1)->text().toStdString(), CNSNumberAmountTBridge::NSNumberToNSString(500.0));
}

TEST_F(BudgetPageTest, SpreadTransferAndCrossReferencesThroughTheSheets)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    // Months are chosen per side. Clicking column 4 of the account table makes April the month the
    // following sheets start from.
    page.showSide(true);
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
    page.budgetTableClicked(true, 4);   // April

    // A new cross-reference from April to June: the account is the line's own.
    page.createBudgetXRef();
    // Opened from an account line, the sheet fixes the account, so only the category can be
    // chosen.
    auto* create = openSheet<CCreateBudgetXRefSheetController>();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->accountPopupField->isEnabled());
    EXPECT_TRUE(create->reasonCodePopupField->isEnabled());
    chooseId(create->reasonCodePopupField, books::kExpenseCategory);
    create->budgetFromField->setText("40");
    // With copy on, the amount is spread over periods 4 to 6. Those are 1-based columns; xrefRange
    // turns them into months 3 to 5 (as in xrefRange(7, true, 3, 5) giving 2 and 4), so June,
    // month 5, must plan 40 out.
    create->copyXRefButton->setChecked(true);
    create->periodFromField->setValue(4);
    create->periodToField->setValue(6);
    create->ok();
    EXPECT_TRUE(listHas(page.xrefList(true), books::kDefaultAccount, books::kExpenseCategory));
    EXPECT_DOUBLE_EQ(accountLine(*budget, books::kDefaultAccount)->getBudgettedAmountWithType(budget_item::kBudgetOut, 5).value_or(0),
                     40.0);

    // Spread: April's planned outgoings of the account become 90.
    page.modifyBudgetDetail();
    auto* detail = openSheet<CModifyBudgetDetailController>();
    ASSERT_NE(detail, nullptr);
    // The detail sheet writes the month chosen on the page. April is month index 3 in
    // getBudgettedAmountWithType below.
    detail->budgetFromField()->setText("90");
    detail->ok();
    EXPECT_DOUBLE_EQ(accountLine(*budget, books::kDefaultAccount)->getBudgettedAmountWithType(budget_item::kBudgetOut, 3).value_or(0),
                     90.0);
    // Opened again and okayed as it shows April, it leaves the books unedited.
    document->clearChangeCount();
    page.modifyBudgetDetail();
    detail = openSheet<CModifyBudgetDetailController>();
    ASSERT_NE(detail, nullptr);
    detail->ok();
    EXPECT_FALSE(document->isDocumentEdited());

    // The modify sheet shows the pair but does not let it be changed.
    page.chooseXRef(true, 0);
    page.modifyBudgetXRef();
    auto* modify = openSheet<CBudgetXRefSheetController>();
    ASSERT_NE(modify, nullptr);
    EXPECT_FALSE(modify->accountPopupField->isEnabled());
    EXPECT_FALSE(modify->reasonCodePopupField->isEnabled());
    // Cancelling keeps this step from touching the model before the transfer amounts are measured.
    modify->endSheet(Sheet::kCancelled);

    // Transfer 250 to the savings account in April.
    const double savingsBefore =
        accountLine(*budget, savingsId)->getBudgettedAmountWithType(budget_item::kBudgetIn, 3).value_or(0);
    page.editTransferXRef();
    auto* transfer = openSheet<CTransferBudgetXRefSheetController>();
    ASSERT_NE(transfer, nullptr);
    chooseId(transfer->toAccountPopupField, savingsId);
    chooseId(transfer->reasonCodePopupField, kTransferCategory);
    transfer->budgetToField->setText("250");
    transfer->ok();
    EXPECT_DOUBLE_EQ(accountLine(*budget, savingsId)->getBudgettedAmountWithType(budget_item::kBudgetIn, 3).value_or(0) -
                         savingsBefore,
                     250.0);
    // None of the sheets in this test may have raised an alert, not even one that still let the
    // sheet close.
    EXPECT_TRUE(environment.alerts().numbers().empty());
    expectSideAgreesWithModel(true, type::kAccount, books::kDefaultAccount);
    expectSideAgreesWithModel(true, type::kAccount, savingsId);

    // June's cross-reference shown on both sides, deleted from the category side.
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
    // Column 6 (June) is chosen on both sides. Each side then lists June's cross-references, so
    // the same pair must appear in both lists before it is deleted.
    page.budgetTableClicked(true, 6);
    ASSERT_TRUE(page.selectObject(false, type::kExpenseType, books::kExpenseCategory));
    page.budgetTableClicked(false, 6);
    ASSERT_TRUE(listHas(page.xrefList(true), books::kDefaultAccount, books::kExpenseCategory));
    ASSERT_TRUE(listHas(page.xrefList(false), books::kDefaultAccount, books::kExpenseCategory));
    // Deletion works on the side shown. Switching to the category side makes chooseXRef and
    // deleteBudgetXRef act on that side's list.
    page.showSide(false);
    page.chooseXRef(false, 0);
    page.deleteBudgetXRef();
    EXPECT_TRUE(environment.alerts().numbers().empty());
    // Deleting from one side must also remove the pair from the other side's list.
    EXPECT_FALSE(listHas(page.xrefList(true), books::kDefaultAccount, books::kExpenseCategory));
    EXPECT_FALSE(listHas(page.xrefList(false), books::kDefaultAccount, books::kExpenseCategory));
    expectSideAgreesWithModel(true, type::kAccount, books::kDefaultAccount);
    expectSideAgreesWithModel(false, type::kExpenseType, books::kExpenseCategory);
    // The change count was last reset before the second detail OK, so the edits made since then
    // must have marked the document.
    EXPECT_TRUE(document->isDocumentEdited());

    // For review: the account side as a person would see it (review/ beside tests/).
    page.showSide(true);
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
    page.budgetTableClicked(true, 5);
    // The picture goes into a folder one level above the test binary's directory. mkpath creates
    // it when absent, and the page is shown first so the grab holds it as laid out on screen.
    const QString review = QCoreApplication::applicationDirPath() + "/../review";
    QDir().mkpath(review);
    page.show();
    page.grab().save(review + "/budget-page.png");
}

TEST_F(BudgetPageTest, AmountsBeyondTheLimitAreRefusedWhereTheyAreTyped)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    page.showSide(true);
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
    page.budgetTableClicked(true, 4);   // April
    // The expected refusal text is built the same way the page builds it, with the limit formatted
    // as an amount, so the test does not hold a copy of the wording.
    const std::string refusal =
        formatMessage(localized("AMOUNTLIMIT"), {CNSNumberAmountTBridge::NSNumberToNSString(kAmountLimit)});
    // Reads April's planned outgoings of the default account. It is re-read after each OK so any
    // write, even a refused one, would be seen.
    auto planned = [&] {
        return accountLine(*budget, books::kDefaultAccount)->getBudgettedAmountWithType(budget_item::kBudgetOut, 3);
    };
    // Each case opens one sheet type ready to accept an amount and names the field the amount is
    // typed into. One loop then checks all three sheets against the same limits.
    const struct {
        const char* what;
        std::function<BudgetSheet*()> open;
        std::function<QLineEdit*(BudgetSheet*)> field;
    } cases[] = {
        {"a new cross-reference",
         [&]() -> BudgetSheet* {
             page.createBudgetXRef();
             auto* sheet = openSheet<CCreateBudgetXRefSheetController>();
             chooseId(sheet->reasonCodePopupField, books::kExpenseCategory);
             return sheet;
         },
         [](BudgetSheet* sheet) { return static_cast<CCreateBudgetXRefSheetController*>(sheet)->budgetFromField; }},
        {"one month of a line",
         [&]() -> BudgetSheet* {
             page.modifyBudgetDetail();
             return openSheet<CModifyBudgetDetailController>();
         },
         [](BudgetSheet* sheet) { return static_cast<CModifyBudgetDetailController*>(sheet)->budgetFromField(); }},
        {"a transfer",
         [&]() -> BudgetSheet* {
             page.editTransferXRef();
             auto* sheet = openSheet<CTransferBudgetXRefSheetController>();
             chooseId(sheet->toAccountPopupField, savingsId);
             chooseId(sheet->reasonCodePopupField, kTransferCategory);
             return sheet;
         },
         [](BudgetSheet* sheet) { return static_cast<CTransferBudgetXRefSheetController*>(sheet)->budgetToField; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The plan before the sheet opens is the value every refused OK must leave in place.
        const std::optional<double> before = planned();
        BudgetSheet* sheet = c.open();
        ASSERT_NE(sheet, nullptr);
        // One value just above the limit and one far below its negative. Each must give exactly
        // one alert carrying the limit message, keep the sheet open and leave April's plan
        // unchanged.
        for (const char* text : {"1000000000000.01", "-2000000000000"}) {
            // Alerts are cleared per attempt so the size check counts only this OK's alerts.
            environment.alerts().clear();
            c.field(sheet)->setText(text);
            sheet->ok();
            ASSERT_EQ(environment.alerts().records().size(), 1u) << text;
            EXPECT_EQ(environment.alerts().records()[0].alert.message, refusal) << text;
            EXPECT_EQ(page.openSheet(), sheet) << text;
            EXPECT_EQ(planned(), before) << text;
        }
        environment.alerts().clear();
        // A value exactly at the limit is accepted: no alert, and the sheet closes.
        c.field(sheet)->setText("1000000000000");
        sheet->ok();
        EXPECT_TRUE(environment.alerts().records().empty());
        EXPECT_EQ(page.openSheet(), nullptr);
        // Only the second case, the one-month detail sheet, writes April's outgoings itself. So
        // only there must the plan now equal the typed 1000000000000, which is kAmountLimit.
        if (&c == &cases[1]) {
            EXPECT_DOUBLE_EQ(planned().value_or(0), kAmountLimit);
        }
    }
}

// Text that does not read as an amount is refused where it is typed, as
// every other sheet refuses it: the plan and its cross-references stay as
// they were, and the sheet stays open for the amount.
TEST_F(BudgetPageTest, AnUnreadablePlannedAmountIsRefusedAndThePlanStays)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    // The page is shown because this test works through real mouse clicks and key presses. They
    // need laid-out, visible widgets.
    page.show();
    page.showSide(false);
    click(false, rowOf(false, type::kExpenseType, books::kExpenseCategory));
    // Lets events posted by the click be handled before the category line is read and the table is
    // clicked.
    QCoreApplication::processEvents();
    const int january = 0;
    auto planned = [&] {
        return categoryLine(*budget, books::kExpenseCategory)->getBudgettedAmountWithType(budget_item::kBudgetIn, january);
    };
    // Collects, for January, each cross-reference's to amount minus its from amount. A
    // cross-reference changed by a refused OK would change this list.
    auto xrefPlans = [&] {
        std::vector<double> plans;
        const std::shared_ptr<CBuDdItem> line = categoryLine(*budget, books::kExpenseCategory);
        // A copy: reading a cross-reference may rebuild the line's lists.
        const CBuDdItem::XRefList xrefs = line->xRefForPeriod(january);
        for (const auto& xref : xrefs)
            plans.push_back(xref->mBudgetTo().value_or(0) - xref->mBudgetFrom().value_or(0));
        return plans;
    };
    const std::optional<double> before = planned();
    // A zero or missing plan could not show that a refused OK left it unchanged, so the fixture's
    // category must plan something in January.
    ASSERT_TRUE(before && *before != 0.0);
    const std::vector<double> xrefsBefore = xrefPlans();
    ASSERT_FALSE(xrefsBefore.empty());

    // A double click on January's planned cell opens the line's sheet.
    QTableWidget* table = page.budgetTable(false);
    const QRect cell = table->visualItemRect(table->item(0, january + 1));
    // The single click selects the cell first, as a person would. The double click then opens the
    // detail sheet for that month.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    auto* sheet = dynamic_cast<CModifyBudgetDetailController*>(page.openSheet());
    ASSERT_NE(sheet, nullptr);
    QPushButton* ok = sheet->findChild<QPushButton*>("OKButton");
    ASSERT_NE(ok, nullptr);
    // Each text is typed over the whole field and must be refused with exactly one CONVFL alert.
    // The sheet stays open, and both the line's plan and its cross-references stay as they were.
    for (const char* text : {"1x5", "12..5", "abc"}) {
        environment.alerts().clear();
        sheet->budgetToField()->selectAll();
        QTest::keyClicks(sheet->budgetToField(), text);
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(environment.alerts().records().size(), 1u) << text;
        EXPECT_EQ(environment.alerts().records()[0].alert.message, localized("CONVFL")) << text;
        EXPECT_EQ(page.openSheet(), sheet) << text;
        EXPECT_EQ(planned(), before) << text;
        EXPECT_EQ(xrefPlans(), xrefsBefore) << text;
    }
    // Arithmetic reads as in the other sheets.
    environment.alerts().clear();
    sheet->budgetToField()->selectAll();
    // 100+50 is read as the sum, so the plan becomes 150 and the sheet closes without an alert.
    QTest::keyClicks(sheet->budgetToField(), "100+50");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(environment.alerts().records().empty());
    EXPECT_EQ(page.openSheet(), nullptr);
    EXPECT_DOUBLE_EQ(planned().value_or(0), 150.0);
}

TEST_F(BudgetPageTest, RefusalsShowTheirNumbersAndAFailedCommandRefreshesThePage)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
    // No month chosen yet.
    page.createBudgetXRef();
    page.budgetTableClicked(true, 4);
    // No cross-reference chosen.
    page.deleteBudgetXRef();
    // The alerts arrive in call order: 241 from the create without a month, then 243 from the
    // delete without a chosen cross-reference.
    EXPECT_EQ(environment.alerts().numbers(), (std::vector<long>{241, 243}));
    environment.alerts().clear();

    // A blocked budget refuses the new cross-reference: the failure is shown
    // and the page shows the unchanged model.
    executor().executeCommand(5, budget, arguments::ModifyBudgetHeaderArguments("Household", "", true));
    page.createBudgetXRef();
    auto* create = openSheet<CCreateBudgetXRefSheetController>();
    ASSERT_NE(create, nullptr);
    chooseId(create->reasonCodePopupField, books::kExpenseCategory);
    create->budgetFromField->setText("40");
    create->ok();
    const std::vector<long> shown = environment.alerts().numbers();
    ASSERT_FALSE(shown.empty());
    // Other alerts may come before it, so only the last one, 320, is checked. The page must then
    // still show what the model holds.
    EXPECT_EQ(shown.back(), 320);
    expectSideAgreesWithModel(true, type::kAccount, books::kDefaultAccount);

    // Updating the actual figures marks the document changed.
    document->clearChangeCount();
    // updateActuals recalculates the actual figures. The reset change count shows that this alone
    // marks the document as edited.
    page.updateActuals();
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(BudgetPageTest, TheTablesShowTheOutlineRowLastChosen)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    page.show();
    struct Side {
        bool accounts;
        FourCharCode type;
        ObjectIdT id;
    };
    // Both sides start empty for a fresh budget, with no current row and no table rows. Each side
    // is then driven the same way.
    for (const Side& side : {Side{true, type::kAccount, books::kDefaultAccount},
                             Side{false, type::kExpenseType, books::kExpenseCategory}}) {
        SCOPED_TRACE(side.accounts ? "accounts" : "categories");
        page.showSide(side.accounts);
        CNonVisualOutlineViewController& outline = page.outlineController(side.accounts);
        QTableWidget* table = page.budgetTable(side.accounts);
        EXPECT_EQ(outline.currentItem(), nullptr);
        EXPECT_EQ(table->rowCount(), 0);

        const QModelIndex row = rowOf(side.accounts, side.type, side.id);
        ASSERT_TRUE(row.isValid());
        click(side.accounts, row);
        ASSERT_NE(outline.currentItem(), nullptr);
        EXPECT_EQ(outline.currentItem()->getSourceItem()->Get_Id(), side.id);
        EXPECT_EQ(table->rowCount(), static_cast<int>(budget_page::rows(side.accounts).size()));
        // Table column 3 is month index 2, since column 0 is not a month.
        page.budgetTableClicked(side.accounts, 3);
        EXPECT_EQ(page.selectedMonth(side.accounts), 2);

        // The folder above: its sums, and the months forgotten.
        click(side.accounts, row.parent());
        const CNonVisual* folder = outline.currentItem()->getSourceItem();
        ASSERT_TRUE(folder && budget_page::isFolder(*folder));
        EXPECT_EQ(page.selectedMonth(side.accounts), -1);
        const std::optional<double> planned = budget_page::cellAmount(*budget, *folder, budget_item::kBudgetIn, 0);
        // Row 1, column 1 must show the folder's planned income for month 0. A missing sum shows
        // as 0.
        EXPECT_EQ(table->item(1, 1)->text().toStdString(), CNSNumberAmountTBridge::NSNumberToNSString(planned.value_or(0)));

        // No row chosen: the folder stays shown.
        page.outlineView(side.accounts)->clearSelection();
        EXPECT_EQ(outline.currentItem()->getSourceItem(), folder);
        EXPECT_EQ(table->rowCount(), static_cast<int>(budget_page::rows(side.accounts).size()));
    }

    // The budget shown anew: nothing chosen on either side.
    page.setSelectedBudget(budget);
    for (bool accounts : {true, false}) {
        EXPECT_EQ(page.outlineController(accounts).currentItem(), nullptr);
        EXPECT_EQ(page.budgetTable(accounts)->rowCount(), 0);
    }
    // No budget: no rows of the one shown before.
    page.setSelectedBudget(nullptr);
    // With no budget, neither outline lists any row left over from the budget shown before.
    for (bool accounts : {true, false}) EXPECT_EQ(page.outlineController(accounts).model().rowCount(), 0);
}

TEST(BudgetPageColours, FavourableAndUnfavourableAmounts)
{
    using budget_page::Kind;
    using budget_page::Tint;
    using namespace budget_item;
    struct Case {
        Kind kind;
        BudgetItemTypeT figure;
        double amount;
        Tint tint;
    };
    // Zero amounts and the kBudgetStart figure get no tint. Otherwise the kind and figure decide
    // whether a positive or negative amount is favourable: for example, planned income on an
    // account is favourable, while the same amount on an OtherCategory is not.
    const Case cases[] = {
        {Kind::Account, kBudgetIn, 10, Tint::Favourable},         {Kind::Account, kBudgetOut, 10, Tint::Unfavourable},
        {Kind::ExpenseCategory, kActualIn, -10, Tint::Favourable}, {Kind::IncomeCategory, kActualIn, 10, Tint::Favourable},
        {Kind::OtherCategory, kBudgetIn, 10, Tint::Unfavourable},  {Kind::Account, kBudgetStart, 10, Tint::None},
        {Kind::Account, kBudgetIn, 0, Tint::None},
        // The difference row: spending below plan and income above it are favourable.
        {Kind::ExpenseCategory, kMovementDifference, -5, Tint::Favourable},
        {Kind::ExpenseCategory, kMovementDifference, 5, Tint::Unfavourable},
        {Kind::IncomeCategory, kMovementDifference, 5, Tint::Favourable},
        {Kind::Account, kMovementDifference, -5, Tint::Unfavourable},
    };
    // The kind is printed as its integer, so a failing case can be told apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(budget_page::tintFor(c.kind, c.figure, c.amount), c.tint)
            << static_cast<int>(c.kind) << " " << c.figure << " " << c.amount;
}

TEST(BudgetSheetChecks, OrderOfTheChecksAndTheCopyRange)
{
    // Each call differs from the one before in a single argument. The expected numbers therefore
    // show which check checkNewBudget makes first, and that a valid request returns 0.
    EXPECT_EQ(budget_page::checkNewBudget("", budget_base::kBaseBudget, 0, 0, std::nullopt), 202);
    EXPECT_EQ(budget_page::checkNewBudget("B", budget_base::kOneMonth, 0, 0, std::nullopt), 239);
    EXPECT_EQ(budget_page::checkNewBudget("B", budget_base::kLastYear, budget_period::kFollowBase, 0, std::nullopt), 184);
    EXPECT_EQ(budget_page::checkNewBudget("B", budget_base::kBaseBudget, 0, 0, 3L), 0);
    // For checkXRef, a missing first id is reported before equal ids. The third flag then changes
    // which number equal ids give.
    EXPECT_EQ(budget_page::checkXRef(std::nullopt, 1L, false, true), 244);
    EXPECT_EQ(budget_page::checkXRef(1L, 1L, false, true), 242);
    EXPECT_EQ(budget_page::checkXRef(1L, 1L, true, true), 248);
    // For checkTransfer, each step supplies one more value or sets one more flag. The number moves
    // from 242 through 247, until all flags set returns 0.
    EXPECT_EQ(budget_page::checkTransfer(std::nullopt, std::nullopt, 1L, 1L, false, false, false), 242);
    EXPECT_EQ(budget_page::checkTransfer(1.0, std::nullopt, 1L, 1L, false, false, false), 244);
    EXPECT_EQ(budget_page::checkTransfer(1.0, 1L, 2L, 3L, false, false, false), 245);
    EXPECT_EQ(budget_page::checkTransfer(1.0, 1L, 2L, 3L, true, false, false), 246);
    EXPECT_EQ(budget_page::checkTransfer(1.0, 1L, 2L, 3L, true, true, false), 247);
    EXPECT_EQ(budget_page::checkTransfer(1.0, 1L, 2L, 3L, true, true, true), 0);
    // With copy on, the 1-based periods 3 and 5 become months 2 and 4. A reversed range, a period
    // 0 or a period 13 falls back to the chosen month 7 alone, as does copy off.
    EXPECT_EQ(budget_page::xrefRange(7, true, 3, 5), std::make_pair(2, 4));
    for (auto [from, to] : {std::pair{5, 3}, std::pair{0, 4}, std::pair{3, 13}})
        EXPECT_EQ(budget_page::xrefRange(7, true, from, to), std::make_pair(7, 7));
    EXPECT_EQ(budget_page::xrefRange(7, false, 3, 5), std::make_pair(7, 7));
}

// The totals are what the budget's accounts hold together: 230 on the own
// account and 50 put aside when 2009 begins, and last year's movements
// (+230 and +50) planned on top.
TEST_F(BudgetPageTest, TheBudgetSheetShowsThePeriodTheThreeDatesAndTheFourTotalsEachInItsField)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    // Actuals are calculated first so the sheet has an actuals date and actual totals to show.
    page.updateActuals();
    page.modifyBudget();
    auto* sheet = openSheet<CModifyBudgetController>();
    ASSERT_NE(sheet, nullptr);
    // Missing or non-positive dates must show as empty text. Any other value is formatted as the
    // page's date strings.
    auto date = [](std::optional<long> value) {
        return value && *value > 0 ? CNSStringDateTBridge::dateTToNSString(static_cast<DateT>(*value)) : std::string();
    };
    auto amount = [](double value) { return CNSNumberAmountTBridge::NSNumberToNSString(value); };
    struct Case {
        const char* field;
        QLineEdit* shown;
        std::string expected;
    };
    // Opening budget 280 is 230 plus 50. Closing budget 560 adds the planned 230 and 50 on top.
    // Both actual totals stay at 280.
    for (const Case& c : std::vector<Case>{{"from", sheet->periodFromField, date(budget->mStartDate())},
                                           {"to", sheet->periodToField, date(budget->mEndDate())},
                                           {"created", sheet->createdOnField, date(budget->mAangemaaktOp())},
                                           {"modified", sheet->modifiedOnField, date(budget->mAangepastOp())},
                                           {"actuals", sheet->actualsUpdatedOnField, date(budget->mBerekendOp())},
                                           {"opening budget", sheet->openingBudgetField, amount(280)},
                                           {"closing budget", sheet->closingBudgetField, amount(560)},
                                           {"opening actuals", sheet->openingActualsField, amount(280)},
                                           {"closing actuals", sheet->closingActualsField, amount(280)}}) {
        ASSERT_NE(c.shown, nullptr) << c.field;
        EXPECT_EQ(c.shown->text().toStdString(), c.expected) << c.field;
        // Shown, not offered for typing.
        EXPECT_TRUE(c.shown->isReadOnly()) << c.field;
        EXPECT_FALSE(c.shown->hasFrame()) << c.field;
        EXPECT_EQ(c.shown->focusPolicy(), Qt::NoFocus) << c.field;
    }
    // A budget whose actuals were just calculated shows when.
    EXPECT_FALSE(sheet->actualsUpdatedOnField->text().isEmpty());
    EXPECT_FALSE(sheet->createdOnField->text().isEmpty());
    EXPECT_NE(sheet->periodFromField->text(), sheet->periodToField->text());

    // The shown figures do not hold OK back; name and comment go to command 5.
    sheet->nameField->setText("Household 2");
    // The read-only figures must not block OK, and the new name reaches the budget.
    sheet->ok();
    EXPECT_EQ(page.openSheet(), nullptr);
    EXPECT_EQ(budget->getName(), "Household 2");
}

// An empty budget, as a person starts one: each message says what to do
// next, in the order it is done (the line, its month, a cross-reference),
// and New Cross-reference works for a category that has no budget yet.
TEST_F(BudgetPageTest, AnEmptyBudgetSaysWhatToDoNextInTheOrderItIsDone)
{
    page.show();
    page.createBudget();
    auto* sheet = openSheet<CNewBudgetController>();
    ASSERT_NE(sheet, nullptr);
    sheet->budgetNameField->setText("Empty");
    // The empty base makes a budget with no lines. Each side therefore needs a line, a month and a
    // cross-reference in turn.
    sheet->budgetBaseMatrix->button(budget_base::kEmpty)->setChecked(true);
    sheet->budgetPeriodMatrix->button(budget_period::kCurrentYear)->setChecked(true);
    sheet->ok();
    ASSERT_NE(page.selectedBudget(), nullptr);
    // Finds the button by its localized caption and clicks every visible match. Only the shown
    // side's button is visible, so one click is made.
    auto newCrossReference = [&] {
        for (QPushButton* button : page.findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QString::fromStdString(localized("BUDGETNEWXREF")))
                QTest::mouseClick(button, Qt::LeftButton);
    };
    // Row 1 is used, so the table needs at least two rows. Column month + 1 is that month; month 2
    // is column 3.
    auto doubleClickMonth = [&](bool accounts, int month) {
        QTableWidget* table = page.budgetTable(accounts);
        ASSERT_GT(table->rowCount(), 1);
        const QPoint at = table->visualRect(table->model()->index(1, month + 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    };
    for (bool accounts : {true, false}) {
        SCOPED_TRACE(accounts ? "accounts" : "categories");
        page.showSide(accounts);
        environment.alerts().clear();
        newCrossReference();
        // With no outline row chosen, only 240 is raised. The other checks are not reached.
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{240});   // first the line
        click(accounts, accounts ? rowOf(true, type::kAccount, books::kDefaultAccount)
                                 : rowOf(false, type::kExpenseType, books::kExpenseCategory));
        environment.alerts().clear();
        newCrossReference();
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{241});   // then its month
        EXPECT_EQ(page.openSheet(), nullptr);
        environment.alerts().clear();
        // Double-clicking a month that has no cross-reference raises 189 and opens no sheet.
        doubleClickMonth(accounts, 2);
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{189});   // then a cross-reference
        EXPECT_EQ(page.openSheet(), nullptr);
        newCrossReference();
        auto* xref = openSheet<CCreateBudgetXRefSheetController>();
        ASSERT_NE(xref, nullptr);
        // The sheet presets its own side's entry: the account on the account side, the category on
        // the category side.
        EXPECT_EQ(chosenId(accounts ? xref->accountPopupField : xref->reasonCodePopupField),
                  accounts ? books::kDefaultAccount : books::kExpenseCategory);
        if (!accounts) {
            // On the category side the account must still be chosen. OK must then create the
            // cross-reference even though the category had no budget before; on failure, the alert
            // numbers are printed.
            chooseId(xref->accountPopupField, books::kDefaultAccount);
            xref->budgetFromField->selectAll();
            QTest::keyClicks(xref->budgetFromField, "75");
            xref->ok();
            EXPECT_EQ(page.openSheet(), nullptr) << ::testing::PrintToString(environment.alerts().numbers());
            EXPECT_TRUE(listHas(page.xrefList(false), books::kDefaultAccount, books::kExpenseCategory));
        } else {
            // The account side only checks the preset. The sheet is rejected so the next side
            // starts with none open.
            xref->reject();
        }
    }
}

} // namespace
// A refusal on OK leaves the keys, the text selected, in the field its
// message names, not in the field typed in last.
TEST_F(BudgetPageTest, ARefusalGivesTheKeysToTheFieldItNames)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    page.show();
    page.showSide(true);
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
    page.budgetTableClicked(true, 4);   // April
    const struct {
        const char* what;
        // Each opener types into a field other than the one its refusal names. The check below can
        // then tell the refused field from the field last typed in.
        std::function<BudgetSheet*()> open;      // typed in last: the returned sheet's focus
        std::function<QWidget*(BudgetSheet*)> refused;
        long error;
    } cases[] = {
        {"a new budget without a name",
         [&]() -> BudgetSheet* {
             page.createBudget();
             auto* sheet = openSheet<CNewBudgetController>();
             sheet->budgetNameField->setText("");
             // Focus is moved to the comment field and text typed there, so the name field is not
             // where the keys already are.
             sheet->budgetCommentField->setFocus();
             QTest::keyClicks(sheet->budgetCommentField, "Next year");
             return sheet;
         },
         [](BudgetSheet* sheet) { return static_cast<CNewBudgetController*>(sheet)->budgetNameField; }, 202},
        {"a new cross-reference without a category",
         [&]() -> BudgetSheet* {
             page.createBudgetXRef();
             auto* sheet = openSheet<CCreateBudgetXRefSheetController>();
             sheet->budgetFromField->setFocus();
             sheet->budgetFromField->selectAll();
             QTest::keyClicks(sheet->budgetFromField, "40");
             return sheet;
         },
         [](BudgetSheet* sheet) { return static_cast<CCreateBudgetXRefSheetController*>(sheet)->reasonCodePopupField; },
         244},
        {"a transfer to no account",
         [&]() -> BudgetSheet* {
             page.editTransferXRef();
             auto* sheet = openSheet<CTransferBudgetXRefSheetController>();
             chooseId(sheet->reasonCodePopupField, kTransferCategory);
             sheet->budgetToField->setFocus();
             sheet->budgetToField->selectAll();
             QTest::keyClicks(sheet->budgetToField, "250");
             return sheet;
         },
         [](BudgetSheet* sheet) { return static_cast<CTransferBudgetXRefSheetController*>(sheet)->toAccountPopupField; },
         244},
    };
    // Each case gets exactly its one alert. The sheet stays open and its focus widget must be the
    // named field or lie inside it, so a child widget of a popup counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        environment.alerts().clear();
        BudgetSheet* sheet = c.open();
        ASSERT_NE(sheet, nullptr);
        sheet->ok();
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{c.error});
        ASSERT_EQ(page.openSheet(), sheet);
        QWidget* field = c.refused(sheet);
        QWidget* focus = sheet->focusWidget();
        EXPECT_TRUE(focus && (focus == field || field->isAncestorOf(focus)))
            << "the keys go to " << (focus ? focus->metaObject()->className() : "nothing");
        // Cancelling closes the sheet before the next case opens another one.
        sheet->endSheet(Sheet::kCancelled);
    }
}
} // namespace ch::test

namespace ch::test {
namespace {

// An account or category picked with the mouse on a cross-reference or
// transfer sheet is the one the budget plans, whether the person then clicks
// the amount or OK at once, and the budget reads it back after a save.
TEST_F(BudgetPageTest, AnEntryPickedOnABudgetSheetIsPlannedHoweverThePersonGoesOn)
{
    std::shared_ptr<CBuDhItem> budget = showNewBudget();
    ASSERT_NE(budget, nullptr);
    page.show();
    page.showSide(true);
    ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));

    enum class Kind { Transfer, CrossReference };
    struct Case {
        Kind sheet;
        bool okAtOnce;
        // The column also picks the month read back later: month index c.month - 1.
        int month;   // the column clicked: 1 for January
    };
    // Each sheet type is tried once with the amount clicked after the pick and once with OK
    // straight after it. Different months keep the four cross-references apart.
    const Case cases[] = {
        {Kind::Transfer, false, 4},
        {Kind::Transfer, true, 5},
        {Kind::CrossReference, false, 7},
        {Kind::CrossReference, true, 8},
    };
    // Popup entries carry their ids as qlonglong data. The visible text of the entry with that id
    // is what the mouse will click.
    const auto entryOf = [](QComboBox* popup, long id) { return popup->itemText(popup->findData(QVariant::fromValue<qlonglong>(id))); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet == Kind::Transfer ? "transfer" : "cross-reference") + " in month " +
                     std::to_string(c.month) + (c.okAtOnce ? ", OK at once" : ", then the amount"));
        // The account is selected again in each case, since the sheet from the case before may
        // have left the selection elsewhere.
        ASSERT_TRUE(page.selectObject(true, type::kAccount, books::kDefaultAccount));
        page.budgetTableClicked(true, c.month);
        document->clearChangeCount();
        environment.alerts().clear();
        BudgetSheet* sheet = nullptr;
        QComboBox* popup = nullptr;
        QLineEdit* amount = nullptr;
        QString entry;
        if (c.sheet == Kind::Transfer) {
            page.editTransferXRef();
            auto* transfer = openSheet<CTransferBudgetXRefSheetController>();
            ASSERT_NE(transfer, nullptr);
            chooseId(transfer->reasonCodePopupField, kTransferCategory);
            sheet = transfer;
            popup = transfer->toAccountPopupField;
            amount = transfer->budgetToField;
            entry = entryOf(popup, savingsId);
        } else {
            page.createBudgetXRef();
            auto* create = openSheet<CCreateBudgetXRefSheetController>();
            ASSERT_NE(create, nullptr);
            sheet = create;
            popup = create->reasonCodePopupField;
            amount = create->budgetFromField;
            entry = entryOf(popup, books::kExpenseCategory);
        }
        ASSERT_TRUE(sheet->isVisible());
        ASSERT_FALSE(entry.isEmpty());
        // The entry must differ from the preset, or a pick that was lost would go unnoticed.
        ASSERT_NE(popup->currentText(), entry) << "the pick would change nothing";
        amount->selectAll();
        QTest::keyClicks(amount, "250");
        // The amount is typed before the pick, so the pick is the last thing done before the next
        // click leaves the popup.
        clickPopupEntry(popup, entry);
        if (!c.okAtOnce) {
            clickThroughWindow(amount, {10, 5});
            EXPECT_EQ(popup->currentText(), entry);
        }
        clickThroughWindow(sheet->findChild<QPushButton*>("OKButton"), {10, 5});
        EXPECT_EQ(page.openSheet(), nullptr) << ::testing::PrintToString(environment.alerts().numbers());
        // A sheet still open after a failed OK is cancelled so it cannot block the next case.
        if (page.openSheet()) sheet->endSheet(Sheet::kCancelled);
        EXPECT_TRUE(document->isDocumentEdited());
        // A transfer plans on the savings account's line under the transfer category. A
        // cross-reference plans on the default account's line under the expense category.
        const auto line = accountLine(*budget, c.sheet == Kind::Transfer ? savingsId : books::kDefaultAccount);
        ASSERT_NE(line, nullptr);
        EXPECT_NE(xrefOf(*line, c.month - 1, c.sheet == Kind::Transfer ? kTransferCategory : books::kExpenseCategory),
                  nullptr);
    }

    // The model is written out and read back from its bytes. Each case's cross-reference must
    // survive in the budget read from the reopened document.
    std::unique_ptr<MyDocument> reopened = openDocument(document->modelStreamBytes(), folder.file("B.books"));
    ASSERT_EQ(reopened->mBudgetArray().size(), 1u);
    CBuDhItem& read = *reopened->mBudgetArray().front();
    for (const Case& c : cases) {
        const auto line = accountLine(read, c.sheet == Kind::Transfer ? savingsId : books::kDefaultAccount);
        ASSERT_NE(line, nullptr);
        EXPECT_NE(xrefOf(*line, c.month - 1, c.sheet == Kind::Transfer ? kTransferCategory : books::kExpenseCategory),
                  nullptr)
            << "month " << c.month;
    }
}

} // namespace
} // namespace ch::test
