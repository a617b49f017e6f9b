#pragma once
// Small readers and setters shared by the tower event's pages and rows: the
// server's loosely typed row maps are read through these, so a missing key,
// a wrong type or a huge number falls back instead of throwing.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/localization/Localized.h"
#include "foundation/ui/SetText.h"
#include "platform/core/GameObject.h"

namespace Korvane::TowerEventFields {

using Json = nlohmann::ordered_json;

std::optional<int> Int(const Json& map, std::string_view key);
std::optional<float> Float(const Json& map, std::string_view key);
std::optional<bool> Bool(const Json& map, std::string_view key);
// The value's text form; nothing when the key is absent.
std::optional<std::string> Text(const Json& map, std::string_view key);

using Korvane::Localized;
using Korvane::SetText;
// "{n} #participant(s)": the value as sent, plural above 1.
std::string Participants(const std::string& sent, int count);

}  // namespace Korvane::TowerEventFields
