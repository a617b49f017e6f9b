#pragma once
// The reference forms inside template fields, shared by templates and
// clones (engine use):
//   {"ref": "A/B"}    a node by path from the template's root ("" the root)
//   {"ref": null}     no object
//   {"node": 3}       a node by index (clones write these: names may repeat)
//   {"external": 0}   an object outside a cloned hierarchy
//   {"template": "Prefabs/X"}, {"template": "#0"}   a template, by key or by
//                     index among the asset's dependencies
//   {"template": null} no template
//   {"shared": 0}     a mesh, material or controller a clone shares with its
//                     original

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform::PrefabRefs {

// The value is a single-key object of that key.
bool IsForm(const nlohmann::ordered_json& value, std::string_view key);
bool IsObjectReference(const nlohmann::ordered_json& value);
bool IsTemplateReference(const nlohmann::ordered_json& value);

}  // namespace Platform::PrefabRefs
