#pragma once
// The blood and spark bursts of a held weapon. The weapon starts a search
// when its hit trigger touches an opponent the blow hurt (sparks when that
// opponent covers, blood otherwise); the weapon's spawn points
// (ParticleSpawn, on its children) then cast rays along their motion after
// each physics step, and the first hit shows one burst there and ends the
// search of every point.
//
// Each weapon has its own instance of each burst, made once when it wakes
// (none in the menu scene, where nothing is hit) and moved to each hit.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/prefab/ComponentTypes.h"

namespace Platform {
class ParticleSystem;
}

namespace Korvane {

class ParticleSpawn;

enum class EParticleType : int { BLOOD = 0, SPARKS = 1 };

class ParticlesSource : public Platform::Component {
public:
    static constexpr const char* K_MENU_SCENE = "menuScene";
    // Where the warm-up plays, out of every camera's sight.
    static constexpr glm::vec3 K_WARM_UP_POSITION{0.0f, 999.0f, 0.0f};

    // The burst templates (blood on skin, sparks on metal).
    Platform::PrefabAssetPtr m_skinTemplate;
    Platform::PrefabAssetPtr m_metalTemplate;
    Platform::Ref<Platform::GameObject> m_particleSetOnSkin;
    Platform::Ref<Platform::GameObject> m_particleSetOnMetal;
    Platform::Ref<Platform::ParticleSystem> m_particleSetOnSkinSystem;
    Platform::Ref<Platform::ParticleSystem> m_particleSetOnMetalSystem;
    std::vector<Platform::Ref<ParticleSpawn>> m_particleSpawnPoints;
    EParticleType m_lastParticleType = EParticleType::BLOOD;

    void ActivateParticleCollisionSearch(EParticleType type);
    void DeactivateParticleCollisionSearch();
    // Shows the current type's burst at the point, turned to the rotation.
    void ActivateParticlesObject(glm::vec3 position, glm::quat rotation);
    // Destroys this weapon's two instances.
    void Delete();

protected:
    void Awake() override;
    void Start() override;

private:
    // Plays the instance with its children, then stops and hides it after
    // its main duration; a new burst of the instance restarts the wait.
    void PlayOnce(Platform::GameObject& instance, Platform::ParticleSystem& system);
    Platform::Routine HideAfter(Platform::Ref<Platform::GameObject> instance,
                                Platform::Ref<Platform::ParticleSystem> system, float seconds);
    Platform::RoutineHandle m_skinHide;
    Platform::RoutineHandle m_metalHide;
};

}  // namespace Korvane
