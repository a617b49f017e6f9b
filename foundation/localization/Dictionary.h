#pragma once
// Key -> text of one language, looked up by string_view without copying.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Korvane::Localization {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

using Dictionary = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

}  // namespace Korvane::Localization
