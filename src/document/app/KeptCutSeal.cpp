/*
 * Wraps a kept cut's record bytes in a hash check, and unwraps them on reading. sealedKeptCut
 * stores the bytes and checkOf's hex hash side by side in a binary property list. unsealedKeptCut
 * returns the inner bytes only when the hash recomputed over them matches. Otherwise it passes
 * through an older unsealed record, recognized by the Transaction dictionary at its top.
 */
#include "document/app/KeptCutSeal.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "document/commands/JournalStamp.h"
#include "platform/core/plist.h"

namespace ch {

namespace {

constexpr std::string_view kRecord = "Record";
constexpr std::string_view kCheck = "Check";
// The key of a record's transaction, at the top of a record without a check.
constexpr std::string_view kUncheckedTransaction = "Transaction";

std::string checkOf(std::string_view record)
{
    // The 64-bit hash is printed zero-padded as 16 hex digits, which with the terminator fits in
    // 24 chars, so every check has the same length.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(journalHashOf(
                      std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()))));
    return text;
}

} // namespace

std::string sealedKeptCut(std::string_view record)
{
    Dictionary sealed;
    sealed.set(std::string(kRecord), Value(Bytes(record.begin(), record.end())));
    sealed.set(std::string(kCheck), Value(checkOf(record)));
    // A dictionary of a data and a string always has a binary form.
    return writePlist(Value(std::move(sealed)), PlistFormat::Binary).bytes;
}

std::optional<std::string> unsealedKeptCut(std::string_view bytes, std::string& why)
{
    const ParseResult parsed = readPlist(bytes);
    const Dictionary* outer = parsed.ok() ? parsed.value.asDictionary() : nullptr;
    if (!outer) {
        why = parsed.ok() ? "not a kept cut" : parsed.error;
        return std::nullopt;
    }
    const Bytes* record = (*outer)[kRecord].asData();
    const std::string* check = (*outer)[kCheck].asString();
    if (record && check) {
        std::string inner(record->begin(), record->end());
        // Compared as text, so a check must match the lowercase, zero-padded form that checkOf
        // writes.
        if (checkOf(inner) == *check) return inner;
        why = "it is not what was written: it fails its check";
        return std::nullopt;
    }
    // An old record is a dictionary with neither key and a Transaction dictionary; one with only
    // Record or only Check is refused.
    if (!record && !check && (*outer)[kUncheckedTransaction].isDictionary()) return std::string(bytes);
    why = "not a kept cut";
    return std::nullopt;
}

} // namespace ch
