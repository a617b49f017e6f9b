#pragma once
// Reading the localization text assets: one per language, loaded by the key
// "Localization/" + the language's name in lower case.
//
// An asset is split into lines at each line feed; a line is a key, "=" and
// the text (split at the first "=" only, so texts may hold "="). Key and text
// are trimmed of white space (a CR LF line end included) and each doubled
// quotation mark becomes one. The first entry of a key wins; a line without
// "=" (an empty one too) and a repeated key are skipped with a warning.

#include <string_view>

#include "foundation/localization/Dictionary.h"
#include "foundation/localization/Language.h"

namespace Korvane::Localization {

class LocalizationParser {
public:
    static constexpr std::string_view SPLIT_CHARACTER = "=";
    static constexpr std::string_view BASE_FILE_NAME = "Localization/";

    // The texts of a language; the English asset when the language has none,
    // an empty dictionary (logged as an error) when even that is missing.
    static Dictionary GetLocalization(Language language);
    // Adds the entries of one asset text to dictionary.
    static void SplitTxtGrid(std::string_view text, Dictionary& dictionary);
};

}  // namespace Korvane::Localization
