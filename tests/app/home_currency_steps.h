#pragma once
// What a person does to keep the books in another currency and to look at
// them afterwards: the home currency chosen in the settings window, opened
// from the toolbar, and a report read month by month on the reports tab.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../analysis/report_test_support.h"
#include "../ui/popup_clicks.h"
#include "../ui/sheets/sheet_test_support.h"
#include "analysis/ReportChoices.h"
#include "analysis/views/CReportView.h"
#include "analysis/views/CReportingController.h"
#include "ui/DocumentWindowFrame.h"
#include "ui/MainToolbar.h"
#include "platform/core/alerts.h"
#include "ui/sheets/CFilePreferenceController.h"
#include "ui/sheets/FilePreferenceLogic.h"

namespace ch::test {

// Report lines compared and printed whole.
inline bool operator==(const DumpedLine& a, const DumpedLine& b)
{
    return a.style == b.style && a.level == b.level && a.title == b.title && a.values == b.values;
}

inline void PrintTo(const DumpedLine& line, std::ostream* out)
{
    *out << line.style << " " << line.title << ":";
    for (const std::string& value : line.values) *out << " " << value;
}

inline void clickToolbarItem(DocumentWindowFrame& frame, const char* identifier)
{
    QAction* item = frame.toolbar().itemAction(identifier);
    ASSERT_NE(item, nullptr) << identifier;
    if (QWidget* button = frame.toolbar().widgetForAction(item)) QTest::mouseClick(button, Qt::LeftButton);
    else item->trigger();
    QApplication::processEvents();
}

// The question a home currency picked may ask first, which past months a
// change there and back would move, answered "Change Anyway": a test that
// chooses a currency means to change to it. Every other alert goes on to the
// presenter before.
class HomeCurrencyChangedAnyway final : public AlertPresenter {
public:
    HomeCurrencyChangedAnyway() : mNext(alertPresenter()), mScope(*this) {}
    void showError(const Alert& alert) override { mNext.showError(alert); }
    void showInfo(const Alert& alert) override { mNext.showInfo(alert); }
    AlertAnswer askQuestion(const Alert& alert) override
    {
        if (alert.number != kHomeCurrencyTripMovesQuestion) return mNext.askQuestion(alert);
        ++mAsked;
        return AlertAnswer::Alternate;
    }
    // How often the question was asked.
    int asked() const { return mAsked; }

private:
    int mAsked = 0;
    AlertPresenter& mNext;
    ScopedAlertPresenter mScope;
};

// Settings in the toolbar, the currency of the symbol picked in the pop-up
// named (the home currency's, or the one amounts are typed in), OK.
inline void chooseCurrencyInSettings(DocumentWindowFrame& frame, const char* popupName, const std::string& symbol)
{
    const HomeCurrencyChangedAnyway changed;
    clickToolbarItem(frame, "settings");
    // The window goes once closed.
    QPointer<CFilePreferenceController> settings;
    for (auto* shown : frame.findChildren<CFilePreferenceController*>())
        if (shown->isVisible()) settings = shown;
    ASSERT_NE(settings, nullptr);
    auto* popup = outlet<QComboBox>(*settings, popupName);
    ASSERT_NE(popup, nullptr);
    QString entry;
    for (int i = 0; i < popup->count(); ++i)
        if (popup->itemText(i).contains(QString::fromStdString(symbol))) entry = popup->itemText(i);
    ASSERT_FALSE(entry.isEmpty()) << symbol;
    clickPopupEntry(popup, entry);
    click(*settings, "OKButton");
    QApplication::processEvents();
    ASSERT_TRUE(!settings || !settings->isVisible());
}

// The same for the home currency.
inline void chooseHomeCurrency(DocumentWindowFrame& frame, const std::string& symbol)
{
    chooseCurrencyInSettings(frame, "mPrefHomeCurrency", symbol);
}

// The report of the tag, by month, as the reports tab shows it: each line
// with this month's figure first and then the three months' before.
inline std::vector<DumpedLine> monthlyReport(DocumentWindowFrame& frame, int report)
{
    clickToolbarItem(frame, "reports");
    auto* reports = dynamic_cast<CReportingController*>(frame.mainTab("repo"));
    if (!reports) {
        ADD_FAILURE() << "no reports tab";
        return {};
    }
    auto* kinds = reports->findChild<QComboBox*>("mGraphSelectionMenu");
    const QString kind = kinds->itemText(kinds->findData(report));
    if (kinds->currentText() != kind) clickPopupEntry(kinds, kind);
    QTest::mouseClick(reports->findChild<QButtonGroup*>("mPeriodicitySelection")->button(0), Qt::LeftButton);
    QTest::mouseClick(reports->findChild<QButtonGroup*>("mTimeSelection")->button(0), Qt::LeftButton);
    QApplication::processEvents();
    const auto& contents = reports->reportView()->mReportContents();
    if (!contents) {
        ADD_FAILURE() << "no report";
        return {};
    }
    return dump(*contents);
}

// The figures of the report's one line of the style titled so.
inline std::vector<std::string> monthlyReportLine(DocumentWindowFrame& frame, int report, const std::string& title,
                                                  const std::string& style)
{
    std::vector<std::vector<std::string>> found;
    for (const DumpedLine& line : monthlyReport(frame, report))
        if (line.title == title && line.style == style) found.push_back(line.values);
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " lines titled " << title;
        return {};
    }
    return found.front();
}

} // namespace ch::test
