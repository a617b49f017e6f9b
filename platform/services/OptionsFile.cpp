/*
 * Turns a service's options file into a JSON object; a missing or malformed file gives nothing and
 * a logged warning.
 */
#include "platform/services/OptionsFile.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace Platform {

std::optional<nlohmann::json> ReadOptionsFile(const std::filesystem::path& file,
                                              std::string_view tag) {
    auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Log::Warning(tag, "no options file " + file.string());
        return std::nullopt;
    }
    // With exceptions off, bad syntax yields a discarded value, which also fails is_object().
    nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (!json.is_object()) {
        Log::Warning(tag, "options file " + file.string() + " is not a JSON object; ignored");
        return std::nullopt;
    }
    return json;
}

}  // namespace Platform
