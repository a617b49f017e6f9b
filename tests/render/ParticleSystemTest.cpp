/*
 * Steps particle systems through time with a hand-driven clock and compares the number of live and
 * emitted particles with exact counts. Make builds a system that emits one particle per frame, so
 * after n frames of emission n have been emitted and those younger than a second are alive. The
 * tests then vary playback: looping, stopping, pausing, start delay, time scale, child systems and
 * inactive objects. The order matters within a test, because each check builds on the time already
 * advanced.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "tests/support/EngineTest.h"

namespace Platform {
namespace {

// One eighth is exact in binary, so adding frames up brings no rounding error and the counts can
// be compared for equality.
constexpr double kFrame = 0.125;

class ParticleSystemTest : public Testing::EngineTest {
protected:
    // A system that emits 8 particles a second, each living 1 s, stepped in
    // frames of 1/8 s so that every frame emits exactly one.
    // Built as a prefab is, so the settings are in place before OnEnable.
    Ref<ParticleSystem> Make(const char* name, const Ref<GameObject>& parent = {}) {
        ConstructionScope scope;
        auto object = GameObject::Create(name, parent);
        auto system = object->AddComponent<ParticleSystem>();
        // Turned off so that each test picks the moment emission starts; by default a system plays
        // at once.
        system->SetPlayOnAwake(false);
        system->SetRateOverTime(8.0f);
        system->SetStartLifetime(1.0f);
        system->SetDuration(2.0f);
        system->SetLooping(false);
        return system;
    }
};

TEST_F(ParticleSystemTest, CountFollowsRateAndLifetimeOverTime) {
    auto system = Make("Sparks");
    system->Play();
    struct Point {
        double at;  // seconds since Play
        int alive;
        int emitted;
    } timeline[] = {
        {0.5, 4, 4},                   // still filling up
        {1.0, 8, 8},                   // the first ones reach their lifetime as new ones come
        {1.5, 8, 12},   {2.0, 8, 16},  // the duration ends: no more emission
        {2.5, 4, 16},                  // those left age out
        {3.125, 0, 16},
    };
    double now = 0.0;
    for (const auto& p : timeline) {
        // The timeline holds absolute times, so each pass advances by the difference to the
        // previous one. At 2.5 s, 16 particles were emitted up to 2.0 s, and the 12 from the first
        // 1.5 s have aged out, which leaves 4.
        Advance(p.at - now, kFrame);
        now = p.at;
        EXPECT_EQ(system->ParticleCount(), p.alive) << "at " << p.at;
        EXPECT_EQ(system->TotalEmitted(), p.emitted) << "at " << p.at;
    }
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingStartsNewCyclesAndStopKeepsLiveParticlesAging) {
    auto system = Make("Aura");
    system->SetLooping(true);
    system->Play();
    Advance(5.0, kFrame);
    // 5 s at 8 a second gives 40, with nothing lost or doubled where the cycles wrap at 2 s and 4
    // s.
    EXPECT_EQ(system->TotalEmitted(), 40);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_NEAR(system->GetTime(), 1.0f, 1e-4f);  // 5 s into cycles of 2 s

    system->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    // Only the last second's particles are alive, 8 of the 40. Half a second later the older 4 are
    // gone, and 1.125 s after the stop the rest are too.
    EXPECT_EQ(system->ParticleCount(), 8);
    EXPECT_TRUE(system->IsAlive());
    Advance(0.5, kFrame);
    EXPECT_EQ(system->ParticleCount(), 4);
    EXPECT_EQ(system->TotalEmitted(), 40);
    Advance(0.625, kFrame);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, StopAndClearRemovesEverything) {
    auto system = Make("Blood");
    system->Play();
    Advance(0.5, kFrame);
    // Without the clear, the 4 particles emitted so far would keep the system alive until they
    // aged out.
    system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelow) {
    auto root = Make("Stun");
    auto child = Make("Stars", Ref<GameObject>(&root->GetGameObject()));
    auto grandchild = Make("Glow", Ref<GameObject>(&child->GetGameObject()));

    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    // Called without an argument, Play includes the children, and it reaches them although the
    // root is already playing.
    root->Play();
    EXPECT_TRUE(grandchild->IsPlaying());
    Advance(0.5, kFrame);
    // 0.5 s at 8 a second gives 4, so systems two levels down are stepped like the root.
    EXPECT_EQ(grandchild->ParticleCount(), 4);

    root->Stop(false);
    EXPECT_TRUE(root->IsAlive(true));  // the children still play
    root->Clear(true);
    EXPECT_EQ(root->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 0);
    EXPECT_TRUE(child->IsPlaying());  // clearing leaves playback alone

    // With the particles cleared just before and no time passed since, stopping emission is enough
    // to make the whole tree report that it is not alive.
    root->Stop(true);
    EXPECT_FALSE(root->IsAlive(true));
    EXPECT_FALSE(grandchild->IsPlaying());
}

TEST_F(ParticleSystemTest, StartDelayPauseAndTimeScale) {
    auto system = Make("Howl");
    system->SetStartDelay(0.5f);
    system->Play();
    // The delay uses up these 4 frames, yet the system already counts as playing. The next 0.375 s
    // is 3 frames and gives 3 particles.
    Advance(0.5, kFrame);
    EXPECT_EQ(system->TotalEmitted(), 0);
    EXPECT_TRUE(system->IsPlaying());
    Advance(0.375, kFrame);
    EXPECT_EQ(system->TotalEmitted(), 3);

    system->Pause();
    EXPECT_TRUE(system->IsPaused());
    // Two seconds is twice the lifetime, so the 3 particles would be gone if pausing did not stop
    // their ageing.
    Advance(2.0, kFrame);
    EXPECT_EQ(system->ParticleCount(), 3);  // frozen, not aged
    system->Play();                         // resumes
    EXPECT_TRUE(system->IsPlaying());

    Time::SetTimeScale(0.0f);
    Advance(1.0, kFrame);
    EXPECT_EQ(system->TotalEmitted(), 3);
    system->SetUseUnscaledTime(true);
    // Scaled time stands still, but unscaled time runs on: 0.25 s adds 2 particles to the 3.
    Advance(0.25, kFrame);
    EXPECT_EQ(system->TotalEmitted(), 5);
}

TEST_F(ParticleSystemTest, EmitWorksStoppedAndShowsTheStartSettings) {
    auto system = Make("Burst");
    system->SetStartColor({1, 0, 0, 0.5f});
    system->SetStartSize(0.2f);
    system->SetMaxParticles(4);
    system->Emit(3);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    // Only one of these three fits under the maximum of 4; the other two are dropped.
    system->Emit(3);  // the maximum holds
    ASSERT_EQ(system->ParticleCount(), 4);
    EXPECT_EQ(system->GetParticles()[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(system->GetParticles()[0].size, 0.2f);
    // The particles age although the system was never played. The extra 0.05 s is one frame past
    // the lifetime of 1 s, which leaves room for rounding, as 0.05 is not exact in binary.
    Advance(1.05, 0.05);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndBadSettings) {
    auto object = GameObject::Create("Level up");
    auto system = object->AddComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsPlaying());

    system->SetRateOverTime(NAN);
    // Both bad rates are ignored and the default of 10 stays, just as the lifetime keeps its 5. A
    // duration of 0 is instead raised to the minimum of 0.05.
    system->SetRateOverTime(-5.0f);
    EXPECT_FLOAT_EQ(system->GetRateOverTime(), 10.0f);
    system->SetStartLifetime(-1.0f);
    EXPECT_FLOAT_EQ(system->GetStartLifetime(), 5.0f);
    system->SetDuration(0.0f);
    EXPECT_FLOAT_EQ(system->GetDuration(), 0.05f);
    system->SetStartColor({NAN, 0, 0, 1});
    EXPECT_EQ(system->GetStartColor(), Colors::White);
    // A negative maximum acts as zero: the system is playing at 10 a second, yet half a second
    // later it holds no particle.
    system->SetMaxParticles(-3);
    system->Emit(-7);
    system->Simulate(NAN);
    system->Simulate(-1.0f);
    Advance(0.5, kFrame);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, InactiveObjectsDoNotStep) {
    auto system = Make("Bleed");
    system->Play();
    Advance(0.375, kFrame);
    system->GetGameObject().SetActive(false);
    // One second is the full lifetime, so still finding 3 particles shows that neither ageing nor
    // emission ran.
    Advance(1.0, kFrame);
    EXPECT_EQ(system->ParticleCount(), 3);
}

}  // namespace
}  // namespace Platform
