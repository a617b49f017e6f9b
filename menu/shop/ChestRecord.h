#pragma once
// Reading a chest's record as the server sends it to the shop's chest slots
// and the members' chest: values are read as text (numbers too), and the
// first missing or malformed one ends the fill, logged under the caller's tag.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::ChestRecord {

// The key's value as text; nothing (logged) when absent, null, a map or a list.
std::optional<std::string> Text(const nlohmann::ordered_json& record, const char* key,
                                std::string_view tag);
// The key's value as a whole number; nothing (logged) otherwise.
std::optional<int> Int(const nlohmann::ordered_json& record, const char* key, std::string_view tag);
// The same into out, left as it was (and false) when the value does not read.
bool Read(const nlohmann::ordered_json& record, const char* key, std::string_view tag,
          std::string& out);
bool Read(const nlohmann::ordered_json& record, const char* key, std::string_view tag, int& out);
// The key's text in the player's language, upper-cased.
std::string UpperLocalized(const std::string& key);
// The same with its first "@" made count ("@ ITEMS" -> "3 ITEMS").
std::string UpperLocalizedWithCount(const std::string& key, int count);

}  // namespace Korvane::ChestRecord
