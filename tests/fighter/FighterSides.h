#pragma once
// One side's fight data for the fighter tests: 100 hit points, neutral
// passives (no threshold raise), critical factor 1.5, bleeding 0.5 over 3 s,
// roll cooldown 3, every roll 0 and every blow 10; a test overrides keys.

#include <nlohmann/json.hpp>

namespace Korvane::Testing {

inline nlohmann::ordered_json Side(
    const nlohmann::ordered_json& overrides = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json side = {
        {"normal_damage", {10}},
        {"blocked_damage", {4}},
        {"reflected_damage_chance_rolls", {0}},
        {"critical_chance_rolls", {0}},
        {"bleeding_chance_rolls", {0}},
        {"miss_chance_rolls", {0}},
        {"hitpoints", 100},
        {"init_hitpoints", 100},
        {"above_hp_threshold_value", 100},
        {"above_hp_damage_multiplier_value", 0},
        {"below_hp_threshold_value", 0},
        {"below_hp_damage_multiplier_value", 0},
        {"reflected_damage_multiplier", 0.5},
        {"critical_damage_multiplier", 1.5},
        {"bleeding_damage_multiplier", 0.5},
        {"bleeding_duration", 3},
        {"roll_cooldown", 3},
    };
    for (const auto& [key, value] : overrides.items()) {
        if (value.is_null())
            side.erase(key);
        else
            side[key] = value;
    }
    return side;
}

}  // namespace Korvane::Testing
