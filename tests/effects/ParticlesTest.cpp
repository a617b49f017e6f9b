// The fighter's particle effects, the weapons' hit bursts found by rays
// between physics steps, collider trails, and the scene's sound and trigger
// components, on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "combat/EffectsComponentTypes.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/ObjectTrail.h"
#include "combat/ParticleSpawn.h"
#include "combat/ParticlesAndSoundTrigger.h"
#include "combat/ParticlesSource.h"
#include "combat/PlayFX.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefab/PrefabAsset.h"
#include "platform/prefab/PrefabLoader.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using Platform::GameObject;
using Platform::ParticleSystem;
using Platform::Ref;

// Runs the effect components through real frames and physics steps and checks what is shown, where
// and for how long. The fixtures build objects inside a construction scope, so that fields set
// after a component is added are in place when it wakes; start-up work then follows on the first
// step. Times are checked just before and just after a limit, since the clock moves only when a
// test steps it. Hit searches and trails compare the pose of one physics step with the one before,
// so those tests often spend a step only to record a starting pose.
class EffectsEngineTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEffectsComponentTypes();
    }
    // Exactly one physics step (and its frame).
    void PhysicsStep() { Step(Platform::Time::FixedDeltaTime()); }
};

// ---- Fighter effects

class FighterEffectsTest : public EffectsEngineTest {
protected:
    // A fighter with the tremor (1.5 s, once) and the looping bleed; the rest absent.
    void SetUp() override {
        EffectsEngineTest::SetUp();
        // Holds back the waking of the new component until the scope ends. Without it the
        // controller would pair its effects before the two fields below are filled.
        Platform::ConstructionScope scope;
        fighter = GameObject::Create("Fighter");
        controller = fighter->AddComponent<FightCharacterParticlesController>().Get();
        tremor = MakeSystem("Tremor", 1.5f, false);
        bleed = MakeSystem("Bleed", 5.0f, true);
        controller->m_tremorParticles = Ref<ParticleSystem>(tremor);
        controller->m_bleedParticles = Ref<ParticleSystem>(bleed);
    }
    // Makes a system on a child object of its own, so hiding one effect leaves the fighter and the
    // other effects active.
    ParticleSystem* MakeSystem(const std::string& name, float duration, bool looping) {
        auto object = GameObject::Create(name, fighter);
        auto* system = object->AddComponent<ParticleSystem>().Get();
        system->SetDuration(duration);
        system->SetLooping(looping);
        system->SetPlayOnAwake(false);
        system->SetRateOverTime(20);
        // Particles live longer than the waits in the tests. One born at the start of the bleed is
        // 2.9 s old when the stop test looks 1.9 s after a 1 s run, so it is still there at a
        // lifetime of 3 s.
        system->SetStartLifetime(3);
        return system;
    }
    static bool Shown(const ParticleSystem* system) {
        return system->GetGameObject().ActiveInHierarchy();
    }

    Ref<GameObject> fighter;
    FightCharacterParticlesController* controller = nullptr;
    ParticleSystem* tremor = nullptr;
    ParticleSystem* bleed = nullptr;
};

TEST_F(FighterEffectsTest, FieldsPairWithTheirEffectsAndStartSwitchedOff) {
    // Before the first frame the effects are still visible, so hiding them is start-up work and
    // not part of waking.
    EXPECT_TRUE(Shown(tremor));
    Step();
    EXPECT_FALSE(Shown(tremor));
    EXPECT_FALSE(Shown(bleed));
    // The map has an entry for each of the 11 effects, although only two are set. An absent effect
    // is an entry with an empty reference, which each operation has to check for.
    EXPECT_EQ(controller->ParticleSystems.size(), 11u);
    EXPECT_EQ(controller->ParticleSystems.at(EParticleFX::TREMOR).Get(), tremor);
    EXPECT_EQ(controller->ParticleSystems.at(EParticleFX::BLEED).Get(), bleed);
    EXPECT_FLOAT_EQ(controller->GetParticleSystemDuration(EParticleFX::TREMOR), 1.5f);

    // Absent effects are skipped by every operation.
    EXPECT_FLOAT_EQ(controller->GetParticleSystemDuration(EParticleFX::STUN), 0.0f);
    controller->PlayParticles(EParticleFX::STUN, true, true);
    controller->StopParticles(EParticleFX::STUN, true);
    controller->DisableParticleSystemObjectWithWaitTime(EParticleFX::STUN, 1);
    controller->DisableParticleSystemObjectImmediate(EParticleFX::STUN);
    // Waits past the one-second delay asked for above, so that a hiding queued for the absent
    // effect would have come due by now.
    Advance(3);
    EXPECT_FALSE(Shown(tremor));
}

TEST_F(FighterEffectsTest, OnePlayHidesAfterTheDurationAndASecond) {
    Step();
    // The hiding is due at 1.5 s of duration plus 1 s, that is at 2.5 s. The checks at 2.4 s and
    // 2.6 s enclose it.
    controller->PlayParticles(EParticleFX::TREMOR, true, true);
    EXPECT_TRUE(Shown(tremor));
    EXPECT_TRUE(tremor->IsPlaying());
    Advance(2.4);
    EXPECT_TRUE(Shown(tremor));
    Advance(0.2);
    EXPECT_FALSE(Shown(tremor));
    EXPECT_FALSE(tremor->IsEmitting());
}

TEST_F(FighterEffectsTest, AnEarlierHidingStillEndsAReplay) {
    Step();
    controller->PlayParticles(EParticleFX::TREMOR, true, true);
    Advance(2.0);
    // The replay starts at 2.0 s and does not cancel the first wait. By its own count it would
    // stay until 4.5 s, but it is gone at 2.6 s.
    controller->PlayParticles(EParticleFX::TREMOR, true, true);
    Advance(0.6);  // the first wait ends at 2.5 s
    EXPECT_FALSE(Shown(tremor));
}

TEST_F(FighterEffectsTest, StopWithWaitHaltsEmissionAtOnceAndHidesAfterTheWait) {
    Step();
    controller->PlayParticles(EParticleFX::BLEED, true, false);
    Advance(1.0);
    // Without live particles the later checks on emission and visibility would prove nothing, so
    // the test stops here if there are none.
    ASSERT_GT(bleed->ParticleCount(), 0);
    controller->DisableParticleSystemObjectWithWaitTime(EParticleFX::BLEED, 2);
    EXPECT_FALSE(bleed->IsEmitting());
    // The running total is compared, not the live count, because the live count also falls when
    // particles die and would not show that emission has stopped.
    const auto emitted = bleed->TotalEmitted();
    Advance(1.9);
    EXPECT_TRUE(Shown(bleed));
    EXPECT_GT(bleed->ParticleCount(), 0);  // already emitted ones stay visible
    EXPECT_EQ(bleed->TotalEmitted(), emitted);
    Advance(0.2);
    EXPECT_FALSE(Shown(bleed));

    controller->PlayParticles(EParticleFX::BLEED, true, false);
    // No frame passes before the check, so this variant has to hide the object within the call
    // itself.
    controller->DisableParticleSystemObjectImmediate(EParticleFX::BLEED);
    EXPECT_FALSE(Shown(bleed));
}

// ---- Hit bursts

class HitBurstTest : public EffectsEngineTest {
protected:
    // A weapon at the origin with two spawn points 0.5 apart along x, and a
    // target box 0.2 wide centred at z = 0.9 on layer 8.
    void MakeWeapon() {
        // The source and its spawn points wake together at the end of the scope. By then the
        // templates, layer masks and children are all in place, which lets the source find both
        // points.
        Platform::ConstructionScope scope;
        weapon = GameObject::Create("Weapon");
        source = weapon->AddComponent<ParticlesSource>().Get();
        source->m_skinTemplate = Platform::PrefabLoader::Load("Prefabs/Effects/BloodHit");
        source->m_metalTemplate = Platform::PrefabLoader::Load("Prefabs/Effects/SparksHit");
        for (int i = 0; i < 2; ++i) {
            auto point = GameObject::Create("Spawn" + std::to_string(i), weapon);
            // The points lie at x = 0 and x = 0.5. Both are within the target's half width of 1,
            // so a move along z brings either of them to the box.
            point->GetTransform().SetLocalPosition({0.5f * i, 0, 0});
            auto* spawn = point->AddComponent<ParticleSpawn>().Get();
            // The mask has bit 8 set, the value 256, which matches the layer number 8 given to the
            // target.
            spawn->m_layerToCollisionWith = 1 << 8;
            spawns.push_back(spawn);
        }
    }
    void MakeTarget() {
        target = GameObject::Create("Target");
        target->SetLayer(8);
        target->GetTransform().SetPosition({0, 0, 0.9f});
        // Half the depth of 0.2 around z = 0.9 puts the faces at 0.8 and 1.0. The tests below
        // count on the near face at 0.8.
        target->AddComponent<Platform::BoxCollider>()->SetSize({2, 2, 0.2f});
    }

    Ref<GameObject> weapon;
    Ref<GameObject> target;
    ParticlesSource* source = nullptr;
    std::vector<ParticleSpawn*> spawns;
};

TEST_F(HitBurstTest, InstancesAreMadeHiddenAndWarmedUpOutOfSight) {
    MakeWeapon();
    // Both instances exist before the first step, so they are made when the source wakes. They
    // stay inactive until the warm-up.
    ASSERT_TRUE(source->m_particleSetOnSkin);
    ASSERT_TRUE(source->m_particleSetOnMetal);
    EXPECT_FALSE(source->m_particleSetOnMetal->ActiveInHierarchy());
    EXPECT_EQ(source->m_particleSpawnPoints.size(), 2u);
    Step();  // Start: the warm-up
    auto* sparks = source->m_particleSetOnMetalSystem.Get();
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(source->m_particleSetOnMetal->ActiveInHierarchy());
    // The warm-up plays the real instances at a far place, so a burst shown before it has ended
    // would share its objects. The tests therefore let it run out first.
    EXPECT_EQ(sparks->GetTransform().GetPosition(), ParticlesSource::K_WARM_UP_POSITION);
    EXPECT_TRUE(sparks->IsPlaying());
    Advance(0.55);
    EXPECT_FALSE(source->m_particleSetOnMetal->ActiveInHierarchy());
    EXPECT_FALSE(source->m_particleSetOnSkin->ActiveInHierarchy());

    source->Delete();
    // Destruction takes effect with the frame, so the references turn false only after this step.
    Step();
    EXPECT_FALSE(source->m_particleSetOnSkin);
    EXPECT_FALSE(source->m_particleSetOnMetal);
}

TEST_F(HitBurstTest, TheMenuSceneMakesNoInstances) {
    // The weapon is built by the scene's own loading callback, so its components wake while the
    // menu scene is the current one. That is what keeps the source from making instances.
    Platform::SceneManager::Register("menuScene", [this](Platform::Scene) { MakeWeapon(); });
    ASSERT_TRUE(Platform::SceneManager::LoadScene("menuScene"));
    Step();
    Step();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->m_particleSetOnSkin);
    EXPECT_FALSE(source->m_particleSetOnMetal);
    // A search there finds nothing to show and breaks nothing.
    MakeTarget();
    source->ActivateParticleCollisionSearch(EParticleType::BLOOD);
    PhysicsStep();
    weapon->GetTransform().SetPosition({0, 0, 0.6f});
    PhysicsStep();
    // The move of 0.6 does reach the target, and the contact ends the search even though there is
    // no instance to show.
    EXPECT_FALSE(spawns[0]->m_searchActive);
}

TEST_F(HitBurstTest, AStillPointCastsNothingAMovingOneBurstsOnceWhereItCrossed) {
    MakeWeapon();
    MakeTarget();
    Advance(0.6);  // the warm-up is over
    auto* sparks = source->m_particleSetOnMetal.Get();

    // Touching the target's face without moving: no ray, the search goes on.
    weapon->GetTransform().SetPosition({0, 0, 0.8f});
    // Records the pose at the face before the search begins. Without this step the jump from 0 to
    // 0.8 would count as motion and cast a ray.
    PhysicsStep();
    source->ActivateParticleCollisionSearch(EParticleType::SPARKS);
    PhysicsStep();
    PhysicsStep();
    EXPECT_FALSE(sparks->ActiveInHierarchy());
    EXPECT_TRUE(spawns[0]->m_searchActive);

    // Back to 0 without a search, then 0.6 along z in one step: the ray of
    // 1.2 reaches the face at 0.8 although the point stopped short of it.
    source->DeactivateParticleCollisionSearch();
    // The way back is also a motion, so it is made while no search is active. The step after it
    // makes 0 the previous pose for the real move.
    weapon->GetTransform().SetPosition({0, 0, 0});
    PhysicsStep();
    source->ActivateParticleCollisionSearch(EParticleType::SPARKS);
    weapon->GetTransform().SetPosition({0, 0, 0.6f});
    PhysicsStep();
    ASSERT_TRUE(sparks->ActiveInHierarchy());
    // The burst sits at the point of contact on the face, 0.8, and not at the weapon, which stands
    // at 0.6.
    EXPECT_NEAR(sparks->GetTransform().GetPosition().z, 0.8f, 1e-3f);
    // Turned along the motion.
    EXPECT_NEAR(glm::dot(sparks->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-3f);
    EXPECT_TRUE(source->m_particleSetOnMetalSystem->IsPlaying());
    EXPECT_FALSE(source->m_particleSetOnSkin->ActiveInHierarchy());
    // One burst per search: neither point looks any more.
    for (auto* spawn : spawns) EXPECT_FALSE(spawn->m_searchActive);

    // Moving through again shows nothing new until the next contact.
    weapon->GetTransform().SetPosition({0, 0, 0});
    PhysicsStep();
    // Lets the burst run out, so that an active instance afterwards could only come from a new
    // contact.
    Advance(0.6);
    EXPECT_FALSE(sparks->ActiveInHierarchy());
    // This is the same crossing that burst before. It stays silent because the search was not
    // activated again.
    weapon->GetTransform().SetPosition({0, 0, 0.6f});
    PhysicsStep();
    EXPECT_FALSE(sparks->ActiveInHierarchy());
}

TEST_F(HitBurstTest, ARayThatMissesKeepsSearchingAndBloodUsesTheSkinInstance) {
    MakeWeapon();
    MakeTarget();
    Advance(0.6);
    source->ActivateParticleCollisionSearch(EParticleType::BLOOD);
    // Moves away from the target, so the ray of this step points along negative z and cannot meet
    // the box.
    weapon->GetTransform().SetPosition({0, 0, -1.0f});
    PhysicsStep();
    weapon->GetTransform().SetPosition({0, 0, -0.7f});  // reaches only -0.1
    PhysicsStep();
    // A miss leaves the search running. Only a contact or an explicit deactivation ends it.
    EXPECT_TRUE(spawns[1]->m_searchActive);
    // A move of 1.2 gives a ray of 2.4, twice the motion as before. It passes the face at 0.8
    // although the point itself stops at 0.5.
    weapon->GetTransform().SetPosition({0, 0, 0.5f});
    PhysicsStep();
    EXPECT_TRUE(source->m_particleSetOnSkin->ActiveInHierarchy());
    EXPECT_FALSE(source->m_particleSetOnMetal->ActiveInHierarchy());
    Advance(0.55);
    EXPECT_FALSE(source->m_particleSetOnSkin->ActiveInHierarchy());
}

// ---- Collider trails

class TrailTest : public EffectsEngineTest {
protected:
    void MakeBlade(int copies) {
        // The number of copies is set after the component is added, so waking has to wait for the
        // end of the scope. Otherwise the copies would be made from the default count.
        Platform::ConstructionScope scope;
        blade = GameObject::Create("Blade");
        blade->AddComponent<Platform::BoxCollider>()->SetSize({0.1f, 1, 0.1f});
        trail = blade->AddComponent<ObjectTrail>().Get();
        trail->m_trailCount = copies;
    }
    static bool CollidersOn(Platform::Transform* copy) {
        // Looks at the copy's own collider. The copies stay in place as objects, and only their
        // colliders are switched on and off.
        return copy->GetGameObject().GetComponent<Platform::BoxCollider>()->IsEnabled();
    }
    Ref<GameObject> blade;
    ObjectTrail* trail = nullptr;
};

TEST_F(TrailTest, CopiesFillTheWayBackToThePreviousPose) {
    MakeBlade(3);
    ASSERT_EQ(trail->m_trails.size(), 3u);
    // A copied blade carries a copied trail component, which would go on to make copies of its
    // own. Its removal is complete only after a frame.
    Step();  // the copies lose their own trail component
    for (auto& copy : trail->m_trails) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetParent(), &blade->GetTransform());
        EXPECT_FALSE(copy->GetGameObject().GetComponent<ObjectTrail>());
        EXPECT_EQ(copy->ChildCount(), 0u);  // a copy holds no other copy
    }

    // Clears the stored pose by hand, so the next physics step only records one. With nothing to
    // fill back to, the copies' colliders stay off.
    trail->m_lastFrameData = false;
    blade->GetTransform().SetPosition({0, 0, 0});
    PhysicsStep();
    for (auto& copy : trail->m_trails) EXPECT_FALSE(CollidersOn(copy.Get()));

    blade->GetTransform().SetPosition({4, 0, 0});
    blade->GetTransform().SetEulerAngles({0, 80, 0});
    PhysicsStep();
    // Three copies cut the way into four equal parts: 4 along x gives steps of 1, and 80 degrees
    // gives steps of 20. The first copy is nearest the blade at 3 and 60, the last nearest the old
    // pose at 1 and 20.
    const float xs[] = {3, 2, 1};
    const float yaws[] = {60, 40, 20};
    for (size_t i = 0; i < 3; ++i) {
        auto* copy = trail->m_trails[i].Get();
        EXPECT_NEAR(copy->GetPosition().x, xs[i], 1e-4f) << i;
        EXPECT_NEAR(copy->GetEulerAngles().y, yaws[i], 1e-2f) << i;
        EXPECT_TRUE(CollidersOn(copy));
    }
    // Only the copies are switched by the trail. The blade's own collider has to stay on.
    EXPECT_EQ(blade->GetComponent<Platform::BoxCollider>()->IsEnabled(), true);
}

TEST_F(TrailTest, DisablingForgetsThePoseAndReenablingMakesNoNewCopies) {
    MakeBlade(2);
    Step();
    PhysicsStep();
    // The blade moves 3 before the trail is disabled. If the old pose were kept, enabling it again
    // would stretch the copies across a way the blade did not cover while trailing.
    blade->GetTransform().SetPosition({3, 0, 0});
    trail->SetEnabled(false);
    EXPECT_FALSE(trail->m_lastFrameData);
    EXPECT_EQ(trail->m_lastFramePos, glm::vec3(0.0f));
    trail->SetEnabled(true);
    EXPECT_EQ(trail->m_trails.size(), 2u);
    // Copies are children of the blade, so a second set made on enabling would show up here as
    // four.
    EXPECT_EQ(blade->GetTransform().ChildCount(), 2u);
    // The first step after enabling only records the pose. The second has a previous pose and
    // turns the colliders on, even though the blade has not moved in between.
    PhysicsStep();
    for (auto& copy : trail->m_trails) EXPECT_FALSE(CollidersOn(copy.Get()));
    PhysicsStep();
    for (auto& copy : trail->m_trails) EXPECT_TRUE(CollidersOn(copy.Get()));
}

// ---- Scene sounds and triggers

class SceneEffectsTest : public EffectsEngineTest {
protected:
    void SetUp() override {
        EffectsEngineTest::SetUp();
        // The capture starts once the engine is up, and TearDown releases it before the engine
        // goes down.
        trace = std::make_unique<Platform::TraceCapture>();
    }
    void TearDown() override {
        trace.reset();
        EffectsEngineTest::TearDown();
    }
    // Each captured line is one JSON object. The list is built anew on every call, so a test has
    // to call again to see later plays.
    std::vector<nlohmann::json> Plays() const {
        std::vector<nlohmann::json> out;
        for (const auto& line : trace->Lines("sound_play"))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::unique_ptr<Platform::TraceCapture> trace;
};

TEST_F(SceneEffectsTest, PlayFXLoadsThenPlaysOnceInTheInterfaceGroup) {
    auto object = GameObject::Create("Button");
    auto* fx = object->AddComponent<PlayFX>().Get();
    fx->PlaySound("UI_EQUIP_WEAPON");
    // The call only begins the load, so nothing may be heard before a frame has passed.
    EXPECT_TRUE(Plays().empty());
    // Stops at the first play or after 20 frames, so a load that does not finish ends in the
    // failed count below and not in a hang.
    for (int i = 0; i < 20 && Plays().empty(); ++i) Step();
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["label"], "UI_EQUIP_WEAPON");
    EXPECT_EQ(plays[0]["group"], "GUI");
    EXPECT_EQ(plays[0]["positioned"], false);
    EXPECT_EQ(plays[0]["loop"], false);
}

TEST_F(SceneEffectsTest, TriggerAnswersTheFirstListedLayerOnly) {
    ParticlesAndSoundTrigger* trigger = nullptr;
    Ref<GameObject> particles;
    {
        // The sound, particles and layers are set after the component is added, and the scope
        // keeps it from waking until they are there.
        Platform::ConstructionScope scope;
        auto object = GameObject::Create("Gate");
        trigger = object->AddComponent<ParticlesAndSoundTrigger>().Get();
        particles = GameObject::Create("Dust");
        // Starts inactive, so that being active at the end proves the trigger switched it on.
        particles->SetActive(false);
        trigger->sound = "UI_CONSTRUCTION";
        trigger->particles = particles;
        trigger->layersToCollide = 1 << 8;
    }
    for (int i = 0; i < 10; ++i) Step();  // Start loads the label

    // Builds a visitor with a collider to hand over. The test calls the handler directly, so the
    // outcome does not depend on bodies really overlapping in the physics scene.
    auto make = [](const char* name, int layer, glm::vec3 at) {
        auto visitor = GameObject::Create(name);
        visitor->SetLayer(layer);
        visitor->GetTransform().SetPosition(at);
        return visitor->AddComponent<Platform::SphereCollider>();
    };
    auto stranger = make("Stranger", 9, {5, 0, 0});
    auto first = make("First", 8, {1, 2, 3});
    auto second = make("Second", 8, {7, 7, 7});

    // Layer 9 is bit value 512, which the mask of 256 does not contain. Such a visitor must not
    // use up the trigger's single activation.
    trigger->OnTriggerEnter(*stranger);
    EXPECT_FALSE(trigger->activated);
    EXPECT_TRUE(Plays().empty());
    trigger->OnTriggerEnter(*first);
    // This visitor's layer is listed, but the trigger is already spent. The single play and the
    // position of 1, 2, 3 below show that the second one changed nothing.
    trigger->OnTriggerEnter(*second);
    EXPECT_TRUE(trigger->activated);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["label"], "UI_CONSTRUCTION");
    EXPECT_EQ(plays[0]["group"], "GUI");
    EXPECT_EQ(plays[0]["positioned"], true);
    EXPECT_TRUE(particles->ActiveInHierarchy());
    EXPECT_EQ(particles->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
}

// ---- Shipped effect data

TEST_F(EffectsEngineTest, ShippedFighterEffectsAndBurstsLoad) {
    auto fighterTemplate = Platform::PrefabLoader::Load("Prefabs/Fighter");
    ASSERT_TRUE(fighterTemplate);
    auto fighter = fighterTemplate->Instantiate();
    ASSERT_TRUE(fighter);
    auto controller = fighter->GetComponent<FightCharacterParticlesController>();
    ASSERT_TRUE(controller);
    // The index is cast straight to the effect, so the effects have to be numbered from 0 without
    // gaps up to the count.
    for (int i = 0; i < FightCharacterParticlesController::K_EFFECT_COUNT; ++i) {
        const auto fx = static_cast<EParticleFX>(i);
        SCOPED_TRACE(FightCharacterParticlesController::FieldName(fx));
        const auto* system = controller->Field(fx)->Get();
        // Stops at the first missing system, since the lines below use the pointer.
        ASSERT_NE(system, nullptr);
        EXPECT_GT(system->GetDuration(), 0.0f);
        EXPECT_FALSE(system->GetPlayOnAwake());
        // The field and the map must name the same system, or playing an effect by its key would
        // drive a different object than the one set in the prefab.
        EXPECT_EQ(controller->ParticleSystems.at(fx).Get(), system);
    }
    Step();
    EXPECT_FALSE(controller->Field(EParticleFX::STUN)->Get()->GetGameObject().ActiveInHierarchy());

    for (const char* key : {"Prefabs/Effects/BloodHit", "Prefabs/Effects/SparksHit"}) {
        SCOPED_TRACE(key);
        auto burst = Platform::PrefabLoader::Load(key);
        ASSERT_TRUE(burst);
        auto instance = burst->Instantiate();
        ASSERT_TRUE(instance);
        // True includes inactive objects, so a system on a child that is switched off in the
        // prefab is checked as well.
        const auto systems = instance->GetComponentsInChildren<ParticleSystem>(true);
        // With an empty list the loop below would pass without checking anything.
        ASSERT_FALSE(systems.empty());
        for (const auto& system : systems) {
            // A looping system would keep emitting for as long as the burst is shown and not give
            // one short splash.
            EXPECT_FALSE(system->GetLooping());
            EXPECT_GT(system->GetDuration(), 0.0f);
        }
    }
}

}  // namespace
