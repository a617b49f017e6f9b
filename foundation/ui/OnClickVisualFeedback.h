#pragma once
// Press feedback of a button: the chosen part shrinks by _scaleToModify over
// _time while the finger is down and grows back over the same time on
// release, ending exactly at the scale it had when the component started.

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class OnClickVisualFeedback : public Platform::Component,
                              public Platform::IPointerDownHandler,
                              public Platform::IPointerUpHandler,
                              public Platform::IUIStateReporter {
public:
    // The object that shrinks; its own object when unset.
    Platform::Ref<Platform::GameObject> _gameObjectToScale;
    glm::vec3 _scaleToModify{0.1f, 0.1f, 0.1f};
    float _time = 0.075f;
    bool hasAlreadyExit = false;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    // Once per press: a second release (the drag fix gives one early) is ignored.
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void AppendUIState(std::string& line) const override;

    glm::vec3 GetInitialScale() const { return _initialScale; }

protected:
    void Start() override;

private:
    Platform::Transform& Target() const;
    Platform::Routine Scale(float sign, bool restoreAtEnd);

    glm::vec3 _initialScale{1.0f, 1.0f, 1.0f};
    bool m_started = false;
};

}  // namespace Korvane
