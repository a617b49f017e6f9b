#pragma once
// The main menu as the lower layers see it: present only while the menu
// scene is loaded (Instance), with its drop-down menu buttons. The menu
// subsystem owns the real controller and builds on this component; until
// then a button press is only remembered.

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class DropDownMenuButton : public Platform::Component {
public:
    enum class EButtonType : int { HOME = 0, FIGHT = 1, INVENTORY = 2, VILLAGE = 3, STORE = 4 };
    EButtonType m_type = EButtonType::HOME;
};

class MainMenuUI : public Platform::Component {
public:
    static MainMenuUI* Instance();

    // The drop-down menu's buttons, set by the menu scene.
    Platform::Ref<DropDownMenuButton> m_homeButton;
    Platform::Ref<DropDownMenuButton> m_storeButton;
    // The settings screen, where an e-mail is linked to the account.
    Platform::Ref<Platform::Canvas> m_settingsCanvas;

    // Opens the button's section (the store button: the shop on tab 0) and
    // moves the menu's highlight to it.
    virtual void OnMenuButtonCliked(DropDownMenuButton& button);
    // The button of the last press; null before the first.
    const Platform::Ref<DropDownMenuButton>& GetHighlightedButton() const { return m_highlighted; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<DropDownMenuButton> m_highlighted;
};

}  // namespace Korvane
