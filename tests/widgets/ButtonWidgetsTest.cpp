// Buttons that survive drags, press feedback, long press, cooldown and the
// disabled look, with fingers driven through the event system.

#include <gmock/gmock.h>

#include "foundation/ui/ButtonCooldown.h"
#include "foundation/ui/ButtonDisabler.h"
#include "foundation/ui/ButtonLongPress.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/OnClickScrollFix.h"
#include "foundation/ui/OnClickVisualFeedback.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"
#include "tests/widgets/WidgetFixture.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

// Each test builds a widget on the fixture's canvas, attaches the component under test, then plays
// presses through EventSystem or UITree::Click and reads back colours, scales, counters and the
// text of UITree::Dump. Time moves when a test calls Step or Advance, so the order of press, wait
// and release decides which callback is due. Listeners capture local counters by reference, which
// is how a test tells a refused press from an accepted one. The tables of cases build their
// widgets afresh or reset the counter for each row, so that one case cannot lend its state to the
// next.
class ButtonWidgetsTest : public WidgetFixture {};

// ---------------------------------------------------------------------------
// Long press

struct LongPressCase {
    const char* name;
    double holdSeconds;
    // How the press ends: a plain release, a finger that leaves the button,
    // or a drag.
    enum class End { Release, Leave, Drag } end;
    // Expected totals after the press has ended and two more seconds have passed, not at the
    // moment of release.
    int clicks;
    int longPresses;
};

TEST_F(ButtonWidgetsTest, LongPressFiresOnceAtItsTimeAndNeverWithTheClick) {
    // The rows at 0.95 and 1.0 close in on the default hold time: it has to be longer than 0.95 s
    // and no longer than 1.0 s. No row expects both a click and a long press, and the last two
    // expect neither.
    const LongPressCase cases[] = {
        {"short tap", 0.5, LongPressCase::End::Release, 1, 0},
        {"just short of the hold", 0.95, LongPressCase::End::Release, 1, 0},
        {"a whole second", 1.0, LongPressCase::End::Release, 0, 1},
        {"held far longer", 3.0, LongPressCase::End::Release, 0, 1},
        {"leaves the button", 0.5, LongPressCase::End::Leave, 0, 0},
        {"dragged", 0.5, LongPressCase::End::Drag, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = UIFactory::CreateImage("Item", canvas, "GUI/Item", {200, 100});
        auto press = image->GetGameObject().AddComponent<ButtonLongPress>();
        press->buttonImage = image;
        // Declared inside the loop, so each case counts from zero. The lambdas refer to these
        // locals, and the object that holds them is destroyed before the loop body ends.
        int clicks = 0, longPresses = 0;
        press->onClick.AddListener([&] { ++clicks; });
        press->onLongPress.AddListener([&] { ++longPresses; });
        const auto object = Ref<GameObject>(image->GetGameObject());
        const glm::vec2 centre = CentreOf(object);
        // Leaving must not turn into a drag, a drag must.
        EventSystem::SetDragThreshold(c.end == LongPressCase::End::Leave ? 10000.0f : 10.0f);

        EventSystem::PointerDown(centre);
        // Checked before any frame has run: the pressed colour has to be set by the pointer event
        // itself, not by a later update.
        EXPECT_EQ(image->GetColor(), press->pressedColor);
        Advance(c.holdSeconds);
        // The move goes 500 to the right of the centre of an image 200 wide. The threshold of
        // 10000 set above keeps this long move from counting as a drag, so the case tests leaving
        // on its own.
        if (c.end == LongPressCase::End::Leave)
            EventSystem::PointerMove(centre + glm::vec2(500, 0));
        // Moving 40 upwards passes the threshold of 10, while the finger stays within the 100 high
        // image. What ends this press is therefore the drag and not a leave.
        if (c.end == LongPressCase::End::Drag)
            Drag(centre, centre + glm::vec2(0, 40), 4);
        // The release is at the centre in every case, even after a leave or a drag. Zero clicks
        // there means that the press was cancelled earlier, since the finger does come up over the
        // button.
        EventSystem::PointerUp(centre);
        // Runs well past the hold time after the release. A press held for 0.5 s whose timer was
        // still going would reach 1.0 s in here and show up as an unwanted long press.
        Advance(2.0);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(longPresses, c.longPresses);
        EXPECT_EQ(image->GetColor(), press->normalColor);
        // The next case creates another "Item" at the same place, so this one must be gone first
        // or it could catch the finger. The Step gives the removal a frame to take effect.
        Destroy(object);
        Step();
    }
}

TEST_F(ButtonWidgetsTest, LongPressIsDueOnTheFrameItsHoldTimeIsReached) {
    auto image = UIFactory::CreateImage("Item", canvas, "GUI/Item", {200, 100});
    auto press = image->GetGameObject().AddComponent<ButtonLongPress>();
    int longPresses = 0;
    press->onLongPress.AddListener([&] { ++longPresses; });
    EventSystem::PointerDown(CentreOf(Ref<GameObject>(image->GetGameObject())));
    // One frame short of a second at 60 frames a second: the long press must still be waiting, not
    // fired and not dropped.
    Advance(59.0 / 60.0);
    EXPECT_EQ(longPresses, 0);
    EXPECT_TRUE(press->IsPressPending());
    Step();
    // Together with the step before, this reaches 61/60 s. The spare frame absorbs rounding in the
    // summed frame times, and the count of exactly one shows that the extra frame does not fire it
    // again.
    Step();
    EXPECT_EQ(longPresses, 1);
    // The finger is still down here, so the flag has to outlast the callback. It is what separates
    // a press already used up by the hold from one that may still become a click.
    EXPECT_TRUE(press->held);
}

TEST_F(ButtonWidgetsTest, NonInteractableLongPressIgnoresTheFingerAndShowsDisabled) {
    auto image = UIFactory::CreateImage("Item", canvas, "GUI/Item", {200, 100});
    auto press = image->GetGameObject().AddComponent<ButtonLongPress>();
    press->buttonImage = image;
    // One counter serves both events, so a single zero further down rules out the click and the
    // long press together.
    int actions = 0;
    press->onClick.AddListener([&] { ++actions; });
    press->onLongPress.AddListener([&] { ++actions; });
    press->SetInteractable(false);
    EXPECT_EQ(image->GetColor(), press->disabledColor);
    // Click reports true although the component is not interactable, and the count is still 0
    // afterwards. For this component the return value does not tell whether a callback ran, unlike
    // the plain button in the cooldown test, where a refused click returns false.
    EXPECT_TRUE(UITree::Click("Item"));
    EventSystem::PointerDown(CentreOf(Ref<GameObject>(image->GetGameObject())));
    // Twice the hold time, so a press wrongly accepted would have fired its long press before the
    // finger comes up.
    Advance(2.0);
    EventSystem::PointerUp(CentreOf(Ref<GameObject>(image->GetGameObject())));
    EXPECT_EQ(actions, 0);
    press->SetInteractable(true);
    EXPECT_EQ(image->GetColor(), press->normalColor);
    EXPECT_TRUE(UITree::Click("Item"));
    // Exactly one: the presses made while disabled are not saved up and replayed once the
    // component is interactable again.
    EXPECT_EQ(actions, 1);
}

// ---------------------------------------------------------------------------
// Cooldown

TEST_F(ButtonWidgetsTest, CooldownRefusesPressesInsideItAndEndsOnTime) {
    auto button = UIFactory::CreateButton("Buy", canvas, "GUI/Blue", "BUY");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto cooldown = button->GetGameObject().AddComponent<ButtonCooldown>();
    Step();
    EXPECT_TRUE(UITree::Click("Buy"));
    // No frame has passed since the click, so the cooldown has to start within the click itself.
    // Otherwise a second click in the same frame would get through.
    EXPECT_TRUE(cooldown->isCooldown);
    EXPECT_FALSE(button->GetInteractable());
    EXPECT_THAT(UITree::Dump(), HasSubstr("Canvas/Buy Button \"BUY\" active=1 interactable=0 "
                                          "cooldown=0/1"));
    Advance(0.5);
    EXPECT_FALSE(UITree::Click("Buy"));
    // The two halves add up to the full second. The cooldown must be over on this very frame, with
    // its timer back at zero for the next round.
    Advance(0.5);
    EXPECT_FALSE(cooldown->isCooldown);
    EXPECT_FLOAT_EQ(cooldown->cooldownTimer, 0.0f);
    EXPECT_TRUE(UITree::Click("Buy"));
    // Three clicks were tried and two counted: the one at 0.5 s neither reached the listener nor
    // was held back for later.
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(UITree::Dump(), HasSubstr("cooldown=0/1"));
    Advance(1.0);
    EXPECT_THAT(UITree::Dump(), HasSubstr("interactable=1 cooldown=off"));

    // SetCooldown inside a cooldown does not restart it.
    cooldown->SetCooldown();
    Advance(0.5);
    // The second call comes at 0.5 s and the check at 1.0 s. Had it restarted the timer, the
    // cooldown would run until 1.5 s and still be on at the check.
    cooldown->SetCooldown();
    Advance(0.5);
    EXPECT_FALSE(cooldown->isCooldown);
}

// ---------------------------------------------------------------------------
// Disabled look

TEST_F(ButtonWidgetsTest, DisablerSwitchesSpriteLabelSchemeAndInteractable) {
    auto button = UIFactory::CreateButton("Forge", canvas, "GUI/Blue", "FORGE");
    auto label = button->GetGameObject().GetComponentInChildren<Text>();
    // The gradient sits on the label's object and is never handed to the disabler, which gets just
    // the Text. Its colours can change below only if the disabler reaches it by way of the label.
    auto gradient = label->GetGameObject().AddComponent<GradientColor>();
    auto disabler = button->GetGameObject().AddComponent<ButtonDisabler>();
    disabler->backgroundImage = Ref<Image>(*button->GetImage());
    disabler->text = label;
    disabler->stateEnabled = {"GUI/Blue", EColor::BLUE};
    disabler->stateDisabled = {"GUI/Grey", EColor::GREY};

    disabler->Disable(true);
    EXPECT_EQ(button->GetImage()->GetSprite(), "GUI/Grey");
    EXPECT_EQ(gradient->GetFirstColor(), TextColorUtils::GetGradientColors(EColor::GREY)->first);
    EXPECT_FALSE(UITree::Click("Forge"));
    EXPECT_THAT(UITree::Dump(), HasSubstr("Canvas/Forge Button \"FORGE\" active=1 "
                                          "interactable=0 disabled=1"));
    disabler->Disable(false);
    EXPECT_EQ(button->GetImage()->GetSprite(), "GUI/Blue");
    // The first colour was compared for grey and the second is compared for blue, so both ends of
    // the gradient are covered across the two switches.
    EXPECT_EQ(gradient->GetSecondColor(), TextColorUtils::GetGradientColors(EColor::BLUE)->second);
    EXPECT_TRUE(UITree::Click("Forge"));
}

// ---------------------------------------------------------------------------
// Press feedback

TEST_F(ButtonWidgetsTest, PressFeedbackShrinksWhilePressedAndEndsExactlyAtItsScale) {
    auto button = UIFactory::CreateButton("Play", canvas, "GUI/Blue", "PLAY");
    auto icon = UIFactory::CreateRect("Icon", Ref<GameObject>(button->GetGameObject()), {50, 50});
    // A starting scale other than 1 matters here: feedback that went back to a fixed scale of 1
    // would pass with a plain icon and fails with this one.
    icon->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto feedback = button->GetGameObject().AddComponent<OnClickVisualFeedback>();
    feedback->_gameObjectToScale = icon;
    Step();
    EXPECT_EQ(feedback->GetInitialScale(), glm::vec3(2.0f));

    const glm::vec2 centre = CentreOf(Ref<GameObject>(button->GetGameObject()));
    EventSystem::PointerDown(centre);
    Advance(0.2);
    // Frames of 1/60 s: the shrink runs until 0.075 s have been summed.
    const float shrunk = icon->GetTransform().GetLocalScale().x;
    // The shrink has to lie between 0.09 and 0.14, a range and not one value, because it ends on a
    // whole frame: four frames sum to 0.067 s, and the fifth passes the limit at 0.083 s.
    EXPECT_LT(shrunk, 2.0f - 0.09f);
    EXPECT_GT(shrunk, 2.0f - 0.14f);
    EventSystem::PointerUp(centre);
    Advance(0.2);
    // Compared exactly, with no tolerance. Growing back by small steps would leave a rounding
    // error that adds up press after press, so the end has to be the stored scale itself.
    EXPECT_EQ(icon->GetTransform().GetLocalScale(), glm::vec3(2.0f));
    // A second release of the same press (the drag fix gives one early) changes nothing.
    PointerEventData data;
    // Called directly, past the event system, which would not send a second release for a finger
    // that is already up.
    feedback->OnPointerUp(data);
    Advance(0.2);
    EXPECT_EQ(icon->GetTransform().GetLocalScale(), glm::vec3(2.0f));
}

// ---------------------------------------------------------------------------
// Drag-safe list buttons

struct ScrollFixCase {
    const char* name;
    // Distance in centimetres of glass, turned into pixels below by a factor of 100 that holds
    // only for the screen density set in the test.
    float movedCm;
    bool clicks;
};

TEST_F(ButtonWidgetsTest, ListButtonMovedPastTheLimitDoesNotClickAndTheNextPressDoes) {
    Application::SetScreen(1920, 1080, 254.0f);  // 100 pixels a centimetre
    auto list = UIFactory::CreateRect("List", canvas, {1800, 1000});
    auto scroll = list->AddComponent<ScrollRect>();
    // With sideways scrolling off, a drag across the row leaves the list still. The row then stays
    // under the finger, and only the distance moved can cancel the click.
    scroll->SetHorizontal(false);
    auto content = UIFactory::CreateRect("Content", list, {1800, 3000});
    scroll->SetContent(UIFactory::RectOf(content));
    // The row is 1700 wide, so even the longest move of 150 pixels from its centre ends on the
    // button. Zero clicks in that case cannot come from a release outside it.
    auto button = UIFactory::CreateButton("Row", content, "GUI/Row", "ROW", {1700, 900});
    UIFactory::RectOf(Ref<GameObject>(button->GetGameObject()))->SetAnchoredPosition({0, 1000});
    auto fix = button->GetGameObject().AddComponent<OnClickScrollFix>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    const ScrollFixCase cases[] = {
        {"in place", 0.0f, true},
        {"half a centimetre", 0.5f, true},
        {"a centimetre and a half", 1.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        const glm::vec2 centre = CentreOf(Ref<GameObject>(button->GetGameObject()));
        EventSystem::PointerDown(centre);
        Step();
        // Across the row, so the finger stays on the button while the list does not move.
        Drag(centre, centre + glm::vec2(c.movedCm * 100.0f, 0.0f), 6);
        EventSystem::PointerUp(centre + glm::vec2(c.movedCm * 100.0f, 0.0f));
        // The limit lies somewhere between 0.5 cm and 1.5 cm, that is between 50 and 150 pixels
        // here. The cases do not pin it closer.
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        Step();
        // The cancelled state may outlast the release by a frame or so, to swallow the click that
        // comes with it. After two frames it has to be gone, or the next honest press would be
        // lost.
        Step();
        EXPECT_FALSE(fix->IsClickCancelled());
        EXPECT_TRUE(UITree::Click("Row"));
        // The second click adds one to what the drag gave: 1 + 1 for a short move, 0 + 1 for the
        // long one.
        EXPECT_EQ(clicks, c.clicks ? 2 : 1);
    }
}

}  // namespace
}  // namespace Korvane::Testing
