/*
 * Runs two separate slides in Update, one for the whole bar and one for the highlight, each with
 * its own start, target and progress. A press is stored in m_but and routed to the main menu after
 * a delay; MoveHighlight then starts the highlight, and its arrival toggles the bar. m_but is the
 * button pressed last, while m_nextButtonTarget is the one the highlight goes to, and the two can
 * differ. m_isDown means closed, and it changes only when a bar slide ends or an instant toggle is
 * made.
 */
#include "menu/DropDownMenuUI.h"

#include <algorithm>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/EVolumeType.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/MathUtils.h"
#include "menu/DownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {
void DropDownMenuUI::Start() {
    // Read before the first toggle, which places the bar relative to this closed position.
    m_initialDownPosition = GetTransform().GetLocalPosition();
    // The bar closes when the server's fight data arrives.
    m_combatDataListener =
        CoreManager::OnGetCombatDataDoneEvent.Add([self = Platform::Ref<DropDownMenuUI>(*this)] {
            if (auto* bar = self.Get())
                bar->DisableOpenCloseButton();
        });
    // m_isDown starts true, so this opens the bar at once, with no slide or sound.
    ToggleShow(true, true);
    SetNotificationCircles();
}

void DropDownMenuUI::OnDisable() {
    // The id goes back to zero so that a second disable does not remove the listener again.
    if (m_combatDataListener) {
        CoreManager::OnGetCombatDataDoneEvent.Remove(m_combatDataListener);
        m_combatDataListener = 0;
    }
}

void DropDownMenuUI::PlayMenuSound(const char* label) const {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX(label, false, 1.0f, EVolumeType::GUI);
}

void DropDownMenuUI::ToggleShow(bool show, bool forceInstantAnimation) {
    // Only a closed bar opens and only an open one closes.
    if (m_isMoving || m_isDown != show)
        return;
    Platform::Transform& t = GetTransform();
    const glm::vec3 at = t.GetLocalPosition();
    // The instant path works from the stored closed position: with a closed y of -40 and a travel
    // of 150, opening gives 110 and closing gives -40. The shadow and the button sprite are left
    // as they are.
    if (forceInstantAnimation) {
        t.SetLocalPosition(
            {at.x, m_initialDownPosition.y + (show ? m_travelDistance : 0.0f), 0.0f});
        m_isDown = !m_isDown;
        return;
    }
    // The slide starts from the present y and moves by the travel distance, up to open and down to
    // close; the shadow fades out on opening and in on closing.
    m_currentPos = at.y;
    if (show) {
        m_targetPos = at.y + m_travelDistance;
        m_bsCurrentAlpha = 1.0f;
        m_bsTargetAlpha = 0.0f;
        if (auto* image = m_buttonImage.Get())
            image->SetSprite(m_upSprite);
        PlayMenuSound("UI_OPEN_MENU");
    } else {
        m_targetPos = at.y - m_travelDistance;
        m_bsCurrentAlpha = 0.0f;
        m_bsTargetAlpha = 1.0f;
        if (auto* image = m_buttonImage.Get())
            image->SetSprite(m_downSprite);
        PlayMenuSound("UI_CLOSE_MENU");
    }
    t1 = 0.0f;
    // Update does the movement from here, and further toggles are refused until it clears this
    // flag.
    m_isMoving = true;
}

void DropDownMenuUI::Update() {
    const float dt = Platform::Time::DeltaTime();
    // Only the alpha changes; the shadow keeps its colour.
    auto setShadowAlpha = [this](float alpha) {
        if (auto* shadow = m_buttonShadow.Get()) {
            Platform::Color c = shadow->GetColor();
            c.a = alpha;
            shadow->SetColor(c);
        }
    };
    if (m_isMoving) {
        Platform::Transform& t = GetTransform();
        // Smoothstep eases the start and the end, while t1 itself grows evenly.
        const float w = MathUtils::Smoothstep(t1);
        t.SetLocalPosition(
            {t.GetLocalPosition().x, m_currentPos + (m_targetPos - m_currentPos) * w, 0.0f});
        setShadowAlpha(m_bsCurrentAlpha + (m_bsTargetAlpha - m_bsCurrentAlpha) * w);
        // At speed 5 a slide takes about 0.2 s: at 60 frames a second t1 grows by about 0.083 a
        // frame and passes 0.99 on the twelfth.
        t1 += dt * K_SLIDE_SPEED;
        if (t1 > 0.99f) {
            m_isDown = !m_isDown;
            // The position above was worked out before t1 grew, so the bar is still short of its
            // target; this puts it exactly there and keeps repeated slides from drifting.
            t.SetLocalPosition({t.GetLocalPosition().x, m_targetPos, 0.0f});
            setShadowAlpha(m_bsTargetAlpha);
            m_isMoving = false;
            t1 = 0.0f;
        }
    }
    if (m_hlIsMoving) {
        Platform::GameObject* highlight = m_highlight.Get();
        // Without a highlight there is no arrival, so the bar is not toggled either.
        if (!highlight) {
            m_hlIsMoving = false;
            return;
        }
        Platform::Transform& h = highlight->GetTransform();
        const float y = h.GetLocalPosition().y;
        h.SetLocalPosition(
            {m_hlCurrentPos + (m_hlTargetPos - m_hlCurrentPos) * MathUtils::Smoothstep(t2), y,
             0.0f});
        t2 += dt * K_SLIDE_SPEED;
        if (t2 > 0.99f) {
            h.SetLocalPosition({m_hlTargetPos, y, 0.0f});
            m_hlIsMoving = false;
            t2 = 0.0f;
            const DropDownMenuButton* target = m_nextButtonTarget.Get();
            // ToggleShow ignores a bar already in the wanted state. The bar's own block has
            // already run in this frame, so a slide started here first moves in the next one.
            ToggleShow(target && target->m_buttonType == EButtonType::HOME, false);
        }
    }
}

// A call during a highlight slide is accepted: it starts again from the x reached so far towards
// the new button. The caption changes at once, before the highlight arrives.
void DropDownMenuUI::MoveHighlight(DropDownMenuButton& but) {
    m_nextButtonTarget = Platform::Ref<DropDownMenuButton>(but);
    if (auto* highlight = m_highlight.Get())
        m_hlCurrentPos = highlight->GetTransform().GetLocalPosition().x;
    // Both ends are local x values, so the highlight and the buttons need parents with the same
    // local space.
    m_hlTargetPos = but.GetPosition().x;
    if (auto* text = m_highlightText.Get())
        text->SetText(but.GetText());
    t2 = 0.0f;
    m_hlIsMoving = true;
}

void DropDownMenuUI::MoveHighlightBySection(EMenuSection section) {
    DropDownMenuButton* button = nullptr;
    // VERSUS has no button of its own and uses the fight one. A section with no match leaves the
    // highlight where it is. This path does not touch m_but, so the button pressed last stays the
    // same.
    switch (section) {
        case EMenuSection::HOME:
            button = m_homeButton.Get();
            break;
        case EMenuSection::VERSUS:
        case EMenuSection::FIGHT:
            button = m_fightButton.Get();
            break;
        case EMenuSection::INVENTORY:
            button = m_inventoryButton.Get();
            break;
        case EMenuSection::VILLAGE:
            button = m_villageButton.Get();
            break;
        case EMenuSection::DEFAULT:
            break;
    }
    if (button)
        MoveHighlight(*button);
}

void DropDownMenuUI::SetNotificationCircles() {
    if (auto* circle = m_inventoryNotificationCircle.Get())
        circle->SetNumber(CharacterManager::Player.AvailableTalentPoints);
}

void DropDownMenuUI::CheckIfCanShowChatPreview() {
    // The player's setting and the global switch must both be on; the preview line and the bottom
    // bar's chat button follow the same result.
    const bool show = GameState::GetShowChat() && GlobalInfo::GetInstance().ChatEnabled;
    if (auto* preview = m_chatPreviewGO.Get())
        preview->SetActive(show);
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DownMenuUI* down = menu->m_downMenuUI.Get())
            if (auto* chat = down->m_chatButton.Get())
                chat->SetActive(show);
}

DropDownMenuUI::EButtonType DropDownMenuUI::GetHighlightedButtonType() const {
    const DropDownMenuButton* but = m_but.Get();
    return but ? but->m_buttonType : EButtonType::HOME;
}

void DropDownMenuUI::OnMenuButtonClicked(DropDownMenuButton& but) {
    // Only a bar slide blocks a press; a moving highlight does not.
    if (!DownMenuUI::m_isBackButtonOperational || m_isMoving)
        return;
    m_but = Platform::Ref<DropDownMenuButton>(but);
    // Each press starts its own routine. With A pressed at 0 s and B at 0.1 s, the routes run at
    // 0.25 s and 0.35 s, and both use B. The tutorial signal goes out at once, without the delay.
    StartRoutine(MenuButtonClicked());
    SignalBus<SignalTutorialClick>::Fire({});
}

void DropDownMenuUI::OnHighlightButtonClicked() {
    // Repeats the last press; before any press there is nothing to repeat.
    if (DropDownMenuButton* but = m_but.Get())
        OnMenuButtonClicked(*but);
}

// Moves the highlight without recording a press; false tells the caller that the click was refused
// and nothing moved.
bool DropDownMenuUI::ClickMenuButton(DropDownMenuButton& but) {
    if (!DownMenuUI::m_isBackButtonOperational || m_isMoving)
        return false;
    MoveHighlight(but);
    return true;
}

Platform::Routine DropDownMenuUI::MenuButtonClicked() {
    co_await Platform::WaitForSeconds(K_ROUTE_DELAY);
    // The button pressed last when the route runs, not the one of this press.
    DropDownMenuButton* but = m_but.Get();
    // Looked up after the wait, since the menu may have gone in the meantime.
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (but && menu)
        menu->OnMenuButtonCliked(*but);
}

}  // namespace Korvane
