#pragma once
// The special attacks' names as their blows and the fight log carry them.

#include <optional>
#include <string_view>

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

}  // namespace Korvane::SkillNames
