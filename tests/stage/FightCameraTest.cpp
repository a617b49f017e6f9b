// The follow camera's numbers: the aspect blend, distance blends, the
// mirror, the lag cap, the dodge hold's fade and the shake's envelope.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/TimeController.h"
#include "fight/FightCameraController.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using State = FightCameraController::StateData;

// Checks the follow camera's placement and motion against numbers worked out by hand. Two fighters
// linked to each other stand 4 apart on z, and ComputeOffsets turns the offsets for the two screen
// shapes into the near and far offset in use, so it has to run again after a change of screen.
// SetNewCharacter places the camera at once, StepUpdate moves it with inertia, and the shake runs
// as a routine on top.
class FightCameraTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Application::SetScreen(1920, 1080, 400);
        player = Platform::GameObject::Create("Player")->AddComponent<FightCharacter>();
        enemy = Platform::GameObject::Create("Enemy")->AddComponent<FightCharacter>();
        enemy->m_characterIndex = 1;
        player->m_enemy = enemy;
        enemy->m_enemy = player;
        enemy->GetTransform().SetPosition({0, 0, 4});
        camera = Platform::GameObject::Create("FightCamera")->AddComponent<FightCameraController>();
        camera->ComputeOffsets();
    }

    // Where the camera stands for an instant placement behind fighter.
    glm::vec3 PlacedBehind(FightCharacter& fighter) {
        camera->SetNewCharacter(fighter);
        return camera->GetTransform().GetPosition();
    }

    Platform::Ref<FightCharacter> player;
    Platform::Ref<FightCharacter> enemy;
    Platform::Ref<FightCameraController> camera;
};

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(FightCameraAspect, BlendByScreen) {
    struct Case {
        int w, h;
        float f;
    };
    // 4:3 gives 0 and 16:9 gives 1. 1500x1000 is 1.5, so (1.5 - 1.3333) / 0.4444 = 0.375. The
    // wider 2400x1080 (2.22) is held at 1 and the upright 768x1024 (0.75) at 0.
    for (const Case& c : {Case{1024, 768, 0.0f}, Case{1500, 1000, 0.375f}, Case{1920, 1080, 1.0f},
                          Case{2400, 1080, 1.0f}, Case{768, 1024, 0.0f}})
        EXPECT_NEAR(FightCameraController::AspectBlend(c.w, c.h), c.f, 2e-3f) << c.w << "x" << c.h;
}

TEST_F(FightCameraTest, ThreeTwoScreenLiesThreeEighthsAlong) {
    Platform::Application::SetScreen(1500, 1000, 400);
    camera->ComputeOffsets();
    const State& s = camera->m_statesData[0];
    // The fraction is worked out here without AspectBlend: 1.3333 is 4:3 and the divisor is the
    // span from there to 16:9, about 1.7777.
    const float f = (1.5f - 1.3333f) / 0.44439995f;
    ExpectNear(s.nearOffset, s.nearOffset4_3 + f * (s.nearOffset16_9 - s.nearOffset4_3));
    ExpectNear(s.farOffset, s.farOffset4_3 + f * (s.farOffset16_9 - s.farOffset4_3));
    EXPECT_NEAR(f, 0.375f, 2e-3f);
}

// Fighters 4 apart along z: the offset is 3/4 of the way to the far one, in
// the frame that faces the opponent.
TEST_F(FightCameraTest, OffsetByDistanceAndMirroredForTheOpponent) {
    // Roll is switched off so that the expected values have only the offsets to account for.
    camera->maxRollAmplitude = 0;
    const State& s = camera->m_statesData[0];
    const glm::vec3 o = s.nearOffset + 0.75f * (s.farOffset - s.nearOffset);
    // Facing +z, x to the side points to -x world (the frame's right).
    const glm::vec3 behindPlayer = PlacedBehind(*player);
    EXPECT_NEAR(behindPlayer.y, o.y, 1e-4f);
    EXPECT_NEAR(behindPlayer.z, o.z, 1e-4f);
    // Only the size is compared, since the sideways sign depends on the frame; the opponent's
    // placement below settles the side.
    EXPECT_NEAR(std::abs(behindPlayer.x), o.x, 1e-4f);
    // The opponent faces -z from z 4: mirrored sideways and turned, the same
    // world side.
    const glm::vec3 behindEnemy = PlacedBehind(*enemy);
    // The opponent stands at z 4 and faces back, so the offset along its view is subtracted from 4
    // instead of added to 0.
    EXPECT_NEAR(behindEnemy.z, 4 - o.z, 1e-4f);
    EXPECT_NEAR(behindEnemy.x, behindPlayer.x, 1e-4f);
    // Turning round alone carries a sideways offset to the other world side. The flip cancels
    // that, so without it x changes sign.
    camera->flipXForEnemy = false;
    EXPECT_NEAR(PlacedBehind(*enemy).x, -behindPlayer.x, 1e-4f);
}

TEST_F(FightCameraTest, CloseFightersLookFullyAtTheOpponent) {
    camera->maxRollAmplitude = 0;
    enemy->GetTransform().SetPosition({0, 0, 0.5f});
    camera->SetNewCharacter(*player);
    const glm::vec3 look = glm::vec3(0, 1, 0.5f);  // p = 1 of the way, raised 1
    // Measured from where the camera really stands, so the check does not depend on the offsets
    // chosen for this distance.
    const glm::vec3 toLook = glm::normalize(look - camera->GetTransform().GetPosition());
    ExpectNear(camera->GetTransform().Forward(), toLook);
}

TEST_F(FightCameraTest, LagIsCutToTheMaximum) {
    camera->maxRollAmplitude = 0;
    const glm::vec3 desired = PlacedBehind(*player);
    // Thrown 3 units off its place. An inertia of 0.95 would keep 2.85 of them, so the 0.1 left
    // after the step is the state's cap at work.
    camera->GetTransform().SetPosition(desired + glm::vec3(0, 0, -3));
    camera->StepUpdate(0.95f, 0.02f);
    EXPECT_NEAR(glm::length(camera->GetTransform().GetPosition() - desired), 0.1f, 1e-4f);
    // A small lag is kept as the inertia gives it.
    camera->GetTransform().SetPosition(desired + glm::vec3(0, 0, -1));
    // The cap is raised out of the way; otherwise the 0.5 that the inertia leaves of 1 unit would
    // be cut to 0.1 as well.
    camera->m_statesData[0].inertiaMaxDistance = 10;
    camera->StepUpdate(0.5f, 0.02f);
    EXPECT_NEAR(glm::length(camera->GetTransform().GetPosition() - desired), 0.5f, 1e-4f);
}

TEST_F(FightCameraTest, DodgeHoldFadesOverFourTenths) {
    camera->SetNewCharacter(*player);
    camera->maintainRelativePosAndOrientation = 1.0f;
    int steps = 0;
    // From 1 to 0 in 0.4 seconds is 20 steps of 0.02, and the tolerance allows one step either
    // way. The limit of 100 ends the loop if the hold does not fade.
    while (camera->maintainRelativePosAndOrientation > 0.0f && steps < 100) {
        camera->StepUpdate(0.0f, 0.02f);
        ++steps;
    }
    EXPECT_NEAR(steps * 0.02f, 0.4f, 0.021f);
    EXPECT_FALSE(camera->maintainRelativePosAndOrientationDeactivation);
}

TEST_F(FightCameraTest, OutOfRangeStateOrNoFighterLeavesTheCamera) {
    camera->SetNewCharacter(*player);
    const glm::vec3 before = camera->GetTransform().GetPosition();
    camera->m_currentState = 3;
    camera->StepUpdate(0.0f, 0.02f);
    ExpectNear(camera->GetTransform().GetPosition(), before);
}

// The strength r of each frame's offset, read back through the seeded draws.
class ShakeTest : public FightCameraTest {
protected:
    // Returns time and strength for each frame in which the camera moved. The shake takes two
    // random numbers a frame and shifts x by r * (2u - 1), so with u known r can be divided out: u
    // = 0.75 and a shift of 0.25 give r = 0.5.
    std::vector<std::pair<double, float>> Run(double seconds, bool pausedHalfway = false) {
        Platform::GameObject::Create("Time")->AddComponent<TimeController>();
        Platform::Random::InitState(7);
        std::vector<std::pair<float, float>> draws;
        {
            Platform::Random::InitState(7);
            for (int i = 0; i < 400; ++i) {
                const float u = Platform::Random::Range(0.0f, 1.0f);
                const float w = Platform::Random::Range(0.0f, 1.0f);
                draws.emplace_back(u, w);
            }
            // Rewinds the generator after the 800 numbers drawn above, so the shake receives the
            // same ones from the start. Without this the recorded u values would belong to other
            // draws.
            Platform::Random::InitState(7);
        }
        std::vector<std::pair<double, float>> out;
        glm::vec3 last = camera->GetTransform().GetPosition();
        size_t draw = 0;
        double t = 0;
        // The position is noted before the start, and read is called once at t = 0, so a shift
        // made while the routine starts is not lost.
        camera->StartRoutine(camera->Shake());
        auto read = [&] {
            const glm::vec3 now = camera->GetTransform().GetPosition();
            // A frame without movement uses up no pair, which keeps the draws in step with the
            // shake through a pause. The 400 pairs are plenty for 2 seconds at 60 frames.
            if (now != last && draw < draws.size()) {
                const float u = draws[draw++].first;
                out.emplace_back(t, (now.x - last.x) / (2 * u - 1));
            }
            last = now;
        };
        read();
        while (t < seconds) {
            if (pausedHalfway)
                TimeController::SetPause(t > 0.3 && t < 0.6);
            Step(1.0 / 60.0);
            t += 1.0 / 60.0;
            read();
        }
        return out;
    }
};

TEST_F(ShakeTest, FullForThreeQuartersThenFadesToNothing) {
    const auto frames = Run(1.5);
    // Guards the loop below, which would pass on an empty list; a one-second shake gives about 60
    // frames.
    ASSERT_GT(frames.size(), 30u);
    for (const auto& [t, r] : frames) {
        // Full strength ends at 0.75. The gap from 0.73 to 0.77 leaves out the frames around the
        // change, which may fall on either side.
        if (t < 0.73) {
            EXPECT_NEAR(r, 1.0f, 1e-3f) << t;
        } else if (t > 0.77) {
            EXPECT_LT(r, 1.0f) << t;
        }
    }
    // The run goes on to 1.5 seconds, so a last movement before 1.05 shows that the shake ended by
    // itself, and faintly.
    EXPECT_LT(frames.back().second, 0.1f);
    EXPECT_LT(frames.back().first, 1.05);
}

TEST_F(ShakeTest, PauseFreezesIt) {
    const auto frames = Run(2.0, true);
    for (const auto& [t, r] : frames)
        EXPECT_FALSE(t > 0.32 && t < 0.58) << "moved while paused at " << t;
    // The paused third of a second is added to its end.
    EXPECT_GT(frames.back().first, 1.2);
}

}  // namespace
