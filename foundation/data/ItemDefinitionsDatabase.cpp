/*
 * Parses the server's item definitions and sorts each into one of two tables, equipment or forge
 * bases, by whether its three art flags can be read. Elements are stored one at a time, so those
 * before a malformed one stay when the list is abandoned. The two lookups never fall back on each
 * other: an id known only as a forge base is null to Find.
 */
#include "foundation/data/ItemDefinitionsDatabase.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "foundation/data/MapReader.h"
#include "foundation/data/TextForm.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

ItemDefinitionsDatabase::Table ItemDefinitionsDatabase::s_items;
ItemDefinitionsDatabase::Table ItemDefinitionsDatabase::s_forge_items;

namespace {

constexpr const char* kTag = "ItemDefinitionsDatabase";

// Reads a flag without logging. MapReader::Bool would report an error for a missing flag, which
// here is the normal mark of a forge base.
std::optional<bool> QuietBool(const MapReader& reader, std::string_view key) {
    const auto* value = reader.Find(key);
    if (!value)
        return std::nullopt;
    return TextForm::Bool(*value);
}

}  // namespace

std::string ItemDefinitionsDatabase::NameKey(int excelId) {
    return "#item_name_" + std::to_string(excelId);
}

bool ItemDefinitionsDatabase::AddDefinitions(const nlohmann::ordered_json& list) {
    if (!list.is_array()) {
        Platform::Log::Error(kTag, "items_definition is not a list");
        return false;
    }
    // The server lists them by id: each goes right after the one before.
    auto itemHint = s_items.begin();
    // A hint that does not fit costs only search time; the entry still lands under its own id.
    auto forgeHint = s_forge_items.begin();
    for (const auto& element : list) {
        MapReader r(element, kTag, "items_definition element");
        if (!r.IsMap())
            return r.Fail("", "is not a map");

        auto def = std::make_shared<ItemDef>();
        if (!r.Text("_id", def->id) || !r.Int("excel_id", def->excelId))
            return false;
        def->nameLiteral = NameKey(def->excelId);
        if (!r.Text("resource_name", def->resourceName) ||
            !r.Enum("class", def->itemClass, ParseEClass) || !r.Int("set_id", def->setID) ||
            !r.Enum("rarity", def->rarity, ParseEItemRarityType))
            return false;
        def->originalResourceName = def->resourceName;

        auto skinned = QuietBool(r, "skinned");
        auto removeHair = QuietBool(r, "remove_hair");
        auto removeBeard = QuietBool(r, "remove_beard");
        // This tests that the flags were read, not their values: three flags that are all false
        // still make an equipment item.
        if (skinned && removeHair && removeBeard) {
            def->skinned = *skinned;
            def->removeHair = *removeHair;
            def->removeBeard = *removeBeard;
            // The material is asked for only here, so a forge base may come without one, while the
            // type is required in both branches.
            if (!r.Enum("material_type", def->materialType, ParseEItemMaterialType) ||
                !r.Enum("type", def->rawItemType, ParseERawItemType))
                return false;
            // The key is copied out before def is given away. With ids 10 and 11, the hint after
            // storing 10 is the position following it, just where 11 belongs.
            const int excelId = def->excelId;
            itemHint = std::next(s_items.insert_or_assign(itemHint, excelId, std::move(def)));
            continue;
        }

        // A forge base keeps only its identity, rarity and raw type.
        auto base = std::make_shared<ItemDef>();
        // The class, set id and resource name were required above but are not carried over, so
        // those fields keep their defaults in a base.
        base->id = def->id;
        base->excelId = def->excelId;
        base->rarity = def->rarity;
        if (!r.Enum("type", base->rawItemType, ParseERawItemType))
            return false;
        const int excelId = base->excelId;
        forgeHint = std::next(s_forge_items.insert_or_assign(forgeHint, excelId, std::move(base)));
    }
    return true;
}

std::shared_ptr<ItemDef> ItemDefinitionsDatabase::Find(int excelId) {
    auto it = s_items.find(excelId);
    return it == s_items.end() ? nullptr : it->second;
}

std::shared_ptr<ItemDef> ItemDefinitionsDatabase::FindForgeBase(int excelId) {
    auto it = s_forge_items.find(excelId);
    return it == s_forge_items.end() ? nullptr : it->second;
}

void ItemDefinitionsDatabase::ResetForTesting() {
    s_items.clear();
    s_forge_items.clear();
}

}  // namespace Korvane
