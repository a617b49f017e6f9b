// The fight controller's end: the winner, the ragdoll, the slow motion, the
// music and the results; the fight timer's end, the surrender and the way
// back to the menu.

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatWatcher.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/IArena.h"
#include "combat/ICharacterInfoUI.h"
#include "combat/ICombatUI.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/IFixedCamera.h"
#include "combat/TimeController.h"
#include "combat/data/CombatActionsLogger.h"
#include "connection/ConnectionManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"

namespace Korvane {
namespace {

// The wait below counts game time, which the slow motion stretches: at scale 0.15 one real second
// adds only 0.15 to it. The victory part therefore starts later than 1.5 real seconds after the
// end.
constexpr float K_END_SLOW_MOTION_SCALE = 0.15f;
constexpr float K_END_SLOW_MOTION_REAL_SECONDS = 1.5f;
constexpr float K_END_VICTORY_WAIT = 1.5f;

SoundManager* Sound() {
    return SoundManager::GetInstance();
}

// "none" stands for a fight in which both fighters went down, where EndCombat leaves the winner
// null.
const char* WinnerText(const FightCharacter* winner) {
    if (!winner)
        return "none";
    return winner->IsPlayer() ? "player" : "enemy";
}

}  // namespace

// An id of 0 means no tutorial damage listener. Setting it back to 0 makes a second call harmless,
// and the attack listeners in the same records stay subscribed.
void CombatController::UnsubscribeTutorialDamage() {
    for (Subscription& subscription : m_subscriptions) {
        if (!subscription.tutorialDamage)
            continue;
        if (FightCharacter* fighter = subscription.fighter.Get())
            fighter->DamageReceivedTutorial.Remove(subscription.tutorialDamage);
        subscription.tutorialDamage = 0;
    }
}

// The fight stays active until the frame is over, because the end usually begins inside the
// handling of a blow that still has to finish.
Platform::Routine CombatController::ClearActiveAtEndOfFrame() {
    co_await Platform::WaitForEndOfFrame{};
    SetCombatActive(false);
    // The log closes with the frame of the end, whose blow (the last one,
    // written after the damage that ended the fight) is in it; a blow still
    // in flight later is no part of the report.
    CombatActionsLogger::GetInstance()->ClearFightReadings(this);
}

// Call this only after the winner and the duration are set, since it reads both from the members.
// The hit points are read at the moment of the call.
void CombatController::TraceEnd(bool left) {
    if (!Platform::Trace::Active())
        return;
    Platform::Trace::Emit("combat_ended", {{"winner", WinnerText(m_winner.Get())},
                                           {"left", left},
                                           {"duration", m_combatDuration},
                                           {"player_hp", PlayerHitPoints()},
                                           {"enemy_hp", EnemyHitPoints()}});
}

void CombatController::EndCombat() {
    // LeaveCombat tests and sets the same flag, so of a knockout, a surrender and the timer only
    // the first to arrive decides the fight. The flag is set before any other step, so nothing
    // called further down can start a second end.
    if (m_endingCombat)
        return;
    m_endingCombat = true;
    StartRoutine(ClearActiveAtEndOfFrame());
    m_isCombatEnded = true;
    // The duration is fixed here because GetCurrentCombatTime gives 0 once the fight is inactive.
    // A fight started at 42 and ended at 102.5 lasted 60.5 seconds.
    m_combatDuration = static_cast<float>(Platform::Time::TimeSinceStart()) - m_combatStartTime;

    FightCharacter* player = m_player.Get();
    FightCharacter* enemy = m_enemy.Get();
    ICombatUI* hud = ICombatUI::GetInstance();
    if (hud && player)
        hud->ClearSkillButtons(player->Talents());

    // A missing fighter counts as having 0 hit points. With the player at 30 and the enemy at 0
    // the player wins; with both at 0 the player loses. Until the tutorial is done the player wins
    // whatever the numbers say.
    const float playerHp = player ? player->HealthPoints : 0;
    const float enemyHp = enemy ? enemy->HealthPoints : 0;
    const bool playerWon = (playerHp > 0 && enemyHp <= 0) || !GameState::GetIsTutorialDone();
    if (playerWon) {
        m_winner = Platform::Ref<FightCharacter>(player);
        m_loser = Platform::Ref<FightCharacter>(enemy);
    } else {
        m_loser = Platform::Ref<FightCharacter>(player);
        // Both down: a defeat with no winner to celebrate.
        m_winner =
            enemyHp > 0 ? Platform::Ref<FightCharacter>(enemy) : Platform::Ref<FightCharacter>();
    }

    // The timer may end a fight the player has paused: the end's slow motion
    // and waits need the clock running, and the pause panel goes with the HUD.
    if (TimeController::IsPaused()) {
        TimeController::SetPause(false);
        SetShown(m_pauseUI, false);
    }
    TogglePlayerAI(false);
    if (IFightCharacterInputAI* ai = m_enemyAI.Get()) {
        ai->SetEnabled(false);
        ai->Enable(false);
    }

    // Ragdoll mode comes before the push, so that the force meets a body that is already limp.
    if (FightCharacter* loser = m_loser.Get()) {
        loser->HasLost = true;
        loser->SetRagdollMode(true);
        if (auto controller = loser->GetComponent<FightCharacterController>())
            controller->AddForceToLastInjuredRigidBody();
    }
    UnsubscribeTutorialDamage();
    if (FightCharacter* winner = m_winner.Get())
        winner->SetBodyCollidersAsTriggers(false);

    if (IArena* arena = m_arena.Get()) {
        for (auto& object : arena->m_objectsToActivateOnEndCombat) SetShown(object, true);
        for (auto& object : arena->m_objectsToDeactivateOnEndCombat) SetShown(object, false);
    }

    // Everything goes dark first and the loser's camera comes on after. That camera is in
    // m_cameras too, so the other order would switch it off again.
    SwitchAllCamerasOff();
    if (IFixedCamera* loserCamera = m_endCombatLoserCamera.Get()) {
        loserCamera->GetGameObject().SetActive(true);
        // The first argument says whether the loser is the player, hence the negation.
        loserCamera->SetPositionAndLookAtForCharacter(!playerWon, true);
    }

    // The scale drops at once, and the routine on the next line brings it back to 1. The pause had
    // to be lifted before this, as noted above.
    TimeController::SetTimeScale(K_END_SLOW_MOTION_SCALE, true);
    StartRoutine(TimeController::SetTimeScale(1, true, K_END_SLOW_MOTION_REAL_SECONDS));

    SetShown(m_ingameUI, false);
    SetShown(m_endCombatUI, true);
    if (Countdown* timer = m_endcombatTimer.Get())
        timer->GetGameObject().SetActive(false);

    // The defeat music starts for either result; LastPartEndCombat replaces it with the victory
    // music when the player has won.
    if (SoundManager* sound = Sound()) {
        sound->MuteSound("INGAME_MUSIC", true);
        sound->StopSound("INGAME_MUSIC");
        sound->PlayMusic("DEFEAT_MUSIC");
    }

    CombatWatcher::NotifyFightResult(playerWon);
    m_winnerIsPlayer = playerWon;
    TraceEnd(false);
    StartRoutine(LastPartEndCombat(playerWon));
}

// The second half of the end runs after the slow fall. It reads fighters and cameras from their
// Refs again after the wait, because the scene may have lost them meanwhile.
Platform::Routine CombatController::LastPartEndCombat(bool playerWon) {
    co_await Platform::WaitForSeconds(K_END_VICTORY_WAIT);
    if (playerWon) {
        if (SoundManager* sound = Sound()) {
            sound->StopSound("DEFEAT_MUSIC");
            sound->PlayMusic("VICTORY_MUSIC");
        }
    }
    // After a double knockout there is no winner to celebrate, but the camera change and the
    // results still follow.
    if (FightCharacter* winner = m_winner.Get())
        winner->SetHasWon(true);
    if (IFixedCamera* loserCamera = m_endCombatLoserCamera.Get())
        loserCamera->GetGameObject().SetActive(false);
    SetShown(m_endCombatWinnerCamera, true);

    // The HUD decides how long the winner is shown; without one the wait is 0. It is fetched again
    // afterwards instead of being kept across the wait.
    const ICombatUI* hud = ICombatUI::GetInstance();
    co_await Platform::WaitForSeconds(hud ? hud->CombatEndWaitTime() : 0.0f);
    // Normal speed is forced once more before the results, whatever the slow motion's routine has
    // done by then.
    TimeController::SetTimeScale(1, true);
    if (ICombatUI* endHud = ICombatUI::GetInstance())
        endHud->EndCombat(playerWon, false);
}

// After the tutorial, running out of time counts as a surrender. During it the timer goes to
// EndCombat, which gives the player the win.
void CombatController::OnEndCombatTimer() {
    if (GameState::GetIsTutorialDone())
        LeaveCombat();
    else
        EndCombat();
}

// A surrender skips the ragdoll, the slow motion and the end cameras and shows the results at
// once. The opponent wins whatever the hit points are.
void CombatController::LeaveCombat() {
    if (m_endingCombat)
        return;
    m_endingCombat = true;
    m_isCombatEnded = true;
    m_combatDuration = static_cast<float>(Platform::Time::TimeSinceStart()) - m_combatStartTime;

    FightCharacter* player = m_player.Get();
    FightCharacter* enemy = m_enemy.Get();
    if (player)
        player->HasSurrendered = true;
    if (enemy)
        enemy->SetHasWon(true);
    m_winner = Platform::Ref<FightCharacter>(enemy);
    m_loser = Platform::Ref<FightCharacter>(player);
    m_winnerIsPlayer = false;

    // The fight may be left from the pause panel or at a raised speed, so the clock is released
    // and set to 1 before the results.
    TimeController::SetPause(false);
    TimeController::SetTimeScale(1, true);
    TogglePlayerAI(false);
    if (IFightCharacterInputAI* ai = m_enemyAI.Get()) {
        ai->SetEnabled(false);
        ai->Enable(false);
    }
    UnsubscribeTutorialDamage();

    CombatWatcher::NotifyFightLeft();
    if (SoundManager* sound = Sound()) {
        sound->MuteSound("INGAME_MUSIC", true);
        sound->StopSound("INGAME_MUSIC");
        sound->PlayMusic("DEFEAT_MUSIC");
    }
    // The time is up: the report is the log as it stands now.
    CombatActionsLogger::GetInstance()->ClearFightReadings(this);
    // The winner and the duration were set above, as TraceEnd needs. The flag true marks the fight
    // as left, not fought out.
    TraceEnd(true);
    if (ICombatUI* hud = ICombatUI::GetInstance()) {
        // The arguments are the player's victory and whether the fight was left; EndCombat's own
        // path passes false for the second.
        hud->EndCombat(false, true);
        GameState::SetCanDoAutoCombatSequenceNextFight(false);
    }
}

void CombatController::MainMenu() {
    m_mainMenuSelected = true;
    SoundManager* sound = Sound();
    if (sound)
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
    if (ICombatUI* hud = ICombatUI::GetInstance())
        hud->SetMainMenuButtonInteractable(false);
    // Talents are switched back on for both fighters, so a fight that turned them off does not
    // carry that into the menu.
    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        if (fighter)
            fighter->Talents().m_areTalentsActive = true;
    }
    // The time scale outlives the scene, so without this the menu would run at the fight's speed,
    // for instance 2.
    TimeController::SetTimeScale(1, true);
    if (sound)
        sound->UnloadAllSounds(true);
    if (LoadingManager* loading = LoadingManager::GetInstance())
        loading->LoadScene(std::string(Constants::K_MAIN_MENU_SCENE_NAME));
    if (SceneReferences* references = SceneReferences::Instance()) {
        if (CurrenciesUI* bar = references->currenciesUI.Get())
            bar->SetLayout(EInfoButtonLayout::MAIN_MENU);
    }
    if (ICharacterInfoUI* info = ICharacterInfoUI::GetInstance())
        info->ShowCanvas(true);
}

// The clock is released first, since the logout may be pressed while the fight is paused. The
// button is then disabled so that a second press cannot ask for another logout.
void CombatController::OnTutorialLogoutButtonPressed() {
    Platform::Analytics::Instance().NewDesignEvent("TUTORIAL_COMBAT_LOGOUT_PRESSED");
    TimeController::SetPause(false);
    TimeController::SetTimeScale(1, true);
    if (Platform::Button* button = m_tutorialLogoutButton.Get())
        button->SetInteractable(false);
    if (ConnectionManager* connection = ConnectionManager::Instance())
        connection->Logout();
}

}  // namespace Korvane
