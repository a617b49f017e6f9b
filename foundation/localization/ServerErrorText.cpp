/*
 * Maps a server code to its localized text through a "#" key, and falls back to the code so that
 * ServerErrorText returns something to show for every code but an empty one.
 */
#include "foundation/localization/ServerErrorText.h"

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"

namespace Korvane {

std::optional<std::string> ServerErrorTextOf(std::string_view code) {
    if (code.empty())
        return std::nullopt;
    const std::string key = code.starts_with('#') ? std::string(code) : "#" + std::string(code);
    std::string text = Localization::LocalizationManager::GetLocalizedValue(key);
    // A lookup that gives back the key itself counts as no text.
    if (text.empty() || text == key)
        return std::nullopt;
    return text;
}

std::string ServerErrorText(std::string_view code) {
    if (std::optional<std::string> text = ServerErrorTextOf(code))
        return std::move(*text);
    Platform::Log::Warning("ServerErrorText", "no text for the error \"" + std::string(code) +
                                                  "\": its code is shown");
    // For "#" alone the stripped code is empty, so "#" itself is returned.
    const std::string_view bare = code.starts_with('#') ? code.substr(1) : code;
    return std::string(bare.empty() ? code : bare);
}

}  // namespace Korvane
