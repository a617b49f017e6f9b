// The waiting overlay: shown and hidden, blocking taps, ignored during a
// fight, one per run and kept across scene loads.

#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "combat/data/CombatStatus.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;

class WaitingUITest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        overlay = WaitingUI::GetInstance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use overlay
        // without checking it again.
        ASSERT_NE(overlay, nullptr);
        play = UIFactory::CreateButton("Play", canvas, "GUI/Blue", "PLAY");
        play->onClick.AddListener([this] { ++plays; });
    }
    float SpinnerAngle() const { return overlay->loadingGO->GetTransform().GetEulerAngles().z; }
    // Degrees between two angles, either way round.
    static float Turned(float from, float to) {
        // From 350 to 10 the plain difference is 340, and the shorter way round is 360 - 340 = 20.
        const float d = std::fmod(std::abs(to - from), 360.0f);
        return std::min(d, 360.0f - d);
    }

    WaitingUI* overlay = nullptr;
    Ref<Button> play;
    int plays = 0;
};

TEST_F(WaitingUITest, ShownOverlayTakesEveryTapAndTurnsItsSpinner) {
    overlay->ShowWaitingUI(true);
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_TRUE(overlay->waitingCanvas->IsEnabled());
    // The click is refused because the overlay lies over the button, not because the button itself
    // is off.
    EXPECT_FALSE(UITree::Click("Play"));
    EXPECT_EQ(plays, 0);
    const float before = SpinnerAngle();
    Advance(0.1);
    // m_speed is in degrees per second and its sign gives the direction, so the turn is compared
    // without sign.
    EXPECT_NEAR(Turned(before, SpinnerAngle()), std::abs(overlay->m_speed) * 0.1f, 0.5f);

    overlay->ShowWaitingUI(false);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_TRUE(UITree::Click("Play"));
    EXPECT_EQ(plays, 1);
    // Read after hiding. The angle must stay the same while time goes on, so a hidden overlay does
    // not keep turning.
    const float stopped = SpinnerAngle();
    Advance(0.1);
    EXPECT_FLOAT_EQ(SpinnerAngle(), stopped);
    // The next show starts the spinner from its first position.
    overlay->ShowWaitingUI(true);
    EXPECT_NEAR(Turned(0.0f, SpinnerAngle()), 0.0f, 1e-3);
}

TEST_F(WaitingUITest, ShowIsIgnoredDuringAFightButHideAlwaysApplies) {
    CombatStatus::SetCombatActive(true);
    overlay->ShowWaitingUI(true);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(overlay->waitingCanvas->IsEnabled());

    CombatStatus::SetCombatActive(false);
    // Shown before the fight begins, since a show during the fight would be ignored and leave
    // nothing to hide.
    overlay->ShowWaitingUI(true);
    CombatStatus::SetCombatActive(true);
    overlay->ShowWaitingUI(false);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(overlay->waitingCanvas->IsEnabled());
    EXPECT_TRUE(UITree::Click("Play"));
}

TEST_F(WaitingUITest, ASecondOverlayDestroysItselfAndTheFirstStaysRegistered) {
    auto second = Prefabs::Instantiate(WaitingUI::K_TEMPLATE);
    // The extra copy is gone after one frame, and the Ref to it then tests false.
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(WaitingUI::GetInstance(), overlay);
}

TEST_F(WaitingUITest, OverlayOutlivesSceneLoads) {
    // The new scene gets a canvas of its own and no overlay, so the instance found afterwards is
    // the one from before the load.
    SceneManager::Register("menuScene", [](Scene) { UIFactory::CreateCanvas("MenuCanvas"); });
    overlay->ShowWaitingUI(true);
    ASSERT_TRUE(SceneManager::LoadScene("menuScene"));
    Step();
    Step();
    EXPECT_EQ(WaitingUI::GetInstance(), overlay);
    EXPECT_TRUE(overlay->IsActive());
    // The old canvas being gone proves that the scene was really replaced, and that the overlay
    // did not just outlast a load still pending.
    EXPECT_FALSE(UITree::Find("SceneCanvas"));
}

TEST_F(WaitingUITest, ShowAndHideAreTraced) {
    TraceCapture trace;
    overlay->ShowWaitingUI(true);
    overlay->ShowWaitingUI(false);
    const auto lines = trace.Lines("waiting_ui");
    // One line for each call, in call order. The assert guards the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr(R"("active":true)"));
    EXPECT_THAT(lines[1], ::testing::HasSubstr(R"("active":false)"));
}

}  // namespace
}  // namespace Korvane::Testing
