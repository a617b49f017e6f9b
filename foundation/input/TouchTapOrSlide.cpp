/*
 * Follows one touch with a marker and decides whether it was a tap or a slide. Activate(true)
 * starts a touch, the first SetPosition records its origin, and later ones hide the marker once it
 * leaves the radius. The getters combine stateChanged, isShown and isSlide, so a result can be
 * read until LateUpdate.
 */
#include "foundation/input/TouchTapOrSlide.h"

#include <glm/geometric.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

void TouchTapOrSlide::Awake() {
    if (!tapOrSlideTransform)
        tapOrSlideTransform = Platform::Ref<Platform::Transform>(&GetTransform());
}

Platform::Transform* TouchTapOrSlide::MarkerTransform() const {
    return tapOrSlideTransform ? tapOrSlideTransform.Get() : &GetTransform();
}

void TouchTapOrSlide::Activate(bool value) {
    if (Platform::GameObject* visual = tapOrSlideObject.Get())
        visual->SetActive(value);
    // Compared before isShown is overwritten below, so it marks a real change and not a repeated
    // call.
    stateChanged = value != isShown;
    if (value && !isShown) {
        activatedTime = static_cast<float>(Platform::Time::RealtimeSinceStartup());
        firstTime = true;
        isSlide = false;
    }
    isShown = value;
}

void TouchTapOrSlide::SetPosition(glm::vec2 position) {
    if (!isShown)
        return;
    Platform::Transform& marker = *MarkerTransform();
    marker.SetPosition({position.x, position.y, marker.GetPosition().z});
    if (firstTime) {
        tapOrSlideInitPos = marker.GetPosition();
        firstTime = false;
        return;
    }
    const glm::vec3 moved = marker.GetPosition() - tapOrSlideInitPos;
    if (moved.x * moved.x + moved.y * moved.y > slideSquaredRadiusInPixels) {
        // Activate clears this flag just when showing, so it outlasts the hide and the change
        // reads as a slide, not a tap.
        isSlide = true;
        Activate(false);
    }
}

void TouchTapOrSlide::SetSlideSize(float fractionOfScreenHeight) {
    const float radius =
        fractionOfScreenHeight * static_cast<float>(Platform::Application::ScreenHeight());
    // Squared once here to spare a root per move: 54 pixels give 2916, so a move of (30, 40),
    // 2500, stays a tap and (40, 40), 3200, slides.
    slideSquaredRadiusInPixels = radius * radius;
}

glm::vec3 TouchTapOrSlide::GetSlideNormalizedVector() const {
    // Hiding does not move the marker, so after a slide this is still the point where it ended.
    const glm::vec3 p = MarkerTransform()->GetPosition();
    const glm::vec3 flat{p.x - tapOrSlideInitPos.x, 0.0f, p.y - tapOrSlideInitPos.y};
    const float length = glm::length(flat);
    return length > 0 ? flat / length : glm::vec3(0.0f);
}

}  // namespace Korvane
