/*
 * A press and a release each start a Scale routine that changes the current scale step by step, so
 * the two can overlap on a quick tap. The release ends by writing the stored initial scale, which
 * removes what the steps left over.
 */
#include "foundation/ui/OnClickVisualFeedback.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

Transform& OnClickVisualFeedback::Target() const {
    if (_gameObjectToScale)
        return _gameObjectToScale->GetTransform();
    return GetTransform();
}

void OnClickVisualFeedback::Start() {
    _initialScale = Target().GetLocalScale();
    m_started = true;
}

void OnClickVisualFeedback::OnPointerDown(PointerEventData&) {
    // A press may come before Start has run; without this the release would restore the default
    // scale of 1 instead of the object's own.
    if (!m_started)
        Start();
    hasAlreadyExit = false;
    StartRoutine(Scale(-1.0f, false));
}

void OnClickVisualFeedback::OnPointerUp(PointerEventData&) {
    if (hasAlreadyExit)
        return;
    hasAlreadyExit = true;
    StartRoutine(Scale(1.0f, true));
}

Routine OnClickVisualFeedback::Scale(float sign, bool restoreAtEnd) {
    if (!(_time > 0.0f) || !std::isfinite(_time)) {
        // No duration: the change happens at once.
        Target().SetLocalScale(restoreAtEnd ? _initialScale : _initialScale - _scaleToModify);
        co_return;
    }
    float elapsed = 0.0f;
    while (elapsed < _time) {
        const float dt = Time::DeltaTime();
        elapsed += dt;
        Transform& target = Target();
        // With _time 0.075 and frames of 0.05 s, two steps of 0.067 change a 0.1 offset by 0.133
        // in total, since the last frame runs past _time.
        target.SetLocalScale(target.GetLocalScale() + sign * _scaleToModify * (dt / _time));
        co_await NextFrame{};
    }
    if (restoreAtEnd)
        Target().SetLocalScale(_initialScale);
}

void OnClickVisualFeedback::AppendUIState(std::string& line) const {
    UIState::Field(line, "pressScale", UIState::Number(Target().GetLocalScale().x));
}

}  // namespace Korvane
