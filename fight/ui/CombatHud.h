#pragma once
// The fight scene's screens as data: the start banner, the fight HUD (two
// fighter panels, the special-attack bar, status icons, auto control and
// speed tabs, the leave button) and the results screen with its rewards and
// experience showcases and the level-up pop-up. Build makes them for a
// "combatLogic" scene and hands the fight controller its references; it is
// installed as a builder hook of that scene. The templates the HUD
// instantiates (special-attack button, floating texts, status icon, reward
// tiles) are prefabs registered by RegisterTemplates.
//
// Paths a player (or --control) taps:
//   StartCombatCanvas/SkipButton (the intro)
//   CombatCanvas/InGameUI/AutoCombatControl/AutoButton, .../ManualButton
//   CombatCanvas/InGameUI/CombatSpeed/Speed0..Speed2, CombatCanvas/InGameUI/LeaveButton
//   EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/BackButton (ReplayButton,
//   NextButton, NextNoEnergyButton), .../TowerButtons/..., .../TutorialButtons/...

namespace Korvane {

namespace CombatScene {
struct Objects;
}

namespace CombatHud {

inline constexpr const char* K_SKILL_BUTTON = "HUD/SkillButton";
inline constexpr const char* K_TEXT_ENERGY = "HUD/TextEnergy";
inline constexpr const char* K_TEXT_BLOCK = "HUD/TextBlock";
inline constexpr const char* K_TEXT_DAMAGE_PLAYER = "HUD/TextDamagePlayer";
inline constexpr const char* K_TEXT_DAMAGE_PLAYER_CRIT = "HUD/TextDamagePlayerCrit";
inline constexpr const char* K_TEXT_DAMAGE_ENEMY = "HUD/TextDamageEnemy";
inline constexpr const char* K_TEXT_DAMAGE_ENEMY_CRIT = "HUD/TextDamageEnemyCrit";
inline constexpr const char* K_BUFF_ICON = "HUD/BuffIcon";

// Registers the HUD's templates (again: replaced).
void RegisterTemplates();
// Makes the screens in the active scene and binds them to the scene's
// fight controller and fighters (each may be missing).
void Build(const CombatScene::Objects& scene);

}  // namespace CombatHud
}  // namespace Korvane
