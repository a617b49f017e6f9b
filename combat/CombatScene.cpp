/*
 * Assembles the fight's objects in code and lets registered hooks extend them. Hooks sit in one
 * process-wide map keyed by id. Build creates the root, time controller, ground and both fighters,
 * links the fighters to each other and to the fight controller, then passes the set to each hook,
 * so a hook must be registered before Build to take part. CreateFighter tries the template first
 * and otherwise puts a fighter together from components; either way the object stays inactive
 * until its index and event components are in place.
 */
#include "combat/CombatScene.h"

#include <map>
#include <utility>

#include "combat/AnimationEventsReceiver.h"
#include "combat/CombatController.h"
#include "combat/CommonEvents.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/FighterComponentTypes.h"
#include "combat/TimeController.h"
#include "foundation/ui/Countdown.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefab/PrefabLoader.h"

namespace Korvane::CombatScene {
namespace {

// A function-local static exists from its first use, so a hook can be added even during another
// file's static initialization. The map's key order is what makes hooks run in the order added.
std::map<int, BuilderHook>& Hooks() {
    static std::map<int, BuilderHook> hooks;
    return hooks;
}
// Ids only grow and are not reused after a removal, so an old id cannot remove a newer hook.
int s_nextHook = 1;

}  // namespace

int AddBuilderHook(BuilderHook hook) {
    const int id = s_nextHook++;
    Hooks().emplace(id, std::move(hook));
    return id;
}

void RemoveBuilderHook(int id) {
    // An unknown or already removed id erases nothing.
    Hooks().erase(id);
}

namespace {

// The engine's parts the template leaves out: the special attacks' and
// the common animation events.
void AddEventComponents(Platform::GameObject& object) {
    // Only this component is looked for first; the rest are added unconditionally, so call this
    // once per fighter.
    if (!object.GetComponent<CommonEvents>())
        object.AddComponent<CommonEvents>();
    object.AddComponent<TremorEvents>();
    object.AddComponent<DevastatingAttackEvents>();
    object.AddComponent<InterceptEvents>();
    object.AddComponent<DemoralizingHowlEvents>();
    object.AddComponent<BleedingStrikeEvents>();
    object.AddComponent<HemorrhageEvents>();
    object.AddComponent<BlindRageEvents>();
}

// Gives an inactive object, or an empty reference when the asset does not load or its instance has
// no FightCharacter. CreateFighter takes the empty reference as the sign to fall back.
Platform::Ref<Platform::GameObject> FromTemplate() {
    RegisterFighterComponentTypes();
    Platform::PrefabAssetPtr asset = Platform::PrefabLoader::Load(K_FIGHTER_TEMPLATE);
    if (!asset)
        return {};
    // Built whole before anything wakes: the index picks the records.
    Platform::PrefabInstantiateOptions options;
    options.active = false;
    Platform::Ref<Platform::GameObject> object = asset->Instantiate(options);
    Platform::PrefabLoader::Release(asset);
    if (object && !object->GetComponent<FightCharacter>()) {
        // Without this the rejected instance would stay in the scene beside the fallback fighter.
        Platform::Destroy(*object);
        return {};
    }
    return object;
}

Platform::Ref<Platform::GameObject> WithoutTemplate(const char* name) {
    auto object = Platform::GameObject::Create(name);
    // Deactivated before any component is added, so none of them wakes before CreateFighter has
    // set the index.
    object->SetActive(false);
    auto controllerAsset = Platform::Anim::AnimatorController::Load(K_FIGHT_CONTROLLER);
    // A missing controller asset is logged but does not stop the build; the caller still gets a
    // fighter.
    if (!controllerAsset)
        Platform::Log::Error(
            "CombatScene", std::string("no fight controller asset \"") + K_FIGHT_CONTROLLER + "\"");
    object->AddComponent<Platform::Anim::Animator>(controllerAsset);
    object->AddComponent<FightCharacter>();
    object->AddComponent<FightCharacterController>();
    object->AddComponent<FightCharacterSoundsPlayer>();
    object->AddComponent<FightCharacterParticlesController>();
    return object;
}

}  // namespace

FightCharacter* CreateFighter(const char* name, int index) {
    Platform::Ref<Platform::GameObject> object = FromTemplate();
    if (object) {
        object->SetName(name);
        // A fighter walks by its clips' root motion (the menu's stands still).
        if (auto animator = object->GetComponent<Platform::Anim::Animator>())
            animator->SetApplyRootMotion(true);
    } else {
        Platform::Log::Error("CombatScene", std::string("no usable fighter template \"") +
                                                K_FIGHTER_TEMPLATE + "\"; " + name +
                                                " fights without a body or look");
        object = WithoutTemplate(name);
    }
    // Not null on either path: FromTemplate rejects an object without this component and
    // WithoutTemplate adds it.
    auto* fighter = object->GetComponent<FightCharacter>().Get();
    fighter->m_characterIndex = index;
    AddEventComponents(*object);
    object->SetActive(true);
    return fighter;
}

Objects Build() {
    // Held until the return, so the links, positions and hook changes below all happen while the
    // scene is still under construction.
    Platform::ConstructionScope scope;
    Objects scene;
    auto root = Platform::GameObject::Create("CombatLogic");
    scene.root = root.Get();
    Platform::GameObject::Create(TimeController::K_OBJECT_NAME)->AddComponent<TimeController>();
    // The fighters' bodies stand on it.
    auto ground = Platform::GameObject::Create(K_GROUND_NAME, root);
    auto floor = ground->AddComponent<Platform::BoxCollider>();
    // The box is 1 high and centred at y -0.5, so it spans -1 to 0 and its top lies at y 0, where
    // both fighters are placed.
    floor->SetSize({200, 1, 200});
    floor->SetCenter({0, -0.5f, 0});

    scene.player = CreateFighter(K_PLAYER_NAME, 0);
    scene.enemy = CreateFighter(K_ENEMY_NAME, 1);
    // The links go both ways, so they can be set only once both fighters exist.
    scene.player->m_enemy = Platform::Ref<FightCharacter>(scene.enemy);
    scene.enemy->m_enemy = Platform::Ref<FightCharacter>(scene.player);
    scene.player->GetTransform().SetPosition({0, 0, 0});
    scene.enemy->GetTransform().SetPosition({0, 0, K_FIGHTERS_DISTANCE});
    // A half turn about y makes the enemy at z 4 look back at the player at z 0.
    scene.enemy->GetTransform().SetEulerAngles({0, 180, 0});

    auto timer = Platform::GameObject::Create("CombatTimer", root);
    scene.timer = timer->AddComponent<Countdown>().Get();

    auto controllerObject = Platform::GameObject::Create("CombatController", root);
    auto* controller = controllerObject->AddComponent<CombatController>().Get();
    controller->m_player = Platform::Ref<FightCharacter>(scene.player);
    controller->m_enemy = Platform::Ref<FightCharacter>(scene.enemy);
    controller->m_endcombatTimer = Platform::Ref<Countdown>(scene.timer);
    // The same two places as the transforms above; change them together.
    controller->m_combatPositions = {{0, 0, 0}, {0, 0, K_FIGHTERS_DISTANCE}};
    controller->m_dressFightersWithoutRenderSequence = true;
    scene.controller = controller;

    // A hook may add or remove hooks: run over a copy.
    const std::map<int, BuilderHook> hooks = Hooks();
    // A hook added during this loop waits for the next Build, and one removed during it still runs
    // this time.
    for (const auto& [id, hook] : hooks) {
        // Calling an empty std::function would throw.
        if (hook)
            hook(scene);
    }
    return scene;
}

}  // namespace Korvane::CombatScene
