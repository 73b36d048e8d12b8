#pragma once
// What the Cut and Paste tests do as a person does: a transaction selected on
// the transactions page, Edit > Cut chosen by its title and its question
// answered, Edit > Paste and the transaction sheet it opens okayed; the
// books killed and their journal made again, or saved and opened again.

#include <QTest>

#include <algorithm>
#include <regex>

#include "../document/commands/books_listing.h"
#include "app/RollForwardSheet.h"
#include "app_test_steps.h"
#include "ui/pages/GXTransactionViewController.h"
#include "ui/sheets/CCreateTransactionPopupController.h"

namespace ch::test {

class CutAndPasteSteps : public ApplicationFixture {
protected:
    using Tab = GXTransactionViewController::Tab;

    CutAndPasteSteps() { environment.defaults().set("GXShowNewDocumentAssistant", Value(false)); }

    // The books to the cent: every object and line as listed, with the
    // numbers of transactions and lines left out (a transaction pasted back
    // is a new one) and each transaction together with its lines.
    std::vector<std::string> figures()
    {
        static const std::regex number("(TrnS|DebT|CreT|ExtD)[0-9]+");
        std::vector<std::string> objects;
        for (const std::string& line : listBooks(*books().accounting())) {
            const std::string shown = std::regex_replace(line, number, "$1");
            if (line.starts_with("  ") && !objects.empty()) objects.back() += "\n" + shown;
            else objects.push_back(shown);
        }
        std::sort(objects.begin(), objects.end());
        return objects;
    }

    GXTransactionViewController* selectTransaction(const std::string& name)
    {
        frame().showMainTab("V2");
        choose("TRANSBUTTON");
        auto* page = dynamic_cast<GXTransactionViewController*>(frame().sideBarController().currentController());
        if (!page) {
            ADD_FAILURE() << "no transactions page";
            return nullptr;
        }
        CTransactionArrayController& rows = page->controller(Tab::Transactions);
        for (std::size_t i = 0; i < rows.arrangedCount(); ++i)
            if (auto item = std::dynamic_pointer_cast<CTrnSItem>(rows.arrangedObjectAt(i));
                item && item->getName() == name) {
                page->selectItem(Tab::Transactions, item.get());
                settle();
                return page;
            }
        ADD_FAILURE() << "no transaction " << name;
        return nullptr;
    }

    // Edit > Cut of the transaction, chosen by its title, answering the
    // question as told.
    void cut(const std::string& name, bool confirmed = true)
    {
        ASSERT_NE(selectTransaction(name), nullptr);
        environment.alerts().scriptAnswer(confirmed ? AlertAnswer::Alternate : AlertAnswer::Default);
        choose(localizedText("CUTMENUITEM"));
    }

    // Edit > Paste: the transaction sheet it opens.
    CCreateTransactionPopupController* paste()
    {
        choose(localizedText("PASTEMENUITEM"));
        auto* sheet = dynamic_cast<CCreateTransactionPopupController*>(window().books().lastSheet());
        EXPECT_TRUE(sheet && sheet->isVisible());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // The sheet okayed: it closes, refusing nothing.
    void ok(CCreateTransactionPopupController& sheet)
    {
        environment.alerts().clear();
        click(sheet, "OKButton");
        settle();
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_TRUE(environment.alerts().numbers().empty())
            << ::testing::PrintToString(environment.alerts().numbers());
    }

    void cutAndPasteBack(const std::string& name)
    {
        cut(name);
        EXPECT_EQ(transactionsNamed(name), 0);
        CCreateTransactionPopupController* sheet = paste();
        ASSERT_NE(sheet, nullptr);
        ok(*sheet);
        EXPECT_EQ(transactionsNamed(name), 1);
    }

    // A transaction's sheet okayed unchanged where a line's currency has a
    // rate since its day: it is told 236 ("cannot be modified here"), and
    // Cancel closes it.
    void okayUnchangedIsToldTheRateChanged(CCreateTransactionPopupController& sheet)
    {
        ASSERT_TRUE(sheet.isVisible());
        environment.alerts().clear();
        click(sheet, "OKButton");
        settle();
        EXPECT_EQ(environment.alerts().numbers(), std::vector<long>{236});
        if (sheet.isVisible()) click(sheet, "CancelButton");
        settle();
    }

    // After a crash and the journal's replay, and saved and opened again:
    // every figure as it is now, and what `read` reads is `expected`.
    template <class Read, class Expected>
    void expectTheSameAfterACrashAndReopening(Read read, const Expected& expected)
    {
        const std::vector<std::string> books = figures();
        crashAndReplay();
        EXPECT_EQ(figures(), books);
        EXPECT_EQ(read(), expected);
        saveAndReopen();
        EXPECT_EQ(figures(), books);
        EXPECT_EQ(read(), expected);
    }

    // Killed without saving, opened again and its journal made again.
    void crashAndReplay()
    {
        controller.discard(window());
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(controller.openDocumentFile(booksPath.toStdString()));
        // The offer comes a moment after the books show.
        RollForwardSheet* replay = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget* widget : QApplication::allWidgets())
                    if (auto* found = qobject_cast<RollForwardSheet*>(widget); found && found->isVisible())
                        replay = found;
                return replay != nullptr;
            }(),
            5000);
        click(*replay, "replayButton");
        settle();
        EXPECT_TRUE(books().commandExecutor().lastReplayReport().empty())
            << ::testing::PrintToString(books().commandExecutor().lastReplayReport());
    }
};

} // namespace ch::test
