/*
 * Feeds finger touches into Input and checks what the installed TouchInputModule makes of them:
 * clicks on a button and a pointer state per finger in EventSystem. Touches take effect when the
 * engine steps, so results are read after a Step. Install and Uninstall are paired in SetUp and
 * TearDown.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchInputModule.h"
#include "platform/ui/UIFactory.h"
#include "tests/ui/UITestSupport.h"

namespace {

using namespace Platform;

class TouchInputModuleTest : public Korvane::Testing::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TouchInputModule::Install();
        auto canvas = UIFactory::CreateCanvas("Menu");
        button = UIFactory::CreateButton("Play", Ref<GameObject>(canvas->GetGameObject()),
                                         "GUI/Blue", "PLAY");
        button->onClick.AddListener([this] { ++clicks; });
        Step();
        centre = button->GetGameObject().GetComponent<RectTransform>()->GetScreenRect().Center();
    }
    void TearDown() override {
        TouchInputModule::Uninstall();
        UITest::TearDown();
    }
    Ref<Button> button;
    glm::vec2 centre{0.0f};
    int clicks = 0;
};

TEST_F(TouchInputModuleTest, AFingerTapsAButtonOnceAndADraggedOneDoesNot) {
    // Down and up arrive within one frame, and neither is lost: the first Step shows the finger
    // down without a click, the second lifts it and clicks.
    Input::BeginTouch(0, centre);
    Input::EndTouch(0);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerDown(0));
    EXPECT_EQ(clicks, 0);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::IsPointerDown(0));
    Step();
    EXPECT_EQ(clicks, 1);

    // Lifted off the button: no click.
    Input::BeginTouch(2, centre);
    Step();
    Input::InjectTouch(2, ETouchPhase::ENDED, {1, 1});
    Step();
    EXPECT_EQ(clicks, 1);

    // Held while a second finger taps elsewhere: each finger its own pointer.
    Input::BeginTouch(0, {1, 1});
    Step();
    Input::BeginTouch(1, centre);
    Step();
    Input::EndTouch(1);
    Step();
    // The count goes from 1 to 2 through finger 1 alone.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(EventSystem::IsPointerDown(0));
}

}  // namespace
