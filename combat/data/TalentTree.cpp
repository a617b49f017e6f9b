/*
 * Works out a fighter's talent effects from the tree's own factors and flags, the fight data of
 * its side and the hooks registered from above. SetCharacter has to come first, since it picks the
 * record that the passive factor, the rolls and the bleeding values are read from. Chance rolls
 * take the next entry of a list, so asking has a side effect, while plain values can be read
 * repeatedly. Each hook is tested before its call, so one that is not registered just skips its
 * step.
 */
#include "combat/data/TalentTree.h"

#include "combat/data/CombatData.h"
#include "combat/data/CombatDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progression/data/TalentDef.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "TalentTree";
constexpr float K_VALUE_NOT_FOUND = -404.0f;
constexpr int K_LIST_NOT_FOUND = -1;

// A function-local static is built on first use, so registration works even during another file's
// static initialisation. One set of hooks serves every tree.
TalentTree::FighterHooks& Hooks() {
    static TalentTree::FighterHooks hooks;
    return hooks;
}

TalentTree::TalentUpgradeSender& UpgradeSender() {
    static TalentTree::TalentUpgradeSender sender;
    return sender;
}

// An unbound tree reads as a side without data: lists -1, values -404.
float ValueOf(const CombatData* data, EValueType type) {
    if (!data) {
        Platform::Log::Error(K_TAG, "no fight data bound; value read as -404");
        return K_VALUE_NOT_FOUND;
    }
    return data->GetDataFromDictionary(type);
}

int NextValueOf(CombatData* data, EListType type) {
    if (!data) {
        Platform::Log::Error(K_TAG, "no fight data bound; list read as -1");
        return K_LIST_NOT_FOUND;
    }
    return data->GetNextValueFromList(type);
}

}  // namespace

void TalentTree::SetFighterHooks(FighterHooks hooks) {
    Hooks() = std::move(hooks);
}

const TalentTree::FighterHooks& TalentTree::GetFighterHooks() {
    return Hooks();
}

void TalentTree::SetTalentUpgradeSender(TalentUpgradeSender sender) {
    UpgradeSender() = std::move(sender);
}

// A null fighter or a running creation scene returns early and leaves combatData as it was.
// Without an isPlayer hook the fighter is put on the enemy's side. The pointer goes to a record
// inside the manager, so contents replaced there later are seen without binding again.
void TalentTree::SetCharacter(Platform::Ref<FightCharacter> character) {
    Character = std::move(character);
    FightCharacter* fighter = Character.Get();
    if (!fighter)
        return;
    const auto& hooks = Hooks();
    if (hooks.isCreationSceneRunning && hooks.isCreationSceneRunning())
        return;
    auto* manager = CombatDataManager::GetInstance();
    const bool isPlayer = hooks.isPlayer && hooks.isPlayer(*fighter);
    combatData = isPlayer ? &manager->PlayerCombatData() : &manager->EnemyCombatData();
}

void TalentTree::Apply() {
    if (FightCharacter* fighter = Character.Get(); fighter && Hooks().init)
        Hooks().init(*fighter, false);
}

void TalentTree::ResetTree() {
    // Copied first: initialising the fighter may rebind the tree.
    const Platform::Ref<FightCharacter> bound = Character;
    ResetTree(bound);
}

void TalentTree::ResetTree(const Platform::Ref<FightCharacter>& character) {
    ResetCheatDeath();
    m_canEquipDaggers = false;
    m_canEquipTwoHandedWeapons = false;
    m_canEquipShield = false;
    m_isTremorActive = false;
    m_isDevastatingAttackActive = false;
    m_isInterceptActive = false;
    m_isDemoralizingHowlActive = false;
    m_isBleedingStrikeActive = false;
    m_isBlindRageActive = false;
    m_isHemorrhageActive = false;
    LastRollConsumedTime = std::numeric_limits<float>::lowest();
    ResetSkills();
    // Comes last so that whatever the initialisation sets on the tree is not wiped by the resets
    // above.
    if (FightCharacter* fighter = character.Get(); fighter && Hooks().init)
        Hooks().init(*fighter, true);
}

void TalentTree::ResetSkills() {
    m_devastatingAttack = 0;
    m_intercept = 0;
    m_bleedingStrike = 0;
    m_hemorrhage = 0;
    // Must run before the clear: it walks the dictionary, and an empty one would leave no times to
    // reset.
    ResetSkillTimes();
    SkillsDictionary.clear();
}

void TalentTree::ResetSkillTimes() {
    if (!Hooks().resetSkillTime)
        return;
    for (auto& [name, skill] : SkillsDictionary) {
        if (skill)
            Hooks().resetSkillTime(*skill);
    }
}

Skill* TalentTree::GetSkill(ESkillName name) const {
    auto it = SkillsDictionary.find(name);
    return it == SkillsDictionary.end() ? nullptr : it->second.get();
}

float TalentTree::GetDamageMultiplierFromActiveSkills() const {
    if (!m_areTalentsActive)
        return 0;
    // The factors add up rather than multiply: 1.5 and 2 together give 3.5. A sum of 0 means no
    // special attack's blow is in progress and becomes the neutral 1.
    const float sum = m_devastatingAttack + m_intercept + m_bleedingStrike + m_hemorrhage;
    return sum == 0 ? 1.0f : sum;
}

float TalentTree::GetDamagePlusInCombat() const {
    const FightCharacter* fighter = Character.Get();
    if (!fighter || !Hooks().passives)
        return 1;
    const FighterPassives passives = Hooks().passives(*fighter);
    const float percentage = passives.healthShare * 100.0f;

    // A raise the fight data lacks (threshold or size) does not apply: read as
    // -404 it would make every blow negative, and the fighter could never hurt.
    const auto has = [this](EValueType threshold, EValueType size) {
        // Both keys must exist, because a threshold without its size, or the reverse, cannot form
        // a raise.
        if (combatData && combatData->ExistsDataInDictionary(threshold) &&
            combatData->ExistsDataInDictionary(size))
            return true;
        Platform::Log::Warning(K_TAG, std::string("hit-point raise without ") +
                                          CombatData::KeyOf(threshold) + " or " +
                                          CombatData::KeyOf(size) + "; no raise");
        return false;
    };
    // Example: at 80 percent of the hit points, a raise of 20 above a threshold of 50 gives 1.2, a
    // howl of 0.25 lowers it to 0.9 and a blind rage multiplier of 1.5 lifts it to 1.35. Both
    // threshold tests are strict, so a percentage exactly on a threshold gets no raise from it.
    float factor = 1;
    if (has(EValueType::ABOVE_HP_THRESHOLD_VALUE, EValueType::ABOVE_HP_DAMAGE_MULTIPLIER_VALUE) &&
        percentage > ValueOf(combatData, EValueType::ABOVE_HP_THRESHOLD_VALUE))
        factor = 1 + ValueOf(combatData, EValueType::ABOVE_HP_DAMAGE_MULTIPLIER_VALUE) / 100.0f;
    // Both raises apply when both tests hold.
    if (has(EValueType::BELOW_HP_THRESHOLD_VALUE, EValueType::BELOW_HP_DAMAGE_MULTIPLIER_VALUE) &&
        percentage < ValueOf(combatData, EValueType::BELOW_HP_THRESHOLD_VALUE))
        factor *= 1 + ValueOf(combatData, EValueType::BELOW_HP_DAMAGE_MULTIPLIER_VALUE) / 100.0f;
    // 1 is the "no howl" marker, not a howl that takes everything.
    const float howl = passives.demoralizingHowlMultiplier;
    if (howl != 1)
        factor *= 1 - howl;
    factor = passives.blindRageMultiplier * factor;
    // A product of 0, as from a blind rage multiplier of 0, is returned as 1, so this factor never
    // cancels a blow.
    return factor == 0 ? 1.0f : factor;
}

bool TalentTree::GetCheatDeathProc() {
    if (!combatData || !combatData->ExistsDataInDictionary(EValueType::CHEAT_DEATH_ROLL))
        return false;
    if (combatData->GetDataFromDictionary(EValueType::CHEAT_DEATH_ROLL) != 1 ||
        m_hasCheatDeathBeenUsed)
        return false;
    // Set only when the proc is granted, and kept until ResetCheatDeath, which ResetTree calls.
    m_hasCheatDeathBeenUsed = true;
    return true;
}

float TalentTree::GetReflectDamage() {
    // Each call takes one roll from the list, so ask once per blow: an extra call would shift the
    // outcome of the later ones. The multiplier is read only after a roll of 1.
    if (NextValueOf(combatData, EListType::REFLECTED_DAMAGE_CHANCE_ROLLS) != 1)
        return 0;
    return ValueOf(combatData, EValueType::REFLECTED_DAMAGE_MULTIPLIER);
}

bool TalentTree::ShouldThisAttackBleed() {
    return NextValueOf(combatData, EListType::BLEEDING_CHANCE_ROLLS) == 1;
}

float TalentTree::GetBleedingMultiplier() const {
    return ValueOf(combatData, EValueType::BLEEDING_DAMAGE_MULTIPLIER);
}

float TalentTree::GetBleedingDuration() const {
    return ValueOf(combatData, EValueType::BLEEDING_DURATION);
}

bool TalentTree::IsRollAvailableToUse() const {
    const float cooldown = ValueOf(combatData, EValueType::ROLL_COOLDOWN);
    // Here -1 is a marker for a side that may not roll, not a time, so it is ruled out before the
    // sum below.
    if (cooldown == -1)
        return false;
    // With a cooldown of 5 and the last roll at 12, the next is free after 17, not at 17 itself.
    // Before the first roll, the lowest float absorbs the cooldown in the addition, so the test
    // passes at once.
    return static_cast<float>(Platform::Time::TimeSinceStart()) > cooldown + LastRollConsumedTime;
}

void TalentTree::ConsumeRoll() {
    // Stamped before the fighter is checked, so the cooldown starts even when there is no fighter
    // to show it on.
    LastRollConsumedTime = static_cast<float>(Platform::Time::TimeSinceStart());
    const float cooldown = ValueOf(combatData, EValueType::ROLL_COOLDOWN);
    FightCharacter* fighter = Character.Get();
    if (!fighter) {
        Platform::Log::Warning(K_TAG,
                               "roll consumed with no fighter bound; nothing shown or logged");
        return;
    }
    if (Hooks().rollConsumed)
        Hooks().rollConsumed(*fighter, cooldown);
}

void TalentTree::BlowEnded(bool hasCollided) {
    // A hemorrhage factor above 0 tells that the blow now ending was a hemorrhage, so this test
    // has to come before the factors are zeroed.
    if (m_areTalentsActive && hasCollided && m_hemorrhage > 0) {
        Skill* hemorrhage = GetSkill(ESkillName::HEMORRHAGE);
        FightCharacter* fighter = Character.Get();
        if (hemorrhage && fighter && Hooks().startSkillEffect)
            Hooks().startSkillEffect(*hemorrhage, *fighter);
    }
    m_devastatingAttack = 0;
    m_intercept = 0;
    m_bleedingStrike = 0;
    m_hemorrhage = 0;
}

void TalentTree::UpgradeTalent(const TalentDef& talent) {
    if (!UpgradeSender()) {
        Platform::Log::Error(
            K_TAG, "no talent upgrade sender registered; talent " + talent.Id() + " not sent");
        return;
    }
    UpgradeSender()(talent.Id());
}

}  // namespace Korvane
