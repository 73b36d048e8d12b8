/*
 * Answers questions about one journal entry from its stored text: the argument class its
 * parameters name and that object rebuilt, its command's short code and user-facing text, and the
 * name it is listed under. deserializedArguments feeds isCut, which feeds commandText, and
 * parameterName feeds listedName. Nothing is cached, so each call parses the parameter text again.
 */
#include "document/commands/GXCommandHistoryItem.h"

#include <array>
#include <string_view>

#include "document/arguments/ArgumentClassRegistry.h"
#include "document/arguments/CArgumentAncestor.h"
#include "document/arguments/CDeleteObjectParms.h"
#include "platform/core/localized_strings.h"

namespace ch {
namespace {

// The class name starts right after this text and runs to the next ';' or to the end.
constexpr std::string_view kArgumentClassMarker = "ArgumentClass = ";

} // namespace

// Only the first marker counts. For "{ArgumentClass = AccountArguments; ...}" the name is
// "AccountArguments", and the created object then reads the whole parameter text.
std::unique_ptr<CArgumentAncestor> GXCommandHistoryItem::deserializedArguments() const
{
    if (!mParameters || mParameters->empty()) return nullptr;
    const std::string& text = *mParameters;
    std::size_t marker = text.find(kArgumentClassMarker);
    if (marker == std::string::npos) return nullptr;
    std::size_t start = marker + kArgumentClassMarker.size();
    std::size_t end = text.find(';', start);
    std::string className = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::unique_ptr<CArgumentAncestor> arguments = ArgumentClassRegistry::shared().make(className);
    if (arguments) arguments->recoverFromString(text);
    return arguments;
}

std::string GXCommandHistoryItem::commandDescription() const
{
    return commandDescription(mCommand);
}

std::string GXCommandHistoryItem::commandDescription(int command)
{
    // "\u25B3" (a white up-pointing triangle) marks a change.
    static const std::array<std::string_view, 60> kCodes = {
        "BudD\u25B3", "BudX\u25B3", "BudX+", "BudX-", "BudXT", "BudH\u25B3", "CurR+",
        "CurR/ShaR\u25B3", "ShaR+", "CurR/ShaR\u25B3", "ActT\u25B3", "AccT+", "AcnT\u25B3", "AcnT+",
        "Catr\u25B3", "Catr+", "CatG\u25B3", "CatG+", "Rate\u25B3", "ShrP\u25B3", "BuyS", "SellS",
        "DiviD", "TrnS+", "TrnS\u25B3", "RcrT+", "AcoW+", "AcoW\u25B3", "Delete", "LinkT", "Reloc",
        "Import", "Save", "VATR+", "VATR\u25B3", "", "", "Delete", "Invoice+", "Invoice\u25B3", "",
        "Invoice+", "Invoice\u25B3", "", "Payment+", "Split", "Payment+", "", "", "",
        "BudH+", "LinkC", "LinkP", "VATPay", "UnlinkP", "UnlinkI", "Credit+", "Status", "Card", "Setting"};
    // Numbers outside 0..59 and empty slots fall back to the decimal number: 35 gives "35", as
    // does 200.
    if (command >= 0 && command < static_cast<int>(kCodes.size()) && !kCodes[command].empty())
        return std::string(kCodes[command]);
    return std::to_string(command);
}

std::string GXCommandHistoryItem::commandText() const
{
    // A Cut is not told as a deletion: made again, it goes onto the clipboard.
    if (isCut()) return localized("ROLLFORWARDCUT");
    return commandText(mCommand);
}

bool GXCommandHistoryItem::isCut() const
{
    // Only command number 28 can be a Cut, and other entries answer false without parsing. A 28
    // whose argument is no deletion, or has no cut value, counts as a plain deletion.
    if (mCommand != 28) return false;
    const std::unique_ptr<CArgumentAncestor> arguments = deserializedArguments();
    const auto* deletion = dynamic_cast<const arguments::CDeleteObjectParms*>(arguments.get());
    return deletion && deletion->cut.value_or(false);
}

std::string GXCommandHistoryItem::commandText(int command)
{
    const std::string code = commandDescription(command);
    // A command without a short code comes back as its bare number, so nothing localized is looked
    // up for it.
    if (code == std::to_string(command)) return code;
    return localized("ROLLFORWARDCOMMAND" + std::to_string(command));
}

std::optional<std::string> GXCommandHistoryItem::parameterName() const
{
    if (!mParameters) return std::nullopt;
    const std::string& text = *mParameters;
    std::size_t found = std::string::npos;
    std::size_t skip = 0;
    // The words are tried in this order, and the first one present anywhere wins, even when a
    // later word occurs earlier in the text.
    for (std::string_view word : {std::string_view("ObjectName"), std::string_view("name"), std::string_view("Name")}) {
        found = text.find(word);
        if (found != std::string::npos) {
            // The word and " = ".
            skip = word.size() + 3;
            break;
        }
    }
    if (found == std::string::npos) return std::nullopt;
    std::size_t start = found + skip;
    // A word at the very end of the text gives an empty name, not none.
    if (start >= text.size()) return std::string();
    // A quoted value runs to the next quote or the end: "ObjectName = \"Savings\"; x" gives
    // Savings. Unquoted, "name = Rent; x" gives Rent.
    if (text[start] == '"') {
        std::size_t close = text.find('"', start + 1);
        return text.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    std::size_t end = text.find(';', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::optional<std::string> GXCommandHistoryItem::listedName() const
{
    if (std::optional<std::string> name = parameterName()) return name;
    return mObjectName;
}

} // namespace ch
