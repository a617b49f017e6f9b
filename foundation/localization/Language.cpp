/*
 * Converts between languages, their numbers and their names through one table indexed by the
 * enumeration's number.
 */
#include "foundation/localization/Language.h"

#include <array>

#include "foundation/util/TextCase.h"

namespace Korvane::Localization {
namespace {

// Must keep the order of Language, since an index is cast straight to the enumeration: Chinese is
// 6 and Russian 7.
constexpr std::array<std::string_view, 10> kNames{"English",  "Spanish",    "French",  "German",
                                                  "Italian",  "Portuguese", "Chinese", "Russian",
                                                  "Japanese", "Korean"};

}  // namespace

bool IsDefinedLanguage(int value) {
    return value >= 0 && value < static_cast<int>(kNames.size());
}

std::string_view ToName(Language language) {
    const int value = static_cast<int>(language);
    // A number cast from outside, such as 10 or -1, is checked before it can index the table.
    return IsDefinedLanguage(value) ? kNames[static_cast<size_t>(value)] : std::string_view{};
}

std::string ToLowerName(Language language) {
    return TextCase::ToLowerInvariant(ToName(language));
}

std::optional<Language> LanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<Language>(i);
    }
    return std::nullopt;
}

}  // namespace Korvane::Localization
