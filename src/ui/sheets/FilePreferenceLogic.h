#pragma once
// What the document settings window shows without its window: its pages,
// in toolbar order, and the pop-ups of each - the setting a pop-up edits on
// the settings item and the list it offers, less what the setting does not
// take (document/BookSettings.h). A choice is written to the
// settings item at once; an empty or unlisted choice writes nothing.

#include <string>
#include <string_view>
#include <vector>

namespace ch {

class CDocAccounting;
class CNamedListArray;
class CNonVisual;
class CPrfRItem;
struct MovedMonth;

namespace settings_page {
inline constexpr std::string_view kGeneral = "general";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kDefaultAccounts = "defaultAccounts2";
inline constexpr std::string_view kDefaultCategories = "defaultCategories2";
inline constexpr std::string_view kPortfolio = "portfolioDefaults";
inline constexpr std::string_view kBusiness = "businessDefaults";
} // namespace settings_page

struct SettingsPage {
    std::string_view identifier;
    const char* labelKey;
    const char* image;
};

// The six pages, in toolbar order.
const std::vector<SettingsPage>& settingsPages();

struct SettingsPopup {
    const char* outlet;
    std::string_view page;
    const char* labelKey;
    CNamedListArray* (*list)(CDocAccounting* books);
    const char* setting;    // its name in document/BookSettings.h

    // What the settings item holds for it.
    long read(const CPrfRItem& settings) const;
    // Whether it offers the object of its list: only what the setting takes.
    bool offers(const CDocAccounting* books, const CNonVisual& object) const;
};

// The pop-ups, page by page.
const std::vector<SettingsPopup>& settingsPopups();

// The question asked before the home currency changes where a change there
// and back would move past months (model/HomeCurrencyTrip.h): its number,
// and its list of what moves, a line a figure, the first `shown` of them
// and then how many more.
inline constexpr long kHomeCurrencyTripMovesQuestion = 619;
std::string movedMonthsText(const std::vector<MovedMonth>& moved, std::size_t shown = 6);

} // namespace ch
