#pragma once
// The entrance of an interface object: each time the component is enabled
// its objects flicker off and on three times, a frame each, and its canvas
// group then fades in from transparent over blendTime (at once when 0).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Platform {
class CanvasGroup;
}

namespace Korvane {

class ActivateAndBlendIn : public Platform::Component {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    std::vector<Platform::Ref<Platform::GameObject>> gameObjects;
    float blendTime = 0.3f;

    Platform::Routine Activate();
    // Every object of gameObjects (in)active, then `frames` frames.
    Platform::Routine ActivateAndWait(bool activate, int frames);

protected:
    void OnEnable() override;

private:
    void SetAlpha(float alpha);
    void SetObjectsActive(bool active);
};

}  // namespace Korvane
