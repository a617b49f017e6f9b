/*
 * Owns one blood and one spark instance and reuses them for each hit of the weapon. Starting a
 * search records the burst type and arms the spawn points; the point that hits calls back with a
 * place and rotation, and the instance of the recorded type is moved there and played. A timed
 * routine for each instance hides it again. In the menu scene the instances are never made, and
 * the later steps skip the empty references.
 */
#include "combat/ParticlesSource.h"

#include "combat/ParticleSpawn.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefab/PrefabAsset.h"

namespace Korvane {
namespace {

using Platform::GameObject;
using Platform::ParticleSystem;
using Platform::Ref;

// An inactive instance of the template and its first particle system.
void MakeInstance(const Platform::PrefabAssetPtr& source, Ref<GameObject>& instance,
                  Ref<ParticleSystem>& system) {
    if (!source)
        return;
    Platform::PrefabInstantiateOptions options;
    // Created inactive so that nothing shows before PlayOnce activates it.
    options.active = false;
    instance = source->Instantiate(options);
    if (auto* made = instance.Get())
        system = made->GetComponentInChildren<ParticleSystem>(true);
}

}  // namespace

void ParticlesSource::Awake() {
    if (Platform::SceneManager::ActiveSceneName() != K_MENU_SCENE) {
        MakeInstance(m_skinTemplate, m_particleSetOnSkin, m_particleSetOnSkinSystem);
        MakeInstance(m_metalTemplate, m_particleSetOnMetal, m_particleSetOnMetalSystem);
    }
    m_particleSpawnPoints = GetGameObject().GetComponentsInChildren<ParticleSpawn>(true);
}

void ParticlesSource::Start() {
    // One play of each burst out of sight, so the first real hit does not
    // pay for its first use.
    for (auto [instance, system] : {std::pair{m_particleSetOnSkin, m_particleSetOnSkinSystem},
                                    std::pair{m_particleSetOnMetal, m_particleSetOnMetalSystem}}) {
        if (!instance || !system)
            continue;
        system->GetTransform().SetPosition(K_WARM_UP_POSITION);
        PlayOnce(*instance, *system);
    }
}

void ParticlesSource::ActivateParticleCollisionSearch(EParticleType type) {
    // The spawn points know nothing of the type, so it is kept here until one of them reports a
    // hit.
    m_lastParticleType = type;
    for (auto& point : m_particleSpawnPoints) {
        if (auto* present = point.Get())
            present->ActivateSearch(true);
    }
}

void ParticlesSource::DeactivateParticleCollisionSearch() {
    for (auto& point : m_particleSpawnPoints) {
        if (auto* present = point.Get())
            present->ActivateSearch(false);
    }
}

void ParticlesSource::ActivateParticlesObject(glm::vec3 position, glm::quat rotation) {
    const bool sparks = m_lastParticleType == EParticleType::SPARKS;
    GameObject* instance = sparks ? m_particleSetOnMetal.Get() : m_particleSetOnSkin.Get();
    ParticleSystem* system =
        sparks ? m_particleSetOnMetalSystem.Get() : m_particleSetOnSkinSystem.Get();
    if (!instance || !system)
        return;
    instance->GetTransform().SetPosition(position);
    instance->GetTransform().SetRotation(rotation);
    PlayOnce(*instance, *system);
}

void ParticlesSource::PlayOnce(GameObject& instance, ParticleSystem& system) {
    instance.SetActive(true);
    system.Play(true);
    // Each instance has its own hide handle, so a spark burst does not cancel the hiding of a
    // blood burst.
    auto& hide = &instance == m_particleSetOnMetal.Get() ? m_metalHide : m_skinHide;
    // The old wait must end first: with a burst of 1 second replayed after 0.8, it would hide the
    // new burst 0.2 seconds in.
    StopRoutine(hide);
    hide = StartRoutine(
        HideAfter(Ref<GameObject>(&instance), Ref<ParticleSystem>(&system), system.GetDuration()));
}

Platform::Routine ParticlesSource::HideAfter(Ref<GameObject> instance, Ref<ParticleSystem> system,
                                             float seconds) {
    // References are held across the wait and checked again after it, because Delete may destroy
    // the instance meanwhile.
    co_await Platform::WaitForSeconds(seconds);
    if (auto* present = system.Get())
        present->Stop(true);
    if (auto* present = instance.Get())
        present->SetActive(false);
}

// The instances were created without a parent, so destroying the weapon's object does not take
// them along; this has to be called for that.
void ParticlesSource::Delete() {
    if (m_particleSetOnSkin)
        Platform::Destroy(m_particleSetOnSkin);
    if (m_particleSetOnMetal)
        Platform::Destroy(m_particleSetOnMetal);
}

}  // namespace Korvane
