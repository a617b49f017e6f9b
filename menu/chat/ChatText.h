#pragma once
// Small text helpers of the chat: a server id turned into a safe object
// name, and the server's counts read as saturating non-negative numbers.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::ChatText {

// The letters, digits, '_' and '-' of id, at most 64 of them.
std::string ObjectNameOf(std::string_view id);
// A count under key: 0 when absent, unreadable or negative, INT_MAX when huge.
int CountOf(const nlohmann::ordered_json& map, std::string_view key);

}  // namespace Korvane::ChatText
