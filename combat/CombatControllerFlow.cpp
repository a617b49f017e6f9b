// The fight controller's flow: creation, the scene's start, Init, the
// intro's end, the start, and the queries on the running fight.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "combat/CharacterParser.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterSoundsLoader.h"
#include "combat/IArena.h"
#include "combat/ICameraSequencer.h"
#include "combat/ICharacterComposer.h"
#include "combat/ICombatInitSequence.h"
#include "combat/ICombatUI.h"
#include "combat/IFightCameraController.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/IFixedCamera.h"
#include "combat/ITutorialManagerCombat.h"
#include "combat/PortraitMode.h"
#include "combat/SkillNames.h"
#include "combat/data/CombatData.h"
#include "combat/data/CombatStatus.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TimeUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatController";

SoundManager* Sound() {
    return SoundManager::GetInstance();
}

// True only while the tutorial is open and not even its first block is completed. Awake uses it to
// show the logout button and StartCombat to launch the first tutorial event.
bool TutorialBlockNotStarted() {
    return !GameState::GetIsTutorialDone() && GameState::GetLastCompletedTutorialBlock() < 0;
}

IFightCameraController* CameraControllerOf(Platform::GameObject* camera) {
    return camera ? camera->GetComponent<IFightCameraController>().Get() : nullptr;
}

}  // namespace

// ---- Creation and the scene's start

void CombatController::Awake() {
    // The first controller keeps its place. The second returns before it collects cameras or
    // registers with the log, so its destruction has nothing of the first one's to undo.
    if (m_instance && m_instance != this) {
        Platform::Log::Warning(K_TAG, "a second fight controller destroys itself");
        Platform::Destroy(GetGameObject());
        return;
    }

    // Every camera of the scene, and the controller's own camera objects.
    std::set<Platform::GameObject*> seen;
    // An object can turn up twice, once through its Camera component and once as a named camera of
    // the controller. The set lets it into m_cameras only the first time.
    auto keep = [&](Platform::GameObject* object) {
        if (object && seen.insert(object).second)
            m_cameras.emplace_back(*object);
    };
    for (const auto& camera : Platform::FindObjectsOfType<Platform::Camera>(true))
        keep(&camera->GetGameObject());
    // The named camera objects are added as well, so that SwitchAllCamerasOff reaches them even if
    // the Camera component sits on a different object.
    for (Platform::GameObject* object :
         {m_combatCamera.Get(), m_interceptCamera.Get(), m_demoralizingHowlCamera.Get(),
          m_devastatingAttackCamera.Get(), m_bleedingStrikeCamera.Get(), m_blindRageCamera.Get(),
          m_hemorrhageCamera.Get(), m_endCombatWinnerCamera.Get()})
        keep(object);
    if (IFixedCamera* loser = m_endCombatLoserCamera.Get())
        keep(&loser->GetGameObject());

    // The stage's intro camera and sequencer when the scene set none, and
    // its look copied to the fight's other cameras.
    if (!m_introSequencer.Get()) {
        if (!m_arena.Get()) {
            if (auto stage = Platform::GameObject::FindWithTag(IArena::K_TAG))
                m_arena = stage->GetComponent<IArena>();
        }
        if (IArena* arena = m_arena.Get()) {
            if (Platform::GameObject* intro = arena->GetIntroCamera())
                m_introCam = Platform::Ref<Platform::GameObject>(*intro);
            if (ICameraSequencer* sequencer = arena->GetSequencer())
                m_introSequencer = Platform::Ref<ICameraSequencer>(*sequencer);
            // The colour texture is copied only in this branch, when the scene brought no
            // sequencer of its own. An empty name leaves the cameras with the look they have. The
            // fight camera is not in the list; OnSkipEntryButtonPressed sets its texture.
            const std::string& lut = arena->m_fighterCameraCustomLutTexture;
            if (!lut.empty()) {
                for (Platform::GameObject* camera :
                     {m_interceptCamera.Get(), m_demoralizingHowlCamera.Get(),
                      m_devastatingAttackCamera.Get(), m_bleedingStrikeCamera.Get(),
                      m_blindRageCamera.Get(), m_hemorrhageCamera.Get(),
                      m_endCombatWinnerCamera.Get()}) {
                    if (auto* controller = CameraControllerOf(camera))
                        controller->SetLookUpTexture(lut);
                }
                if (IFixedCamera* loser = m_endCombatLoserCamera.Get()) {
                    if (auto* controller = CameraControllerOf(&loser->GetGameObject()))
                        controller->SetLookUpTexture(lut);
                }
            }
        }
    }

    // More than a switch-off: the call also clears the player's failed mark for this strike and,
    // where that camera exists and action cameras are available, shows the fight camera.
    if (FightCharacter* player = m_player.Get())
        ToggleActionCamera(ESkillName::BLEEDING_STRIKE, *player, false, 0);

    m_instance = this;
    CombatActionsLogger* log = CombatActionsLogger::GetInstance();
    // The log holds this controller as its source of readings from here on. Every way out has to
    // withdraw it: the frame of EndCombat, LeaveCombat, or at the latest OnDestroy.
    log->SetFightReadings(this);
    // The listener captures nothing, so it does not depend on the controller's lifetime; OnDestroy
    // still removes it.
    log->SetEntryListener([](const CombatActionsLogger::Json& entry) {
        if (Platform::Trace::Active())
            Platform::Trace::Emit("combat_log", entry);
    });
    FindInputs();

    SetShown(m_ingameUI, false);
    SetShown(m_pauseUI, false);
    SetShown(m_endCombatUI, false);
    // The tutorial fight cannot be surrendered, so the leave button appears only once the tutorial
    // is done.
    SetShown(m_leaveCombatButton, GameState::GetIsTutorialDone());
    if (Platform::Button* logout = m_tutorialLogoutButton.Get())
        logout->GetGameObject().SetActive(TutorialBlockNotStarted());

    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        if (fighter)
            fighter->CanUseRoll = true;
    }

    if (Countdown* timer = m_endcombatTimer.Get()) {
        // The timer's listener goes through a Ref and checks it, so a countdown that ends when the
        // controller is gone does nothing.
        const Platform::Ref<CombatController> self(*this);
        m_timerListener = timer->OnEndCountdown.AddListener([self] {
            if (CombatController* combat = self.Get())
                combat->OnEndCombatTimer();
        });
    }
}

// Fills in only what is still missing, so references set earlier are kept and the call can be
// repeated. Awake, Start, StartCombat and TogglePlayerAI all rely on that, as a fighter may gain
// its inputs late.
void CombatController::FindInputs() {
    if (FightCharacter* player = m_player.Get()) {
        if (!m_playerAI.Get())
            m_playerAI = player->GetComponent<IFightCharacterInputAI>();
        if (!m_playerInput.Get())
            m_playerInput = player->GetComponent<IFightCharacterInputUser>();
    }
    if (FightCharacter* enemy = m_enemy.Get()) {
        if (!m_enemyAI.Get())
            m_enemyAI = enemy->GetComponent<IFightCharacterInputAI>();
        if (!m_enemyInput.Get())
            m_enemyInput = enemy->GetComponent<IFightCharacterInputUser>();
    }
}

void CombatController::Start() {
    // Whatever the list held before is replaced. The position in it is the index of the speed
    // button, so 1 means 1.5.
    m_combatSpeedList = {1.0f, 1.5f, 2.0f};
    if (auto stage = Platform::GameObject::FindWithTag(IArena::K_TAG))
        m_arena = stage->GetComponent<IArena>();
    FindInputs();

    // Subscribing comes before the loading below, so that an update raised while a fighter loads
    // is not missed by CheckCharactersAreLoaded.
    SubscribeCharactersLoaded();
    SubscribeFighterEvents();

    // The fighters' equipment from their records; the look itself is built
    // by the render sequence.
    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        // A refused load is only logged: the fight goes on with the equipment the fighter already
        // has.
        if (fighter && !CharacterParser::LoadCharacter(*fighter, nullptr, true))
            Platform::Log::Warning(K_TAG, "the character loader is busy; " +
                                              fighter->GetGameObject().GetName() +
                                              " keeps its equipment");
    }
    // With a render sequence, that sequence is expected to await Init. Without one the controller
    // starts its own task here, and Start goes on without waiting for it.
    if (ICombatInitSequence* sequence = ICombatInitSequence::GetInstance())
        sequence->CombatInitSequence();
    else
        InitWithoutRenderSequence();

    aiMaxAttacksReceivedToForceAttack =
        GlobalInfo::GetInstance().AiInitialMaxAttacksReceivedToForceAttack;
}

// The subscriptions go first, for any instance. The rest belongs to the registered controller
// alone: without the instance test a rejected second controller would clear the live one's
// registration, active state and log.
void CombatController::OnDestroy() {
    UnsubscribeFighterEvents();
    UnsubscribeCharactersLoaded();
    if (Countdown* timer = m_endcombatTimer.Get())
        timer->OnEndCountdown.RemoveListener(m_timerListener);
    if (m_instance != this)
        return;
    m_instance = nullptr;
    CombatStatus::SetCombatActive(false);
    CombatActionsLogger* log = CombatActionsLogger::GetInstance();
    log->ClearFightReadings(this);
    log->SetEntryListener(nullptr);
}

// The controller's flag and the global CombatStatus must agree, so every change goes through here
// instead of writing m_isCombatActive directly.
void CombatController::SetCombatActive(bool active) {
    m_isCombatActive = active;
    CombatStatus::SetCombatActive(active);
}

void CombatController::SubscribeCharactersLoaded() {
    // Dropping the old listeners first means a repeated call cannot count one update twice. The
    // ids are kept because removal needs them.
    UnsubscribeCharactersLoaded();
    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        if (!fighter)
            continue;
        const int id =
            fighter->OnCharacterUpdated.Add(*this, [this] { CheckCharactersAreLoaded(); });
        m_loadedSubscriptions.emplace_back(Platform::Ref<FightCharacter>(fighter), id);
    }
}

void CombatController::UnsubscribeCharactersLoaded() {
    for (auto& [fighter, id] : m_loadedSubscriptions) {
        if (FightCharacter* f = fighter.Get())
            f->OnCharacterUpdated.Remove(id);
    }
    m_loadedSubscriptions.clear();
}

// Acts on the second update it counts. From then on further updates are ignored, because the
// listeners are gone, and the HUD canvas stays hidden until EntryEnded shows it again.
void CombatController::CheckCharactersAreLoaded() {
    ++m_loadedCount;
    if (m_loadedCount < 2)
        return;
    UnsubscribeCharactersLoaded();
    if (ICombatUI* hud = ICombatUI::GetInstance())
        hud->SetCombatCanvasEnabled(false);
}

// ---- Init

Platform::Task<void> CombatController::InitWithoutRenderSequence() {
    // The order is fixed: dress, then Init, then release the loading screen, so the player does
    // not see bare or unprepared fighters. The screen is released even if Init gave up early, so a
    // scene without fighters does not hang on it.
    if (m_dressFightersWithoutRenderSequence)
        co_await DressFighters();
    co_await Init();
    FightCharacter::OnHideLoadingScreen.Invoke();
}

Platform::Task<void> CombatController::DressFighters() {
    // The composers map their skeletons when they start, in this frame.
    co_await Platform::Tasks::NextFrame();
    std::vector<Platform::Task<void>> dressing;
    // Both fighters are dressed side by side, and one without a composer is left out. With nobody
    // to dress, the wait below has nothing to wait for.
    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        if (fighter && fighter->GetComposer())
            dressing.push_back(fighter->UpdateCharacter(true));
    }
    co_await Platform::Tasks::WhenAll(std::move(dressing));
}

// Prepares the fight in stages: fighters, common sounds, skills and charges, HUD buttons, fighter
// sounds. Each co_await hands control back to the scene, so both fighters are read again from
// their Refs afterwards, and Init stops quietly if one has gone. Only a fighter missing from the
// start is reported as an error.
Platform::Task<void> CombatController::Init() {
    FightCharacter* player = m_player.Get();
    FightCharacter* enemy = m_enemy.Get();
    if (!player || !enemy) {
        Platform::Log::Error(K_TAG, "a fight scene without both fighters cannot start");
        co_return;
    }
    player->Init(true);
    enemy->Init(true);

    if (SoundManager* sound = Sound()) {
        // The common sounds are requested together and awaited once, so the wait is as long as the
        // slowest load and not the sum of them all.
        std::vector<Platform::Task<void>> loads;
        for (const char* label :
             {"UI_BUTTON_CLICK", "INGAME_MUSIC", "VICTORY_MUSIC", "DEFEAT_MUSIC", "UI_GOLD",
              "UI_LEVEL_UP", "UI_XP_COUNT", "UI_XP_UP"})
            loads.push_back(sound->LoadSound(label));
        co_await Platform::Tasks::WhenAll(std::move(loads));
    }
    // The fighters may have gone with the scene while the sounds loaded.
    player = m_player.Get();
    enemy = m_enemy.Get();
    if (!player || !enemy)
        co_return;

    // The skill controllers come before the initial charges, which fill skills that have to exist
    // by then. The HUD buttons follow last, so they are built from charged skills.
    player->SetUpCombatSkillsController();
    enemy->SetUpCombatSkillsController();
    player->Talents().ResetCheatDeath();
    player->SetSkillsInitialCharge();
    enemy->SetSkillsInitialCharge();

    if (ICombatUI* hud = ICombatUI::GetInstance())
        co_await hud->CreateSkillButtons(*player, *enemy);

    // Both fighters' sounds together: the sound manager plays only loaded labels.
    player = m_player.Get();
    enemy = m_enemy.Get();
    if (!player || !enemy)
        co_return;
    {
        // The loaders are locals that their tasks work through, so they must live until those
        // tasks finish. Awaiting inside this block guarantees it; moving the await outside would
        // destroy them too early.
        FightCharacterSoundsLoader playerSounds;
        FightCharacterSoundsLoader enemySounds;
        std::vector<Platform::Task<void>> fighterSounds;
        fighterSounds.push_back(playerSounds.LoadCombatSounds(*player));
        fighterSounds.push_back(enemySounds.LoadCombatSounds(*enemy));
        co_await Platform::Tasks::WhenAll(std::move(fighterSounds));
    }
    if (!m_player.Get() || !m_enemy.Get())
        co_return;

    // Without an intro sequence the intro is over as soon as the fighters are ready.
    if (!m_introSequencer.Get() && !m_skippedEntry)
        EntryEnded();
}

// ---- Intro and start

void CombatController::EntryEnded() {
    // Set for an intro that ran out as well as for a skipped one. It allows the back key in Update
    // and keeps Init from ending the intro a second time.
    m_skippedEntry = true;
    if (ICombatUI* hud = ICombatUI::GetInstance()) {
        hud->ShowStartBanner(false);
        // The canvas was hidden when the fighters had loaded; it has to be back before StartCombat
        // sets up the HUD on it.
        hud->SetCombatCanvasEnabled(true);
    }
    SetShown(m_combatCamera, true);
    StartCombat();
}

// Does not start the fight itself but asks the sequencer to finish. The stage's sequencer is
// looked up here once more in case Awake found none.
void CombatController::OnSkipEntryButtonPressed() {
    if (!m_introSequencer.Get()) {
        if (IArena* arena = m_arena.Get()) {
            if (ICameraSequencer* sequencer = arena->GetSequencer())
                m_introSequencer = Platform::Ref<ICameraSequencer>(*sequencer);
            if (!arena->m_fighterCameraCustomLutTexture.empty()) {
                if (auto* camera = CameraControllerOf(m_combatCamera.Get()))
                    camera->SetLookUpTexture(arena->m_fighterCameraCustomLutTexture);
            }
        }
    }
    if (ICameraSequencer* sequencer = m_introSequencer.Get()) {
        // Only a sequence that is still active is ended, so pressing the button after the intro
        // has no effect.
        if (sequencer->GetGameObject().ActiveInHierarchy())
            sequencer->EndSequence();
    }
}

void CombatController::StartCombat() {
    // In portrait mode no fight starts: the active flag, the start time and the timer stay as they
    // are.
    if (PortraitMode::IsPortraitModeEnabled)
        return;
    FightCharacter* player = m_player.Get();
    FightCharacter* enemy = m_enemy.Get();
    FindInputs();
    // The AIs receive their fighters' values before InitAutoCombatControl enables them, so neither
    // acts on unset tuning. The inputs were looked up just above for the same reason.
    if (IFightCharacterInputAI* ai = m_playerAI.Get(); ai && player)
        ai->SetAICombatValues(player->GetCombatData());
    if (IFightCharacterInputAI* ai = m_enemyAI.Get(); ai && enemy)
        ai->SetAICombatValues(enemy->GetCombatData());

    InitAutoCombatControl();

    if (SoundManager* sound = Sound()) {
        sound->StopSound("ENTRY_MUSIC");
        sound->PlayIncrementalMusic("INGAME_MUSIC", 3.555f, true, 0.3f);
    }
    for (FightCharacter* fighter : {player, enemy}) {
        if (!fighter)
            continue;
        if (auto composer = fighter->GetComponent<ICharacterComposer>())
            composer->SetBloodDecals(1);
    }

    // The start time is stored before the fight becomes active, because GetCurrentCombatTime
    // subtracts it as soon as the flag is set.
    m_combatStartTime = static_cast<float>(Platform::Time::TimeSinceStart());
    SetCombatActive(true);

    // A fight end at or before now (no "s_combat_expire_date" for this
    // fight) would lose the fight in its first frame: it runs untimed.
    const auto end = GlobalInfo::GetInstance().CombatEndTime;
    // The clock is read once, so the test here and the seconds in the trace agree. An end 180
    // seconds ahead sets the timer and traces 180; an end equal to now sets no timer and traces 0.
    const auto now = Platform::Time::WallClock();
    if (end > now) {
        if (Countdown* timer = m_endcombatTimer.Get())
            timer->SetEndDateTime(end);
    } else {
        Platform::Log::Warning(K_TAG, "no fight end time after now; the fight runs untimed");
    }

    if (ICombatUI* hud = ICombatUI::GetInstance())
        hud->InitializeForCombat(0);
    if (TutorialBlockNotStarted()) {
        if (ITutorialManagerCombat* tutorial = ITutorialManagerCombat::GetInstance())
            tutorial->StartTutorialCombatEvent(TutorialCombatEventType::INITIALIZE_AND_MOVEMENT, 0);
    }

    // Traced last, so the auto mode and the time scale are those InitAutoCombatControl settled on,
    // not the ones the scene began with.
    if (Platform::Trace::Active()) {
        const double seconds = std::chrono::duration<double>(end - now).count();
        Platform::Trace::Emit("combat_started",
                              {{"player", player ? player->GetGameObject().GetName() : ""},
                               {"enemy", enemy ? enemy->GetGameObject().GetName() : ""},
                               {"mode", static_cast<int>(GameState::GetLastCombatMode())},
                               {"auto", m_playerAI.Get() && m_playerAI->isAIEnabled},
                               {"time_scale", Platform::Time::TimeScale()},
                               {"timed_seconds", end > now ? seconds : 0.0},
                               {"player_hp", PlayerHitPoints()},
                               {"enemy_hp", EnemyHitPoints()}});
    }
}

// ---- Queries

bool CombatController::CombatSpecialAttackInUse() const {
    // Update leaves the action cameras alone while this holds for either fighter. A missing
    // fighter counts as not attacking.
    const FightCharacter* player = m_player.Get();
    const FightCharacter* enemy = m_enemy.Get();
    return (player && player->doingSpecialAttack) || (enemy && enemy->doingSpecialAttack);
}

// Gives 0 before the start, after the end and also during a pause, because pausing clears the same
// active flag.
float CombatController::GetCurrentCombatTime() const {
    if (!m_isCombatActive)
        return 0;
    return static_cast<float>(Platform::Time::TimeSinceStart()) - m_combatStartTime;
}

std::string CombatController::GetCurrentCombatTimeString() const {
    if (!m_isCombatActive)
        return "[ OUT OF COMBAT ]";
    return TimeUtils::SecondsToMinutes(GetCurrentCombatTime());
}

// Meaningful only after the end: until EndCombat or LeaveCombat sets the duration, it holds its
// initial 0.1.
std::string CombatController::CombatDurationString() const {
    return TimeUtils::SecondsToMinutes(m_combatDuration);
}

// Compares the fighters and needs a winner, so it is false before the end and after a double
// knockout. The null test matters: without it a missing winner would equal a missing player.
bool CombatController::WinnerIsPlayer() const {
    const FightCharacter* winner = m_winner.Get();
    return winner && winner == m_player.Get();
}

float CombatController::PlayerHitPoints() const {
    const FightCharacter* fighter = m_player.Get();
    return fighter ? fighter->HealthPoints : 0.0f;
}

float CombatController::EnemyHitPoints() const {
    const FightCharacter* fighter = m_enemy.Get();
    return fighter ? fighter->HealthPoints : 0.0f;
}

// Counted from the scene's load and not from m_combatStartTime, so the log's times include Init
// and the intro. If the fight starts 12 seconds after the load, a blow 3 seconds into it is logged
// at 15.
double CombatController::TimeSinceCombatStart() const {
    return Platform::Time::TimeSinceLevelLoad();
}

}  // namespace Korvane
