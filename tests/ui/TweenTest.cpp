// Tweens on the manual clock: start values, easing, delays, completion and kill.

#include <gmock/gmock.h>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Tween.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;

class TweenTest : public UITest {};

TEST_F(TweenTest, OutBounceCurveHitsItsKnownPoints) {
    struct Point {
        float t, value;
    };
    // At 0.5 the curve is in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. At 1
    // / 2.75 the first arc ends and touches 1 early.
    for (const Point p :
         {Point{0, 0}, Point{0.5f, 0.765625f}, Point{1.0f / 2.75f, 1.0f}, Point{1, 1}})
        EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, p.t), p.value, 1e-5) << p.t;
    // Walks the enum by number, so it relies on InOutBounce being the last value. An ease added
    // after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Easing::Evaluate(ease, 0), 0, 1e-5) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1), 1, 1e-5) << Easing::Name(ease);
        // A progress that is not a number counts as finished, so a tween lands on its end value.
        EXPECT_NEAR(Easing::Evaluate(ease, NAN), 1, 1e-5) << Easing::Name(ease);
    }
}

TEST_F(TweenTest, ScaleStartsOnTheNextFrameAndEndsExactlyOnTime) {
    auto box = GameObject::Create("Box");
    box->GetTransform().SetLocalScale(glm::vec3(0.85f));
    bool done = false;
    Tweens::Scale(box->GetTransform(), glm::vec3(0.85f * 1.17f), 0.5f)
        .SetEase(Ease::OutBounce)
        .OnComplete([&] { done = true; });
    Advance(0.25);
    // Half of the 0.5 seconds gives t = 0.5. The way from 0.85 to 0.9945 is 0.1445, so the scale
    // is about 0.9606.
    EXPECT_NEAR(box->GetTransform().GetLocalScale().x, 0.85f + 0.1445f * 0.765625f, 1e-4);
    EXPECT_FALSE(done);
    Advance(0.25);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(box->GetTransform().GetLocalScale().y, 0.9945f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayAndUnscaledTime) {
    auto panel = GameObject::Create("Panel");
    auto group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    auto fade = Tweens::Alpha(*group, 1.0f, 1.0f).SetDelay(0.5f).SetIgnoreTimeScale();
    // A zero time scale would freeze a scaled tween. This one waits until 0.5, is half faded at
    // 1.0 and has passed its end of 1.5 by 1.6.
    Time::SetTimeScale(0.0f);
    Advance(0.5);
    EXPECT_NEAR(group->GetAlpha(), 0.0f, 0.001f);
    Advance(0.5);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.02f);
    Advance(0.6);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, KillStopsOrCompletesAndDestroyedTargetsEndSilently) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    int completions = 0;
    auto moveA =
        Tweens::MoveLocal(a->GetTransform(), {100, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    auto moveB =
        Tweens::MoveLocal(b->GetTransform(), {100, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Advance(0.5);
    // A plain Kill leaves the object where it is, about half way, and does not run OnComplete.
    moveA.Kill();
    EXPECT_NEAR(a->GetTransform().GetLocalPosition().x, 50.0f, 1.0f);
    // With complete set, the tween jumps to its end and runs OnComplete. The result is the number
    // of tweens ended.
    EXPECT_EQ(Tweens::KillTweensOf(*b, /*complete*/ true), 1);
    EXPECT_FLOAT_EQ(b->GetTransform().GetLocalPosition().x, 100.0f);
    EXPECT_EQ(completions, 1);

    auto c = GameObject::Create("C");
    Tweens::Scale(c->GetTransform(), glm::vec3(2.0f), 1.0f).OnComplete([&] { ++completions; });
    // The tween ends with its target, so the count stays at 1.
    Destroy(c);
    Advance(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensDoNotOutliveTheEngine) {
    auto a = GameObject::Create("A");
    Tweens::Scale(a->GetTransform(), glm::vec3(2.0f), 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // Restarts the engine inside the test. The fixture's own TearDown later closes the second run.
    TearDown();
    SetUp();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace Korvane::Testing
