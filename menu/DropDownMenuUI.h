#pragma once
// The main menu's top bar: five section buttons under a highlight that
// slides to the chosen one, an open/close slide of the whole bar, the
// inventory button's talent-point badge and the chat preview line.
//
// A press acts 0.25 s later through the main menu's route with the button
// pressed last; the bar only moves the highlight and slides. The highlight's
// arrival opens the bar on HOME and closes it on any other button. Presses
// and toggles during a slide are ignored.

#include <string>

#include "menu/DropDownMenuButton.h"
#include "menu/EMenuSection.h"
#include "platform/core/Component.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class NotificationCircle;

class DropDownMenuUI : public Platform::Component {
public:
    using EButtonType = DropDownMenuButton::EDropDownMenuButtonType;
    static constexpr float K_ROUTE_DELAY = 0.25f;
    static constexpr float K_SLIDE_SPEED = 5.0f;

    Platform::Ref<DropDownMenuButton> m_homeButton;
    Platform::Ref<DropDownMenuButton> m_inventoryButton;
    Platform::Ref<DropDownMenuButton> m_fightButton;
    Platform::Ref<DropDownMenuButton> m_storeButton;
    Platform::Ref<DropDownMenuButton> m_villageButton;
    Platform::Ref<Platform::Image> m_buttonShadow;
    Platform::Ref<Platform::GameObject> m_highlight;
    Platform::Ref<Platform::Text> m_highlightText;
    Platform::Ref<Platform::Image> m_buttonImage;
    std::string m_upSprite;
    std::string m_downSprite;
    // The chat preview line; the chat window fills it.
    Platform::Ref<Platform::GameObject> m_chatPreviewGO;
    Platform::Ref<NotificationCircle> m_inventoryNotificationCircle;
    float m_travelDistance = 150.0f;

    void ToggleShow(bool show, bool forceInstantAnimation);
    void EnableOpenCloseButton() { ToggleShow(true, false); }
    void EnableOpenCloseButtonForceAnimation() { ToggleShow(true, true); }
    void DisableOpenCloseButton() { ToggleShow(false, false); }
    void MoveHighlight(DropDownMenuButton& but);
    void MoveHighlightBySection(EMenuSection section);
    void SetNotificationCircles();
    void CheckIfCanShowChatPreview();
    // The type of the button pressed last; HOME before any press.
    EButtonType GetHighlightedButtonType() const;
    bool IsDown() const { return m_isDown; }
    bool IsMoving() const { return m_isMoving; }
    bool IsHighlightMoving() const { return m_hlIsMoving; }
    DropDownMenuButton* GetNextButtonTarget() const { return m_nextButtonTarget.Get(); }
    DropDownMenuButton* GetPressedButton() const { return m_but.Get(); }

    void OnMenuButtonClicked(DropDownMenuButton& but);
    void OnHighlightButtonClicked();
    bool ClickMenuButton(DropDownMenuButton& but);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Platform::Routine MenuButtonClicked();
    void PlayMenuSound(const char* label) const;

    glm::vec3 m_initialDownPosition{0.0f};
    Platform::Ref<DropDownMenuButton> m_but;
    bool m_isDown = true;
    bool m_isMoving = false;
    float m_currentPos = 0.0f;
    float m_targetPos = 0.0f;
    float m_bsCurrentAlpha = 0.0f;
    float m_bsTargetAlpha = 0.0f;
    float t1 = 0.0f;
    bool m_hlIsMoving = false;
    float m_hlCurrentPos = 0.0f;
    float m_hlTargetPos = 0.0f;
    float t2 = 0.0f;
    Platform::Ref<DropDownMenuButton> m_nextButtonTarget;
    int m_combatDataListener = 0;
};

}  // namespace Korvane
