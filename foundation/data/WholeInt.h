#pragma once
// Whole numbers in server data, strictly: a number or a text whose text form
// is an integer in range ("2", 2); a fraction, a boolean, null, a map or a
// list is none. Callers choose their own fallback.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

std::optional<int> WholeInt(const nlohmann::ordered_json& value);
// The same for the value under key; nothing when map is no map or lacks key.
std::optional<int> WholeIntAt(const nlohmann::ordered_json& map, std::string_view key);

}  // namespace Korvane
