/*
 * Tells reference forms from ordinary field objects by requiring exactly one key, so {"ref": "A",
 * "x": 1} counts as plain data.
 */
#include "platform/prefab/PrefabRefs.h"

#include <nlohmann/json.hpp>

namespace Platform::PrefabRefs {

bool IsForm(const nlohmann::ordered_json& value, std::string_view key) {
    return value.is_object() && value.size() == 1 && value.contains(key);
}

bool IsObjectReference(const nlohmann::ordered_json& value) {
    return IsForm(value, "ref") || IsForm(value, "node") || IsForm(value, "external");
}

bool IsTemplateReference(const nlohmann::ordered_json& value) {
    return IsForm(value, "template");
}

}  // namespace Platform::PrefabRefs
