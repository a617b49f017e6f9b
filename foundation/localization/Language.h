#pragma once
// The interface languages. A language's number is what the settings store
// keeps under "game_language"; its name in lower case names its text asset
// ("Localization/english") and the default chat channel.

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Localization {

enum class Language : int {
    English = 0,
    Spanish = 1,
    French = 2,
    German = 3,
    Italian = 4,
    Portuguese = 5,
    Chinese = 6,
    Russian = 7,
    Japanese = 8,
    Korean = 9,
};

// How a looked-up text is cased.
enum class ChangeCase : int { None = 0, Uppercase = 1, Lowercase = 2, Capital = 3 };

// True for the numbers of the enumeration.
bool IsDefinedLanguage(int value);
// "English", "Spanish", ...; "" for a number outside the enumeration.
std::string_view ToName(Language language);
// The name in lower case: "english".
std::string ToLowerName(Language language);
// The language whose name is exactly name.
std::optional<Language> LanguageFromName(std::string_view name);

}  // namespace Korvane::Localization
