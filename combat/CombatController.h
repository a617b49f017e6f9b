#pragma once
// The fight scene's controller: runs one fight from the scene's start to its
// winner. One instance, registered while it lives (GetInstance is null
// outside a fight scene).
//
//   scene start -> fighters subscribed and loaded, render sequence started
//   Init        -> fighters, sounds, special attacks, charges, HUD buttons
//   EntryEnded  -> StartCombat: AI tuning, auto or manual control, speed,
//                  music, fight timer, HUD, tutorial; IsCombatActive
//   EndCombat   -> once: winner, ragdoll, slow motion, music, results
//   LeaveCombat -> once: surrender (the leave button, or the timer after
//                  the tutorial)
//
// Everything above the fight engine (HUD, cameras, stage, intro sequencer,
// render sequence, tutorial, menu) is reached through the interfaces next to
// this file and skipped when absent: with no render sequence the controller
// runs Init itself and lets the loading screen go, with no intro sequencer
// the intro ends as soon as Init is done. The blows of both fighters are
// settled here too (OnCharacterHasAttacked).
//
// It gives the fight log its readings of the running fight while it lives,
// and writes "combat_started", one "combat_log" per log entry and
// "combat_ended" to the trace.
//
// Its operations, by file:
//   CombatControllerFlow.cpp     creation and the scene's start, Init, the
//                                intro's end, StartCombat; queries
//   CombatControllerEnd.cpp      EndCombat, the fight timer's end, the
//                                surrender and the main-menu way out
//   CombatControllerControls.cpp auto combat control, speeds, pause, places
//   CombatControllerCameras.cpp  the special-attack cameras and Update
//   CombatController.cpp         blow resolution

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/TalentTree.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
}

namespace Korvane {

class Countdown;
class FightCharacter;
class IArena;
class ICameraSequencer;
class IFightCharacterInputAI;
class IFightCharacterInputUser;
class IFixedCamera;
class TabButton;

class CombatController : public Platform::Component, public CombatActionsLogger::IFightReadings {
public:
    // The live instance, or null.
    static CombatController* GetInstance() { return m_instance; }

    // ---- Scene references (set by the scene's builder; each may be null)
    Platform::Ref<ICameraSequencer> m_introSequencer;
    Platform::Ref<Platform::GameObject> m_introCam;
    // The fight camera and the special-attack cameras, each carrying an
    // IFightCameraController.
    Platform::Ref<Platform::GameObject> m_combatCamera;
    Platform::Ref<Platform::GameObject> m_interceptCamera;
    Platform::Ref<Platform::GameObject> m_demoralizingHowlCamera;
    Platform::Ref<Platform::GameObject> m_devastatingAttackCamera;
    Platform::Ref<Platform::GameObject> m_bleedingStrikeCamera;
    Platform::Ref<Platform::GameObject> m_blindRageCamera;
    Platform::Ref<Platform::GameObject> m_hemorrhageCamera;
    Platform::Ref<IFixedCamera> m_endCombatLoserCamera;
    Platform::Ref<Platform::GameObject> m_endCombatWinnerCamera;
    // When false special-attack cameras are only retargeted, never switched on.
    bool m_actionCamerAvailable = true;
    // With no render sequence, dress the fighters (held and worn objects,
    // unpainted) from their records before Init: set by a scene whose
    // fighters come undressed.
    bool m_dressFightersWithoutRenderSequence = false;
    Platform::Ref<Platform::GameObject> m_endCombatUI;
    Platform::Ref<Platform::GameObject> m_ingameUI;
    Platform::Ref<Platform::GameObject> m_pauseUI;
    // The fight timer; its end runs OnEndCombatTimer.
    Platform::Ref<Countdown> m_endcombatTimer;
    Platform::Ref<Platform::GameObject> m_leaveCombatButton;
    Platform::Ref<Platform::Button> m_tutorialLogoutButton;
    // The player's fighter (index 0) and the opponent (index 1).
    Platform::Ref<FightCharacter> m_player;
    Platform::Ref<FightCharacter> m_enemy;
    // The first two are the fighters' places.
    std::vector<glm::vec3> m_combatPositions;
    Platform::Ref<Platform::GameObject> m_autoCombatControlGO;
    Platform::Ref<Platform::GameObject> m_combatSpeedGO;
    // Index 0 manual, 1 auto; one per speed.
    std::vector<Platform::Ref<TabButton>> m_autoCombatControlTabButtons;
    std::vector<Platform::Ref<TabButton>> m_combatSpeedTabButtons;
    // Looked up on the fighters when the controller wakes.
    Platform::Ref<IFightCharacterInputAI> m_playerAI;
    Platform::Ref<IFightCharacterInputUser> m_playerInput;
    Platform::Ref<IFightCharacterInputAI> m_enemyAI;
    Platform::Ref<IFightCharacterInputUser> m_enemyInput;

    // ---- State
    bool m_isCombatEnded = false;
    bool m_mainMenuSelected = false;
    float m_combatStartTime = 0;
    // The end has begun; guards every end path.
    bool m_endingCombat = false;
    Platform::Ref<FightCharacter> m_winner;
    Platform::Ref<FightCharacter> m_loser;
    float m_combatDuration = 0.1f;
    int m_loadedCount = 0;
    bool m_skippedEntry = false;
    bool m_winnerIsPlayer = false;
    std::string m_combatID;
    float m_oldInertia = 0.95f;
    std::vector<float> m_combatSpeedList{1.0f, 1.5f, 2.0f};
    // Landed player blows the opponent must take before it is made to strike back.
    int aiMaxAttacksReceivedToForceAttack = 0;
    Platform::Ref<IArena> m_arena;
    // Every camera object of the scene, as the controller woke.
    std::vector<Platform::Ref<Platform::GameObject>> m_cameras;

    // Blows, damage and the AI count only while it is set.
    bool IsCombatActive() const { return m_isCombatActive; }
    void SetCombatActive(bool active);

    // ---- The flow
    // The fighters, sounds, special attacks and HUD buttons; awaited by the
    // render sequence, or run by the controller itself without one.
    Platform::Task<void> Init();
    // The intro sequence ended.
    void EntryEnded();
    void OnSkipEntryButtonPressed();
    void StartCombat();
    // A fighter's hit points crossed 0, or the fight timer ran out in the tutorial.
    void EndCombat();
    // Surrender: the leave button, or the timer after the tutorial.
    void LeaveCombat();
    void OnEndCombatTimer();
    void MainMenu();
    void OnTutorialLogoutButtonPressed();
    void CheckCharactersAreLoaded();

    // Auto combat control and speeds.
    void InitAutoCombatControl();
    void OnPressAutoCombatControl(int index);
    void TogglePlayerAI(bool on);
    void OnPressCombatSpeed(int index);
    void SetCombatSpeed(float scale);
    void SetCombatTimeScale(float time);

    // Pause.
    void TogglePauseCombat();
    void PauseCombat(bool pause);
    void SetPause(bool pause);

    void SetCombatPositions();

    // ---- Queries
    bool CombatSpecialAttackInUse() const;
    float GetCurrentCombatTime() const;
    std::string GetCurrentCombatTimeString() const;
    float CombatDuration() const { return m_combatDuration; }
    std::string CombatDurationString() const;
    bool WinnerIsPlayer() const;
    bool SkippedEntry() const { return m_skippedEntry; }
    int GetActiveCameraCount() const;
    const std::string& CombatID() const { return m_combatID; }

    // The log's readings: the fighters' hit points (0 for a missing one) and
    // the game time since the fight's scenes loaded.
    float PlayerHitPoints() const override;
    float EnemyHitPoints() const override;
    double TimeSinceCombatStart() const override;

    // ---- Blow resolution
    // Both fighters' attack events, and while the tutorial is not done the
    // player's damage; the fight's start subscribes them. Again: nothing doubled.
    void SubscribeFighterEvents();
    void UnsubscribeFighterEvents();

    // A fighter's hit moment: angle, then reach, then a roll dodge or the blow settled.
    void OnCharacterHasAttacked(FightCharacter& attacker, const std::string& skillUsed);
    bool CheckIfAttackIsInAngleToHit(const FightCharacter& attacker) const;
    bool CheckIfAttackerIsOnHitRange(const FightCharacter& attacker,
                                     const std::string& skillUsed) const;
    void HandleAttackInRoll(FightCharacter& attacker);
    void HandleAttack(FightCharacter& attacker, const std::string& skillUsed);
    float GetAttackMultiplierValue(const FightCharacter& attacker) const;
    bool GetIsBlockedAttack(const FightCharacter& attacker) const;
    bool MustReproduceDefaultInjuredAnimation(const FightCharacter& attacker,
                                              const std::string& skillUsed) const;
    // Below a quarter of its hit points the player's fighter takes no more.
    void TutorialPlayerReceivedDamage();
    // The defender of a blow by this fighter, or null.
    FightCharacter* DefenderOf(const FightCharacter& attacker) const;

    // ---- Cameras
    // A special attack's camera on or off after waitTime game seconds; the
    // tremor has none.
    void ToggleActionCamera(ESkillName skill, FightCharacter& fighter, bool active, float waitTime);
    // The intercept camera's inertia raised to the fighter's, or restored.
    void SetCameraInertiaEffect(FightCharacter& fighter, bool high);
    // The camera object of a special attack, or null (the tremor).
    Platform::GameObject* ActionCameraOf(ESkillName skill) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindInputs();
    Platform::Task<void> InitWithoutRenderSequence();
    Platform::Task<void> DressFighters();
    Platform::Routine LastPartEndCombat(bool playerWon);
    Platform::Routine ClearActiveAtEndOfFrame();
    Platform::Routine SwitchActionCamera(Platform::Ref<Platform::GameObject> camera, bool active,
                                         float waitTime);
    void ApplyActionCamera(Platform::GameObject* camera, bool active);
    void SwitchAllCamerasOff();
    void UnsubscribeTutorialDamage();
    void SubscribeCharactersLoaded();
    void UnsubscribeCharactersLoaded();
    void TraceEnd(bool left);

    static inline CombatController* m_instance = nullptr;
    bool m_isCombatActive = false;

    struct Subscription {
        Platform::Ref<FightCharacter> fighter;
        int attacked = 0;
        int tutorialDamage = 0;
    };
    std::vector<Subscription> m_subscriptions;
    std::vector<std::pair<Platform::Ref<FightCharacter>, int>> m_loadedSubscriptions;
    int m_timerListener = 0;
};

}  // namespace Korvane
