#pragma once
// The way into the forge from the menu: locked below the forge's level; while
// the server's cool-down runs ("seconds_until_forge_available" 0 or more) a
// not-available button with a countdown stands in its place. The rule itself
// is the main menu's (MainMenuUI::OpenForge); this only shows it.

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Korvane {

class ForgeShortcut : public Platform::Component {
public:
    enum class EState { OPEN, LOCKED, WAITING };

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> label;

    EState GetState() const { return m_state; }
    void OnClicked();

protected:
    void Update() override;

private:
    EState m_state = EState::OPEN;
    // The stored cool-down last seen, and when (real time).
    int m_seenSeconds = -1;
    double m_seenAt = 0.0;
    int m_shownSeconds = -2;
};

}  // namespace Korvane
