#pragma once
// The tap-or-slide marker: shown where a touch began, it tells a tap (the
// finger lifts inside the slide radius) from a slide (the finger leaves
// it; the marker then hides at once, so a touch slides at most once).

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class TouchTapOrSlide : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> tapOrSlideObject;
    Platform::Ref<Platform::Transform> tapOrSlideTransform;
    glm::vec3 tapOrSlideInitPos{0.0f};
    bool isShown = false;
    // The shown state changed in this frame; cleared in the late step.
    bool stateChanged = false;
    float activatedTime = 0;
    float slideSquaredRadiusInPixels = 0;
    bool firstTime = false;
    bool isSlide = false;

    void Activate(bool value);
    // Only while shown.
    void SetPosition(glm::vec2 position);
    // Radius as a fraction of the screen height.
    void SetSlideSize(float fractionOfScreenHeight);

    bool GetTapDown() const { return stateChanged && isShown; }
    bool GetTapUp() const { return stateChanged && !isShown && !isSlide; }
    bool GetSlideUp() const { return stateChanged && !isShown && isSlide; }
    // (dx, 0, dy) from the first placement, normalized; zero without movement.
    glm::vec3 GetSlideNormalizedVector() const;
    bool IsTouchOrSlideShown() const { return isShown; }

protected:
    void Awake() override;
    void LateUpdate() override { stateChanged = false; }

private:
    Platform::Transform* MarkerTransform() const;
};

}  // namespace Korvane
