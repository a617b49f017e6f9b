#pragma once
// A server value read through its text form (Platform::Loose::ToText, then
// the locale-independent parsers), as every record reader reads it, without
// building that text where the value is a string or a number.

#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::TextForm {

using Json = nlohmann::ordered_json;

std::optional<int> Int(const Json& value);
// Finite and within float's range only.
std::optional<float> Float(const Json& value);
// "True"/"False" in any case, and booleans.
std::optional<bool> Bool(const Json& value);

}  // namespace Korvane::TextForm
