#pragma once
// The blocking overlay shown while a server reply is awaited: a canvas over
// everything that keeps touches from the screens below, with a spinner.
// One per run, kept across scene loads. Screens show it before sending a
// command and hide it in the reply's handler; the error path and the
// server's "s_show_waiting_ui" hide it too. A request to show it during an
// active fight is ignored (the fight must stay playable); hiding always
// applies, so it can be cleared at any time.
//
//   WaitingUI::GetInstance()->ShowWaitingUI(true);

#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class WaitingUI : public Platform::Component {
public:
    static constexpr std::string_view K_TEMPLATE = "GUIUtils/WaitingUI";

    // The registered overlay; made from its template when none is alive (an
    // overlay must exist before the first show). Null only without a running
    // engine or template.
    static WaitingUI* GetInstance();

    Platform::Ref<Platform::Canvas> waitingCanvas;
    Platform::Ref<Platform::GameObject> loadingGO;
    // Degrees per second.
    float m_speed = 0.0f;

    void ShowWaitingUI(bool show);
    bool IsActive() const { return m_isActive; }
    bool MustRotate() const { return m_mustRotate; }

protected:
    void Awake() override;
    void Update() override;

private:
    glm::quat m_initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_mustRotate = false;
    bool m_isActive = false;
};

}  // namespace Korvane
