#pragma once
// The categories the settings book the books' own corrections and opening
// balances on. The settings window offers only income or expense categories
// there; such a category keeps counting as one, or what is booked on it would
// count in no result.

#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CMasterExpenseType.h"
#include "model/CPreference.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/LString.h"

namespace ch {

// "This category cannot move into a group that counts neither as income nor
// as expense: the settings book ... on it."
inline constexpr long kErrorSettingsCategoryKeepsItsKind = 590;

inline bool SettingsBookResultOn(const CPreference& settings, ObjectIdT id)
{
    // An object not yet numbered is named by no setting, whatever an unset one holds.
    if (id <= 0) return false;
    return id == settings.Get_mDefExpTUnspecifiedCorrection() ||
           id == settings.Get_mDefExpTUnspecifiedOpeningBalance();
}

// False, told (590), when the settings book a gain or a loss on the
// category and the group would make it count in neither (a transfer group).
// A category that counts in neither already may move among such groups.
inline bool CategoryMayMoveForSettings(const CExpenseType& category, const CMasterExpenseType* newGroup)
{
    const auto counts = [](const CMasterExpenseType* group) {
        return group && (group->IsIncome(false) || group->IsExpense(false));
    };
    const CDocAccounting* books = category.Get_Document();
    if (!counts(category.Get_mMasterExpensetypePtr()) || counts(newGroup) || !books || !books->mPreference ||
        !SettingsBookResultOn(*books->mPreference, category.Get_Id()))
        return true;
    char name[kNameSize] = {};
    category.Get_Name(name);
    CErrorManager::RaiseError(kErrorSettingsCategoryKeepsItsKind, LStr255(name), LStr255());
    return false;
}

} // namespace ch
