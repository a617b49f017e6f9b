/*
 * Reads an int from JSON by checking the type and then parsing the text form, the keyed version
 * adding a look-up in front.
 */
#include "foundation/data/WholeInt.h"

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"

namespace Korvane {

std::optional<int> WholeInt(const nlohmann::ordered_json& value) {
    // Tested first, so the text of a boolean, null or container never reaches the parser.
    if (!value.is_string() && !value.is_number())
        return std::nullopt;
    return Platform::Loose::ParseInt(Platform::Loose::ToText(value));
}

std::optional<int> WholeIntAt(const nlohmann::ordered_json& map, std::string_view key) {
    const nlohmann::ordered_json* value = Platform::Loose::Find(map, key);
    return value ? WholeInt(*value) : std::nullopt;
}

}  // namespace Korvane
