/*
 * Joins the model stream and business archive into the bytes a save would write, then reads them
 * into an unseen copy that has the document's business bookkeeping. The model then reckons which
 * past months a trip to the new home currency and back moves there. The copy changes home through
 * the settings' change, so its follow-on handling runs as on the real books. Missing books, a
 * failed archive or read, or an LException all answer no months.
 */
#include "document/HomeCurrencyTripOfDocument.h"

#include "bridge/CPrfRItem.h"
#include "document/BookSettings.h"
#include "document/DocumentFile.h"
#include "document/MyDocument.h"
#include "model/CDocAccounting.h"
#include "model/foundation/LException.h"

namespace ch {

std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(MyDocument& document, ObjectIdT newHome)
{
    CDocAccounting* books = document.accounting();
    CNonVisual* current = nullptr;
    if (!books || newHome == books->Get_HomeCurrency(current) || !books->GetCurrencyForId(newHome)) return {};
    std::vector<std::uint8_t> file;
    {
        // Written as a save writes them; the count of decimals stays.
        const QuietCopy quiet;
        file = document.modelStreamBytes();
        const PlistOutput archive = document.businessArchiveBytes();
        // A failed business archive gives no comparable copy, so no months.
        if (!archive.ok()) return {};
        file.insert(file.end(), archive.bytes.begin(), archive.bytes.end());
    }
    return MonthsMovedByHomeCurrencyTrip(file, newHome, document);
}

std::vector<MovedMonth> MonthsMovedByHomeCurrencyTrip(std::span<const std::uint8_t> file, ObjectIdT newHome,
                                                      MyDocument& kind)
{
    const QuietCopy quiet;
    try {
        MyDocument copy(kind.dispatcher());
        // Installed before the copy reads the bytes.
        if (const DocumentBusiness* business = kind.business()) business->installOnCopy(copy);
        if (!readIntoCopy(copy, file) || !copy.accounting()) return {};
        const std::shared_ptr<CPrfRItem> settings = copy.mPreference();
        if (!settings) return {};
        // As Books > Settings changes it, the document's own handling after.
        return MonthsMovedByHomeCurrencyTrip(*copy.accounting(), newHome, quiet.decimals(), [&](ObjectIdT home) {
            // Each leg of the trip reports whether the copy's books changed.
            return book_settings::change(*settings, "HomeCurrency", static_cast<long>(home)).changedBooks;
        });
    } catch (const LException&) {
        return {};
    }
}

} // namespace ch
