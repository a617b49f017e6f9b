#pragma once
// Copies of live objects, as the engine's Instantiate(object) makes them:
// the hierarchy (names, active flags, tags, layers, local transforms) and
// every registered component with its fields (ComponentTypes.h).
//
//   auto copy = ObjectCloner::Clone(*sword, &otherHand->GetTransform());
//
// References to objects inside the copied hierarchy point into the copy;
// references to objects outside it keep pointing at those. Components of
// types nobody registered are not copied (logged once per type); kept-aside
// UnregisteredComponents are copied with their raw fields. The copy's root
// is named "<name>(Clone)"; at the scene's top level it takes the original's
// world position, rotation and scale, under a parent its local values
// (worldPositionStays false) or its world values (true).

#include "platform/core/GameObject.h"
#include "platform/prefab/PrefabAsset.h"

namespace Platform::ObjectCloner {

// The template a clone is made from (usable again; its externals are held
// as handles).
PrefabAssetPtr Capture(const GameObject& original);

Ref<GameObject> Clone(const GameObject& original, Transform* parent = nullptr,
                      bool worldPositionStays = false);

}  // namespace Platform::ObjectCloner
