/*
 * Checks whether text fits the character set chosen in the preferences, and builds the two notices
 * that name that set. The encoding number is read from the user defaults on every call, so a
 * changed preference counts at once. Both notices pass that number's name into their localized
 * message.
 */
#include "document/app/CharacterSetNotice.h"

#include <algorithm>

#include "document/app/ApplicationPreferences.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/text_encoding.h"
#include "platform/core/user_defaults.h"

namespace ch {

bool characterSetHolds(std::string_view text)
{
    // Text made only of 7-bit bytes is held without reading the preference: "Rent" answers true at
    // once.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    const auto number = UserDefaults::standard().integerForKey(kDestinationEncodingKey);
    const auto enc = static_cast<TextEncoding>(number);
    // A number of 0, or one that is not supported, converts nothing and so holds every text; only
    // a supported encoding is asked whether it can encode the text.
    return number == 0 || !isSupportedEncoding(enc) || canEncode(text, enc);
}

bool characterSetHoldsAll(const std::vector<std::string_view>& texts)
{
    return std::all_of(texts.begin(), texts.end(), characterSetHolds);
}

std::string characterSetNotice()
{
    const auto number = UserDefaults::standard().integerForKey(kDestinationEncodingKey);
    return formatMessage(localized("416"), {destinationEncodingName(number)});
}

std::string delimitedCharacterSetNotice()
{
    const auto number = UserDefaults::standard().integerForKey(kDestinationEncodingKey);
    return formatMessage(localized("DELIMITEDTEXTNOTHELD"), {destinationEncodingName(number)});
}

} // namespace ch
