/*
 * Runs TimeController through its static calls on a clock that the tests step by hand, then reads
 * back the engine's time scale, its fixed step and the controller's state. Slow motions advance
 * only when a test calls Step or Advance, so the expected scale at each point can be worked out
 * from the seconds stepped so far. The controller and the time scale are shared by the whole
 * process. The fixture therefore stops a running slow motion before the engine goes down, and the
 * order of calls inside a test is part of what it checks.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "combat/TimeController.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace Korvane {
namespace {

using Platform::Time::FixedDeltaTime;
using Platform::Time::TimeScale;
using State = TimeController::ETimeState;

// An empty component, needed because a delayed scale change is a routine and a routine has to be
// started on some component.
class RoutineHost : public Platform::Component {};

class TimeControllerTest : public Platform::Testing::EngineTest {
protected:
    // Some tests end in mid-fade, such as the one with the refused second slow motion. Stopping
    // comes before the base teardown, so that the controller is stopped while the engine is still
    // up.
    void TearDown() override {
        TimeController::StopChangeTimeScaleOverTime();
        EngineTest::TearDown();
    }

    // Counts the audio sources that carry the label now, not the times it was played. A missing
    // SoundManager counts as 0, and each match adds 1 because the comparison is summed as an int.
    int SlowMotionOutSounds() const {
        int n = 0;
        if (const SoundManager* sound = SoundManager::Instance())
            for (const AudioSourceInfo& info : sound->GetAudioSources())
                n += info.soundLabelPlaying == TimeController::K_SLOW_MOTION_OUT_SOUND;
        return n;
    }
};

// A special attack's slow motion at fight speed 2, frame by frame in real
// seconds: fade in 0.1, hold 0.5, fade out 0.3.
TEST_F(TimeControllerTest, SlowMotionRunsItsPhasesInRealSeconds) {
    // The old scale is what the fade-out returns to, so it is set to 2 along with the current one.
    // The fade then runs from 2 to 0.2 and passes (2 + 0.2) / 2 = 1.1 half way, in both
    // directions.
    TimeController::SetOldTimeScale(2);
    TimeController::SetTimeScale(2);
    TimeController::ChangeTimeScaleOverTime(0.2f, 0.1f, 0.5f, 0.3f, true);
    struct Frame {
        double realSeconds;
        State state;
        float scale;
        int sounds;
    };
    // Each row is one frame, and its checks describe the state after that frame. The sound count
    // stays at 1 through the fade-out, so a second start of the sound would show as 2.
    const Frame frames[] = {
        {0.05, State::FADE_IN, 1.1f, 0},  // half way down
        {0.05, State::IN, 0.2f, 0},       // fade-in over at 0.1 s
        {0.25, State::IN, 0.2f, 0},
        {0.25, State::FADE_OUT, 0.2f, 1},  // hold over at 0.6 s: the sound
        {0.15, State::FADE_OUT, 1.1f, 1},  // half way back
        {0.15, State::STOP, 2.0f, 1},      // back at fight speed at 0.9 s
    };
    double elapsed = 0;
    for (const Frame& frame : frames) {
        Step(frame.realSeconds);
        elapsed += frame.realSeconds;
        EXPECT_EQ(TimeController::GetState(), frame.state) << "after " << elapsed << " s";
        EXPECT_NEAR(TimeScale(), frame.scale, 1e-5) << "after " << elapsed << " s";
        // The last argument of the call asked the physics step to follow: at scale 0.2 it is 0.2 *
        // 0.02 = 0.004.
        EXPECT_NEAR(FixedDeltaTime(), frame.scale * 0.02f, 1e-6) << "after " << elapsed << " s";
        EXPECT_EQ(SlowMotionOutSounds(), frame.sounds) << "after " << elapsed << " s";
    }
}

TEST_F(TimeControllerTest, ZeroLengthPhasesPassWithinOneFrame) {
    TimeController::ChangeTimeScaleOverTime(0.5f, 0.0f, 0.0f, 0.2f, true);
    // One frame passes through both empty phases, but its 0.05 s are not spent on the fade-out. If
    // they were, the scale would already be 0.5 + 0.5 * 0.05 / 0.2 = 0.625.
    Step(0.05);
    EXPECT_EQ(TimeController::GetState(), State::FADE_OUT);
    EXPECT_EQ(SlowMotionOutSounds(), 1);
    EXPECT_NEAR(TimeScale(), 0.5f, 1e-5);

    // Stopping in the middle of the fade-out jumps straight to the resting scale instead of
    // leaving 0.5 behind.
    TimeController::StopChangeTimeScaleOverTime();
    EXPECT_EQ(TimeScale(), 1.0f) << "stopped at its resting scale";
}

TEST_F(TimeControllerTest, AFadeInOnlySlowMotionStaysAtItsTarget) {
    // The short form has no hold and no fade-out. From 1 to 0.5 in 0.2 s gives 0.75 after 0.1 s,
    // and the state goes to STOP at the target with no way back to 1.
    TimeController::ChangeTimeScaleOverTime(0.5f, 0.2f, false);
    Step(0.1);
    EXPECT_NEAR(TimeScale(), 0.75f, 1e-5);
    EXPECT_EQ(FixedDeltaTime(), 0.02f) << "the physics step was not asked to follow";
    Step(0.1);
    EXPECT_EQ(TimeController::GetState(), State::STOP);
    EXPECT_EQ(TimeScale(), 0.5f);
    Step(1.0);
    EXPECT_EQ(TimeScale(), 0.5f);
}

TEST_F(TimeControllerTest, ASecondSlowMotionIsRefusedAndChangesNothing) {
    TimeController::ChangeTimeScaleOverTime(0.5f, 1.0f, 0.0f, 1.0f, true);
    Step(0.5);
    // Half of the first fade is done, so this is about 0.75. A further 0.25 s brings it to about
    // 0.625, between the two bounds below. Had the second call won, the scale would have reached
    // 0.1 by then.
    const float scale = TimeScale();
    Platform::LogCapture log;
    TimeController::ChangeTimeScaleOverTime(0.1f, 0.1f, true);
    EXPECT_TRUE(log.Contains(
        "Se ha intentado ejecutar ChangeTimeScaleOverTime mientras otro estaba activo"));
    Step(0.25);
    EXPECT_EQ(TimeController::GetState(), State::FADE_IN);
    EXPECT_LT(TimeScale(), scale) << "the first one goes on to 0.5";
    EXPECT_GT(TimeScale(), 0.5f);
}

TEST_F(TimeControllerTest, PauseTwiceThenResumeRestoresTheScaleFromBefore) {
    TimeController::SetTimeScale(1.5f, true);
    TimeController::SetPause(true);
    // The second pause must not save the current scale of 0 as the one to return to, or the resume
    // would leave the game standing still.
    TimeController::SetPause(true);
    EXPECT_EQ(TimeScale(), 0.0f);
    TimeController::SetTimeScale(0.5f);
    TimeController::SetTimeScale(0.5f, true);
    EXPECT_EQ(TimeScale(), 0.0f) << "no change while paused";
    TimeController::SetPause(false);
    EXPECT_EQ(TimeScale(), 1.5f);
    // The step is 1.5 * 0.02 = 0.03, set by the first call. Neither the pause nor the refused 0.5,
    // which would have given 0.01, touches it.
    EXPECT_NEAR(FixedDeltaTime(), 0.03f, 1e-6) << "the pause leaves the physics step";
}

TEST_F(TimeControllerTest, APausedSlowMotionAndAPendingChangeWait) {
    auto host = Platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    Step();
    // This overload returns a routine that sets the scale after 1.5 s. Its due time falls inside
    // the pause, where a scale change is refused.
    host->StartRoutine(TimeController::SetTimeScale(1.0f, true, 1.5f));
    TimeController::SetTimeScale(0.15f, true);
    TimeController::ChangeTimeScaleOverTime(0.05f, 0.4f, true);
    Step(0.2);
    // The fade goes from 0.15 to 0.05 in 0.4 s, so this is about 0.10. The 0.2 s before the pause
    // and the 0.2 s after it complete the fade, and the 2 s in between do not count.
    const float halfWay = TimeScale();
    TimeController::SetPause(true);
    Advance(2.0, 0.1);  // the routine's 1.5 s pass during the pause
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(TimeController::GetState(), State::FADE_IN) << "the curve is frozen";
    TimeController::SetPause(false);
    EXPECT_EQ(TimeScale(), halfWay);
    Step(0.2);
    EXPECT_EQ(TimeController::GetState(), State::STOP);
    EXPECT_NEAR(TimeScale(), 0.05f, 1e-6) << "the pending change was dropped";
}

TEST_F(TimeControllerTest, ThePhysicsStepFollowsTheScaleWhenAsked) {
    struct Case {
        float scale;
        bool maintain;
        float step;
    };
    // The order of the rows matters, since each starts from the step the one before it left. The
    // 0.04 of scale 2 lasts through scale 0 and through the row that does not ask for a new step,
    // until the last row computes 1 * 0.02.
    const Case cases[] = {
        {0.5f, true, 0.01f},  {2.0f, true, 0.04f},
        {0.0f, true, 0.04f},  // scale 0 leaves the last step
        {1.0f, false, 0.04f}, {1.0f, true, 0.02f},
    };
    for (const Case& c : cases) {
        TimeController::SetTimeScale(c.scale, c.maintain);
        EXPECT_EQ(TimeScale(), c.scale);
        EXPECT_NEAR(FixedDeltaTime(), c.step, 1e-7) << c.scale;
    }
}

TEST_F(TimeControllerTest, RefusesScalesThatAreNoScale) {
    TimeController::SetTimeScale(1.25f);
    Platform::LogCapture log;
    // Both entry points get each bad value, and the step of 0.2 s outlasts the 0.1 s fade, so a
    // slow motion accepted by mistake would have had time to move the scale from 1.25.
    for (const float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        TimeController::SetTimeScale(bad, true);
        TimeController::ChangeTimeScaleOverTime(bad, 0.1f, true);
        Step(0.2);
        EXPECT_EQ(TimeScale(), 1.25f);
        EXPECT_EQ(TimeController::GetState(), State::STOP);
    }
    // A bad duration is refused as well, even with a good target scale.
    TimeController::ChangeTimeScaleOverTime(0.5f, std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(TimeController::GetState(), State::STOP);
    EXPECT_FALSE(log.Entries().empty());
}

TEST_F(TimeControllerTest, ASlowMotionEndsWithItsComponent) {
    TimeController::ChangeTimeScaleOverTime(0.5f, 1.0f, true);
    Step(0.1);
    Platform::Destroy(
        Platform::Ref<Platform::GameObject>(TimeController::Instance()->GetGameObject()));
    // The destroyed object is gone after this frame. With no instance left, GetState still answers
    // STOP, and the next slow motion makes a new controller object by itself.
    Step();
    EXPECT_EQ(TimeController::Instance(), nullptr);
    EXPECT_EQ(TimeController::GetState(), State::STOP);
    TimeController::ChangeTimeScaleOverTime(0.2f, 0.1f, true);
    EXPECT_EQ(TimeController::GetState(), State::FADE_IN) << "a new scene's slow motion starts";
    EXPECT_EQ(TimeController::Instance()->GetGameObject().GetName(), "TimeController");
}

}  // namespace
}  // namespace Korvane
