// The review's pictures of sheets that name other objects of the books: the
// category group sheet with a parent it cannot go under and the message its
// OK answers with, the share sheet with the on-line symbol it keeps, and the
// currency sheet, new and modified, with its base shown and not offered
// (a new share's base is offered).

#include <QComboBox>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdio>

#include "app/DocumentController.h"
#include "app/DocumentWindow.h"
#include "app/app_test_steps.h"
#include "bridge/CCurRItem.h"
#include "bridge/CMxpTItem.h"
#include "document/MyDocument.h"
#include "document/arguments/CategoryParameters.h"
#include "document/arguments/CurrencyArguments.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/gui/qt_alert_presenter.h"
#include "review_support.h"
#include "ui/CSideBarController.h"
#include "ui/DocumentWindowFrame.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/CPopupWindowAncestor.h"
#include "ui/sheets/SheetParameters.h"

namespace ch::review {

namespace {

// The sheet the last action opened, when it shows.
CPopupWindowAncestor* openedSheet(DocumentWindow& window)
{
    settle();
    CPopupWindowAncestor* sheet = window.books().lastSheet();
    return sheet && sheet->isVisible() ? sheet : nullptr;
}

std::shared_ptr<CCurRItem> currencyNamed(MyDocument& books, const std::string& symbol)
{
    for (const auto* list : {&books.mCurrencyArray(), &books.mShareArray()})
        for (const auto& currency : *list)
            if (currency->mShortName() == symbol) return currency;
    return nullptr;
}

} // namespace

int reviewChartSheets(const ReviewContext& context)
{
    int failures = 0;
    const QString& output = context.output;
    DocumentWindow* shown = newBooksShown(context);
    if (!shown) return 1;
    DocumentWindow& window = *shown;
    DocumentWindowFrame* frame = window.frame();
    MyDocument& books = window.document();

    // --- the category group sheet: Garden, an expense group, given the
    // income group as its parent; OK answers with the message.
    arguments::CategoryGroupParameters household;
    household.idKey = -1;
    household.name = "Household";
    household.mMasterType = 1;
    const long householdId = books.commandExecutor().executeCommand(17, nullptr, household);
    arguments::CategoryGroupParameters garden = household;
    garden.name = "Garden";
    garden.mParentId = householdId;
    books.commandExecutor().executeCommand(17, nullptr, garden);
    settle();
    if (selectRow(*frame, "Garden", -1)) {
        frame->sideBarController().modifyPressed();
        if (CPopupWindowAncestor* sheet = openedSheet(window)) {
            auto* parent = sheet->findChild<CPopupList*>("parentTypeField");
            const int income = parent ? parent->findText(QString::fromStdString(localized("incomeMxpTName"))) : -1;
            if (income >= 0) parent->setCurrentIndex(income);
            RecordingAlertPresenter told;
            {
                ScopedAlertPresenter scope(told);
                sheet->okClicked();
                settle();
            }
            failures += !save(*sheet, output, "sheet-group-parent-refused.png");
            if (!told.records().empty()) {
                QMessageBox* box =
                    QtAlertPresenter::makeBox(told.records().front().alert, QtAlertPresenter::Kind::Error, sheet);
                box->show();
                settle();
                failures += !save(*box, output, "sheet-group-parent-refused-message.png");
                box->close();
                delete box;
            } else {
                std::fprintf(stderr, "the group sheet took a parent of another kind without a word\n");
                ++failures;
            }
            if (sheet->isVisible()) sheet->cancelClicked();
            settle();
        } else {
            ++failures;
        }
    } else {
        ++failures;
    }

    // --- currencies and a share, each modified in its sheet, and the new
    // ones as the currencies and portfolio pages open them.
    test::makeCurrency(books, "USD", "US Dollar", 0.92);
    arguments::CShareArguments share;
    share.actionToPerform = 1;
    share.symbol = "ACME";
    share.description = "Acme Corporation";
    share.conversionQuantity = 1;
    share.conversionFactor = 41.20;
    share.internetSymbol = "ACME.AS";
    books.commandExecutor().executeCommand(8, nullptr, share);
    settle();
    const auto shot = [&](const char* file) {
        if (CPopupWindowAncestor* sheet = openedSheet(window)) {
            failures += !save(*sheet, output, file);
            sheet->cancelClicked();
            settle();
        } else {
            std::fprintf(stderr, "no sheet for %s\n", file);
            ++failures;
        }
    };
    if (const auto usd = currencyNamed(books, "USD")) {
        window.books().modifyCurrency(usd);
        shot("sheet-currency-modified.png");
    } else {
        ++failures;
    }
    window.books().newCurrencyAsked(false);
    shot("sheet-currency-new.png");
    if (const auto acme = currencyNamed(books, "ACME")) {
        window.books().modifyCurrency(acme);
        shot("sheet-share-modified.png");
    } else {
        ++failures;
    }
    window.books().newCurrencyAsked(true);
    shot("sheet-share-new.png");

    closeBooks(context, window);
    return failures;
}

} // namespace ch::review
