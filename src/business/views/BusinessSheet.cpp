/*
 * The base of the business sheets closes through CPopupWindowAncestor first and then calls the
 * accept callback only on a positive return code.
 */
#include "business/views/BusinessSheet.h"

#include "model/foundation/CErrorManager.h"

namespace ch::business {

void BusinessSheet::dialogClosed(int returnCode, const SheetParameters& context)
{
    CPopupWindowAncestor::dialogClosed(returnCode, context);
    if (returnCode > 0 && mAccepted) mAccepted();
}

bool BusinessSheet::refuse(long error)
{
    if (error == 0) return false;
    CErrorManager::RaiseError(error);
    return true;
}

bool BusinessSheet::refuse(long error, QWidget* field)
{
    if (!refuse(error)) return false;
    // Focus moves only to a field that is visible and enabled; a null field gets no focus.
    if (field && field->isVisible() && field->isEnabled()) field->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace ch::business
