/*
 * Fills and searches the table that leads from an evolution id to a definition id and a fusion
 * level. Each element is read into a fresh record and stored only once complete, so a malformed
 * one leaves no partial entry.
 */
#include "foundation/data/ItemEvolutionsDatabase.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "foundation/data/MapReader.h"
#include "platform/core/Log.h"

namespace Korvane {

std::map<int, ItemEvolution> ItemEvolutionsDatabase::s_items;

namespace {
constexpr const char* kTag = "ItemEvolutionsDatabase";
}

bool ItemEvolutionsDatabase::AddEvolutions(const nlohmann::ordered_json& list) {
    if (!list.is_array()) {
        Platform::Log::Error(kTag, "items_evolutions is not a list");
        return false;
    }
    // The server lists them by id: each goes right after the one before.
    auto hint = s_items.begin();
    for (const auto& element : list) {
        MapReader r(element, kTag, "items_evolutions element");
        if (!r.IsMap())
            return r.Fail("", "is not a map");
        ItemEvolution evolution;
        if (!r.Int("excel_id", evolution.excelId))
            return false;
        // Three cases are told apart: a missing key fails, null leaves the id at 0, and anything
        // else must read as an integer.
        const auto* definition = r.Find("definition_excel_id");
        if (!definition)
            return r.Fail("definition_excel_id", "is missing");
        if (!definition->is_null() && !r.Int("definition_excel_id", evolution.definitionExcelId))
            return false;
        if (!r.Int("fusion_level", evolution.fusionLevel))
            return false;
        hint = std::next(s_items.insert_or_assign(hint, evolution.excelId, evolution));
    }
    return true;
}

// The pointer leads into the map itself; a later list that names this id changes the record behind
// it.
const ItemEvolution* ItemEvolutionsDatabase::Find(int excelId) {
    auto it = s_items.find(excelId);
    return it == s_items.end() ? nullptr : &it->second;
}

void ItemEvolutionsDatabase::ResetForTesting() {
    s_items.clear();
}

}  // namespace Korvane
