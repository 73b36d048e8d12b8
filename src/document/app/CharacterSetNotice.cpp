#include "document/app/CharacterSetNotice.h"

#include <algorithm>

#include "document/app/ApplicationPreferences.h"
#include "model/foundation/CNSStringToCString.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/user_defaults.h"

namespace ch {

bool characterSetHoldsAll(const std::vector<std::string_view>& texts)
{
    return std::all_of(texts.begin(), texts.end(),
                       [](std::string_view text) { return CNSStringToCString::destinationEncodingHolds(text); });
}

std::string characterSetNotice()
{
    const auto number = UserDefaults::standard().integerForKey(kDestinationEncodingKey);
    return formatMessage(localized("416"), {destinationEncodingName(number)});
}

} // namespace ch
