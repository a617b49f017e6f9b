/*
 * Computes an anchored position for the content and writes it through Place, which refuses
 * non-finite values. The snap methods differ in the axis they change and the sum they do; an axis
 * left alone is read back from Position. SnapTo lays the canvases out first, then either places at
 * once or starts Glide, a routine that moves the content a little each frame. m_snap holds that
 * glide, and both a new SnapTo and disabling the component stop it.
 */
#include "foundation/ui/ScrollRectController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SmoothDamp.h"

namespace Korvane {

using namespace Platform;

namespace {

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ScrollRectController::OnEnable() {
    switch (snapOnEnable) {
        case Dimesion2D::Horizontal:
            SnapXToInit();
            break;
        case Dimesion2D::Vertical:
            SnapYToInit();
            break;
        case Dimesion2D::Both:
            SnapToInit();
            break;
        case Dimesion2D::HorizontalLeft:
            SnapXToInitLeft();
            break;
        case Dimesion2D::VerticalEnd:
            SnapYToEnd();
            break;
        case Dimesion2D::Default:
            break;
    }
}

void ScrollRectController::OnDisable() {
    m_snap.Stop();
}

glm::vec2 ScrollRectController::ContentSize() const {
    return contentPanel ? contentPanel->GetSize() : glm::vec2(0.0f);
}

// The viewport set on this component wins over the scroll rect's own; with neither, the size is
// zero.
glm::vec2 ScrollRectController::ViewportSize() const {
    if (viewPortRectTransform)
        return viewPortRectTransform->GetSize();
    if (scrollRect)
        if (RectTransform* viewport = scrollRect->GetViewport())
            return viewport->GetSize();
    return glm::vec2(0.0f);
}

glm::vec2 ScrollRectController::Position() const {
    return contentPanel ? contentPanel->GetAnchoredPosition() : glm::vec2(0.0f);
}

void ScrollRectController::Place(glm::vec2 position) {
    if (!contentPanel)
        return;
    if (!Finite(position)) {
        Log::Warning("ScrollRectController", "refused a non-finite content position");
        return;
    }
    contentPanel->SetAnchoredPosition(position);
}

void ScrollRectController::SnapToInit() {
    Place({0.0f, 0.0f});
}

void ScrollRectController::SnapXToInit() {
    Place({0.0f, Position().y});
}

void ScrollRectController::SnapYToInit() {
    Place({Position().x, 0.0f});
}

void ScrollRectController::SnapXToInitLeft() {
    // Half the overhang: content 1000 wide in a viewport of 600 goes to x = 200, and content that
    // fits goes to 0.
    const float hidden = ContentSize().x - ViewportSize().x;
    Place({hidden > 0.0f ? hidden * 0.5f : 0.0f, Position().y});
}

void ScrollRectController::SnapYToEnd() {
    Place({Position().x, ContentSize().y - ViewportSize().y});
}

void ScrollRectController::SnapXToPercentage(float percentage) {
    // The share is a fraction: 0.5 with 1000 in 600 gives x = -200. Content that fits stays at 0.
    const float hidden = std::max(0.0f, ContentSize().x - ViewportSize().x);
    Place({-(hidden * percentage), Position().y});
}

void ScrollRectController::SnapYToPercentage(float percentage) {
    Place({Position().x, ContentSize().y * percentage});
}

void ScrollRectController::SnapTo(RectTransform* target, float time) {
    if (!target || !contentPanel)
        return;
    // Pending layout is applied first, or the position and size read below could be stale.
    Canvas::ForceUpdateCanvases();
    const glm::vec2 current = Position();
    const glm::vec3 local = target->GetTransform().GetLocalPosition();
    const glm::vec2 size = target->GetSize();
    const bool horizontal = scrollRect && scrollRect->GetHorizontal();
    const bool vertical = scrollRect && scrollRect->GetVertical();
    // A child at x 300 and 100 wide gives -350; an axis that does not scroll keeps its position.
    const glm::vec2 goal{horizontal ? -(local.x + size.x * 0.5f) : current.x,
                         vertical ? -(local.y + size.y * 0.5f) : current.y};
    m_snap.Stop();
    // Written as a negation so that NaN also jumps.
    if (!(time > 0.0f) || !std::isfinite(time)) {
        Place(goal);
        return;
    }
    m_snap = StartRoutine(Glide(goal, time));
}

Routine ScrollRectController::Glide(glm::vec2 goal, float time) {
    movementCurrentVelocity = {0.0f, 0.0f};
    co_await NextFrame{};
    if (!Finite(goal))
        co_return;
    // Tested each frame, since the content can be destroyed while the routine is suspended.
    while (contentPanel) {
        const glm::vec2 before = Position();
        const glm::vec2 gap = goal - before;
        const float dt = Time::DeltaTime();
        const glm::vec2 next{SmoothDamp(before.x, goal.x, movementCurrentVelocity.x, time, dt),
                             SmoothDamp(before.y, goal.y, movementCurrentVelocity.y, time, dt)};
        Place(next);
        // Read back instead of using next: a position Place refused counts as no progress and ends
        // the glide.
        const glm::vec2 left = goal - Position();
        // Stops in the first frame that did not bring it closer.
        if (!(glm::dot(left, left) < glm::dot(gap, gap)))
            co_return;
        co_await NextFrame{};
    }
}

void ScrollRectController::AppendUIState(std::string& line) const {
    UIState::Field(line, "content", Position());
    if (m_snap.IsRunning())
        UIState::Field(line, "snapping", true);
}

}  // namespace Korvane
