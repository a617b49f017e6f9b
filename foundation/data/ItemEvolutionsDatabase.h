#pragma once
// The item evolutions of the server's catalogue: an owned item's evolution id
// names its definition and its fusion level.
//
// A static table for the whole run, filled by "s_update_items_evolution_info";
// a later list overwrites the entries it names and keeps the rest.

#include <map>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class ItemEvolution {
public:
    int excelId = 0;
    int definitionExcelId = 0;
    int fusionLevel = 0;
};

class ItemEvolutionsDatabase {
public:
    // "items_evolutions" elements: "excel_id", "definition_excel_id" (present,
    // null meaning 0), "fusion_level". A malformed element stops the list
    // there (logged); returns false then.
    static bool AddEvolutions(const nlohmann::ordered_json& list);

    // The evolution of excelId, or null.
    static const ItemEvolution* Find(int excelId);

    static std::map<int, ItemEvolution> s_items;

    // Empties the table; for tests.
    static void ResetForTesting();
};

}  // namespace Korvane
