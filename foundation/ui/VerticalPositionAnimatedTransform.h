#pragma once
// Rise and vanish (floating texts, rewards): Animate shows the object,
// raises it by m_offset along a smoothstep of the elapsed seconds, then
// hides it. With m_resetPositionOnAwake every run starts from the place
// the object had when created.
//
//   owner->StartRoutine(floating->Animate());

#include <string>

#include <glm/vec3.hpp>

#include "foundation/ui/IAnimatedTransform.h"
#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class VerticalPositionAnimatedTransform : public Platform::Component,
                                          public IAnimatedTransform,
                                          public Platform::IUIStateReporter {
public:
    float m_animationDuration = 1.0f;
    float m_offset = 15.0f;
    bool m_resetPositionOnAwake = true;
    // Its own object unless set.
    Platform::Ref<Platform::GameObject> m_transform;

    Platform::Routine Animate() override;
    Platform::GameObject* GetAnimatedObject() override;
    bool IsAnimating() const { return m_animating; }
    void AppendUIState(std::string& line) const override;

    glm::vec3 GetOriginalPosition() const { return m_originalPosition; }

protected:
    void Awake() override;

private:
    glm::vec3 m_originalPosition{0.0f};
    // The frame time measured on creation: the wait between steps.
    float m_waitForSeconds = 0.0f;
    bool m_animating = false;
};

}  // namespace Korvane
