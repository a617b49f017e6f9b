#pragma once
// A chat button that unfolds: a press turns its arrow (0 to 90 degrees) and
// grows its mask (112.25 to 400 high) and frame (88.5 to 282 high) over
// 0.15 s on a smoothstep, or folds back; presses while it moves are ignored.
// Move slides the parent up or down by an offset the same way.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ChatButtonExpander : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::GameObject> m_arrow;
    Platform::Ref<Platform::GameObject> m_mask;
    Platform::Ref<Platform::GameObject> m_frame;
    Platform::Ref<Platform::GameObject> m_content;
    bool m_startExpanded = false;
    float m_expandTime = 0.15f;
    float m_contentAnchorPositionY = -121.5f;
    glm::vec2 m_maskLimits{112.25f, 400.0f};
    glm::vec2 m_frameLimits{88.5f, 282.0f};

    bool m_isExpanded = false;
    bool m_isExpanding = false;
    float m_initRot = 0.0f;
    float m_endRot = 0.0f;
    float m_t1 = 0.0f;
    float m_t2 = 0.0f;
    float m_expandedRot = 90.0f;
    float m_notExpandedRot = 0.0f;
    float m_initMaskPos = 0.0f;
    float m_endMaskPos = 0.0f;
    float m_initFramePos = 0.0f;
    float m_endFramePos = 0.0f;
    Platform::Transform* m_root = nullptr;
    bool m_isMoving = false;
    float m_rootInitPos = 0.0f;
    float m_rootEndPos = 0.0f;

    void OnButtonPressed();
    void Move(bool isExpanded, float offset);
    bool IsExpanded() const { return m_isExpanded; }

    // 3t^2 - 2t^3 of t clamped to [0, 1].
    static float Smooth(float t);

    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ApplyExpansion(float s);
};

}  // namespace Korvane
