#pragma once
// Tweens: a value moved from where it is to a goal over a duration along an
// easing curve, one step per frame. Scale, position and alpha of UI objects
// (a dialog popping in, a panel sliding, a fade) and any float through Value.
//
//   auto& box = dialog->GetTransform();
//   box.SetLocalScale(glm::vec3(0.85f));
//   Tweens::Scale(box, box.GetLocalScale() * 1.17f, 0.5f)
//       .SetEase(Ease::OutBounce)
//       .OnComplete([] { ... });
//   tween.Kill();   // stops where it is; Kill(true) jumps to the end and completes
//
// A tween starts counting on the frame after it was made (after its delay),
// reading its start value then. Scaled time by default; SetIgnoreTimeScale
// for UI that must move while the game is paused. A tween whose target is
// destroyed ends silently, without its completion. Tweens live in the
// engine: Engine::Shutdown drops them all.

#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Easing.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class RectTransform;

namespace Internal {
struct TweenState;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<Internal::TweenState> state) : m_state(std::move(state)) {}

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; negative values read as 0.
    Tween& SetDelay(float seconds);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& OnComplete(std::function<void()> callback);

    // Running or waiting for its delay.
    bool IsActive() const;
    // 0..1 of the duration so far.
    float GetProgress() const;
    void Kill(bool complete = false);

private:
    std::weak_ptr<Internal::TweenState> m_state;
};

namespace Tweens {

Tween Scale(Transform& target, glm::vec3 to, float duration);
Tween Move(Transform& target, glm::vec3 to, float duration);
Tween MoveLocal(Transform& target, glm::vec3 to, float duration);
Tween MoveAnchored(RectTransform& target, glm::vec2 to, float duration);
Tween Alpha(CanvasGroup& target, float to, float duration);
// The graphic's colour alpha.
Tween Alpha(Graphic& target, float to, float duration);
// Calls setter with values from..to; ends when owner is destroyed.
Tween Value(const Object& owner, float from, float to, float duration,
            std::function<void(float)> setter);

// Tweens of an object (its transform and components); returns how many.
int KillTweensOf(const GameObject& object, bool complete = false);
void KillAll(bool complete = false);
int ActiveCount();

}  // namespace Tweens
}  // namespace Platform
