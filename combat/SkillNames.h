#pragma once
// The special attacks' names as their blows and the fight log carry them.

#include <optional>
#include <string_view>

#include "combat/data/CombatData.h"
#include "combat/data/TalentTree.h"

namespace Korvane::SkillNames {

inline constexpr std::string_view K_NAMES[] = {
    "TREMOR",          "DEVASTATING_ATTACK", "INTERCEPT",  "DEMORALIZING_HOWL",
    "BLEEDING_STRIKE", "BLIND_RAGE",         "HEMORRHAGE",
};

// "?" for a value outside the seven.
inline std::string_view ToText(ESkillName name) {
    const int index = static_cast<int>(name);
    return index >= 0 && index < 7 ? K_NAMES[index] : std::string_view("?");
}

// Exact names only; anything else is no special attack.
inline std::optional<ESkillName> FromText(std::string_view text) {
    for (int i = 0; i < 7; ++i) {
        if (K_NAMES[i] == text)
            return static_cast<ESkillName>(i);
    }
    return std::nullopt;
}

// The fight data's settings map of a special attack.
inline EDictionaryType SettingsOf(ESkillName name) {
    switch (name) {
        case ESkillName::TREMOR:
            return EDictionaryType::TREMOR_SKILL_DATA;
        case ESkillName::DEVASTATING_ATTACK:
            return EDictionaryType::DEVASTATING_ATTACK_SKILL_DATA;
        case ESkillName::INTERCEPT:
            return EDictionaryType::INTERCEPT_SKILL_DATA;
        case ESkillName::DEMORALIZING_HOWL:
            return EDictionaryType::DEMORALIZING_HOWL_SKILL_DATA;
        case ESkillName::BLEEDING_STRIKE:
            return EDictionaryType::BLEEDING_STRIKE_SKILL_DATA;
        case ESkillName::BLIND_RAGE:
            return EDictionaryType::BLIND_RAGE_SKILL_DATA;
        case ESkillName::HEMORRHAGE:
            return EDictionaryType::HEMORRHAGE_SKILL_DATA;
    }
    return EDictionaryType::TREMOR_SKILL_DATA;
}

}  // namespace Korvane::SkillNames
