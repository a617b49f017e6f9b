#pragma once
// The fusion balls of an item: level n shows n - 1 balls, level 1 (and
// anything below) none. The balls are children set in the template; an empty
// entry is skipped.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

class FusionLevelCounter : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> ballObjects;

    void SetFusionLevel(int level);
    // The level the balls show: the last active ball's index plus 2, or 1.
    int GetFusionLevel() const;
    // For template bindings.
    void SetFusionLevel1() { SetFusionLevel(1); }
    void SetFusionLevel2() { SetFusionLevel(2); }
    void SetFusionLevel3() { SetFusionLevel(3); }
    void SetFusionLevel4() { SetFusionLevel(4); }
};

}  // namespace Korvane
