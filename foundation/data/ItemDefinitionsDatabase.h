#pragma once
// The item definitions of the server's catalogue ("s_update_items_definition")
// and, in a table of their own, the forge bases: definitions that come without
// the art flags and serve the forge only.
//
// Static tables for the whole run; a later list overwrites the entries it
// names and keeps the rest. Owned items hold their definition by shared
// pointer, so an overwritten entry stays valid for the items that use it.

#include <map>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/ItemDef.h"

namespace Korvane {

class ItemDefinitionsDatabase {
public:
    using Table = std::map<int, std::shared_ptr<ItemDef>>;

    // "items_definition" elements. Every element needs "_id", "excel_id",
    // "resource_name", "class", "set_id" and "rarity"; one whose "skinned",
    // "remove_hair" or "remove_beard" is missing or no boolean is a forge base.
    // A malformed element stops the list there (logged); returns false then.
    static bool AddDefinitions(const nlohmann::ordered_json& list);

    // The equipment definition of excelId, or null.
    static std::shared_ptr<ItemDef> Find(int excelId);
    // The forge base of excelId, or null.
    static std::shared_ptr<ItemDef> FindForgeBase(int excelId);

    // Localization key of a definition's name.
    static std::string NameKey(int excelId);

    static Table s_items;
    static Table s_forge_items;

    // Empties both tables; for tests.
    static void ResetForTesting();
};

}  // namespace Korvane
