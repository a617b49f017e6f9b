#pragma once
// The talents in effect for one character: which special attacks it owns in
// the current fight and their damage factors while a special attack's blow
// lands, the passive damage factor, the equipment unlocks, cheat death, the
// reflect and bleeding rolls and the dodge roll's cooldown. One per
// CharacterData, created with the record and reset whenever a character map
// is parsed.
//
// The tree lives with the record, below the fight engine: the fighter it is
// bound to, the special attacks it holds and the talent-upgrade sender all
// sit in higher libraries. It reaches them through hooks that those
// libraries register (SetFighterHooks, SetTalentUpgradeSender); a hook that
// is not registered makes its call do nothing (logged where it matters).

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {
class Component;
}

namespace Korvane {

class CombatData;
class FightCharacter;
class Skill;
class TalentDef;

// The seven special attacks; also the name carried by special-attack blows.
enum class ESkillName : int {
    TREMOR = 0,
    DEVASTATING_ATTACK = 1,
    INTERCEPT = 2,
    DEMORALIZING_HOWL = 3,
    BLEEDING_STRIKE = 4,
    BLIND_RAGE = 5,
    HEMORRHAGE = 6,
};

class TalentTree {
public:
    // What the passive factor reads of the bound fighter.
    struct FighterPassives {
        // Hit points over the maximum; 1 when the fighter has no maximum.
        float healthShare = 1;
        float demoralizingHowlMultiplier = 1;
        float blindRageMultiplier = 1;
    };

    // The calls the tree makes on its fighter and its special attacks; the
    // fighter library registers them once.
    struct FighterHooks {
        std::function<bool(const FightCharacter&)> isPlayer;
        std::function<void(FightCharacter&, bool waitForTexture)> init;
        std::function<FighterPassives(const FightCharacter&)> passives;
        // A roll dodged a blow: the HUD's roll icon for cooldown seconds and the log entry.
        std::function<void(FightCharacter&, float cooldown)> rollConsumed;
        std::function<void(Skill&)> resetSkillTime;
        std::function<void(Skill&, FightCharacter& user)> startSkillEffect;
        // The character-creation scene runs; its fighters bind no fight data.
        std::function<bool()> isCreationSceneRunning;
    };
    static void SetFighterHooks(FighterHooks hooks);
    static const FighterHooks& GetFighterHooks();

    // Sends the upgrade request for a talent id; registered by the protocol layer.
    using TalentUpgradeSender = std::function<void(const std::string& talentId)>;
    static void SetTalentUpgradeSender(TalentUpgradeSender sender);

    // The fight data of the bound fighter's side; null until bound.
    CombatData* combatData = nullptr;
    // The talents are in effect; nothing in the client turns this off.
    bool m_areTalentsActive = true;
    // The bound fighter; null until a fighter is dressed with this record.
    Platform::Ref<FightCharacter> Character;
    // The HUD's buttons of this character's special attacks (the HUD fills and clears it).
    std::vector<Platform::Ref<Platform::Component>> SkillButtons;
    // The special attacks the character has in this fight.
    std::map<ESkillName, std::shared_ptr<Skill>> SkillsDictionary;

    // Damage factor of each special attack while its blow is in progress, else 0.
    float m_devastatingAttack = 0;
    float m_intercept = 0;
    float m_bleedingStrike = 0;
    float m_hemorrhage = 0;

    // The character has that special attack in this fight.
    bool m_isTremorActive = false;
    bool m_isDevastatingAttackActive = false;
    bool m_isInterceptActive = false;
    bool m_isDemoralizingHowlActive = false;
    bool m_isBleedingStrikeActive = false;
    bool m_isBlindRageActive = false;
    bool m_isHemorrhageActive = false;

    bool m_canEquipDaggers = false;
    bool m_canEquipTwoHandedWeapons = false;
    bool m_canEquipShield = false;

    bool m_hasCheatDeathBeenUsed = false;

    // Game time of the last roll that dodged a blow; the lowest float means never.
    float LastRollConsumedTime = std::numeric_limits<float>::lowest();

    // Binds the fighter and, outside the creation scene, the fight data of its
    // side (the player's record for the player's fighter, else the enemy's).
    void SetCharacter(Platform::Ref<FightCharacter> character);
    // Re-initialises the bound fighter (without waiting for textures).
    void Apply();

    // Cheat death available again, unlocks and owned special attacks cleared,
    // the roll forgotten, the special attacks reset; then the given fighter
    // (the bound one without argument) is initialised again.
    void ResetTree();
    void ResetTree(const Platform::Ref<FightCharacter>& character);
    // The four damage factors back to 0, every special attack's times reset,
    // the special attacks forgotten.
    void ResetSkills();
    void ResetSkillTimes();
    void ResetCheatDeath() { m_hasCheatDeathBeenUsed = false; }

    // The special attack of that name, or null.
    Skill* GetSkill(ESkillName name) const;

    // 0 while the talents are off; else the sum of the four damage factors, 1 when it is 0.
    float GetDamageMultiplierFromActiveSkills() const;
    // The passive factor: hit-point thresholds, the opponent's howl, blind rage.
    float GetDamagePlusInCombat() const;

    // True once per fight when the side's cheat-death roll is 1; marks it used.
    bool GetCheatDeathProc();
    // The next reflect roll: 1 gives the side's reflect multiplier, else 0.
    float GetReflectDamage();
    // The next bleeding roll is 1.
    bool ShouldThisAttackBleed();
    float GetBleedingMultiplier() const;
    float GetBleedingDuration() const;

    // The side may roll now: its cooldown is not -1 and has passed since the
    // last roll that dodged a blow.
    bool IsRollAvailableToUse() const;
    // A roll dodged a blow: the cooldown starts now.
    void ConsumeRoll();

    // End of a special attack's last blow: a hemorrhage that hit starts its
    // effect, then the four damage factors become 0.
    void BlowEnded(bool hasCollided);

    // Sends the upgrade request for the talent.
    void UpgradeTalent(const TalentDef& talent);
    // Nothing: the fighter's operation of the same name does the work.
    void CheckForEquipmentUnlockInTalents() {}
};

}  // namespace Korvane
