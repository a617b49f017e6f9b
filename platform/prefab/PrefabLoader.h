#pragma once
// Object templates by key: "Prefabs/Fighter" is assets/Prefabs/Fighter.json.
// A key is a catalogue key, never a path (Assets refuses keys that could
// leave the assets root).
//
//   auto sword = co_await PrefabLoader::LoadAsync("CharacterParts/sword_iron_0");
//   if (sword) sword->Instantiate({.parent = &hand});
//   PrefabLoader::Release(sword);        // or let the handle go
//
// A loaded template is shared: loading a key that is still held gives the
// same asset. Templates it names ({"template": key} fields) are loaded with
// it; a chain that comes back to a template already being loaded is a cycle,
// and every template on it is refused. A missing or broken key gives null,
// logged; a missing dependency leaves the fields naming it empty.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Task.h"
#include "platform/prefab/PrefabAsset.h"

namespace Platform::PrefabLoader {

// Read in the I/O step of a following frame, as every asset load.
Task<PrefabAssetPtr> LoadAsync(std::string key);
// Reads at once (tests, tools).
PrefabAssetPtr Load(std::string_view key);
// A template from JSON text; key names it in logs and dependencies are
// loaded at once. Null when refused.
PrefabAssetPtr Parse(std::string_view key, std::string_view text);

void Release(PrefabAssetPtr& asset);
// Templates loaded and still held by someone.
size_t LoadedCount();

}  // namespace Platform::PrefabLoader
