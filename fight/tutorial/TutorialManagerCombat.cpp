/*
 * Drives the first fight's script from movement, through attack and dodge, to the special attacks
 * and the opponent's own skill. Initialize finds the fighters, subscribes to their events and
 * opens the movement stage; after that RunChecks moves the stages on by distance, and the event
 * handlers by hits, dodges and skills. Both sides share the check flags and the subscription
 * handles. Step events put the hints on screen, and m_scriptOver stops the distance checks and
 * drops step events still waiting. StopScript takes the remaining listeners off when the fight
 * ends.
 */
#include "fight/tutorial/TutorialManagerCombat.h"

#include <nlohmann/json.hpp>

#include <string>

#include <glm/geometric.hpp>

#include "combat/CombatController.h"
#include "combat/EAttackType.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterInputAI.h"
#include "combat/FightCharacterInputTutorial.h"
#include "combat/FightCharacterInputUser.h"
#include "combat/Skill.h"
#include "combat/SkillNames.h"
#include "combat/data/CombatData.h"
#include "combat/data/TalentTree.h"
#include "fight/SkillButton.h"
#include "fight/TutorialManager.h"
#include "fight/tutorial/BlockScreenAreaManager.h"
#include "fight/tutorial/TutorialCombatUI.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "TutorialManagerCombat";

// Takes null, so a skill lookup can be passed straight in. Full means the skill's own
// m_damageToCharge.
void FillCharge(Skill* skill) {
    if (skill)
        skill->SetCurrentCharge(skill->m_damageToCharge);
}

}  // namespace

// Decides what the n-th hit on the opponent leads to, counting from 1, and leaves the acting to
// the caller. With plain hits only, the fifth brings the charged lesson and the eighth ends the
// attack lesson. A charged fourth hit clears showChargedAttackTutorial, so a plain fifth then ends
// the lesson without showing the charged one.
TutorialManagerCombat::HitReaction TutorialManagerCombat::ReactToEnemyHit(
    int n, bool charged, bool& showChargedAttackTutorial) {
    HitReaction reaction;
    // Charged hits before the fourth count like plain ones, so the cover on the third comes either
    // way.
    if (charged && n >= 4) {
        showChargedAttackTutorial = false;
        if (n == 4)
            reaction.hideHint = true;
    } else {
        switch (n) {
            case 1:
            case 2:
            case 4:
                reaction.hideHint = true;
                break;
            case 3:
                reaction.hideHint = true;
                reaction.coverAndGodMode = true;
                break;
            case 5:
                reaction.chargedLesson = showChargedAttackTutorial;
                break;
            default:
                break;
        }
    }
    // Read after the flag may have been cleared above. Once the charged lesson has come at hit 5,
    // a charged hit 6 ends it, while plain hits 6 and 7 go on to 8. Hit 4 fails all three tests,
    // even when charged.
    reaction.endLesson = (charged && n >= 5) || (n >= 5 && !showChargedAttackTutorial) || n >= 8;
    return reaction;
}

void TutorialManagerCombat::Awake() {
    ITutorialManagerCombat::SetInstance(this);
}

void TutorialManagerCombat::OnDestroy() {
    // Gives up the slot only while it is still this one's, so a manager registered later stays
    // registered.
    if (ITutorialManagerCombat::GetInstance() == this)
        ITutorialManagerCombat::SetInstance(nullptr);
}

// Fills only references that are still empty, so those already set are kept and a repeated call
// adds no second scripted input.
void TutorialManagerCombat::ResolveFighters() {
    CombatController* combat = CombatController::GetInstance();
    if (!player && combat)
        player = combat->m_player;
    if (!enemy && combat)
        enemy = combat->m_enemy;
    if (FightCharacter* p = player.Get(); p && !playerInput)
        playerInput = p->GetComponent<FightCharacterInputUser>();
    if (FightCharacter* e = enemy.Get()) {
        if (!enemyNormalAI)
            enemyNormalAI = e->GetComponent<FightCharacterInputAI>();
        if (!enemyTutorialAI) {
            enemyTutorialAI = e->GetComponent<FightCharacterInputTutorial>();
            if (!enemyTutorialAI) {
                // An opponent without a scripted input gets one, switched off until
                // ToggleEnemyTutorialAI puts it in place of the normal AI.
                enemyTutorialAI = e->GetGameObject().AddComponent<FightCharacterInputTutorial>();
                if (FightCharacterInputTutorial* scripted = enemyTutorialAI.Get())
                    scripted->SetEnabled(false);
            }
        }
    }
}

// Starts the script. Without both fighters it returns before setting IsTutorialInProcess or
// subscribing to anything. Call it once per fight: a second call would overwrite the handles of
// the first subscriptions, and StopScript could no longer remove those.
void TutorialManagerCombat::Initialize() {
    ResolveFighters();
    FightCharacter* p = player.Get();
    FightCharacter* e = enemy.Get();
    if (!p || !e) {
        Platform::Log::Error(K_TAG, "no fighters; the combat tutorial cannot run");
        return;
    }
    GlobalInfo::GetInstance().IsTutorialInProcess = true;
    ToggleEnemyTutorialAI(true);
    m_enemyHurtLesson =
        e->DamageReceivedTutorial.Add(*this, [this] { OnEnemyHurtInAttackLesson(); });
    m_playerSkill = p->SkillUsedEvent.Add(*this, [this](Skill& s) { OnPlayerSkillUsed(s); });
    m_enemySkill = e->SkillUsedEvent.Add(*this, [this](Skill& s) { OnEnemySkillUsed(s); });
    // The start marker moves to where the player stands now; m_startPoint keeps the same position
    // for a scene without a marker.
    if (Platform::GameObject* start = playerStartPosition.Get())
        start->GetTransform().SetPosition(p->GetTransform().GetPosition());
    else
        Platform::Log::Warning(K_TAG, "no start point; the movement lesson is measured from here");
    m_startPoint = p->GetTransform().GetPosition();
    checkMovementTutorialDistance = true;

    // Buttons are recognised by the skill bound to them, so their order does not matter, but the
    // skills must be bound before this runs.
    for (const auto& component : p->Talents().SkillButtons) {
        auto button = component.As<SkillButton>();
        const Skill* skill = button ? button->BoundSkill() : nullptr;
        if (!skill)
            continue;
        if (skill->m_name == ESkillName::INTERCEPT)
            playerSkillButtonIntercept = button;
        else if (skill->m_name == ESkillName::DEVASTATING_ATTACK)
            playerSkillButtonDevastator = button;
    }
    if (!playerSkillButtonIntercept)
        Platform::Log::Warning(K_TAG, "no intercept button; its lesson is skipped");
    if (!playerSkillButtonDevastator)
        Platform::Log::Warning(K_TAG, "no devastating-attack button; its hints are skipped");

    if (Skill* tremor = EnemySkillTremor()) {
        // A charge cannot go below empty: the tremor is held empty instead
        // until its stage comes.
        tremor->SetCurrentCharge(K_TREMOR_UNUSABLE_CHARGE);
        // While this is set, Update empties the charge every frame; PrepareTremor lifts it.
        m_holdTremor = true;
    } else {
        Platform::Log::Warning(K_TAG,
                               "the opponent has no tremor; the script ends on any special attack");
    }
    // Holds until TryDodge sets the count to 2 for the free fight.
    e->AttacksReceivedToForceAttack = K_NO_FORCED_COUNTER;
    // Both player skills start with a share of their full charge; OnPlayerHurtSpecialChecks fills
    // them up as the opponent weakens.
    if (Skill* intercept = p->Talents().GetSkill(ESkillName::INTERCEPT))
        intercept->SetCurrentCharge(K_INTERCEPT_START_SHARE * intercept->m_damageToCharge);
    if (Skill* devastator = p->Talents().GetSkill(ESkillName::DEVASTATING_ATTACK))
        devastator->SetCurrentCharge(K_DEVASTATOR_START_SHARE * devastator->m_damageToCharge);
    // Stays on until BlockAllScreenExceptInterceptor hides it.
    if (SkillButton* intercept = playerSkillButtonIntercept.Get())
        SetShown(intercept->m_invisibleBlock, true);
    Platform::Trace::Emit("tutorial_combat", {{"stage", "movement"}});
}

// Looked up anew on each call. Null with no opponent or no tremor, so callers must allow for it.
Skill* TutorialManagerCombat::EnemySkillTremor() const {
    FightCharacter* e = enemy.Get();
    return e ? e->Talents().GetSkill(ESkillName::TREMOR) : nullptr;
}

// Switches the scripted and the normal input opposite to each other, so the two do not steer the
// opponent together. The tuning values are written in both directions, so they are already in
// place when the normal AI takes over.
void TutorialManagerCombat::ToggleEnemyTutorialAI(bool toggle) {
    if (FightCharacterInputTutorial* scripted = enemyTutorialAI.Get())
        scripted->SetEnabled(toggle);
    if (FightCharacterInputAI* ai = enemyNormalAI.Get()) {
        ai->SetEnabled(!toggle);
        ai->aggressivity = 0.4f;
        ai->intelligence = 0.3f;
        ai->parry = 0.3f;
    }
}

// Like the cover and attack calls below, this speaks to the scripted input alone and does nothing
// when there is none.
void TutorialManagerCombat::ForceEnemyMove(bool move) {
    if (FightCharacterInputTutorial* scripted = enemyTutorialAI.Get())
        scripted->DoAction(move ? TutorialAIAction::START_MOVEMENT
                                : TutorialAIAction::STOP_MOVEMENT);
}

void TutorialManagerCombat::ForceEnemyCover(bool cover) {
    if (FightCharacterInputTutorial* scripted = enemyTutorialAI.Get())
        scripted->DoAction(cover ? TutorialAIAction::START_COVER : TutorialAIAction::STOP_COVER);
}

void TutorialManagerCombat::ForceEnemyAttack(bool attack) {
    if (FightCharacterInputTutorial* scripted = enemyTutorialAI.Get())
        scripted->DoAction(attack ? TutorialAIAction::ATTACK : TutorialAIAction::STOP_ATTACK);
}

// checkDodgeTutorialDistance alone only keeps the opponent within reach; startDogeTutorial lets
// RunChecks go on to TryDodge. EndAttackLesson sets just the first, so the first attempt waits for
// this call.
void TutorialManagerCombat::EnableDodgeTutorial(bool enable) {
    startDogeTutorial = enable;
    checkDodgeTutorialDistance = enable;
}

void TutorialManagerCombat::EnablePlayerMovement(bool enable) {
    if (FightCharacterInputUser* input = playerInput.Get())
        input->EnableMovement(enable);
}

void TutorialManagerCombat::ShowInterceptTutorialArrow(bool show) {
    if (SkillButton* button = playerSkillButtonIntercept.Get())
        button->m_showTutorialArrow = show;
}

void TutorialManagerCombat::BlockAllScreenExceptInterceptor() {
    SkillButton* button = playerSkillButtonIntercept.Get();
    if (!button) {
        Platform::Log::Warning(K_TAG, "no intercept button to leave free");
        return;
    }
    // Stays 0 by 0 when the button has no frame or the frame has no rectangle.
    glm::vec2 size{0.0f};
    if (Platform::Image* frame = button->m_imageFrame.Get())
        if (auto* rect = frame->GetGameObject().GetComponent<Platform::RectTransform>().Get())
            size = rect->GetSize();
    BlockScreenAreaManager::GetInstance()->MoveColliders(button->GetTransform().GetPosition(),
                                                         size.x, size.y);
    // Undoes what Initialize switched on; moving the screen blocker does not touch the button's
    // own block.
    SetShown(button->m_invisibleBlock, false);
}

// Lets ordinary code start a step event without awaiting it: the caller is not told when the event
// is done.
void TutorialManagerCombat::StartTutorialCombatEvent(TutorialCombatEventType type,
                                                     int delayMilliseconds) {
    StartTutorialCombatEventAsync(type, delayMilliseconds);
}

Platform::Task<void> TutorialManagerCombat::StartTutorialCombatEventAsync(
    TutorialCombatEventType type, int miliSecondsDelay) {
    if (miliSecondsDelay > 0)
        co_await Platform::Tasks::Delay(miliSecondsDelay);
    // Tested after the delay because the script can end during it. A charged lesson or intercept
    // hint still waiting is then dropped, together with its analytics entry.
    if (m_scriptOver)
        co_return;
    const size_t index = static_cast<size_t>(type);
    // A type beyond the list runs no steps but is still reported below.
    if (index < newTutorialCombatEvents.size()) {
        // A copy: a step may edit the list.
        const Platform::UIEvent<> step = newTutorialCombatEvents[index];
        step.Invoke();
    }
    const std::string name = std::string("TUTORIAL_COMBAT_") + ToName(type);
    Platform::Analytics::Instance().NewDesignEvent(name);
    Platform::Trace::Emit("tutorial_combat", {{"event", name}});
}

void TutorialManagerCombat::Update() {
    // Must come before the return below: the free fight runs with the scripted input off, and the
    // tremor has to stay empty there too.
    if (m_holdTremor)
        if (Skill* tremor = EnemySkillTremor())
            tremor->SetCurrentCharge(0.0f);
    const FightCharacterInputTutorial* scripted = enemyTutorialAI.Get();
    if (m_scriptOver || !scripted || !scripted->IsEnabled())
        return;
    RunChecks();
}

// The checks stand in stage order, and one can open the next within the same frame: a player
// already within reach when the movement goal is met starts the attack stage at once.
void TutorialManagerCombat::RunChecks() {
    FightCharacter* p = player.Get();
    FightCharacter* e = enemy.Get();
    if (!p || !e)
        return;
    playerPos = p->GetTransform().GetPosition();
    enemyPos = e->GetTransform().GetPosition();
    const float distance = glm::distance(playerPos, enemyPos);

    if (checkMovementTutorialDistance) {
        const Platform::GameObject* start = playerStartPosition.Get();
        const glm::vec3 from = start ? start->GetTransform().GetPosition() : m_startPoint;
        // Measures the straight distance from the start, not the path walked: with a goal of 2,
        // going 1.5 out and back again leaves it at 0.
        if (glm::distance(playerPos, from) >= maxStartDistance) {
            checkMovementTutorialDistance = false;
            checkAttackTutorialDistance = true;
            ForceEnemyMove(true);
            Platform::Trace::Emit("tutorial_combat", {{"stage", "approach"}});
        }
    }
    // The player's longest reach decides here, while the dodge stage below goes by the opponent's.
    if (checkAttackTutorialDistance && distance <= p->GetCombatData().GetFurthestAttackDistance()) {
        checkAttackTutorialDistance = false;
        checkPlayerTooFarFromEnemy = true;
        ForceEnemyMove(false);
        if (FightCharacterInputUser* input = playerInput.Get())
            m_playerAction = input->OnActionDone.Add(*this, [this] { OnPlayerAction(); });
        StartTutorialCombatEvent(TutorialCombatEventType::ATTACK, 0);
    }
    if (checkDodgeTutorialDistance) {
        // Tested anew every frame, so the opponent follows a player who backs away before the
        // attempt is due.
        if (distance > e->GetCombatData().GetFurthestAttackDistance()) {
            ForceEnemyMove(true);
        } else {
            ForceEnemyMove(false);
            if (startDogeTutorial) {
                // Cleared before the call so that one attempt is judged once. Another needs
                // EnableDodgeTutorial(true).
                checkDodgeTutorialDistance = false;
                TryDodge();
            }
        }
    }
    // With a limit of 6 the warning is off at exactly 6 and on at 6.5.
    if (checkPlayerTooFarFromEnemy)
        if (TutorialCombatUI* ui = tutorialCombatUI.Get())
            SetShown(ui->tooFarFromEnemy, distance > maxPlayerAndEnemyDistance);
}

// Brings back normal speed on the player's first attack, as the attack event may have slowed the
// fight. Other actions leave both the listener and the speed as they are.
void TutorialManagerCombat::OnPlayerAction() {
    FightCharacterInputUser* input = playerInput.Get();
    if (!input || input->LastActionDone != CharacterInputAction::ATTACK)
        return;
    input->OnActionDone.Remove(m_playerAction);
    m_playerAction = 0;
    SetTimeScale(1.0f);
}

void TutorialManagerCombat::OnEnemyHurtInAttackLesson() {
    FightCharacter* p = player.Get();
    FightCharacter* e = enemy.Get();
    if (!p || !e)
        return;
    // Counted first, because ReactToEnemyHit expects the current hit to be included.
    enemyHitsReceived += 1;
    const bool charged = p->GetLastAttackDirection() == EAttackType::LOADED;
    const HitReaction reaction =
        ReactToEnemyHit(enemyHitsReceived, charged, showChargedAttackTutorial);
    if (reaction.hideHint)
        HideHint();
    // The cover goes to the controller and to the scripted input. godMode outlasts this lesson and
    // stays on until TryDodge ends the dodge stage.
    if (reaction.coverAndGodMode) {
        if (FightCharacterController* controller =
                e->GetComponent<FightCharacterController>().Get())
            controller->ForceCover();
        ForceEnemyCover(true);
        e->godMode = true;
    }
    if (reaction.chargedLesson)
        StartTutorialCombatEvent(TutorialCombatEventType::CHARGED_ATTACK,
                                 K_CHARGED_LESSON_DELAY_MS);
    if (reaction.endLesson)
        EndAttackLesson();
}

// Hands over from the attack lesson to the dodge lesson. The hit listener comes off so that later
// hits cannot end the lesson twice. The player's listeners go on before PREPARE_DODGE starts, so a
// hit or dodge staged by that event is noticed.
void TutorialManagerCombat::EndAttackLesson() {
    canShowHandAttack = false;
    if (FightCharacter* e = enemy.Get())
        e->DamageReceivedTutorial.Remove(m_enemyHurtLesson);
    m_enemyHurtLesson = 0;
    checkDodgeTutorialDistance = true;
    if (FightCharacter* p = player.Get()) {
        m_playerHurtDodge =
            p->DamageReceivedTutorial.Add(*this, [this] { OnPlayerHurtInDodgeLesson(); });
        p->godMode = true;
    }
    if (FightCharacterInputUser* input = playerInput.Get())
        m_playerDodge = input->OnDodgeDone.Add(*this, [this] { OnPlayerDodge(); });
    checkPlayerTooFarFromEnemy = false;
    Platform::Trace::Emit("tutorial_combat", {{"stage", "dodge"}});
    StartTutorialCombatEvent(TutorialCombatEventType::PREPARE_DODGE, 0);
}

// Only notes the hit; TryDodge reads the note when it judges the attempt.
void TutorialManagerCombat::OnPlayerHurtInDodgeLesson() {
    hasPlayerReceivedDamage = true;
}

// Judges an attempt by whether the player was hurt since the last one. A hit stops the player's
// movement and stages the DODGE event; no hit ends the dodge lesson and opens the free fight.
void TutorialManagerCombat::TryDodge() {
    if (hasPlayerReceivedDamage) {
        // Reset so that the next attempt counts only new hits.
        hasPlayerReceivedDamage = false;
        EnablePlayerMovement(false);
        StartTutorialCombatEvent(TutorialCombatEventType::DODGE, 0);
        return;
    }
    FightCharacter* p = player.Get();
    FightCharacter* e = enemy.Get();
    if (p) {
        p->DamageReceivedTutorial.Remove(m_playerHurtDodge);
        p->godMode = false;
    }
    m_playerHurtDodge = 0;
    if (FightCharacterInputUser* input = playerInput.Get())
        input->OnDodgeDone.Remove(m_playerDodge);
    m_playerDodge = 0;
    // This was set on the opponent's third hit, the player's at the end of the attack lesson.
    if (e)
        e->godMode = false;
    EnablePlayerMovement(true);
    HideHint();
    SetShown(blockRight, false);
    // With the scripted input off, Update no longer reaches RunChecks, so the distance checks end
    // here as well.
    ToggleEnemyTutorialAI(false);
    if (e)
        e->AttacksReceivedToForceAttack = 2;
    // Added only now, so hits taken during the dodge lesson raise no skill hints.
    if (p)
        m_playerHurtSpecial =
            p->DamageReceivedTutorial.Add(*this, [this] { OnPlayerHurtSpecialChecks(); });
    Platform::Trace::Emit("tutorial_combat", {{"stage", "free_fight"}});
}

// Stays subscribed until TryDodge finds no hit, so every dodge up to then clears the hint and
// restores the speed.
void TutorialManagerCombat::OnPlayerDodge() {
    HideHint();
    SetTimeScale(1.0f);
}

// Runs when the player is hurt but goes by the opponent's health. With a maximum of 200, the
// intercept is filled at 100 or less and the devastating attack at 50 or less. A skill that is
// usable earlier gets its hint before those marks.
void TutorialManagerCombat::OnPlayerHurtSpecialChecks() {
    FightCharacter* p = player.Get();
    FightCharacter* e = enemy.Get();
    if (!p || !e)
        return;
    const float health = e->HealthPoints;
    const float maximum = e->FinalMaxHealthPoints;
    if (!playerUsedIntercept) {
        Skill* intercept = p->Talents().GetSkill(ESkillName::INTERCEPT);
        if (intercept && health <= 0.5f * maximum)
            FillCharge(intercept);
        if (intercept && intercept->IsSkillUsable(*p)) {
            // The whole step event is staged once; later hits only set the arrow again until the
            // skill is used.
            if (!m_interceptHintRaised) {
                m_interceptHintRaised = true;
                StartTutorialCombatEvent(TutorialCombatEventType::PLAYER_INTERCEPT,
                                         K_INTERCEPT_HINT_DELAY_MS);
            } else {
                ShowSkillArrow(playerSkillButtonIntercept.Get(), true);
            }
        }
    }
    if (!playerUsedDevastator) {
        Skill* devastator = p->Talents().GetSkill(ESkillName::DEVASTATING_ATTACK);
        if (devastator && health <= 0.25f * maximum)
            FillCharge(devastator);
        if (devastator && devastator->IsSkillUsable(*p))
            ShowSkillArrow(playerSkillButtonDevastator.Get(), true);
    }
}

// The clearing comes before the skill is looked at, so using a skill other than the hinted one
// also frees the screen and the speed.
void TutorialManagerCombat::OnPlayerSkillUsed(Skill& skill) {
    HideHint();
    BlockScreenAreaManager::GetInstance()->ShowCanvas(false);
    SetTimeScale(1.0f);
    if (skill.m_name == ESkillName::INTERCEPT) {
        ShowSkillArrow(playerSkillButtonIntercept.Get(), false);
        // Once per fight, or a second intercept would add another tremor listener and lose the
        // first one's handle.
        if (!playerUsedIntercept) {
            playerUsedIntercept = true;
            PrepareTremor();
        }
    } else if (skill.m_name == ESkillName::DEVASTATING_ATTACK) {
        ShowSkillArrow(playerSkillButtonDevastator.Get(), false);
        if (!playerUsedDevastator) {
            playerUsedDevastator = true;
            Platform::Analytics::Instance().NewDesignEvent("COMBAT_PLAYER_DEVASTATOR_USED");
        }
    }
}

// Frees the player and hands the opponent to its normal AI at once; the tremor follows after the
// delay.
Platform::Task<void> TutorialManagerCombat::PrepareTremor() {
    SetShown(blockLeft, false);
    SetShown(blockRight, false);
    EnablePlayerMovement(true);
    ToggleEnemyTutorialAI(false);
    co_await Platform::Tasks::Delay(K_TREMOR_DELAY_MS);
    // The script may have ended during the wait, and a listener added now would come after
    // StopScript had removed the others.
    if (m_scriptOver)
        co_return;
    // Has to be lifted along with the filling below, or the next Update would empty the charge
    // again.
    m_holdTremor = false;
    FightCharacter* e = enemy.Get();
    if (!e)
        co_return;
    m_enemyHurtTremor = e->DamageReceivedTutorial.Add(*this, [this] { OnEnemyHurtTryTremor(); });
    FillCharge(EnemySkillTremor());
    Platform::Trace::Emit("tutorial_combat", {{"stage", "tremor"}});
}

// Tries again on each hit the opponent takes, since one try may not succeed; OnEnemySkillUsed
// takes the listener off.
void TutorialManagerCombat::OnEnemyHurtTryTremor() {
    if (FightCharacter* e = enemy.Get())
        e->TryUseSkill(ESkillName::TREMOR);
}

// Ends the script on the first skill the opponent uses, whichever it is, so a fight without a
// tremor can end it too. The player's listeners stay on until StopScript.
void TutorialManagerCombat::OnEnemySkillUsed(Skill& /*skill*/) {
    Platform::Analytics::Instance().NewDesignEvent("COMBAT_ENEMY_TREMOR_USED");
    if (FightCharacter* e = enemy.Get()) {
        e->DamageReceivedTutorial.Remove(m_enemyHurtTremor);
        e->SkillUsedEvent.Remove(m_enemySkill);
    }
    m_enemyHurtTremor = m_enemySkill = 0;
    m_holdTremor = false;
    // Also makes a PrepareTremor still in its delay give up.
    m_scriptOver = true;
    HideHint();
    if (TutorialCombatUI* ui = tutorialCombatUI.Get())
        SetShown(ui->pauseButton, true);
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
    Platform::Trace::Emit("tutorial_combat", {{"stage", "over"}});
}

void TutorialManagerCombat::SetLastCompletedBlock(int blockIndex) {
    Platform::Analytics::Instance().NewDesignEvent(std::string("Finalizar ") +
                                                   ToName(static_cast<ETutorialBlock>(blockIndex)));
    // The fight is over, on its timer too: the lesson stops where it is, and
    // nothing of it goes on over the results.
    StopScript();
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
    TutorialManager::GetInstance()->SetLastCompletedBlock(blockIndex);
}

// Can follow an end that OnEnemySkillUsed already made; the trace is then not sent a second time.
// The check flags are cleared as well as m_scriptOver, so no stage is left open.
void TutorialManagerCombat::StopScript() {
    if (!m_scriptOver)
        Platform::Trace::Emit("tutorial_combat", {{"stage", "over"}});
    m_scriptOver = true;
    m_holdTremor = false;
    checkMovementTutorialDistance = false;
    checkAttackTutorialDistance = false;
    checkDodgeTutorialDistance = false;
    checkPlayerTooFarFromEnemy = false;
    startDogeTutorial = false;
    if (FightCharacter* p = player.Get()) {
        p->DamageReceivedTutorial.Remove(m_playerHurtSpecial);
        p->DamageReceivedTutorial.Remove(m_playerHurtDodge);
        p->SkillUsedEvent.Remove(m_playerSkill);
    }
    if (FightCharacter* e = enemy.Get()) {
        e->DamageReceivedTutorial.Remove(m_enemyHurtLesson);
        e->DamageReceivedTutorial.Remove(m_enemyHurtTremor);
        e->SkillUsedEvent.Remove(m_enemySkill);
    }
    if (FightCharacterInputUser* input = playerInput.Get()) {
        input->OnActionDone.Remove(m_playerAction);
        input->OnDodgeDone.Remove(m_playerDodge);
    }
    // Zeroed together after the removals, so a repeated call does not hand in old handles.
    m_playerHurtSpecial = m_playerHurtDodge = m_playerSkill = m_enemyHurtLesson =
        m_enemyHurtTremor = m_enemySkill = m_playerAction = m_playerDodge = 0;
    HideHint();
    if (TutorialCombatUI* ui = tutorialCombatUI.Get())
        SetShown(ui->tooFarFromEnemy, false);
}

// Also restarts the overlay's repeat timer, so a hidden attack hint waits its full interval before
// returning.
void TutorialManagerCombat::HideHint() {
    if (TutorialCombatUI* ui = tutorialCombatUI.Get())
        ui->ShowTextAndAnimation(false);
}

void TutorialManagerCombat::SetTimeScale(float scale) {
    if (CombatController* combat = CombatController::GetInstance())
        combat->SetCombatTimeScale(scale);
}

// Takes null, because Initialize only warns when a skill button is missing.
void TutorialManagerCombat::ShowSkillArrow(SkillButton* button, bool show) {
    if (button)
        button->m_showTutorialArrow = show;
}

}  // namespace Korvane
