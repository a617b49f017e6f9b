#pragma once
// The "combatLogic" scene: the fight's logic without any screen. Build
// creates the fight controller, the time controller, the fight timer, the
// ground and the two fighters 4 apart facing each other, each made from the
// shipped fighter template (its body, composer, sounds and effects) and
// bound to the record of its index (the player's fighter "Player", the
// opponent "Enemy": the names the fight log writes, lower-cased). The fight
// controller dresses them from their records when the scene starts.
//
// Upper layers (HUD, cameras, inputs, stage) add their parts through a
// builder hook: hooks run in the order added, inside the scene's
// construction, so what they set on the controller is there before it wakes.
//
//   int hook = CombatScene::AddBuilderHook([](const CombatScene::Objects& scene) {
//       scene.controller->m_combatCamera = ...;
//   });

#include <functional>

namespace Platform {
class GameObject;
}

namespace Korvane {

class CombatController;
class Countdown;
class FightCharacter;

namespace CombatScene {

inline constexpr const char* K_PLAYER_NAME = "Player";
inline constexpr const char* K_ENEMY_NAME = "Enemy";
inline constexpr const char* K_FIGHT_CONTROLLER = "Animators/FightSet0";
inline constexpr const char* K_FIGHTER_TEMPLATE = "Prefabs/Fighter";
inline constexpr const char* K_GROUND_NAME = "CombatGround";
// The fighters' places, along z.
inline constexpr float K_FIGHTERS_DISTANCE = 4.0f;

struct Objects {
    Platform::GameObject* root = nullptr;
    CombatController* controller = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
    Countdown* timer = nullptr;
};

using BuilderHook = std::function<void(const Objects&)>;
// Returns an id for RemoveBuilderHook.
int AddBuilderHook(BuilderHook hook);
void RemoveBuilderHook(int id);

// Creates the scene's objects in the active scene, then runs the hooks.
Objects Build();
// One fighter from the template with the fight engine's event components
// (no input). Without a usable template (logged) a fighter without a body
// or look, on the shipped fight controller: the fight still runs.
FightCharacter* CreateFighter(const char* name, int index);

}  // namespace CombatScene
}  // namespace Korvane
