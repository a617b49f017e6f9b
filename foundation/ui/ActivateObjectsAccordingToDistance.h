#pragma once
// Shows one set of objects while two transforms are near each other and
// another while they are apart (near: squared distance <= squaredDistance);
// both sets are set on the first frame and on every change.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ActivateObjectsAccordingToDistance : public Platform::Component,
                                           public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::GameObject> transform1;
    Platform::Ref<Platform::GameObject> transform2;
    float squaredDistance = 2.0f;
    std::vector<Platform::Ref<Platform::GameObject>> shortDistanceObjects;
    std::vector<Platform::Ref<Platform::GameObject>> longDistanceObjects;
    bool firstUpdate = true;
    bool wasShortDistance = false;

    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;
};

}  // namespace Korvane
