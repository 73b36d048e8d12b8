/*
 * Builds, stores and reads the note of a cut transaction that waited for its Paste when the books
 * were saved. A note is taken from a cut's dictionary and turned into a plain dictionary value.
 * That value is spliced as an extra top-level entry into an existing keyed archive's plist, with
 * its object references shifted so both sets of objects share one table. Reading it back decodes
 * that single entry with no classes allowed. Notes read are kept per saved-state stamp in a map
 * for the whole run, and a note can be checked against a cut by fingerprint and shown as date,
 * amount and currency.
 */
#include "document/WaitingCutNote.h"

#include <map>

#include "bridge/CNSNumberAmountTBridge.h"
#include "bridge/CTrnSItem.h"
#include "document/app/KeptCuts.h"
#include "model/foundation/CDate.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/plist.h"

namespace ch {

namespace {

namespace key {
constexpr std::string_view kName = "Name";
constexpr std::string_view kDate = "Date";
constexpr std::string_view kAmount = "Amount";
constexpr std::string_view kCurrency = "Currency";
constexpr std::string_view kFingerprint = "Fingerprint";
} // namespace key

// Missing or non-text values read as an empty string, so an absent text field never fails a note.
std::string textOf(const Value& value)
{
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

// The value with every reference into an archive's objects moved by
// `offset` (nil, reference 0, stays).
Value movedBy(const Value& value, std::uint64_t offset)
{
    // Only references are shifted; reference 0 stays because both archives share object 0. Arrays
    // and dictionaries are rebuilt with every nested value moved, and any other value comes back
    // as it was.
    if (const Uid* uid = value.asUid()) return uid->index ? Value(Uid{uid->index + offset}) : value;
    if (const Array* items = value.asArray()) {
        Array moved;
        for (const Value& item : *items) moved.push_back(movedBy(item, offset));
        return Value(std::move(moved));
    }
    if (const Dictionary* entries = value.asDictionary()) {
        Dictionary moved;
        for (std::size_t i = 0; i < entries->size(); ++i)
            moved.set(entries->keyAt(i), movedBy(entries->valueAt(i), offset));
        return Value(std::move(moved));
    }
    return value;
}

// The notes of the states read in this run: a state is the file's very
// bytes, so its note never changes.
std::map<std::string, WaitingCutNote>& notesRead()
{
    // A function-local static, so the map is built on first use and lives for the whole run; each
    // stamp holds at most one note.
    static std::map<std::string, WaitingCutNote> notes;
    return notes;
}

} // namespace

std::optional<WaitingCutNote> WaitingCutNote::of(const std::optional<WaitingCut>& cut)
{
    // No cut gives no note; otherwise each field is read from the cut's transaction dictionary,
    // missing text as empty.
    if (!cut) return std::nullopt;
    WaitingCutNote note;
    note.name = textOf(cut->transaction[transaction_key::kName]);
    note.date = cut->transaction[transaction_key::kDate].toInt();
    note.amount = cut->transaction[transaction_key::kAmount].toDouble();
    note.currency = textOf(cut->transaction[transaction_key::kCurrencySymbol]);
    note.fingerprint = fingerprintOf(*cut);
    return note;
}

std::optional<WaitingCutNote> WaitingCutNote::readFrom(std::string_view archive)
{
    // Empty bytes hold no archive and so no note.
    if (archive.empty()) return std::nullopt;
    // Values only: an object of any class where the note stands is no note.
    static const ArchiveClassRegistry noClasses;
    KeyedUnarchiver unarchiver(archive, noClasses);
    // An archive that does not parse, or lacks the note's entry, gives no note.
    if (unarchiver.failed() || !unarchiver.containsKey(kWaitingCutNoteKey)) return std::nullopt;
    const Value read = unarchiver.decodeValue(kWaitingCutNoteKey);
    const Dictionary* fields = read.asDictionary();
    // Failure is checked again because decoding the entry can fail on its own; a value that is not
    // a dictionary is no note either.
    if (unarchiver.failed() || !fields) return std::nullopt;
    WaitingCutNote note;
    // Read under this file's own keys, the ones value() writes, not the transaction keys of()
    // reads.
    note.name = textOf((*fields)[key::kName]);
    note.date = (*fields)[key::kDate].toInt();
    note.amount = (*fields)[key::kAmount].toDouble();
    note.currency = textOf((*fields)[key::kCurrency]);
    note.fingerprint = textOf((*fields)[key::kFingerprint]);
    return note;
}

Value WaitingCutNote::value() const
{
    // These keys must stay those readFrom reads; the date is widened to long long for the value.
    Dictionary fields;
    fields.set(std::string(key::kName), Value(name));
    fields.set(std::string(key::kDate), Value(static_cast<long long>(date)));
    fields.set(std::string(key::kAmount), Value(amount));
    fields.set(std::string(key::kCurrency), Value(currency));
    fields.set(std::string(key::kFingerprint), Value(fingerprint));
    return Value(std::move(fields));
}

std::vector<std::uint8_t> WaitingCutNote::besideTheArraysOf(std::vector<std::uint8_t> archive) const
{
    // Archived alone, then its objects appended to the archive's and its
    // entry put at the top beside the arrays.
    KeyedArchiver alone;
    // Archived alone first, so the note's objects come out in keyed-archive form with their own
    // object table and top entry.
    alone.encodeValue(value(), kWaitingCutNoteKey);
    const PlistOutput noteBytes = alone.finish();
    const std::string_view archiveBytes(reinterpret_cast<const char*>(archive.data()), archive.size());
    ParseResult read = readPlist(archiveBytes);
    ParseResult note = noteBytes.ok() ? readPlist(noteBytes.bytes) : ParseResult::failure(noteBytes.error);
    Dictionary* root = read.ok() ? read.value.asDictionary() : nullptr;
    const Dictionary* noteRoot = note.ok() ? note.value.asDictionary() : nullptr;
    Value* objects = root ? root->find("$objects") : nullptr;
    Value* top = root ? root->find("$top") : nullptr;
    const Value* noteObjects = noteRoot ? noteRoot->find("$objects") : nullptr;
    const Value* noteTop = noteRoot ? noteRoot->find("$top") : nullptr;
    // Any part missing from either plist leaves the archive bytes as given, with no note added.
    if (!objects || !objects->asArray() || !top || !top->asDictionary() || !noteObjects || !noteObjects->asArray() ||
        !noteTop || !noteTop->asDictionary() || !noteTop->asDictionary()->find(kWaitingCutNoteKey))
        return archive;
    Array& all = *objects->asArray();
    // Note object i, from 1 on, is appended at index size + i - 1: with an archive of 5 objects (0
    // to 4), note object 1 lands at 5, so every reference is moved by 4.
    const std::uint64_t offset = all.size() - 1; // the note's "$null" is the archive's
    const Array& added = *noteObjects->asArray();
    // Index 0 of the note's objects is skipped, since the archive's own object 0 stands for it.
    for (std::size_t i = 1; i < added.size(); ++i) all.push_back(movedBy(added[i], offset));
    top->asDictionary()->set(std::string(kWaitingCutNoteKey),
                             movedBy(*noteTop->asDictionary()->find(kWaitingCutNoteKey), offset));
    // Written back as a binary plist whatever format the archive came in; a failed write returns
    // the original bytes.
    const PlistOutput written = writePlist(read.value, PlistFormat::Binary);
    if (!written.ok()) return archive;
    return std::vector<std::uint8_t>(written.bytes.begin(), written.bytes.end());
}

void noteReadFor(const std::string& stamp, std::optional<WaitingCutNote> note)
{
    // An empty stamp names no saved state and is neither stored nor cleared.
    if (stamp.empty()) return;
    // A note replaces any earlier one for the stamp; no note removes the entry, so notedFor then
    // gives none.
    if (note) notesRead()[stamp] = std::move(*note);
    else notesRead().erase(stamp);
}

std::optional<WaitingCutNote> notedFor(const std::string& stamp)
{
    // The found note is returned as a copy, so the map's entry cannot be changed through it.
    const auto found = notesRead().find(stamp);
    if (found == notesRead().end()) return std::nullopt;
    return found->second;
}

bool WaitingCutNote::notes(const WaitingCut& cut) const
{
    // A note without a fingerprint names no cut in particular.
    return fingerprint.empty() || fingerprintOf(cut) == fingerprint;
}

std::string WaitingCutNote::dateAndAmount() const
{
    // A date of 0 or less is left out along with its comma: date 0, amount 12 and currency EUR
    // give the shown amount, a space, then EUR.
    std::string text = date > 0 ? CDate::DateTToString(static_cast<DateT>(date)) : std::string();
    const std::string shown = CNSNumberAmountTBridge::NSNumberToNSString(amount);
    text += (text.empty() ? "" : ", ") + shown;
    if (!currency.empty()) text += " " + currency;
    return text;
}

} // namespace ch
