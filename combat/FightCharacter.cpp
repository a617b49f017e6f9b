/*
 * Runs one fighter's side of a fight: hit points, blows, bleeding, stun, roll and hand objects. A
 * blow starts on the struck fighter, whose HasBeenAttacked has the attacker roll the damage into
 * its own m_currentAttackDamage and then applies it through Hurt. Bleeding reads that same record
 * and sends its ticks through Hurt as well. BlowEnded, called on the attacker, closes the blow by
 * reading and clearing the opponent's LastAttackHurt. Both fighters reach each other through
 * m_enemy, which has to be set before blows are exchanged. Timed effects run as routines beside
 * this.
 */
#include "combat/FightCharacter.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterNumbers.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/ICharacterComposer.h"
#include "combat/ICombatBuffManagerUI.h"
#include "combat/ICombatUI.h"
#include "combat/IFightCameraController.h"
#include "combat/Skill.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatData.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterData.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animation.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightCharacter";
constexpr float K_MIN_DAMAGE_TEXT_INTERVAL = 0.1f;
constexpr float K_SECONDS_BETWEEN_BLEEDING_TICKS = 1.0f;
constexpr float K_ROLL_WINDOW_SECONDS = 1.0f;

// The tree's calls on its fighter and its special attacks.
const bool kTalentTreeHooksRegistered = [] {
    // Runs during static initialization, so the talent tree can call back into fighters and
    // special attacks before the first fighter wakes.
    TalentTree::FighterHooks hooks;
    hooks.isPlayer = [](const FightCharacter& fighter) { return fighter.IsPlayer(); };
    hooks.init = [](FightCharacter& fighter, bool waitForTexture) { fighter.Init(waitForTexture); };
    // Hands the tree a snapshot of the values its passive bonuses depend on; it has to be asked
    // again after hit points change.
    hooks.passives = [](const FightCharacter& fighter) {
        TalentTree::FighterPassives passives;
        passives.healthShare = fighter.GetHealthPointsShare();
        passives.demoralizingHowlMultiplier = fighter.m_demoralizingHowlActiveDamageMultiplier;
        passives.blindRageMultiplier = fighter.m_blindRageActiveDamageMultiplier;
        return passives;
    };
    hooks.rollConsumed = [](FightCharacter& fighter, float cooldown) {
        if (auto* buffs = ICombatBuffManagerUI::GetInstance())
            buffs->ShowBuff(ICombatBuffManagerUI::EType::DEBUFF, fighter.m_characterIndex,
                            ICombatBuffManagerUI::ECondition::ROLL, cooldown);
        CombatActionsLogger::GetInstance()->SetRollConsumedLog(fighter.GetGameObject().GetName());
    };
    hooks.resetSkillTime = [](Skill& skill) { skill.ResetTime(); };
    hooks.startSkillEffect = [](Skill& skill, FightCharacter& user) { skill.StartEffect(user); };
    TalentTree::SetFighterHooks(std::move(hooks));
    return true;
}();

template <class T>
T* Find(const Platform::Component& owner) {
    return owner.GetComponent<T>().Get();
}

}  // namespace

void FightCharacter::Awake() {
    (void)kTalentTreeHooksRegistered;
    RegisterBlowEvents();
    BindRecordsByIndex();
    SubscribeServerEvents();
    AwakeEquipment();
}

void FightCharacter::SetCharacterData(CharacterData* record) {
    // The record's tree forgets this fighter when it takes another record.
    if (m_characterData && m_characterData != record &&
        m_characterData->Talents().Character.Get() == this)
        m_characterData->Talents().Character = Platform::Ref<FightCharacter>();
    // The record is only pointed to, not owned. With null the fighter falls back to its own
    // m_unboundTalents.
    m_characterData = record;
    if (record)
        record->Talents().SetCharacter(Platform::Ref<FightCharacter>(this));
}

// Callers get a usable tree even before a record is bound. Changes made to the unbound tree are
// not carried over when a record arrives later.
TalentTree& FightCharacter::Talents() {
    return m_characterData ? m_characterData->Talents() : m_unboundTalents;
}

const TalentTree& FightCharacter::Talents() const {
    return m_characterData ? m_characterData->Talents() : m_unboundTalents;
}

// The data manager must already exist. The side follows IsPlayer, so both fighters run the same
// code on different data.
CombatData& FightCharacter::GetCombatData() const {
    auto* manager = CombatDataManager::GetInstance();
    return IsPlayer() ? manager->PlayerCombatData() : manager->EnemyCombatData();
}

FightCharacterController* FightCharacter::Controller() const {
    return Find<FightCharacterController>(*this);
}

const std::string& FightCharacter::ObjectName() const {
    return GetGameObject().GetName();
}

// ---- Hit points

void FightCharacter::Init(bool /*waitForTexture*/) {
    // The event comes last so that its listeners find the hit points and attack speed of the new
    // fight already in place.
    ResetAll();
    InitPickableObjects();
    InitMaxHealthPoints();
    InitAttackSpeed();
    Talents().ResetSkillTimes();
    OnCharacterInit.Invoke();
}

void FightCharacter::InitMaxHealthPoints() {
    // Allows the missing-maximum error to be logged once more for the new fight.
    m_noMaximumLogged = false;
    // Outside a fight the hit points keep their present values, and the event below still reports
    // them.
    if (CombatController::GetInstance()) {
        CombatData& data = GetCombatData();
        FinalMaxHealthPoints = data.GetDataFromDictionary(EValueType::HITPOINTS);
        HealthPoints = data.GetDataFromDictionary(EValueType::INIT_HITPOINTS);
    }
    // The threshold is kept in whole hit points; Hurt starts the tense music when a hit carries
    // the fighter down across it.
    m_healthPointsToIncrementMusic =
        FightNumbers::RoundHalfEvenToInt(hpBarPercentageToIncrementMusic * FinalMaxHealthPoints);
    InitHealthPoints.Invoke(m_characterIndex, HealthPoints, FinalMaxHealthPoints);
}

float FightCharacter::GetHealthPointsShare() const {
    // Without a maximum (no "hitpoints" in the fight data) a share means
    // nothing; full health is the reading that changes no rule.
    if (!(FinalMaxHealthPoints > 0)) {
        if (!m_noMaximumLogged) {
            Platform::Log::Error(K_TAG,
                                 ObjectName() + ": no maximum hit points; hit-point shares read 1");
            m_noMaximumLogged = true;
        }
        return 1;
    }
    return HealthPoints / FinalMaxHealthPoints;
}

// ---- A blow

EListType FightCharacter::GetDamageListType(bool breakCover) const {
    const FightCharacter* defender = m_enemy.Get();
    // A cover counts only against a blow that does not break it. Without an opponent the normal
    // damage list is used.
    const bool blocked = defender && defender->IsInCover() && !breakCover;
    return blocked ? EListType::BLOCKED_DAMAGE : EListType::NORMAL_DAMAGE;
}

bool FightCharacter::IsInCover() const {
    const FightCharacterController* controller = Controller();
    return controller && controller->IsInCover();
}

bool FightCharacter::GetLastAttackBreakCover() const {
    const FightCharacterController* controller = Controller();
    return controller && controller->GetLastAttackBreakCover();
}

EAttackType FightCharacter::GetLastAttackDirection() const {
    const FightCharacterController* controller = Controller();
    // CENTER is also the answer without a controller; CalculateDamageDirection leaves that
    // direction unturned.
    return controller ? controller->GetLastAttackDirection() : EAttackType::CENTER;
}

// Rolls the attacker's next blow from the prepared lists of its fight data and stores the result.
// The defender's cover is read here, so this must run before that cover is broken.
void FightCharacter::SetLastAttackDamage(bool canBeCrit, bool canBleed, bool breakCover,
                                         bool canMiss) {
    CombatData& data = GetCombatData();
    TalentTree& talents = Talents();

    // Starts from an empty record, so neither a critical mark nor bleeding from the previous blow
    // carries over.
    m_currentAttackDamage = TAttackDamage{};
    // A random tag that StartBleeding passes on, so logged ticks can be matched to their blow.
    m_currentAttackDamage.attackId = Platform::Random::Range(0.0f, 10000.0f);
    m_currentAttackDamage.hasBeenUsed = false;

    float base = static_cast<float>(data.GetNextValueFromList(GetDamageListType(breakCover)));
    // Every roll list advances once per blow, whether or not its roll applies.
    const int criticalRoll = data.GetNextValueFromList(EListType::CRITICAL_CHANCE_ROLLS);
    if (criticalRoll == 1 && canBeCrit) {
        base = data.GetDataFromDictionary(EValueType::CRITICAL_DAMAGE_MULTIPLIER) * base;
        m_currentAttackDamage.isCritical = true;
    }
    const float skills = talents.GetDamageMultiplierFromActiveSkills();
    const float passives = talents.GetDamagePlusInCombat();
    // The multipliers stack: a base of 10, doubled to 20 by a critical hit, with skills 1.5 and
    // passives 1.2 gives 20 * 1.8 = 36.
    float damage = base * (skills * passives);
    const int missRoll = data.GetNextValueFromList(EListType::MISS_CHANCE_ROLLS);
    if (missRoll == 1 && canMiss)
        damage = 0;

    m_currentAttackDamage.damage = damage;
    m_currentAttackDamage.skillsMultiplier = skills;
    m_currentAttackDamage.passivesMultiplier = passives;
    m_currentAttackDamage.totalMultiplier = 1;

    // Only a miss roll of exactly 0 lets a blow bleed (an absent list's -1
    // does not), and never a blow taken on an unbroken cover.
    const FightCharacter* defender = m_enemy.Get();
    const bool blocked = defender && defender->IsInCover() && !breakCover;
    // Leaves before the talents are asked, so ShouldThisAttackBleed is consulted only for a blow
    // that is able to bleed.
    if (!canBleed || missRoll != 0 || blocked)
        return;
    if (!talents.ShouldThisAttackBleed())
        return;
    const float multiplier = talents.GetBleedingMultiplier();
    const float duration = talents.GetBleedingDuration();
    // x holds the whole bleeding damage and y its seconds: damage 20 with multiplier 0.5 and
    // duration 5 gives (10, 5). If either factor is 0 the pair stays empty.
    if (multiplier != 0 && duration != 0)
        m_currentAttackDamage.bleed = glm::vec2(damage * multiplier, duration);
}

float FightCharacter::HasBeenAttacked(bool /*byRightHand*/, Platform::Collider* injuredCollider,
                                      bool isNormalAttack, bool reproduceDefaultInjuredAnimation) {
    // -1 tells the caller that the blow did not count because the fight is not running, as opposed
    // to the 0 of a miss.
    if (auto* combat = CombatController::GetInstance(); combat && !combat->IsCombatActive())
        return -1;
    FightCharacter* attacker = m_enemy.Get();
    if (!attacker) {
        Platform::Log::Error(K_TAG, ObjectName() + ": attacked with no opponent set");
        return 0;
    }

    const bool breakCover = attacker->GetLastAttackBreakCover();
    // The attacker rolls, since its lists and talents decide the damage. Any blow may be critical,
    // but only a normal attack may bleed or miss.
    attacker->SetLastAttackDamage(true, isNormalAttack, breakCover, isNormalAttack);
    attacker->m_currentAttackDamage.hasBeenUsed = true;
    const glm::vec3 direction = CalculateDamageDirection(attacker->GetLastAttackDirection());

    auto* sounds = Find<FightCharacterSoundsPlayer>(*this);
    // Read once, before BreakCover below can change the answer.
    const bool inCover = IsInCover();
    if (inCover && sounds)
        sounds->PlayCoverSoundFX();

    float damage = attacker->m_currentAttackDamage.damage;
    m_lastDamageReceivedType =
        inCover && !breakCover ? EDamageReceivedType::COVER : EDamageReceivedType::NORMAL;
    // Catches a miss and a NaN alike. Nothing is hurt, and clearing the flag keeps BlowEnded from
    // counting the blow as a hit.
    if (!(damage > 0)) {
        LastAttackHurt = false;
        return std::isnan(damage) ? 0.0f : damage;
    }

    // Drawn for every hurting blow so a seeded fight draws the same sequence.
    const bool hurtRoll = Platform::Random::Range(0.0f, 1.0f) <= 0.5f;
    // About half of the hurting blows are voiced, and all of them once health is under 35 percent.
    // The share is the one before this blow, because Hurt runs later.
    if ((hurtRoll || GetHealthPointsShare() < 0.35f) && sounds)
        sounds->PlayHurtFX();

    FightCharacterController* controller = Controller();
    // The cover is broken before the injured reaction is requested, so the reaction starts from an
    // open stance.
    if (breakCover && controller)
        controller->BreakCover();
    if (reproduceDefaultInjuredAnimation && controller)
        controller->SetInjured(true, direction, injuredCollider);

    // Stays set on the struck fighter until the attacker's BlowEnded reads and clears it.
    LastAttackHurt = true;
    Hurt(damage, false);
    if (auto* hitSounds = Find<FightCharacterSoundsPlayer>(*this))
        hitSounds->PlayHitSoundFX();

    // The attacker may be gone if the blow ended the fight and its scene.
    if (FightCharacter* source = m_enemy.Get()) {
        const glm::vec2 bleed = source->m_currentAttackDamage.bleed;
        // Compares the squared length with a tiny limit, which tests whether the blow carries
        // bleeding at all.
        if (glm::dot(bleed, bleed) >= 1e-10f)
            StartBleeding(1, source->m_currentAttackDamage.attackId);
    }
    // Returns the rolled damage, which can differ from the hit points lost: Hurt raises small
    // amounts to 1, and a talent may soften a killing blow.
    return damage;
}

// Called on the attacker: a blow that carried damage but met an unbroken cover makes it recoil. A
// miss does not, since its damage is 0.
void FightCharacter::HasAttacked(PickableObject* /*pickableObject*/) {
    const FightCharacter* defender = m_enemy.Get();
    if (!defender || !defender->IsInCover() || GetLastAttackBreakCover())
        return;
    if (!(m_currentAttackDamage.damage > 0))
        return;
    if (FightCharacterController* controller = Controller())
        controller->SetAttackRejected(true, static_cast<int>(GetLastAttackDirection()));
}

// Turns the attacker's forward vector about the vertical axis by the side of the blow. Forward (0,
// 0, 1) turned by 90 degrees becomes (1, 0, 0), and by -90 degrees (-1, 0, 0). A heavy blow counts
// as coming from the right.
glm::vec3 FightCharacter::CalculateDamageDirection(EAttackType attackSide) const {
    const FightCharacter* attacker = m_enemy.Get();
    glm::vec3 direction = attacker ? attacker->GetTransform().Forward() : glm::vec3(0, 0, 1);
    float degrees = 0;
    switch (attackSide) {
        case EAttackType::UP_RIGHT:
        case EAttackType::DOWN_RIGHT:
        case EAttackType::LOADED:
            degrees = 90;
            break;
        case EAttackType::UP_LEFT:
        case EAttackType::DOWN_LEFT:
            degrees = -90;
            break;
        default:
            return direction;
    }
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * direction;
}

// ---- Damage

void FightCharacter::Hurt(float finalDamage, bool isBleedingDamage) {
    // The shared end of blows and bleeding ticks. Once the fight has stopped, neither changes hit
    // points any more.
    CombatController* combat = CombatController::GetInstance();
    if (combat && !combat->IsCombatActive())
        return;
    FightCharacterController* controller = Controller();
    // A fighter in the middle of its special attack takes no damage and is taken out of the
    // injured state.
    if (doingSpecialAttack) {
        if (controller)
            controller->SetInjured(false);
        return;
    }

    TalentTree& talents = Talents();
    // At least 1 (NaN too): every blow that lands costs something.
    float charge = finalDamage >= 1 ? finalDamage : 1.0f;
    // Kept because the music and death checks below look for a threshold crossed by this hit, not
    // merely for low hit points.
    const float before = HealthPoints;
    bool cheatDeathUsed = false;
    // Asked only for a blow that would kill, god mode included.
    if (charge >= before && talents.GetCheatDeathProc()) {
        // Leaves exactly 1 hit point: with 30 left and a blow of 50, the charge becomes 29.
        charge = before - 1;
        cheatDeathUsed = true;
    }
    // God mode skips the loss and the charging of special attacks; the damage text and the events
    // still follow.
    if (!godMode) {
        HealthPoints -= charge;
        ChargeSkills(charge);
    }
    if (cheatDeathUsed)
        CombatActionsLogger::GetInstance()->SetCheatDeathUsedLog(ObjectName());

    StartRoutine(ShowDamageText(charge, isBleedingDamage, std::string(), false));

    // Both fighters' hit points are announced, the struck one first, so listeners can refresh both
    // sides after one hit.
    DamageReceived.Invoke(m_characterIndex, HealthPoints);
    FightCharacter* opponent = m_enemy.Get();
    if (opponent)
        DamageReceived.Invoke(opponent->m_characterIndex, opponent->HealthPoints);
    DamageReceivedTutorial.Invoke();

    const float musicStep = static_cast<float>(m_healthPointsToIncrementMusic);
    // Fires on the crossing alone: with a step of 50, a fall from 60 to 45 starts the music and a
    // further fall to 40 does not. A killing blow is left out.
    if (HealthPoints > 0 && HealthPoints <= musicStep && before > musicStep) {
        if (auto* sound = SoundManager::GetInstance())
            sound->PlayIncrementalMusic("INGAME_MUSIC", 3.555f, true, 0.3f);
    }

    // Needs hit points above 0 beforehand, so later damage cannot end the fight a second time.
    if (before > 0 && HealthPoints <= 0) {
        if (controller)
            controller->SetInjured(true);
        HasLost = true;
        if (auto* sounds = Find<FightCharacterSoundsPlayer>(*this))
            sounds->PlayCharacterDeathFX();
        if (combat)
            combat->EndCombat();
    }

    // Shakes the camera of the special attack that landed this blow, testing the attacker's
    // counters in a fixed order so that one camera at most is chosen. The counters must still be
    // set here; ResetSpecialAttackDamages clears them when the blow ends.
    if (!isBleedingDamage && combat && opponent) {
        const TalentTree& attackerTalents = opponent->Talents();
        Platform::GameObject* camera = nullptr;
        if (attackerTalents.m_devastatingAttack > 0)
            camera = combat->m_devastatingAttackCamera.Get();
        else if (attackerTalents.m_intercept > 0)
            camera = combat->m_interceptCamera.Get();
        else if (attackerTalents.m_bleedingStrike > 0)
            camera = combat->m_bleedingStrikeCamera.Get();
        if (camera) {
            if (auto shaker = camera->GetComponent<IFightCameraController>())
                StartRoutine(shaker->Shake());
        }
    }

    // Runs after the loss so the blood matches the new share of health.
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetBloodDecals(GetHealthPointsShare());
}

// A fighter's special attacks charge by the damage it receives, with the same amount added to each
// of them. Empty entries are skipped.
void FightCharacter::ChargeSkills(float charge) {
    for (auto& [name, skill] : Talents().SkillsDictionary) {
        if (skill)
            skill->SetCurrentCharge(skill->CurrentCharge() + charge);
    }
}

// The message is taken by value because the routine goes on after its caller's text may be gone.
Platform::Routine FightCharacter::ShowDamageText(float finalDamage, bool isBleeding,
                                                 std::string message, bool isReflected) {
    const float now = static_cast<float>(Platform::Time::TimeSinceLevelLoad());
    // Two texts requested at 5.00 and 5.04 seconds would overlap, so the second waits 0.1 and
    // appears at about 5.14.
    const bool tooSoon = now - m_lastDamageTextSpawnTime < K_MIN_DAMAGE_TEXT_INTERVAL;
    // Noted before waiting, so a text started meanwhile is spaced from this one.
    m_lastDamageTextSpawnTime = now;
    co_await Platform::WaitForSeconds(tooSoon ? K_MIN_DAMAGE_TEXT_INTERVAL : 0.0f);

    ICombatUI* hud = ICombatUI::GetInstance();
    if (!hud)
        co_return;
    // Looked up after the wait, so the critical mark is the one the opponent's record holds at
    // that moment. Bleeding and reflected damage are not shown as critical.
    const FightCharacter* opponent = m_enemy.Get();
    const bool critical =
        opponent && opponent->m_currentAttackDamage.isCritical && !isBleeding && !isReflected;
    ICombatPlayerInfoUI* panel = hud->GetPlayerInfo(m_characterIndex);
    if (!panel)
        co_return;
    const auto* composer = Find<ICharacterComposer>(*this);
    // Without a composer there is no head position to ask for, so the text rises from the object's
    // own position.
    const glm::vec3 position =
        composer ? composer->GetHeadBonePosition() : GetTransform().GetPosition();
    panel->SpawnUIText(m_characterIndex, position, FightNumbers::TruncateToInt(finalDamage),
                       critical, ICombatPlayerInfoUI::EUIInfoTextType::DAMAGE, message);
}

void FightCharacter::BlowEnded() {
    FightCharacter* opponent = m_enemy.Get();
    // The tree learns whether the blow hurt before the flag is cleared for the next one.
    Talents().BlowEnded(opponent && opponent->LastAttackHurt);
    if (opponent)
        opponent->LastAttackHurt = false;
    ResetSpecialAttackDamages();
}

void FightCharacter::ResetSpecialAttackDamages() {
    // Only the critical mark is dropped; damage and bleeding stay in the record until the next
    // roll replaces it.
    m_currentAttackDamage.isCritical = false;
    TalentTree& talents = Talents();
    talents.m_devastatingAttack = 0;
    talents.m_intercept = 0;
    talents.m_bleedingStrike = 0;
    talents.m_hemorrhage = 0;
}

// ---- Bleeding

void FightCharacter::StartBleeding(float extraDamageMultiplier, float attackId) {
    const FightCharacter* source = m_enemy.Get();
    if (!source) {
        Platform::Log::Error(K_TAG, ObjectName() + ": bleeding with no opponent set");
        return;
    }
    const glm::vec2 bleed = source->m_currentAttackDamage.bleed;
    // Must not be 0, since the total is divided by it below. SetLastAttackDamage stores bleeding
    // only with a non-zero duration.
    const float duration = bleed.y;
    // At least the duration, so every tick does at least 1.
    const float total = std::max(bleed.x * extraDamageMultiplier, duration);
    if (auto* buffs = ICombatBuffManagerUI::GetInstance())
        buffs->ShowBuff(ICombatBuffManagerUI::EType::DEBUFF, m_characterIndex,
                        ICombatBuffManagerUI::ECondition::BLEED, duration);
    // A total of 12 over 5 seconds is 2.4 a second, which becomes 2 a tick. A total of 2 over 5
    // seconds was first raised to 5, giving 1 a tick.
    const int damagePerTick = FightNumbers::RoundHalfEvenToInt(total / duration);
    const int totalSeconds = FightNumbers::TruncateToInt(duration);
    // Started beside any bleeding already running, so several wounds tick independently.
    StartRoutine(Bleed(damagePerTick, totalSeconds, total, attackId));
}

Platform::Routine FightCharacter::Bleed(int damagePerTick, int totalSeconds, float totalDamage,
                                        float attackId) {
    // An id of -1 asks for a fresh random one; otherwise the ticks carry the id of their blow.
    const float bleedId = attackId == -1 ? Platform::Random::Range(0.0f, 10000.0f) : attackId;
    if (auto* particles = Find<FightCharacterParticlesController>(*this))
        particles->PlayParticles(EParticleFX::BLEED, true, false);
    int tick = 1;
    for (int i = 0; i < totalSeconds; ++i) {
        // Waits before the damage, so the first tick falls one second after the wound.
        co_await Platform::WaitForSeconds(K_SECONDS_BETWEEN_BLEEDING_TICKS);
        Hurt(static_cast<float>(damagePerTick), true);
        // The opponent is looked up again at each tick because it may have gone during the wait.
        const FightCharacter* source = m_enemy.Get();
        // Ticks are logged even when Hurt ignored them; during a special attack the entry is
        // marked "invulnerability".
        CombatActionsLogger::GetInstance()->SetBleedingLog(
            source ? source->ObjectName() : std::string(), totalDamage,
            static_cast<float>(totalSeconds), static_cast<float>(damagePerTick), bleedId, tick,
            K_SECONDS_BETWEEN_BLEEDING_TICKS, doingSpecialAttack ? "invulnerability" : "");
        ++tick;
        // Death ends the bleeding early, and the particles are still stopped below.
        if (HealthPoints <= 0)
            break;
    }
    if (auto* particles = Find<FightCharacterParticlesController>(*this)) {
        particles->StopParticles(EParticleFX::BLEED, false);
        particles->DisableParticleSystemObjectWithWaitTime(EParticleFX::BLEED, 2);
    }
}

// ---- Stun

void FightCharacter::SetIsStunned(bool value) {
    // Set before the effect is looked up, so the stun counts even for a fighter without one.
    m_isStunned = value;
    // Without the effect object only the visuals are skipped.
    Platform::GameObject* effect = m_stunnedEffect.Get();
    if (!effect)
        return;
    Platform::Animation* animation = effect->GetComponent<Platform::Animation>().Get();
    auto* particles = Find<FightCharacterParticlesController>(*this);
    if (value) {
        // The object is switched on before its animation plays and, in the other branch, off only
        // after it has stopped.
        effect->SetActive(true);
        if (animation)
            animation->Play();
        if (particles)
            particles->PlayParticles(EParticleFX::STUN, true, false);
    } else {
        if (animation)
            animation->Stop();
        if (particles)
            particles->StopParticles(EParticleFX::STUN, false);
        effect->SetActive(false);
    }
}

Platform::Routine FightCharacter::Stun() {
    SetIsStunned(true);
    // A stunned fighter stops using what it holds, so an interrupted attack does not leave its
    // hand objects in use.
    SetRightHandObjectInUseOff(std::string());
    SetLeftHandObjectInUseOff();
    // Elapsed time starts over for this run of the routine and then grows by frame time, so the
    // stun ends on the first frame at or past StunTime.
    m_currentStunTime = 0;
    // StunTime is read every frame: a stun added meanwhile lengthens this one.
    while (m_currentStunTime < StunTime) {
        m_currentStunTime += Platform::Time::DeltaTime();
        co_await Platform::WaitForEndOfFrame{};
    }
    // Cleared so that time left from this stun is not added to a later one.
    StunTime = 0;
    SetIsStunned(false);
}

void FightCharacter::CallStun(float stunTime) {
    StunTime = stunTime;
    // The earlier routine must be stopped first: on finishing it would zero StunTime and lift the
    // new stun. A new call replaces the remaining time and does not add to it.
    StopRoutine(m_stunRoutine);
    m_stunRoutine = StartRoutine(Stun());
}

// ---- Roll

void FightCharacter::RollCharacterIfPossible() {
    // Both the fighter's own permission and the talent tree's cooldown have to allow the roll. A
    // refusal clears the animation request but leaves a roll in progress alone.
    if (CanUseRoll && Talents().IsRollAvailableToUse()) {
        IsRolling = true;
        SetRollAnimation = true;
        StartRoutine(ResetIsRolling());
    } else {
        SetRollAnimation = false;
    }
}

// Ends the roll after a second even if the clip's own event does not arrive.
Platform::Routine FightCharacter::ResetIsRolling() {
    co_await Platform::WaitForSeconds(K_ROLL_WINDOW_SECONDS);
    IsRolling = false;
    SetRollAnimation = false;
}

// Lets the clip close the roll earlier than the timer; both clear the same two flags.
void FightCharacter::ResetIsRollingFromAnimation() {
    IsRolling = false;
    SetRollAnimation = false;
}

void FightCharacter::PlayEvadeSound() {
    if (auto* sound = SoundManager::GetInstance())
        sound->Play3DFX("EVADE", GetTransform().GetPosition(), false, 1.0f, EVolumeType::CombatFX);
}

// ---- Hand objects

void FightCharacter::SetRightHandObjectInUseOff(const std::string& lastSkillAttack) {
    // Uses of the right hand object are counted: after two activations the first call leaves it in
    // use and the second releases it.
    --m_rightHandObjectActivations;
    if (m_rightHandObjectActivations > 0)
        return;
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetPickableObjectInUse(true, false, false, lastSkillAttack == "LAST_ATTACK");
}

// The left hand keeps no count, so a single call releases its object.
void FightCharacter::SetLeftHandObjectInUseOff() {
    if (auto* composer = Find<ICharacterComposer>(*this))
        composer->SetPickableObjectInUse(false, false, false, false);
}

void FightCharacter::TremorDeactivated() {
    // A fighter without this special attack has nothing to reset; otherwise its charge starts over
    // once the effect has ended.
    if (Skill* tremor = Talents().GetSkill(ESkillName::TREMOR))
        tremor->ResetCharge();
}

}  // namespace Korvane
