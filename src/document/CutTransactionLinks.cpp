#include "document/CutTransactionLinks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bridge/CDebetItem.h"
#include "bridge/CTrnSItem.h"
#include "document/BookingNotice.h"
#include "document/DocumentBusiness.h"
#include "document/MyDocument.h"
#include "model/CNonVisual.h"
#include "model/CTransaction.h"

namespace ch {

namespace {

constexpr char kCutId[] = "CutId";
constexpr char kReferenceId[] = "ReferenceId";
constexpr char kReferringIds[] = "ReferringIds";
// Their names at the Cut: one gone by the Paste is named to the person.
constexpr char kReferenceName[] = "ReferenceName";
constexpr char kReferringNames[] = "ReferringNames";

// Message: links the Cut promised that the Paste cannot bring back.
constexpr long kLinksNotBack = 579;
constexpr char kBusiness[] = "Business";
constexpr char kStatus[] = "Status";

// A status the transaction was given (balancing, made by the books;
// flagged; checked) comes back with it; new and validated are one to the
// books, and an unposted or blocked one is not pasted as such.
bool keepsItsStatus(ObjectStatusT status)
{
    return status == status::kBalancing || status == status::kFlagged || status == status::kChecked;
}

} // namespace
long idOfCutTransaction(const Dictionary& links)
{
    const Value* id = links.find(kCutId);
    return id ? static_cast<long>(id->toLong()) : 0;
}

bool linksTieItToOthers(const Dictionary& links)
{
    return links.size() > (links.contains(kCutId) ? 1u : 0u);
}

Dictionary linksOfCutTransaction(MyDocument& document, CTrnSItem& transaction)
{
    Dictionary links;
    const long id = static_cast<long>(transaction.getId().value_or(0));
    if (id <= 0) return links;
    Array referring;
    Array referringNames;
    for (const auto* list : {&document.mTransactionArray(), &document.mUnlinkedTransactionArray()})
        for (const std::shared_ptr<CTrnSItem>& other : *list)
            if (other && other.get() != &transaction && other->referencedTransactionId() == id) {
                referring.emplace_back(static_cast<long>(other->getId().value_or(0)));
                referringNames.emplace_back(other->getName());
            }
    const std::optional<long> reference = transaction.referencedTransactionId();
    Dictionary business;
    if (DocumentBusiness* books = document.business()) business = books->cutLinksOf(transaction);
    const CNonVisual* source = transaction.getSourceItem();
    const bool status = source && keepsItsStatus(source->Get_ObjectStatus());
    // Its number goes with it, links or none: pasted back under it, the rates
    // typed for a past day since go on leaving it as it was booked.
    links.set(kCutId, id);
    if (status) links.set(kStatus, static_cast<long>(source->Get_ObjectStatus()));
    if (reference) {
        links.set(kReferenceId, *reference);
        if (std::shared_ptr<CTrnSItem> other = document.getTransactionForId(static_cast<ObjectIdT>(*reference)))
            links.set(kReferenceName, other->getName());
    }
    if (!referring.empty()) {
        links.set(kReferringIds, std::move(referring));
        links.set(kReferringNames, std::move(referringNames));
    }
    if (!business.empty()) links.set(kBusiness, std::move(business));
    return links;
}

std::vector<std::string> namesOfLinkedTransactions(MyDocument& document, const Dictionary& links)
{
    std::vector<std::string> names;
    auto add = [&](const Value& id) {
        if (std::shared_ptr<CTrnSItem> other = document.getTransactionForId(static_cast<ObjectIdT>(id.toLong())))
            names.push_back(other->getName());
    };
    if (const Value* reference = links.find(kReferenceId)) add(*reference);
    if (const Array* referring = links[kReferringIds].asArray())
        for (const Value& id : *referring) add(id);
    return names;
}

bool linksKeepAnInvoice(const Dictionary& links)
{
    const Dictionary* business = links[kBusiness].asDictionary();
    return business && business->contains(kCutInvoiceKey);
}

bool linksNamePaymentsReleasingVAT(MyDocument& document, const Dictionary& links)
{
    const Array* referring = links[kReferringIds].asArray();
    if (!referring) return false;
    return std::any_of(referring->begin(), referring->end(), [&](const Value& id) {
        const std::shared_ptr<CTrnSItem> other = document.getTransactionForId(static_cast<ObjectIdT>(id.toLong()));
        if (!other || other->mTransactionType() != transaction_type::kCustomerPayment) return false;
        const LineItemArray lines = other->mForList();
        return std::any_of(std::next(lines.begin(), std::min<std::ptrdiff_t>(1, std::ssize(lines))), lines.end(),
                           [](const std::shared_ptr<CDebetItem>& line) {
                               return line && std::fabs(line->getLocalAmount().value_or(0.0)) >= 0.005;
                           });
    });
}

void showAsPastedBack(MyDocument& document, CTrnSItem& shown, const Dictionary& links)
{
    const Dictionary* business = links[kBusiness].asDictionary();
    DocumentBusiness* books = document.business();
    if (!business || !books) return;
    // The Paste refers it again to what it referred to, when that is still
    // there; the sheet's copy does not.
    std::optional<long> reference;
    if (const Value* id = links.find(kReferenceId); id && id->toLong() > 0)
        if (document.getTransactionForId(static_cast<ObjectIdT>(id->toLong()))) reference = id->toLong();
    books->prepareCutPastedBack(shown, *business, reference);
}

void restoreLinksOfPastedTransaction(MyDocument& document, CTrnSItem& pasted, const Dictionary& links)
{
    const std::optional<ObjectIdT> pastedId = pasted.getId();
    if (!pastedId || links.empty()) return;
    const long cutId = static_cast<long>(links[kCutId].toLong());
    const long newId = static_cast<long>(*pastedId);
    const Dictionary* business = links[kBusiness].asDictionary();
    // What the Cut's question promised and is not back, named to the person.
    std::vector<std::string> notBack;
    if (const Value* reference = links.find(kReferenceId)) {
        const long referenceId = static_cast<long>(reference->toLong());
        if (referenceId > 0 && referenceId != cutId && referenceId != newId) {
            if (document.getTransactionForId(static_cast<ObjectIdT>(referenceId)))
                pasted.setMReferenceObjectId(referenceId);
            // The business objects tell about the invoice a payment paid.
            else if (const Value* name = links.find(kReferenceName);
                     name && !(business && business->contains(kCutPaidInvoiceKey)))
                notBack.push_back(name->toString());
        }
    }
    const Array* referringNames = links[kReferringNames].asArray();
    if (const Array* referring = links[kReferringIds].asArray())
        for (std::size_t i = 0; i < referring->size(); ++i) {
            std::shared_ptr<CTrnSItem> other =
                document.getTransactionForId(static_cast<ObjectIdT>((*referring)[i].toLong()));
            const bool named = referringNames && i < referringNames->size();
            if (!other) {
                if (named) notBack.push_back((*referringNames)[i].toString());
                continue;
            }
            if (other.get() == &pasted) continue;
            // One linked elsewhere since keeps that link; the cut left the
            // others linked to nothing (or, a credit note, to the number the
            // cut transaction had).
            const long now = static_cast<long>(other->mReferenceObjectId().value_or(-1));
            if (now > 0 && now != cutId) {
                notBack.push_back(other->getName());
                continue;
            }
            other->setMReferenceObjectId(newId);
            other->setUnaccountedForAmount();
            other->setAmountOfDebtNotYetReplenishedByUs();
        }
    if (!notBack.empty()) tellAboutBooking(kLinksNotBack, {pasted.getName(), quotedNames(notBack)});
    if (DocumentBusiness* books = document.business())
        if (business) books->restoreCutLinks(pasted, cutId, *business);
    if (const Value* status = links.find(kStatus))
        if (CNonVisual* source = pasted.getSourceItem(); source && keepsItsStatus(static_cast<ObjectStatusT>(status->toLong())))
            source->Put_Status(static_cast<ObjectStatusT>(status->toLong()));
    pasted.setUnaccountedForAmount();
    pasted.setAmountOfDebtNotYetReplenishedByUs();
}

} // namespace ch
