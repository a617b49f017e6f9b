/*
 * Copies the two nested value maps of an item's improve information into text fields, next level
 * first. A failure in the second map leaves the first one's new values in place.
 */
#include "foundation/data/EnhanceInfo.h"

#include <nlohmann/json.hpp>

#include "foundation/data/MapReader.h"

namespace Korvane {

namespace {
constexpr const char* kTag = "EnhanceInfo";
}

bool EnhanceInfo::EnhanceValues::Fill(const nlohmann::ordered_json& map) {
    MapReader r(map, kTag, "enhance values");
    // The && chain stops at the first failed read, so fields after it keep their old text.
    return r.Text("level", Level) && r.Text("attack", Attack) && r.Text("defense", Defense) &&
           r.Text("critical_chance", CriticalChance) && r.Text("price", Price);
}

bool EnhanceInfo::Fill(const nlohmann::ordered_json& enhanceInfo) {
    MapReader r(enhanceInfo, kTag, "item_enhance_info");
    const auto* next = r.Find("next_level");
    if (!next)
        return r.Fail("next_level", "is missing");
    if (!nextLevelValues.Fill(*next))
        return false;
    const auto* max = r.Find("max_level");
    if (!max)
        return r.Fail("max_level", "is missing");
    return maxLevelValues.Fill(*max);
}

}  // namespace Korvane
