#include "creation/ActivateAndBlendIn.h"

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace Korvane {

void ActivateAndBlendIn::OnEnable() {
    StartRoutine(Activate());
}

void ActivateAndBlendIn::SetAlpha(float alpha) {
    if (Platform::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(alpha);
}

Platform::Routine ActivateAndBlendIn::Activate() {
    SetAlpha(0.0f);
    // The waits are the routine's own: a nested routine's end is seen a
    // frame late, which would stretch each flicker to two frames.
    for (int i = 0; i < 3; ++i) {
        SetObjectsActive(false);
        co_await Platform::NextFrame{};
        SetObjectsActive(true);
        co_await Platform::NextFrame{};
    }
    if (blendTime != 0.0f) {
        for (float t = 0.0f; t < blendTime; t += static_cast<float>(Platform::Time::DeltaTime())) {
            SetAlpha(t / blendTime);
            co_await Platform::NextFrame{};
        }
    }
    SetAlpha(1.0f);
}

void ActivateAndBlendIn::SetObjectsActive(bool active) {
    for (auto& object : gameObjects)
        if (Platform::GameObject* o = object.Get())
            o->SetActive(active);
}

Platform::Routine ActivateAndBlendIn::ActivateAndWait(bool activate, int frames) {
    SetObjectsActive(activate);
    for (int i = 0; i < frames; ++i) co_await Platform::NextFrame{};
}

}  // namespace Korvane
