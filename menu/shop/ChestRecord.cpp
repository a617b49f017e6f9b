/*
 * Reads single values out of a chest's record and builds the upper-case lines made from them. Text
 * does the lookup and the others build on it: Int parses its result, and each Read wraps one of
 * the two, so a missing key is logged once, in Text.
 */
#include "menu/shop/ChestRecord.h"

#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane::ChestRecord {

namespace Loose = Platform::Loose;

std::optional<std::string> Text(const nlohmann::ordered_json& record, const char* key,
                                std::string_view tag) {
    const auto* value = Loose::Find(record, key);
    // Strings, numbers and booleans pass this test.
    if (!value || value->is_object() || value->is_array() || value->is_null()) {
        Platform::Log::Warning(
            tag, std::string("chest record without \"") + key + "\"; the fill stops there");
        return std::nullopt;
    }
    return Loose::ToText(*value);
}

std::optional<int> Int(const nlohmann::ordered_json& record, const char* key,
                       std::string_view tag) {
    auto text = Text(record, key, tag);
    if (!text)
        return std::nullopt;
    // Parsing the text form means that 3 and "3" both give 3. The warning below covers text that
    // does not parse; a missing value has been logged already.
    auto value = Loose::ParseInt(*text);
    if (!value)
        Platform::Log::Warning(tag, std::string("chest record's \"") + key +
                                        "\" is not a whole number; the fill stops there");
    return value;
}

bool Read(const nlohmann::ordered_json& record, const char* key, std::string_view tag,
          std::string& out) {
    std::optional<std::string> value = Text(record, key, tag);
    if (value)
        out = std::move(*value);
    return value.has_value();
}

bool Read(const nlohmann::ordered_json& record, const char* key, std::string_view tag, int& out) {
    const std::optional<int> value = Int(record, key, tag);
    if (value)
        out = *value;
    return value.has_value();
}

std::string UpperLocalized(const std::string& key) {
    return TextCase::ToUpperInvariant(Localization::LocalizationManager::GetLocalizedValue(key));
}

std::string UpperLocalizedWithCount(const std::string& key, int count) {
    std::string line = UpperLocalized(key);
    // Only the first "@" is replaced; a second one in the same line would stay.
    ReplaceFirst(line, "@", std::to_string(count));
    return line;
}

}  // namespace Korvane::ChestRecord
