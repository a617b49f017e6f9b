/*
 * Builds fighters and items from the data in the source tree. A fixture file is parsed and
 * searched for the subcommand that carries a table; the catalogues are filled from it, and items
 * are then made by looking their definitions up there. Load the catalogues before making items:
 * without them SharedItem returns null and FillSharedItems leaves the list empty.
 */
#include "tests/support/FighterTemplate.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/FighterComponentTypes.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/prefab/PrefabLoader.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;

Json Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) / "tools/game-server/fixtures" /
                     name);
    // Exceptions are off, so a missing or broken file gives a discarded value; Subcommand then
    // finds no object and returns an empty one.
    return Json::parse(in, nullptr, false);
}

// The first subcommand of that name in a fixture's packs.
Json Subcommand(const Json& fixture, const std::string& command) {
    if (fixture.is_object() && fixture.contains("packs"))
        for (const Json& pack : fixture["packs"])
            for (const Json& sub : pack)
                if (sub.value("command", "") == command)
                    return sub;
    return Json::object();
}

}  // namespace

void SetShippedAssets() {
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
}

void LoadItemCatalogues() {
    ResetItemCatalogues();
    const Json initial = Fixture("initial_data.json");
    // The result is a non-const temporary, so a missing key is added as null rather than being
    // undefined behaviour.
    ItemTypesDatabase::AddTypes(Subcommand(initial, "s_update_items_types")["items_types"]);
    ItemDefinitionsDatabase::AddDefinitions(
        Subcommand(initial, "s_update_items_definition")["items_definition"]);
}

void ResetItemCatalogues() {
    ItemTypesDatabase::ResetForTesting();
    ItemDefinitionsDatabase::ResetForTesting();
}

InventoryItemPtr SharedItem(int definitionExcelId) {
    auto def = ItemDefinitionsDatabase::Find(definitionExcelId);
    if (!def)
        return nullptr;
    auto item = std::make_shared<InventoryItem>();
    item->ItemDefinition = def;
    // Definition 1200 gets the id "shared1200", so two shared items of one definition carry the
    // same id.
    item->ItemInfo.MongoId = "shared" + std::to_string(definitionExcelId);
    item->ItemInfo.ExcelId = definitionExcelId;
    item->ItemInfo.DefinitionExcelId = definitionExcelId;
    item->IsSharedItem = true;
    return item;
}

InventoryItemPtr OwnedItem(CharacterData& record, const std::string& mongoId,
                           int definitionExcelId) {
    auto item = SharedItem(definitionExcelId);
    if (!item)
        return nullptr;
    // SharedItem did the lookup and filled the definition fields; only the flag and the id differ
    // for an owned item.
    item->IsSharedItem = false;
    item->ItemInfo.MongoId = mongoId;
    record.InventoryDictionary()[mongoId] = item;
    return item;
}

void FillSharedItems(CharacterData& record) {
    record.SharedItemsList.clear();
    // Held by value, since the document it comes from is gone at the end of this statement. A
    // missing list is null and loops zero times.
    const Json shared =
        Subcommand(Fixture("character.json"), "s_update_shared_inventory")["shared_inventory"];
    for (const Json& entry : shared) {
        // The id is text in the fixture: "1200" becomes 1200, and a missing one becomes -1. Ids
        // without a definition are skipped, but text that is not a number makes std::stoi throw.
        const int id = std::stoi(entry.value("item_definition_excel_id", "-1"));
        if (auto item = SharedItem(id))
            record.SharedItemsList.push_back(item);
    }
}

FightCharacter* InstantiateFighter(const std::string& name, int index, CharacterData& record) {
    RegisterFighterComponentTypes();
    Platform::Physics::ApplySettings("Settings/Physics");
    auto asset = Platform::PrefabLoader::Load("Prefabs/Fighter");
    // EXPECT with an explicit return, because the ASSERT macros work only in functions that return
    // void.
    EXPECT_NE(nullptr, asset);
    if (!asset)
        return nullptr;
    auto object = asset->Instantiate();
    EXPECT_TRUE(object);
    if (!object)
        return nullptr;
    object->SetName(name);
    auto* fighter = object->GetComponent<FightCharacter>().Get();
    EXPECT_NE(nullptr, fighter);
    if (!fighter)
        return nullptr;
    fighter->m_characterIndex = index;
    fighter->SetCharacterData(&record);
    return fighter;
}

}  // namespace Korvane::Testing
