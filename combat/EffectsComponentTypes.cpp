/*
 * Describes the fight's effect components to the engine's type table, so that templates can name
 * them and fill their fields. A registration gives a type's name and, for fields a template may
 * set, a getter and a setter under a text name. Those texts are separate from the C++ members, so
 * renaming a member does not rename its field.
 */
#include "combat/EffectsComponentTypes.h"

#include <string>

#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/ObjectTrail.h"
#include "combat/ParticleSpawn.h"
#include "combat/ParticlesAndSoundTrigger.h"
#include "combat/ParticlesSource.h"
#include "combat/PlayFX.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefab/ComponentTypes.h"

namespace Korvane {

void RegisterEffectsComponentTypes() {
    namespace Types = Platform::ComponentTypes;
    using SystemRef = FightCharacterParticlesController::SystemRef;

    // Registered by name alone, with no field for a template to set.
    Types::Register<FightCharacterSoundsPlayer>("FightCharacterSoundsPlayer");

    auto particles =
        Types::Register<FightCharacterParticlesController>("FightCharacterParticlesController");
    // The index is cast straight to EParticleFX, so the effects must be numbered from 0 without
    // gaps up to K_EFFECT_COUNT - 1.
    for (int i = 0; i < FightCharacterParticlesController::K_EFFECT_COUNT; ++i) {
        const auto fx = static_cast<EParticleFX>(i);
        // The field's name and its member both come from the same fx, so they stay paired when an
        // effect is added.
        particles.Field<SystemRef>(
            FightCharacterParticlesController::FieldName(fx),
            [fx](const FightCharacterParticlesController& c) { return *c.Field(fx); },
            [fx](FightCharacterParticlesController& c, SystemRef v) { *c.Field(fx) = v; });
    }

    Types::Register<ParticlesSource>("ParticlesSource")
        .Field<Platform::PrefabAssetPtr>(
            "m_skinTemplate", [](const ParticlesSource& c) { return c.m_skinTemplate; },
            [](ParticlesSource& c, Platform::PrefabAssetPtr v) { c.m_skinTemplate = v; })
        .Field<Platform::PrefabAssetPtr>(
            "m_metalTemplate", [](const ParticlesSource& c) { return c.m_metalTemplate; },
            [](ParticlesSource& c, Platform::PrefabAssetPtr v) { c.m_metalTemplate = v; });

    Types::Register<ParticleSpawn>("ParticleSpawn")
        .Field<int>(
            "m_layerToCollisionWith",
            [](const ParticleSpawn& c) { return c.m_layerToCollisionWith; },
            [](ParticleSpawn& c, int v) { c.m_layerToCollisionWith = v; });

    Types::Register<ObjectTrail>("ObjectTrail")
        .Field<int>(
            "m_trailCount", [](const ObjectTrail& c) { return c.m_trailCount; },
            [](ObjectTrail& c, int v) { c.m_trailCount = v; })
        .Field<bool>(
            "m_isParent", [](const ObjectTrail& c) { return c.m_isParent; },
            [](ObjectTrail& c, bool v) { c.m_isParent = v; });

    // Like the sounds player, this type offers no fields.
    Types::Register<PlayFX>("PlayFX");

    // The names here carry no m_ prefix because they repeat the component's own members exactly.
    Types::Register<ParticlesAndSoundTrigger>("ParticlesAndSoundTrigger")
        .Field<int>(
            "layersToCollide", [](const ParticlesAndSoundTrigger& c) { return c.layersToCollide; },
            [](ParticlesAndSoundTrigger& c, int v) { c.layersToCollide = v; })
        .Field<std::string>(
            "sound", [](const ParticlesAndSoundTrigger& c) { return c.sound; },
            [](ParticlesAndSoundTrigger& c, std::string v) { c.sound = std::move(v); })
        .Field<Platform::Ref<Platform::GameObject>>(
            "particles", [](const ParticlesAndSoundTrigger& c) { return c.particles; },
            [](ParticlesAndSoundTrigger& c, Platform::Ref<Platform::GameObject> v) {
                c.particles = v;
            });
}

}  // namespace Korvane
