// The HUD's special-attack button over a running fight: the charge it shows,
// when it can be pressed, what a press starts and the locked look's notice.

#include <gtest/gtest.h>

#include "connection/notifications/InternalNotificationUI.h"
#include "fight/SkillButton.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

// Drives a SkillButton inside a fight started by the flow fixture and reads what it shows after
// each change. MakeButton builds the child objects by hand, wires them to the button and then
// initializes it with the player, a skill and the enemy. The first test changes the skill's charge
// and the auto control, runs a frame and checks the overlay, the arrow and whether the button can
// be pressed. The second passes no skill, which gives the locked look, and moves the clock to time
// its notice.
class SkillButtonTest : public FlowTest {
protected:
    // The parts are wired before Initialize so that it finds them all. A null skill is a valid
    // argument and makes the button locked.
    SkillButton& MakeButton(Skill* skill) {
        auto object = Platform::GameObject::Create("SkillButton");
        auto* button = object->AddComponent<SkillButton>().Get();
        auto overlay = Platform::GameObject::Create("Cooldown", object);
        button->m_cooldownImage = overlay->AddComponent<Platform::Image>();
        button->m_lockedImage = Platform::GameObject::Create("Locked", object);
        button->m_button = object->AddComponent<Platform::Button>();
        auto lockedButton = Platform::GameObject::Create("LockedButton", object);
        button->m_lockedButton = lockedButton->AddComponent<Platform::Button>();
        button->m_tutorialArrow = Platform::GameObject::Create("Arrow", object);
        // Turned on so that the arrow can follow the button: shown when it can be pressed, hidden
        // under auto control.
        button->m_showTutorialArrow = true;
        button->Initialize(*player, skill, enemy);
        return *button;
    }
};

TEST_F(SkillButtonTest, TheButtonShowsTheMissingChargeAndIsPressableOnlyWhenUsableByHand) {
    // 40 damage is a full charge, so the values 20 and 40 set below are half and full.
    StartFight(FlowSide({{"intercept_skill_data", {{"damage_to_charge", 40}}}}));
    Skill* intercept = player->Talents().GetSkill(ESkillName::INTERCEPT);
    ASSERT_NE(nullptr, intercept);
    SkillButton& button = MakeButton(intercept);
    EXPECT_FALSE(button.m_cooldownImage->GetGameObject().ActiveSelf());

    intercept->SetCurrentCharge(20);
    Step();
    EXPECT_TRUE(button.m_cooldownImage->GetGameObject().ActiveSelf());
    // The overlay covers the missing part: (40 - 20) / 40 = 0.5. At 40 the missing part is 0 and
    // the overlay is hidden.
    EXPECT_FLOAT_EQ(0.5f, button.m_cooldownImage->GetFillAmount());
    EXPECT_FALSE(button.m_button->GetInteractable());
    EXPECT_FALSE(button.m_lockedImage->ActiveSelf());

    intercept->SetCurrentCharge(40);
    Step();
    EXPECT_FALSE(button.m_cooldownImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(0, button.m_cooldownImage->GetFillAmount());
    EXPECT_TRUE(button.m_button->GetInteractable());
    EXPECT_TRUE(button.m_tutorialArrow->ActiveSelf());

    // Under auto control a full, usable special attack stays untouchable.
    combat->OnPressAutoCombatControl(1);
    Step();
    EXPECT_FALSE(button.m_button->GetInteractable());
    EXPECT_FALSE(button.m_tutorialArrow->ActiveSelf());
    combat->OnPressAutoCombatControl(0);
    Step();

    struct Clicks {
        void OnClick(const SignalTutorialClick&) { ++count; }
        int count = 0;
    } clicks;
    const auto handler = SignalBus<SignalTutorialClick>::Handler::Bind(&clicks, &Clicks::OnClick);
    SignalBus<SignalTutorialClick>::Subscribe(handler);
    // Press is called directly, so the guard against a second start has to be in Press itself and
    // not in the disabled button.
    button.Press(*player);
    EXPECT_TRUE(player->doingSpecialAttack);
    EXPECT_EQ(1, clicks.count);
    // A second press while the special attack runs starts nothing.
    button.Press(*player);
    EXPECT_EQ(1, clicks.count);
    // The handler points at the local counter, so it must leave the bus before that counter goes
    // out of scope.
    SignalBus<SignalTutorialClick>::Unsubscribe(handler);
}

TEST_F(SkillButtonTest, ALockedButtonTellsWhyOncePerFiveSeconds) {
    StartFight();
    // The notice display must exist before the press, since the locked text is read from it.
    auto notice = InternalNotificationUI::Create();
    SkillButton& button = MakeButton(nullptr);
    Step();
    EXPECT_TRUE(button.m_lockedImage->ActiveSelf());
    EXPECT_FALSE(button.m_button->GetInteractable());

    button.OnLockedButtonPress();
    EXPECT_EQ(Localization::LocalizationManager::GetLocalizedValue(SkillButton::K_LOCKED_TEXT),
              notice->m_notificationText->GetText());
    button.OnLockedButtonPress();
    // An empty queue shows that the second press did not line up another copy behind the notice on
    // screen.
    EXPECT_TRUE(notice->notificationQueue.empty());
    EXPECT_FALSE(button.m_lockedButton->GetInteractable());
    // 4.9 s is still inside the five-second pause; the further 0.2 s makes 5.1 and ends it.
    Advance(4.9);
    EXPECT_FALSE(button.m_lockedButton->GetInteractable());
    Advance(0.2);
    EXPECT_TRUE(button.m_lockedButton->GetInteractable());
}

}  // namespace
}  // namespace Korvane::Testing
