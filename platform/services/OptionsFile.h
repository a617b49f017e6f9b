#pragma once
// The stand-in services' option files: a JSON object in the data folder that
// tests and the executable use to choose outcomes.

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// The file's JSON object; nothing (logged under tag) when it is missing or not one.
std::optional<nlohmann::json> ReadOptionsFile(const std::filesystem::path& file,
                                              std::string_view tag);

}  // namespace Platform
