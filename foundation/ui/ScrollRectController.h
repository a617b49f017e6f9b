#pragma once
// Puts a scroll list's content at its start, its end, a share of its length
// or a given child, at once or gliding there; when enabled it snaps as
// snapOnEnable says. Positions are the content's anchored position.
//
//   controller->SnapTo(rowOfTheCurrentLevel, 0.3f);   // glide the row into view

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ScrollRectController : public Platform::Component, public Platform::IUIStateReporter {
public:
    enum class Dimesion2D : int {
        Default = 0,
        Horizontal = 1,
        Vertical = 2,
        Both = 3,
        HorizontalLeft = 4,
        VerticalEnd = 5,
    };

    Platform::Ref<Platform::ScrollRect> scrollRect;
    Platform::Ref<Platform::RectTransform> contentPanel;
    Platform::Ref<Platform::RectTransform> viewPortRectTransform;
    glm::vec2 movementCurrentVelocity{0.0f};
    Dimesion2D snapOnEnable = Dimesion2D::Both;

    void SnapToInit();
    void SnapXToInit();
    void SnapXToInitLeft();
    void SnapYToInit();
    void SnapYToEnd();
    void SnapXToPercentage(float percentage);
    void SnapYToPercentage(float percentage);
    // Brings target's centre to the content's origin on the axes the list
    // scrolls; time <= 0 jumps there.
    void SnapTo(Platform::RectTransform* target, float time);
    bool IsSnapping() const { return m_snap.IsRunning(); }
    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 ContentSize() const;
    glm::vec2 ViewportSize() const;
    void Place(glm::vec2 position);
    glm::vec2 Position() const;
    Platform::Routine Glide(glm::vec2 goal, float time);

    Platform::RoutineHandle m_snap;
};

}  // namespace Korvane
