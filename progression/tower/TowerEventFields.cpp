/*
 * Reads typed values out of server maps by finding the key, turning the value into text and
 * parsing that text.
 */
#include "progression/tower/TowerEventFields.h"

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"
#include "platform/ui/Text.h"

namespace Korvane::TowerEventFields {

namespace Loose = Platform::Loose;

// Going through text lets a number and the same number sent as a string take one path. An absent
// key gives nullopt, leaving the default to the caller.
std::optional<int> Int(const Json& map, std::string_view key) {
    const Json* value = Loose::Find(map, key);
    return value ? Loose::ParseInt(Loose::ToText(*value)) : std::nullopt;
}

std::optional<float> Float(const Json& map, std::string_view key) {
    const Json* value = Loose::Find(map, key);
    return value ? Loose::ParseFloat(Loose::ToText(*value)) : std::nullopt;
}

std::optional<bool> Bool(const Json& map, std::string_view key) {
    const Json* value = Loose::Find(map, key);
    return value ? Loose::ParseBool(Loose::ToText(*value)) : std::nullopt;
}

std::optional<std::string> Text(const Json& map, std::string_view key) {
    const Json* value = Loose::Find(map, key);
    if (!value)
        return std::nullopt;
    return Loose::ToText(*value);
}

// The count only selects the word, with 0 and 1 taking the singular; the caller must keep it in
// agreement with the sent text.
std::string Participants(const std::string& sent, int count) {
    return sent + " " + Localized(count > 1 ? "#participants" : "#participant");
}

}  // namespace Korvane::TowerEventFields
