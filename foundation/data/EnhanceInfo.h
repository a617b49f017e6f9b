#pragma once
// The improve information of one owned item, fetched when its card asks:
// its values after one more improvement and at the highest improvement, and
// the price of the next one ("s_update_item_enhance_info").

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class EnhanceInfo {
public:
    struct EnhanceValues {
        std::string Level;
        std::string Attack;
        std::string Defense;
        std::string CriticalChance;
        std::string Price;

        // "level", "attack", "defense", "critical_chance", "price", all
        // required; false (logged) at the first missing one.
        bool Fill(const nlohmann::ordered_json& map);
    };

    EnhanceValues nextLevelValues;
    EnhanceValues maxLevelValues;

    // "item_enhance_info" with "next_level" and "max_level".
    bool Fill(const nlohmann::ordered_json& enhanceInfo);
};

}  // namespace Korvane
