#pragma once
// Carried by every part template under "CharacterParts/": the sub-objects
// the composer places, and which of them take part in face blend shapes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

class CharacterPartInfo : public Platform::Component {
public:
    struct SubObjectInfo {
        // May be missing in a faulty template.
        Platform::Ref<Platform::GameObject> gObject;
        bool useFacialAnimation = false;
        bool facialAnimationMaster = false;
    };
    std::vector<SubObjectInfo> subObjects;
};

}  // namespace Korvane
