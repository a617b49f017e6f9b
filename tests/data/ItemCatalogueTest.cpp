// The item catalogues (types, definitions with forge bases, evolutions) and
// the on-demand item information.

#include "DataTestSupport.h"
#include "foundation/data/EnhanceInfo.h"
#include "foundation/data/FusionInfo.h"

namespace Korvane::Testing {
namespace {

namespace Loose = Platform::Loose;

// JSON lists go through AddTypes, AddDefinitions and AddEvolutions into static tables keyed by
// Excel id, and lookups, inventory items and fusion data are then checked against them.
// Definitions split into equipment and forge bases, and an equipment definition answers questions
// about its type by looking up its raw type in the type table. The tables outlive a test, so the
// fixture's reset is what keeps one test's entries out of the next. Tests that need the full
// catalogue load it themselves; the others feed small lists to empty tables.
class ItemCatalogueTest : public DataTest {};

TEST_F(ItemCatalogueTest, DefinitionsAndForgeBases) {
    LoadItemCatalogue();
    const auto& items = ItemDefinitionsDatabase::s_items;
    const auto& forge = ItemDefinitionsDatabase::s_forge_items;
    // The two tables do not overlap: the forge bases are not counted among the nine items, and
    // Find does not return them.
    EXPECT_EQ(items.size(), 9u);
    EXPECT_EQ(forge.size(), 2u);

    const auto helm = ItemDefinitionsDatabase::Find(101);
    ASSERT_TRUE(helm);
    EXPECT_EQ(helm->id, "5f1a00000000000000000101");
    EXPECT_EQ(helm->excelId, 101);
    EXPECT_EQ(helm->resourceName, "helm_iron");
    EXPECT_EQ(helm->originalResourceName, "helm_iron");
    EXPECT_EQ(helm->itemClass, EClass::KNIGHT);
    EXPECT_EQ(helm->setID, 3);
    EXPECT_EQ(helm->rarity, EItemRarityType::COMMON);
    EXPECT_TRUE(helm->skinned);
    EXPECT_TRUE(helm->removeHair);
    EXPECT_FALSE(helm->removeBeard);
    EXPECT_EQ(helm->materialType, EItemMaterialType::METAL);
    EXPECT_EQ(helm->rawItemType, ERawItemType::HELMET);
    EXPECT_EQ(helm->nameLiteral, "#item_name_101");

    // "remove_beard" missing: a forge base with identity, rarity and raw type only.
    EXPECT_FALSE(ItemDefinitionsDatabase::Find(20001));
    // A forge base has to be asked for through its own lookup, because Find answers nothing for
    // its id.
    const auto base = ItemDefinitionsDatabase::FindForgeBase(20001);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->id, "5f1a00000000000000020001");
    EXPECT_EQ(base->excelId, 20001);
    EXPECT_EQ(base->rarity, EItemRarityType::RARE);
    EXPECT_EQ(base->rawItemType, ERawItemType::LIGHT_SWORD);
    EXPECT_EQ(base->resourceName, "");
    EXPECT_EQ(base->nameLiteral, "");
    // The class of a forge base reads KNIGHT, not NONE, so itemClass cannot be used to tell a
    // forge base from a knight's item.
    EXPECT_EQ(base->itemClass, EClass::KNIGHT);
    EXPECT_EQ(base->setID, 0);
    EXPECT_FALSE(base->skinned);
    EXPECT_EQ(base->materialType, EItemMaterialType::NONE);
    // "skinned" no boolean, "material_type" missing: a forge base too.
    const auto axe = ItemDefinitionsDatabase::FindForgeBase(20002);
    ASSERT_TRUE(axe);
    EXPECT_EQ(axe->rarity, EItemRarityType::EPIC);
    EXPECT_EQ(axe->rawItemType, ERawItemType::HEAVY_AXE);
}

TEST_F(ItemCatalogueTest, TypeQuestionsGoThroughTheTypeTable) {
    LoadItemCatalogue();
    struct Case {
        int definition;
        EItemType type;
        bool oneHanded, twoHanded, shortWeapon, shield;
    };
    // The weapon groups exclude each other: 202 is a short weapon and does not count as
    // one-handed, while 203 is one-handed and not short. A shield is PICKABLE like the weapons but
    // answers no to all three weapon questions. Definition 10019 exists, yet its type is NONE and
    // every answer is no.
    const Case cases[] = {
        {101, EItemType::WEARABLE, false, false, false, false},
        {102, EItemType::WEARABLE, false, false, false, false},
        {201, EItemType::PICKABLE, false, false, false, true},
        {202, EItemType::PICKABLE, false, false, true, false},
        {203, EItemType::PICKABLE, true, false, false, false},
        {204, EItemType::PICKABLE, false, true, false, false},
        {205, EItemType::PICKABLE, true, false, false, false},
        {10019, EItemType::NONE, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        const auto def = ItemDefinitionsDatabase::Find(c.definition);
        ASSERT_TRUE(def);
        EXPECT_EQ(def->ItemType(), c.type);
        EXPECT_EQ(def->IsOneHandedWeapon(), c.oneHanded);
        EXPECT_EQ(def->IsTwoHandedWeapon(), c.twoHanded);
        EXPECT_EQ(def->IsShortWeapon(), c.shortWeapon);
        EXPECT_EQ(def->IsShield(), c.shield);
    }
    EXPECT_EQ(ItemDefinitionsDatabase::Find(102)->ArmorSlotType(), EWearableObjectType::CHEST);

    // A raw type missing from the type table answers NONE and no to every test.
    ItemDef orphan;
    orphan.rawItemType = ERawItemType::EMPTY_GLOVES;
    // HasKnownType asks directly whether the type table has a row for the raw type. The catalogue
    // is loaded here, so the answer is no because this raw type is absent, not because the table
    // is empty.
    EXPECT_FALSE(orphan.HasKnownType());
    EXPECT_EQ(orphan.ItemType(), EItemType::NONE);
    EXPECT_FALSE(orphan.IsShield());
    EXPECT_FALSE(orphan.IsOneHandedWeapon());
}

TEST_F(ItemCatalogueTest, LaterEntriesOverwriteAndTablesAreNeverCleared) {
    LoadItemCatalogue();
    // Taken before the second list arrives, so it still refers to the first definition of 101 when
    // the table entry changes.
    const auto held = ItemDefinitionsDatabase::Find(101);
    const Json list = Json::parse(R"([
        {"_id": "a", "excel_id": "101", "resource_name": "helm_gold", "class": "KNIGHT", "set_id": "0",
         "rarity": "RARE", "skinned": "True", "remove_hair": "False", "remove_beard": "False",
         "material_type": "METAL", "type": "HELMET"},
        {"_id": "b", "excel_id": "101", "resource_name": "helm_runic", "class": "KNIGHT", "set_id": "0",
         "rarity": "RUNIC", "skinned": "True", "remove_hair": "False", "remove_beard": "False",
         "material_type": "METAL", "type": "HELMET"}
    ])");
    ASSERT_TRUE(ItemDefinitionsDatabase::AddDefinitions(list));
    // Entries are applied in list order, so 101 goes from helm_iron to helm_gold to helm_runic
    // within one call. The rarity changes along with the name.
    EXPECT_EQ(ItemDefinitionsDatabase::Find(101)->resourceName, "helm_runic");
    EXPECT_EQ(ItemDefinitionsDatabase::Find(101)->rarity, EItemRarityType::RUNIC);
    // Still nine: the new list only touched key 101, and the other eight entries stayed. Clearing
    // the table first would have left one.
    EXPECT_EQ(ItemDefinitionsDatabase::s_items.size(), 9u);
    // An item holding the replaced definition keeps a valid one.
    EXPECT_EQ(held->resourceName, "helm_iron");
}

TEST_F(ItemCatalogueTest, MalformedElementStopsTheListThere) {
    struct Case {
        const char* name;
        Json element;
    };
    const Json good =
        Json::parse(R"({"_id": "g", "excel_id": "1", "resource_name": "r", "class": "KNIGHT",
        "set_id": "0", "rarity": "COMMON", "skinned": "True", "remove_hair": "False",
        "remove_beard": "False", "material_type": "METAL", "type": "HELMET"})");
    // Builds a copy of the good element with id 2 and one key changed. A null value removes the
    // key instead of storing null. The id is set before the key is applied, so the case that
    // changes "excel_id" itself replaces the 2 with "two".
    auto with = [&](const char* key, Json value) {
        Json element = good;
        element["excel_id"] = "2";
        if (value.is_null())
            element.erase(key);
        else
            element[key] = value;
        return element;
    };
    // Missing "remove_beard", "skinned" or "material_type" are not among these cases, because such
    // an element can be taken as a forge base instead of being refused. Rarity "0" fails although
    // numbers are accepted as enumeration text, since the value has no name.
    const Case cases[] = {
        {"no _id", with("_id", nullptr)},
        {"excel id not a number", with("excel_id", "two")},
        {"unknown class", with("class", "PALADIN")},
        {"rarity 0 does not exist", with("rarity", "0")},
        {"unknown rarity name", with("rarity", "MYTHIC")},
        {"set id a float", with("set_id", "1.5")},
        {"unknown material", with("material_type", "GLASS")},
        {"no type", with("type", nullptr)},
        {"a number", Json(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, element 1 from an earlier turn would still be in the table and the
        // check that it was added would prove nothing.
        ItemDefinitionsDatabase::ResetForTesting();
        Json after = good;
        after["excel_id"] = "3";
        Platform::LogCapture log;
        // The list holds ids 1, 2 and 3 with the bad element in the middle. Element 1 stays
        // although the call returns false, so a failed call is not rolled back, and element 3 is
        // never added although it is well formed.
        EXPECT_FALSE(
            ItemDefinitionsDatabase::AddDefinitions(Json::array({good, c.element, after})));
        EXPECT_TRUE(ItemDefinitionsDatabase::Find(1));
        EXPECT_FALSE(ItemDefinitionsDatabase::Find(2));
        EXPECT_FALSE(ItemDefinitionsDatabase::Find(3));
        // One error for the whole list: reading stops at the bad element, so nothing after it can
        // add to the log.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    }
    // The argument has to be an array; an object is refused even when it is empty.
    EXPECT_FALSE(ItemDefinitionsDatabase::AddDefinitions(Json::object()));

    // Types and evolutions follow the same rule.
    ItemTypesDatabase::ResetForTesting();
    // The second element fails on "BOW", which is not a known pickable type. Id 0 in the first
    // element is an ordinary key, so zero must not be treated as a missing id.
    EXPECT_FALSE(ItemTypesDatabase::AddTypes(Json::parse(R"([
        {"excel_id": "0", "pickable_object_type": "SHIELD", "item_type": "WEARABLE", "armor_slot_type": "HEAD"},
        {"excel_id": "1", "pickable_object_type": "BOW", "item_type": "PICKABLE", "armor_slot_type": "HEAD"},
        {"excel_id": "2", "pickable_object_type": "SHIELD", "item_type": "PICKABLE", "armor_slot_type": "HEAD"}
    ])")));
    EXPECT_TRUE(ItemTypesDatabase::Find(0));
    EXPECT_FALSE(ItemTypesDatabase::Find(1));
    EXPECT_FALSE(ItemTypesDatabase::Find(2));

    // The second element lacks its definition id. The first is accepted although definition 101 is
    // not loaded at this point, so adding an evolution does not check that its definition exists.
    EXPECT_FALSE(ItemEvolutionsDatabase::AddEvolutions(Json::parse(R"([
        {"excel_id": "1", "definition_excel_id": "101", "fusion_level": "0"},
        {"excel_id": "2", "fusion_level": "0"},
        {"excel_id": "3", "definition_excel_id": "101", "fusion_level": "0"}
    ])")));
    EXPECT_TRUE(ItemEvolutionsDatabase::Find(1));
    EXPECT_FALSE(ItemEvolutionsDatabase::Find(2));
    EXPECT_FALSE(ItemEvolutionsDatabase::Find(3));
}

TEST_F(ItemCatalogueTest, Evolutions) {
    LoadItemCatalogue();
    struct Case {
        int id, definition, fusion;
    };
    // Each fusion level of an item has an evolution id of its own: 1001 and 1002 both lead to
    // definition 101, with levels 0 and 1. A definition id of 0, as in 9000, is a legal value,
    // unlike a missing one.
    const Case cases[] = {{1001, 101, 0}, {1002, 101, 1}, {2031, 203, 2}, {9000, 0, 0}};
    for (const auto& c : cases) {
        const auto* evolution = ItemEvolutionsDatabase::Find(c.id);
        ASSERT_TRUE(evolution) << c.id;
        EXPECT_EQ(evolution->definitionExcelId, c.definition) << c.id;
        EXPECT_EQ(evolution->fusionLevel, c.fusion) << c.id;
    }
}

// Lists come sorted by id; any other order, and repeats, end the same.
TEST_F(ItemCatalogueTest, EvolutionsInAnyOrderEndTheSame) {
    // Both lists hold the same five elements with id 3 twice, and in both the element with
    // definition 4 and level 3 comes after the one with definition 1 and level 1. Only that
    // relative order decides the result; in the first list the two are also separated by id 9.
    const char* orders[] = {
        R"([{"excel_id":"5","definition_excel_id":"1","fusion_level":"0"},
            {"excel_id":"3","definition_excel_id":"1","fusion_level":"1"},
            {"excel_id":"9","definition_excel_id":"2","fusion_level":"2"},
            {"excel_id":"3","definition_excel_id":"4","fusion_level":"3"},
            {"excel_id":"1","definition_excel_id":"2","fusion_level":"0"}])",
        R"([{"excel_id":"1","definition_excel_id":"2","fusion_level":"0"},
            {"excel_id":"3","definition_excel_id":"1","fusion_level":"1"},
            {"excel_id":"3","definition_excel_id":"4","fusion_level":"3"},
            {"excel_id":"5","definition_excel_id":"1","fusion_level":"0"},
            {"excel_id":"9","definition_excel_id":"2","fusion_level":"2"}])",
    };
    for (const char* order : orders) {
        ItemEvolutionsDatabase::ResetForTesting();
        ASSERT_TRUE(ItemEvolutionsDatabase::AddEvolutions(Json::parse(order)));
        // Sent again over what is there.
        ASSERT_TRUE(ItemEvolutionsDatabase::AddEvolutions(Json::parse(order)));
        // Five elements with one repeated id leave four entries, and the second load adds none.
        EXPECT_EQ(ItemEvolutionsDatabase::s_items.size(), 4u);
        // Each row is id, definition, fusion level. The row for id 3 holds the values of its later
        // element.
        const int expected[][3] = {{1, 2, 0}, {3, 4, 3}, {5, 1, 0}, {9, 2, 2}};
        for (const auto& e : expected) {
            const auto* evolution = ItemEvolutionsDatabase::Find(e[0]);
            ASSERT_TRUE(evolution) << e[0];
            EXPECT_EQ(evolution->definitionExcelId, e[1]) << e[0];
            EXPECT_EQ(evolution->fusionLevel, e[2]) << e[0];
        }
    }
}

TEST_F(ItemCatalogueTest, ItemsAreBuiltOnlyFromKnownDefinitions) {
    LoadItemCatalogue();
    ItemInfo info;
    info.MongoId = "x";
    info.DefinitionExcelId = 202;
    const auto owned = InventoryItem::Create(info, StatsInfo{});
    ASSERT_TRUE(owned);
    // The item carries the definition that the table returns for its id, so the catalogue must be
    // loaded before items are created.
    EXPECT_EQ(owned->ItemDefinition, ItemDefinitionsDatabase::Find(202));
    EXPECT_FALSE(owned->IsSharedItem);
    EXPECT_TRUE(owned->StatsInfo);
    EXPECT_EQ(owned->EffectId, 0);
    const auto shared = InventoryItem::CreateShared(info);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->IsSharedItem);
    // A shared item has no stats, so code that handles both kinds must test StatsInfo before
    // reading through it.
    EXPECT_FALSE(shared->StatsInfo);

    // Forge bases are not equipment definitions.
    info.DefinitionExcelId = 20001;
    Platform::LogCapture log;
    EXPECT_FALSE(InventoryItem::Create(info, StatsInfo{}));
    EXPECT_FALSE(InventoryItem::CreateShared(info));
    // Each refused call logs one warning, where a malformed catalogue list logs an error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2u);
}

TEST_F(ItemCatalogueTest, FusionInfoStates) {
    LoadItemCatalogue();
    ASSERT_TRUE(CharacterManager::ParsePlayerData(Fixture("player_character.json")));
    const Json cases = Fixture("item_info_messages.json")["fusion_info"];
    // Each fixture entry holds both the input for Fill and the expected result, so a new case
    // needs no code as long as a Ready one yields the values checked below.
    for (const Json& c : cases) {
        SCOPED_TRACE(Loose::GetText(c, "case"));
        FusionInfo info;
        EXPECT_EQ(info.Fill(c["fusion_info"]), Loose::GetBool(c, "ok"));
        const std::string state = Loose::GetText(c, "state");
        // Any other state text, including a misspelt one, is expected as NotReady.
        const FusionState expected = state == "Ready"               ? FusionState::Ready
                                     : state == "MaxFusionAchieved" ? FusionState::MaxFusionAchieved
                                                                    : FusionState::NotReady;
        // State, candidate and price are checked whether or not Fill succeeded, so they must have
        // defined values after a failure too.
        EXPECT_EQ(info.State, expected);
        EXPECT_EQ(info.BestFusionCandidateItemId, Loose::GetText(c, "candidate"));
        EXPECT_EQ(info.FusionPrice, Loose::GetText(c, "price"));
        if (info.State == FusionState::Ready) {
            EXPECT_EQ(info.MaxLevelOfResultItem, "20");
            EXPECT_EQ(info.ResultItemFirstLevelDefense, "30");
            EXPECT_EQ(info.ResultItemMaxLevelCriticalChance, "3");
        } else {
            // The info object is new in each turn, so an empty text here means that Fill wrote no
            // result values in a state other than Ready.
            EXPECT_EQ(info.ResultItemFirstLevelDefense, "");
        }
    }
}

TEST_F(ItemCatalogueTest, EnhanceInfoNeedsEveryValue) {
    const Json message = Fixture("item_info_messages.json")["s_update_item_enhance_info"];
    EnhanceInfo info;
    ASSERT_TRUE(info.Fill(message["item_enhance_info"]));
    EXPECT_EQ(info.nextLevelValues.Level, "4");
    EXPECT_EQ(info.nextLevelValues.Defense, "14");
    EXPECT_EQ(info.nextLevelValues.Price, "300");
    EXPECT_EQ(info.maxLevelValues.Level, "10");
    // The values are kept as text, so the fraction in "26.25" survives without rounding.
    EXPECT_EQ(info.maxLevelValues.Defense, "26.25");

    // One key at a time is removed from a fresh copy, so each failure has a single cause. Only the
    // max-level block is damaged; an intact next-level block does not make up for it.
    for (const char* key : {"level", "attack", "defense", "critical_chance", "price"}) {
        Json broken = message["item_enhance_info"];
        broken["max_level"].erase(key);
        EnhanceInfo partial;
        EXPECT_FALSE(partial.Fill(broken)) << key;
    }
    EnhanceInfo none;
    // The reverse case: a complete max-level block alone is not enough either.
    EXPECT_FALSE(none.Fill(Json{{"max_level", message["item_enhance_info"]["max_level"]}}));
}

TEST_F(ItemCatalogueTest, EnumerationNames) {
    EXPECT_EQ(ParseEItemType("PICKABLE"), EItemType::PICKABLE);
    // A number in text form is accepted next to the name, but names must match in case and numbers
    // must belong to a listed value. The parsers return an empty optional on failure, which keeps
    // a bad text apart from a genuine NONE.
    EXPECT_EQ(ParseEItemType("1"), EItemType::PICKABLE);
    EXPECT_FALSE(ParseEItemType("pickable"));
    EXPECT_FALSE(ParseEItemType("3"));
    EXPECT_FALSE(ParseEItemType(""));
    EXPECT_EQ(ParseERawItemType("EMPTY_GLOVES"), ERawItemType::EMPTY_GLOVES);
    EXPECT_EQ(ParseEPickableObjectType("LONG_WEAPON_2H_HAMMER"),
              EPickableObjectType::LONG_WEAPON_2H_HAMMER);
    // RUNIC is the last rarity: "6" is accepted and "7" is refused.
    EXPECT_EQ(ParseEItemRarityType("6"), EItemRarityType::RUNIC);
    EXPECT_FALSE(ParseEItemRarityType("7"));
    EXPECT_EQ(ParseEClass("NONE"), EClass::NONE);
    EXPECT_EQ(ToName(ERawItemType::HEAVY_HAMMER), "HEAVY_HAMMER");
    // A value without a name gives an empty text, so the result has to be checked before it is
    // written anywhere that needs a name.
    EXPECT_EQ(ToName(static_cast<EItemRarityType>(0)), "");
}

}  // namespace
}  // namespace Korvane::Testing
