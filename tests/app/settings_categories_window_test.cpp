// The category the settings book corrections on keeps counting as income or
// expense: its sheet refuses to move it into the Transfers group, as a drag
// onto that group's row does, and the books stay as they were (the settings
// window refuses a transfer category there in the first place).

#include <QMimeData>
#include <QTest>

#include "../ui/sheets/sheet_test_support.h"
#include "../ui/side_bar_rows.h"
#include "../ui/ui_test_support.h"
#include "app_test_steps.h"
#include "document/MyDocument.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "model/CPreference.h"
#include "platform/core/localized_strings.h"
#include "platform/gui/pasteboard_types.h"
#include "ui/GXGradientOutlineView.h"
#include "ui/pages/AccountCategoryPage.h"
#include "ui/sheets/CPopupWindowAncestor.h"

namespace ch {
namespace {

using namespace ch::test;

class SettingsCategoriesWindowTest : public ApplicationFixture {
protected:
    SettingsCategoriesWindowTest()
    {
        environment.defaults().set("GXShowNewDocumentAssistant", Value(false));
        controller.newDocument();
        settle();
        books().clearChangeCount();
    }

    CExpenseType* corrections()
    {
        CDocAccounting& model = *books().accounting();
        return model.GetExpenseTypeForID(model.mPreference->Get_mDefExpTUnspecifiedCorrection());
    }
    const CMasterExpenseType* transfers()
    {
        return books().accounting()->GetMasterExpenseTypeForName(localized("transferMxpTName"));
    }
};

TEST_F(SettingsCategoriesWindowTest, TheCategorySheetRefusesTheTransfersGroupForTheSettingsCorrections)
{
    CExpenseType* category = corrections();
    ASSERT_NE(category, nullptr);
    const ObjectIdT group = category->Get_mMasterType();
    const std::string name = category->Get_StringrefName();

    // The category's row on its group's page, opened in its sheet.
    auto* page = showPage<AccountCategoryPage>(localized("correcionMxpTName"), -1);
    ASSERT_NE(page, nullptr);
    clickUpperRow(*page, name);
    doubleClickSelectedRow(page->upperTable());
    CPopupWindowAncestor* sheet = window().books().lastSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    typeInto(outlet(*sheet, "masterTypeField"), QString::fromStdString(localized("transferMxpTName")));
    click(*sheet, "OKButton");
    settle();

    EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{590});
    EXPECT_TRUE(sheet->isVisible()) << "the person may choose another group";
    EXPECT_EQ(corrections()->Get_mMasterType(), group);
    EXPECT_FALSE(books().isDocumentEdited());
}

TEST_F(SettingsCategoriesWindowTest, ADragOntoTheTransfersRowLeavesTheSettingsCorrectionsWhereTheyAre)
{
    CExpenseType* category = corrections();
    ASSERT_NE(category, nullptr);
    const ObjectIdT group = category->Get_mMasterType();
    ASSERT_NE(transfers(), nullptr);
    showPage(localized("correcionMxpTName"), -1);

    // What dragging the category out of this window carries.
    const auto item = books().dataItemController().categoryItemForCategory(category);
    ASSERT_NE(item, nullptr);
    QMimeData data;
    data.setData(kNonvisualPboardType, QByteArray::fromStdString(item->calculateKey()));
    data.setText(QString::fromStdString(category->Get_StringrefName()));
    data.setData(kDocumentPboardType, documentMarker(&frame().sideBarController().document()));

    SideBarOutlineModel& rows = frame().sideBarController().outlineModel();
    GXGradientOutlineView& outline = *frame().v2Layout().sideBarView()->outline();
    const QModelIndex row = openAndFindSideBarRow(rows, localized("transferMxpTName"), -1);
    ASSERT_TRUE(row.isValid());
    outline.scrollTo(row);
    dragAndDrop(outline.viewport(), outline.visualRect(row).center(), &data);
    settle();

    EXPECT_EQ(corrections()->Get_mMasterType(), group);
    EXPECT_NE(corrections()->Get_mMasterType(), transfers()->Get_Id());
    EXPECT_FALSE(books().isDocumentEdited());
}

} // namespace
} // namespace ch
