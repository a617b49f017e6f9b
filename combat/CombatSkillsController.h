#pragma once
// Builds one fighter's special attacks for a fight from its side of the
// fight data: a special attack exists exactly when its settings map does
// ("trauma_skill_data" carries the bleeding strike). Missing keys take their
// defaults; a value of the wrong type, not finite or out of its range takes
// the default too, logged. A blind rage or a howl without
// "damage_multiplier" is not built (logged), so its button shows locked.

#include <nlohmann/json_fwd.hpp>

#include "combat/Skill.h"
#include "platform/core/Object.h"

namespace Korvane {

class CombatData;
class FightCharacter;

class CombatSkillsController {
public:
    using Json = nlohmann::ordered_json;

    // Binds the fighter and its side data and builds its special attacks.
    void Initialize(FightCharacter& fighter);

    // The side data holds that special attack's settings map.
    bool CanUseSkill(ESkillName name) const;
    // Sets the fighter's flag of owning that special attack in this fight.
    void SetSkillActive(ESkillName name);
    static void SetSkillActive(TalentTree& talents, ESkillName name);
    // The settings map, or an empty map when absent.
    const Json& GetSkillData(ESkillName name) const;
    static std::vector<Skill::ESkillEffect> CreateSkillEffects(ESkillName name);
    static std::vector<Skill::TStatModification> CreateStatsModification(ESkillName name,
                                                                         const Json& settings);
    // A special attack read from its settings map with the defaults; null
    // when it cannot be built.
    static std::shared_ptr<Skill> ReadSkill(ESkillName name, const Json& settings);

    // The settings map's key of each special attack.
    static const char* KeyOf(ESkillName name);

private:
    void ReadSkillsData();
    CombatData* Data() const;

    Platform::Ref<FightCharacter> m_character;
    bool m_isPlayer = true;
};

}  // namespace Korvane
