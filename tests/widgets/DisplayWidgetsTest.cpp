// Badges, bars, progress bars, check boxes and toggle colours: what they
// show for each value, and what they do with values a caller got wrong.

#include <chrono>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "foundation/ui/Bar.h"
#include "foundation/ui/CheckboxItem.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/ProgressBarUpdater.h"
#include "foundation/ui/ToggleHelper.h"
#include "foundation/ui/TogglePreset.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITree.h"
#include "tests/widgets/WidgetFixture.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

// The tests hand each display widget a row of values, good and bad, and compare what it then
// shows: active objects, texts, sprites, fill amounts, positions. A widget is a component on a
// bare rectangle whose public fields the test fills with child objects, and these must be set
// before the first value is given. Many checks follow the setter at once, without a frame between.
// The bars driven by a countdown do need frames, so they have a fixture of their own that builds
// on this one.
class DisplayWidgetsTest : public WidgetFixture {
protected:
    // Builds a badge with its three looks as sibling objects. Each number text is a child of its
    // own look, so switching a look off hides its text as well. The texts start empty, so any
    // number found in them was written by the badge.
    Ref<NotificationCircle> MakeBadge() {
        auto badge = UIFactory::CreateRect("Badge", canvas, {40, 40});
        auto circle = badge->AddComponent<NotificationCircle>();
        circle->singleDigitGO = UIFactory::CreateRect("Single", badge);
        circle->doubleDigitGO = UIFactory::CreateRect("Double", badge);
        circle->whiteCircle = UIFactory::CreateRect("Circle", badge);
        circle->singleNumberText = UIFactory::CreateText("N1", circle->singleDigitGO, "");
        circle->doubleNumberText = UIFactory::CreateText("N2", circle->doubleDigitGO, "");
        return circle;
    }
};

TEST_F(DisplayWidgetsTest, BadgeLookFollowsTheNumber) {
    auto badge = MakeBadge();
    struct Case {
        int number;
        bool shown, single, twoDigits, circle;
    };
    // Each range is tested at its edges: hidden up to 0, single digit for 1 to 9, double digit for
    // 10 to 19, and the circle alone from 20 on.
    const Case cases[] = {
        {0, false, false, false, false}, {-3, false, false, false, false},
        {1, true, true, false, false},   {9, true, true, false, false},
        {10, true, false, true, false},  {19, true, false, true, false},
        {20, true, false, false, true},  {999, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // All cases share one badge, so the order counts: 1 comes after -3 and proves that a
        // hidden badge is switched on again.
        badge->SetNumber(c.number);
        EXPECT_EQ(badge->GetGameObject().ActiveSelf(), c.shown);
        // For a hidden badge the state of its inner parts is left open, as nobody can see them.
        // Only shown badges are checked further.
        if (!c.shown)
            continue;
        EXPECT_EQ(badge->singleDigitGO->ActiveSelf(), c.single);
        EXPECT_EQ(badge->doubleDigitGO->ActiveSelf(), c.twoDigits);
        EXPECT_EQ(badge->whiteCircle->ActiveSelf(), c.circle);
        // Both texts carry the number whichever look is on. With 999 neither digit object is
        // active, yet both texts read "999".
        EXPECT_EQ(badge->singleNumberText->GetText(), std::to_string(c.number));
        EXPECT_EQ(badge->doubleNumberText->GetText(), std::to_string(c.number));
    }
}

TEST_F(DisplayWidgetsTest, BadgeCountsUpAndDownButNeverBelowZero) {
    auto badge = MakeBadge();
    badge->SetNumber(3);
    badge->AddNumber(8);
    EXPECT_EQ(badge->currentNumber, 11);
    EXPECT_THAT(UITree::Dump(),
                HasSubstr("Canvas/Badge Rect \"\" active=1 interactable=1 badge=11"));
    // 11 - 20 would be -9. The count stops at 0, and reaching 0 also hides the badge.
    badge->SubstractNumber(20);
    EXPECT_EQ(badge->currentNumber, 0);
    EXPECT_FALSE(badge->GetGameObject().ActiveSelf());
    badge->AddNumber(std::numeric_limits<int>::max());
    // Adding 5 to the largest int would overflow, which is undefined for signed numbers in C++.
    // The count has to stay at the maximum instead of wrapping to a negative value and hiding the
    // badge.
    badge->AddNumber(5);
    EXPECT_EQ(badge->currentNumber, std::numeric_limits<int>::max());
    // Subtracting the smallest int means adding 2147483648, which does not fit an int, so simply
    // flipping the sign of the argument would not work. The count is at the maximum already and
    // must remain there.
    badge->SubstractNumber(std::numeric_limits<int>::min());
    EXPECT_EQ(badge->currentNumber, std::numeric_limits<int>::max());
}

TEST_F(DisplayWidgetsTest, BarFillAndNumberForEveryKindOfValue) {
    auto root = UIFactory::CreateRect("Health", canvas, {300, 40});
    auto bar = root->AddComponent<Bar>();
    bar->barImage = UIFactory::CreateImage("Fill", root, "GUI/Fill");
    bar->numberValue = UIFactory::CreateText("Number", root, "");
    struct Case {
        int max, value;
        float fill;
        const char* shown;
    };
    // The value is held between 0 and the maximum before it is shown: 150 of 100 reads "100" and
    // fills the bar, -5 reads "0". A maximum of zero or less gives an empty bar and no division by
    // it. The case of 1 of 3 shows that the fill is a true fraction and not an integer division.
    const Case cases[] = {
        {100, 150, 1.0f, "100"}, {100, 100, 1.0f, "100"},  {100, 40, 0.4f, "40"},
        {100, 0, 0.0f, "0"},     {100, -5, 0.0f, "0"},     {0, 5, 0.0f, "0"},
        {-10, 5, 0.0f, "0"},     {3, 1, 1.0f / 3.0f, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.max));
        // The maximum comes first and the value second. Swapping the two ints compiles without
        // complaint, and 100, 40 would then show a full bar reading "40".
        bar->InitValues(c.max, c.value);
        EXPECT_FLOAT_EQ(bar->barImage->GetFillAmount(), c.fill);
        EXPECT_EQ(bar->numberValue->GetText(), c.shown);
    }
    bar->InitValues(100, 40);
    EXPECT_THAT(UITree::Dump(),
                HasSubstr("Canvas/Health Rect \"\" active=1 interactable=1 bar=40/100"));
}

TEST_F(DisplayWidgetsTest, ProgressBarMovesItsFillByPositionOrByAnchor) {
    auto root = UIFactory::CreateRect("Progress", canvas, {400, 40});
    auto bar = root->AddComponent<ProgressBar>();
    auto fill = UIFactory::CreateRect("Fill", root, {400, 40});
    bar->fillRectTransform = Ref<RectTransform>(*UIFactory::RectOf(fill));
    // The limits are the fill's x when empty and when full. A quarter gives -400 + 0.25 * 400 =
    // -300.
    bar->fillLimits = {-400.0f, 0.0f};
    struct Case {
        float value, stored, x;
    };
    const Case cases[] = {{0.0f, 0.0f, -400.0f},
                          {0.25f, 0.25f, -300.0f},
                          {1.0f, 1.0f, 0.0f},
                          {1.5f, 1.5f, 0.0f},
                          {-2.0f, -2.0f, -400.0f}};
    for (const auto& c : cases) {
        bar->SetPercentage(c.value);
        // The stored value is what the caller gave, even outside 0 to 1, while the position is
        // clamped: 1.5 is kept as 1.5, but the fill stops at x = 0.
        EXPECT_FLOAT_EQ(bar->GetPercentage(), c.stored);
        EXPECT_FLOAT_EQ(fill->GetTransform().GetLocalPosition().x, c.x) << c.value;
    }
    LogCount log;
    bar->SetPercentage(std::numeric_limits<float>::quiet_NaN());
    bar->SetPercentage(std::numeric_limits<float>::infinity());
    // The value of the last table case, -2, is still there: a NaN or an infinity is refused as a
    // whole and logged, so neither the stored value nor the position takes it over.
    EXPECT_FLOAT_EQ(bar->GetPercentage(), -2.0f);
    EXPECT_TRUE(std::isfinite(fill->GetTransform().GetLocalPosition().x));
    EXPECT_TRUE(log.Contains("non-finite"));

    bar->SetPercentage(0.5f);
    // The anchor is a share of the parent and not a distance, so the limits change from -400..0 to
    // 0..1 before the fill is moved that way.
    bar->fillLimits = {0.0f, 1.0f};
    bar->SetPercentageByAnchor(1.25f);  // unclamped
    EXPECT_FLOAT_EQ(UIFactory::RectOf(fill)->GetAnchorMax().x, 1.25f);
    // Moving by anchor leaves the stored percentage alone: it is still the 0.5 set before, not
    // 1.25.
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 0.5f);
}

// Sets up the chain of countdown, updater and progress bar. The updater reads the countdown's
// remaining time as a share of Duration and moves the bar towards it a little each frame. A test
// calls Make once and then only advances time.
class TimedBarTest : public DisplayWidgetsTest {
protected:
    // A bar at `from`, driven by a countdown whose remaining share makes
    // the target `to` (normal: the elapsed share).
    void Make(float from, float to, bool inverse) {
        auto root = UIFactory::CreateRect("Timed", canvas, {400, 40});
        bar = root->AddComponent<ProgressBar>();
        bar->fillRectTransform =
            Ref<RectTransform>(*UIFactory::RectOf(UIFactory::CreateRect("Fill", root)));
        bar->fillLimits = {0.0f, 400.0f};
        bar->SetPercentage(from);
        countdown = root->AddComponent<Countdown>();
        // A long span: the target barely moves while the bar glides.
        const int duration = 100000;
        // Going to 0.8 in normal mode leaves 0.2 * 100000 = 20000 s on the countdown, so 80000 s
        // count as elapsed. Inverse mode shows what remains, so 0.3 means 30000 s left.
        const double remaining = (inverse ? to : 1.0 - to) * duration;
        countdown->SetEndDateTime(
            Time::WallClock() + std::chrono::milliseconds(static_cast<int64_t>(remaining * 1000)));
        updater = root->AddComponent<ProgressBarUpdater>();
        updater->_progressBar = bar;
        updater->_countdown = countdown;
        // Must equal the span used for the end time above, since the share is worked out against
        // it. A different value would move the target away from `to`.
        updater->Duration = duration;
        updater->_isInverseProgressing = inverse;
    }
    Ref<ProgressBar> bar;
    Ref<Countdown> countdown;
    Ref<ProgressBarUpdater> updater;
};

TEST_F(TimedBarTest, GlidesAtOneSeventhAndAHalfPerSecondAndSnapsWithinAHundredth) {
    Make(0.2f, 0.8f, false);
    Step();
    // 0.3 of the bar at 1/7.5 per second: 2.25 s.
    Advance(2.25 - 1.0 / 60.0);
    // The Step and the Advance make 2.25 s together, so the bar stands at 0.2 + 2.25 / 7.5 = 0.5.
    EXPECT_NEAR(bar->GetPercentage(), 0.5f, 0.005f);
    Advance(2.2);
    // After 4.45 s the glide alone would be at 0.7933, too far off for this tolerance. The bar is
    // there because it jumps to the target once less than 0.01 is left.
    EXPECT_NEAR(bar->GetPercentage(), 0.8f, 0.0005f);
    Step();
    // Compared with the live target and not with 0.8: the countdown has run on for over four
    // seconds and moved the target by about 0.00004, more than this tolerance allows.
    EXPECT_NEAR(bar->GetPercentage(), updater->Target(), 1e-6f);
    EXPECT_THAT(UITree::Dump(), HasSubstr("progress=0.8"));
}

TEST_F(TimedBarTest, InverseBarGlidesDownToTheRemainingShare) {
    Make(0.9f, 0.3f, true);
    Step();
    Advance(2.25 - 1.0 / 60.0);
    EXPECT_NEAR(bar->GetPercentage(), 0.6f, 0.005f);
    // 4.75 s in all, past the 4.5 s that the way of 0.6 takes at this speed, so the bar has
    // arrived.
    Advance(2.5);
    EXPECT_NEAR(bar->GetPercentage(), 0.3f, 0.0005f);
}

TEST_F(TimedBarTest, NoDurationShowsTheEndWithoutDividingByZero) {
    Make(0.2f, 0.8f, false);
    LogCount log;
    updater->Duration = 0;
    // Gliding from 0.2 to 1.0 would take 6 s, so ten are enough whether the bar glides or jumps.
    // The end is 1.0 and not the 0.8 given to Make, because without a duration no share can be
    // worked out.
    Advance(10.0);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 1.0f);
    EXPECT_TRUE(log.Contains("no duration"));
}

TEST_F(DisplayWidgetsTest, CheckboxTicksLabelsAndFollowsItsButton) {
    auto row = UIFactory::CreateRect("Option", canvas, {400, 80});
    auto box = row->AddComponent<CheckboxItem>();
    box->m_button = UIFactory::CreateButton("Box", row, "GUI/Box", "", {80, 80});
    box->m_checkboxImage = UIFactory::CreateImage("Tick", row, "GUI/Off");
    // Index 0 is the unchecked sprite and index 1 the checked one. m_colors below is indexed by
    // interactable instead: grey when it is off, white when on.
    box->m_stateImages = {"GUI/Off", "GUI/On"};
    box->m_text = UIFactory::CreateText("Label", row, "");
    box->m_colors = {Colors::Grey, Colors::White};
    // Without this the tick, drawn over the box, would catch the finger and the button below would
    // never get the click. The label is moved 300 aside next so that it does not cover the box
    // either.
    box->m_checkboxImage->SetRaycastTarget(false);  // the tick sits on the box
    UIFactory::RectOf(Ref<GameObject>(box->m_text->GetGameObject()))->SetAnchoredPosition({300, 0});
    Step();

    // The first flag is checked and the second interactable, so the box starts ticked but locked.
    // The grey label and the refused click both come from the second.
    box->Initialize(true, false, "Music");
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->m_checkboxImage->GetSprite(), "GUI/On");
    EXPECT_EQ(box->m_text->GetText(), "Music");
    EXPECT_EQ(box->m_text->GetColor(), Colors::Grey);
    EXPECT_FALSE(UITree::Click("Option/Box"));

    box->SetInteractable(true);
    EXPECT_EQ(box->m_text->GetColor(), Colors::White);
    EXPECT_TRUE(UITree::Click("Option/Box"));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->m_checkboxImage->GetSprite(), "GUI/Off");
    EXPECT_THAT(UITree::Dump(),
                HasSubstr("Canvas/Option Rect \"\" active=1 interactable=1 checked=0"));
    box->SetText("");
    // An empty string is ignored and the old label stays.
    EXPECT_EQ(box->m_text->GetText(), "Music");
}

TEST_F(DisplayWidgetsTest, ToggleImageTakesTheColourOfItsState) {
    auto image = UIFactory::CreateImage("Tab", canvas, "GUI/Tab", {200, 80});
    auto toggle = image->GetGameObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(image.Get());
    // Switched on before the helper exists, so no change event reaches it. The helper has to read
    // the toggle's present state when it starts, which the first colour check proves.
    toggle->SetIsOn(true);
    auto helper = image->GetGameObject().AddComponent<ToggleHelper>();
    helper->selectedColor = {1, 0.9f, 0.5f, 1};
    helper->unSelectedColor = {0.3f, 0.3f, 0.3f, 1};
    Step();
    EXPECT_EQ(image->GetColor(), helper->selectedColor);
    toggle->SetIsOn(false);
    // No Step in between: the colour follows the change event at once.
    EXPECT_EQ(image->GetColor(), helper->unSelectedColor);
}

TEST_F(DisplayWidgetsTest, TogglePresetFlipsItsObjects) {
    auto holder = UIFactory::CreateRect("Holder", canvas);
    auto preset = holder->AddComponent<TogglePreset>();
    auto a = UIFactory::CreateRect("A", holder);
    auto b = UIFactory::CreateRect("B", holder);
    b->SetActive(false);
    preset->presets = {a, b};
    // Each object is flipped by its own state, so A goes off while B comes on. A second Toggle
    // undoes the first.
    preset->Toggle();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    preset->Toggle();
    EXPECT_TRUE(a->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::Testing
