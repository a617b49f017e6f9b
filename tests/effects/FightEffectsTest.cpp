// Effects in a running fight of two fighters from the shipped template: a
// blow on a covering defender shows the attacker's sparks where its sword's
// spawn points crossed the defender's body, and a bleeding shows the
// bleeding effect until its last tick.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/FightCharacterParticlesController.h"
#include "combat/ParticleSpawn.h"
#include "combat/ParticlesSource.h"
#include "combat/PickableObject.h"
#include "platform/fx/ParticleSystem.h"
#include "tests/blows/BlowsFixture.h"
#include "tests/blows/TemplateDuel.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

// Stands still every frame, covering or not.
class StandStick : public Platform::Component {
public:
    bool cover = true;

protected:
    void Update() override {
        if (auto controller = GetComponent<FightCharacterController>())
            controller->Move({0.0f, 0.0f}, false, false, {0.0f, 0.0f}, false, 0, cover);
    }
};

class FightEffectsTest : public Platform::Testing::EngineTest {
protected:
    void TearDown() override {
        TemplateDuel::TearDown();
        EngineTest::TearDown();
    }
    // The enemy stops walking and swinging and only stands, covering or not.
    void EnemyStands(bool cover) {
        if (auto stick = duel.enemy->GetComponent<ScriptedStick>())
            Platform::Destroy(stick);
        duel.enemy->GetGameObject().AddComponent<StandStick>()->cover = cover;
    }
    TemplateDuel duel;
};

// The fight's clips move no bones here, so the swing's path is drawn by
// hand: once a blow has landed on the cover and the sword is in use, the
// blade sweeps across the defender's chest between physics steps, as the
// clip would carry it.
TEST_F(FightEffectsTest, ABlowOnACoveringDefenderShowsSparksWhereTheBladeCrossedIt) {
    ASSERT_TRUE(duel.SetUp(BlowSide({{"center", 1.6}}), BlowSide({{"center", 1.6}}),
                           Json{{"max_fov_angle", 60}}, 2.0f))
        << duel.refusal;
    EnemyStands(true);
    PickableObject* sword = duel.player->RightPObject();
    ASSERT_NE(sword, nullptr);
    ParticlesSource* source = sword->m_particlesSource.Get();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->m_particleSetOnMetal);
    Platform::GameObject* sparks = source->m_particleSetOnMetal.Get();

    int frame = 0;
    for (; frame < 10 * 60; ++frame) {
        Step();
        if (frame > 60 && sword->IsInUse() && sword->IsAttackUse() && duel.enemy->LastAttackHurt &&
            duel.enemy->IsInCover())
            break;
    }
    ASSERT_TRUE(sword->IsInUse()) << "no blow landed on the cover";
    ASSERT_FALSE(sparks->ActiveInHierarchy());

    Platform::Transform* chest = duel.enemy->GetTransform().Find("Armature/Root/Hips/Spine/Chest");
    ASSERT_NE(chest, nullptr);
    const glm::vec3 centre = chest->GetPosition() + glm::vec3(0, 0.12f, 0);
    // The blade level and pointing at the defender, its tip 0.1 past the chest's middle.
    auto& blade = sword->GetTransform();
    const glm::vec3 toward = glm::normalize(glm::vec3(0, 0, centre.z - blade.GetPosition().z));
    blade.SetEulerAngles({toward.z > 0 ? 90.0f : -90.0f, 0, 0});
    const float length = 0.9f;
    const glm::vec3 grip = centre - toward * (length - 0.1f);
    bool shown = false;
    for (float x = -0.6f; x <= 0.6f && !shown; x += 0.15f) {
        blade.SetPosition(grip + glm::vec3(x, 0, 0));
        Step(Platform::Time::FixedDeltaTime());
        shown = sparks->ActiveInHierarchy();
    }
    ASSERT_TRUE(shown) << "no sparks from a blade swept across the covering chest";
    const glm::vec3 where = sparks->GetTransform().GetPosition();
    // On the defender's body where the blade came in from the left (its arm
    // or its chest), level with the blade and before the tip.
    EXPECT_LT(where.x, centre.x - 0.1f);
    EXPECT_GT(where.x, centre.x - 0.6f);
    EXPECT_NEAR(where.y, centre.y, 0.2f);
    EXPECT_NEAR(where.z, centre.z, 0.3f);
    EXPECT_TRUE(source->m_particleSetOnMetalSystem->IsPlaying());
    EXPECT_FALSE(source->m_particleSetOnSkin->ActiveInHierarchy());
    for (auto& point : source->m_particleSpawnPoints) EXPECT_FALSE(point->m_searchActive);
}

TEST_F(FightEffectsTest, ABleedingShowsItsEffectUntilTheLastTick) {
    ASSERT_TRUE(duel.SetUp(BlowSide({{"center", 1.6},
                                     {"bleeding_chance_rolls", {1}},
                                     {"bleeding_damage_multiplier", 0.5},
                                     {"bleeding_duration", 2}}),
                           BlowSide({{"center", 1.6}}), Json{{"max_fov_angle", 60}}, 2.0f))
        << duel.refusal;
    EnemyStands(false);
    auto particles = duel.enemy->GetComponent<FightCharacterParticlesController>();
    ASSERT_TRUE(particles);
    Platform::ParticleSystem* bleed = particles->Field(EParticleFX::BLEED)->Get();
    ASSERT_NE(bleed, nullptr);
    Step();
    ASSERT_FALSE(bleed->GetGameObject().ActiveInHierarchy());

    // Until the first bleeding starts.
    int frame = 0;
    for (; frame < 10 * 60 && !bleed->GetGameObject().ActiveInHierarchy(); ++frame) Step();
    ASSERT_TRUE(bleed->GetGameObject().ActiveInHierarchy()) << "no bleeding blow";
    EXPECT_TRUE(bleed->IsEmitting());
    // The player stops swinging: the one bleeding runs its two ticks.
    if (auto stick = duel.player->GetComponent<ScriptedStick>())
        Platform::Destroy(stick);
    auto ticks = [] {
        int count = 0;
        for (const auto& entry : CombatActionsLogger::GetInstance()->GetLogsList())
            count += entry.value("type", "") == "BLEEDING";
        return count;
    };
    while (ticks() < 2 && frame++ < 20 * 60) {
        EXPECT_TRUE(bleed->IsEmitting()) << "stopped before the last tick";
        Step();
    }
    ASSERT_EQ(ticks(), 2);
    EXPECT_FALSE(bleed->IsEmitting());
    // Emitted particles stay visible for the wait, then the effect is off.
    EXPECT_TRUE(bleed->GetGameObject().ActiveInHierarchy());
    Advance(2.1);
    EXPECT_FALSE(bleed->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Korvane::Testing
