#pragma once
// Reading the fight rewards the server sends: every field lives in the
// message's "rewards" map and is read through its text. A value that does
// not parse counts as absent; a huge number saturates to the int range.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::RewardValues {

using Json = nlohmann::ordered_json;

// The message's "rewards" when it is a map, else null.
const Json* RewardsOf(const Json& message);
std::optional<int> Int(const Json& rewards, std::string_view key);
std::optional<float> Float(const Json& rewards, std::string_view key);
std::optional<std::string> Text(const Json& rewards, std::string_view key);

}  // namespace Korvane::RewardValues
