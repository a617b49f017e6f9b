// The forge's server data: options replaced whole by each forge data message
// (refused whole when malformed), stats records looked up per look and
// rarity, and the rim colours on a renderer's materials.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "items/data/ForgeData.h"
#include "items/data/ForgeShadersData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Entries at the same index in a group's lists form one option: the second rarity is value 3,
// price 40, currency 22. The groups differ in length, 3, 2 and 2, so a mix-up between them would
// show. Numbers arrive as text, and the second effect colour is deliberately not a colour.
Json ForgeDataMessage() {
    return Json{{"rarities", {"1", "3", "5"}},
                {"rarities_prices", {"10", "40", "90"}},
                {"rarities_currencies", {"22", "22", "2"}},
                {"crit_chances", {"5", "10"}},
                {"crit_chances_prices", {"15", "30"}},
                {"crit_chances_currencies", {"22", "1"}},
                {"effects", {"2", "4"}},
                {"effects_prices", {"20", "25"}},
                {"effects_currencies", {"2", "22"}},
                {"effects_colors", {"#33A8FF", "zzz"}},
                {"effects_name_keys", {"#effect_frost", "#effect_flame"}}};
}

// The options, the stats records, the item catalogue and the rim colours are all static, so they
// outlive the fixture. Each is cleared after every test, or one test's entries would turn up in
// the lookups of the next.
class ForgeDataTest : public Platform::Testing::EngineTest {
protected:
    void TearDown() override {
        ForgeData::ResetForTesting();
        ItemDefinitionsDatabase::ResetForTesting();
        ForgeShadersData::rimColors.clear();
        EngineTest::TearDown();
    }

    // Adds a catalogue entry with nothing but an id, a type and a rarity, which is all that the
    // stats lookups match on.
    static void AddBase(int excelId, ERawItemType type, EItemRarityType rarity) {
        auto base = std::make_shared<ItemDef>();
        base->excelId = excelId;
        base->rawItemType = type;
        base->rarity = rarity;
        ItemDefinitionsDatabase::s_forge_items[excelId] = base;
    }
    // A record has two ids: its own, which the tests use to see which record was found, and that
    // of the catalogue base it describes.
    static ForgeData::ForgeItemData Record(int excelId, int baseId, EItemRarityType rarity,
                                           int attack) {
        ForgeData::ForgeItemData data;
        data.ExcelId = excelId;
        data.ForgeItemDefExcelId = baseId;
        data.Rarity = rarity;
        data.Attack = attack;
        return data;
    }
};

// Sending the same message twice shows the difference by size alone: replacing leaves 3, 2 and 2
// options, while appending would give 6, 4 and 4.
TEST_F(ForgeDataTest, ASecondMessageReplacesTheOptionsInsteadOfAddingToThem) {
    ASSERT_TRUE(ForgeData::UpdateValues(ForgeDataMessage()));
    ASSERT_TRUE(ForgeData::UpdateValues(ForgeDataMessage()));

    ASSERT_EQ(ForgeData::rarities.size(), 3u);
    EXPECT_EQ(ForgeData::rarities[1].Value, EItemRarityType::RARE);
    EXPECT_EQ(ForgeData::rarities[1].Price, 40);
    EXPECT_EQ(ForgeData::rarities[2].Currency, Currency::Gems);
    ASSERT_EQ(ForgeData::critChances.size(), 2u);
    EXPECT_EQ(ForgeData::critChances[1].Value, 10);
    EXPECT_EQ(ForgeData::critChances[1].Currency, Currency::Gold);
    ASSERT_EQ(ForgeData::effects.size(), 2u);
    EXPECT_EQ(ForgeData::effects[0].NameKey, "#effect_frost");
    // The blue part of the first colour is FF, which is 255 of 255 and so 1.0.
    EXPECT_NEAR(ForgeData::effects[0].Color.b, 1.0f, 1e-4);
}

// A bad colour does not refuse the message, unlike a bad integer. The option is kept with opaque
// black.
TEST_F(ForgeDataTest, AnEffectColourThatIsNoColourIsBlack) {
    ASSERT_TRUE(ForgeData::UpdateValues(ForgeDataMessage()));
    EXPECT_EQ(ForgeData::effects[1].Color, Platform::Color(0, 0, 0, 1));
}

TEST_F(ForgeDataTest, TheMessageIsReadNotEmptied) {
    const Json message = ForgeDataMessage();
    // The parser gets a copy that it could modify, so moved-out values or keys inserted by a
    // lookup would show in the comparison.
    Json copy = message;
    ASSERT_TRUE(ForgeData::UpdateValues(copy));
    EXPECT_EQ(copy, message);
}

TEST_F(ForgeDataTest, AMalformedMessageIsRefusedWholeAndTheOptionsStay) {
    struct Case {
        const char* what;
        const char* key;
        Json value;  // null: the key is removed
    };
    // Each case spoils a single key and leaves the rest valid. The last price is above 2147483647,
    // the largest 32-bit int, so it must be refused and not cut down to fit.
    const std::vector<Case> cases = {
        {"a list missing", "crit_chances_prices", nullptr},
        {"no list", "rarities", "1,2"},
        {"a rarity list shorter", "rarities_prices", {"10", "40"}},
        {"an effect list longer", "effects_name_keys", {"#a", "#b", "#c"}},
        {"a colour list shorter", "effects_colors", {"#FFFFFF"}},
        {"a value that is no integer", "effects_prices", {"20", "lots"}},
        {"a price too large for an int", "rarities_prices", {"10", "40", "99999999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same accepted options, so the sizes below show what the
        // broken message did and nothing from earlier cases.
        ForgeData::ResetForTesting();
        ASSERT_TRUE(ForgeData::UpdateValues(ForgeDataMessage()));
        Json broken = ForgeDataMessage();
        if (c.value.is_null())
            broken.erase(c.key);
        else
            broken[c.key] = c.value;

        EXPECT_FALSE(ForgeData::UpdateValues(broken));
        // All three groups are checked although only one is broken. The whole message has to be
        // validated before anything is replaced, or a fault in the effects would come after the
        // rarities had already changed.
        EXPECT_EQ(ForgeData::rarities.size(), 3u);
        EXPECT_EQ(ForgeData::critChances.size(), 2u);
        EXPECT_EQ(ForgeData::effects.size(), 2u);
    }
}

TEST_F(ForgeDataTest, EmptyGroupsAreAccepted) {
    Json message = ForgeDataMessage();
    // All five effect lists are emptied together. Emptying just one would make the lengths differ,
    // which is refused.
    for (const char* key :
         {"effects", "effects_prices", "effects_currencies", "effects_colors", "effects_name_keys"})
        message[key] = Json::array();
    ASSERT_TRUE(ForgeData::UpdateValues(message));
    EXPECT_TRUE(ForgeData::effects.empty());
    EXPECT_EQ(ForgeData::rarities.size(), 3u);
}

TEST_F(ForgeDataTest, TheFirstBaseInCatalogueOrderWithARecordGivesTheStats) {
    AddBase(5001, ERawItemType::HELMET, EItemRarityType::RARE);
    AddBase(5002, ERawItemType::HELMET, EItemRarityType::RARE);
    AddBase(5003, ERawItemType::HELMET, EItemRarityType::RARE);
    AddBase(5004, ERawItemType::CHEST, EItemRarityType::RARE);
    AddBase(5005, ERawItemType::HELMET, EItemRarityType::EPIC);
    // 5001 has no record; 5004's and 5005's differ in type or rarity.
    ForgeData::AddForgeItemStat(Record(91, 5004, EItemRarityType::RARE, 1));
    // Records are added in another order than their bases. For a rare helmet the lookup goes
    // through 5001, which has no record, and stops at 5002 with record 94, although record 93 for
    // 5003 was added earlier.
    ForgeData::AddForgeItemStat(Record(92, 5005, EItemRarityType::EPIC, 2));
    ForgeData::AddForgeItemStat(Record(93, 5003, EItemRarityType::RARE, 3));
    ForgeData::AddForgeItemStat(Record(94, 5002, EItemRarityType::RARE, 4));
    // Only the type of this item matters to the lookup, as the rarity is passed separately.
    ItemDef helmet;
    helmet.rawItemType = ERawItemType::HELMET;

    EXPECT_EQ(ForgeData::GetItemDataValues(helmet, EItemRarityType::RARE).ExcelId, 94);
    EXPECT_EQ(ForgeData::GetItemDataValues(helmet, EItemRarityType::EPIC).ExcelId, 92);
    // Finding nothing is no error: the result is a default record whose ExcelId is 0, which
    // callers can test for.
    EXPECT_EQ(ForgeData::GetItemDataValues(helmet, EItemRarityType::COMMON).ExcelId, 0);
    helmet.rawItemType = ERawItemType::SHIELD;
    EXPECT_EQ(ForgeData::GetItemDataValues(helmet, EItemRarityType::RARE).ExcelId, 0);
}

TEST_F(ForgeDataTest, ANewerRecordOfABaseReplacesTheOlderInItsPlace) {
    AddBase(5001, ERawItemType::HELMET, EItemRarityType::RARE);
    AddBase(5002, ERawItemType::HELMET, EItemRarityType::EPIC);
    ForgeData::AddForgeItemStat(Record(91, 5001, EItemRarityType::RARE, 1));
    ForgeData::AddForgeItemStat(Record(92, 5002, EItemRarityType::EPIC, 2));
    // Record 95 has a different id from 91 but the same base, and the base decides what is
    // replaced. It takes over the first position, so the list reads 95, 92 and not 92, 95.
    ForgeData::AddForgeItemStat(Record(95, 5001, EItemRarityType::RARE, 7));
    ItemDef helmet;
    helmet.rawItemType = ERawItemType::HELMET;
    const auto rare = ForgeData::GetItemDataValues(helmet, EItemRarityType::RARE);
    EXPECT_EQ(rare.ExcelId, 95);
    EXPECT_EQ(rare.Attack, 7);
    std::vector<int> ids;
    for (const auto& data : ForgeData::GetAllDataForType(ERawItemType::HELMET))
        ids.push_back(data.ExcelId);
    EXPECT_EQ(ids, (std::vector<int>{95, 92}));
}

TEST_F(ForgeDataTest, TheRecordsOfATypeComeInListOrder) {
    AddBase(5001, ERawItemType::HELMET, EItemRarityType::RARE);
    AddBase(5002, ERawItemType::HELMET, EItemRarityType::EPIC);
    AddBase(5003, ERawItemType::CHEST, EItemRarityType::RARE);
    // Here the order of adding decides, not the catalogue: 93 comes before 91 although its base
    // has the higher id. Record 92 is left out because its base is a chest.
    ForgeData::AddForgeItemStat(Record(93, 5002, EItemRarityType::EPIC, 3));
    ForgeData::AddForgeItemStat(Record(92, 5003, EItemRarityType::RARE, 2));
    ForgeData::AddForgeItemStat(Record(91, 5001, EItemRarityType::RARE, 1));

    std::vector<int> ids;
    for (const auto& data : ForgeData::GetAllDataForType(ERawItemType::HELMET))
        ids.push_back(data.ExcelId);
    EXPECT_EQ(ids, (std::vector<int>{93, 91}));
    EXPECT_TRUE(ForgeData::GetAllDataForType(ERawItemType::SHIELD).empty());
}

TEST_F(ForgeDataTest, AStatsEntryNeedsEveryKeyAsAnInteger) {
    // Defence is a plain number and the other values are text, so both forms of an integer must be
    // accepted.
    const Json good = {{"excel_id", "71"},   {"item_definition_excel_id", "5001"},
                       {"rarity", "3"},      {"attack", "12"},
                       {"max_attack", "40"}, {"defense", 4},
                       {"max_defense", "9"}};
    const auto parsed = ForgeData::ParseItemStat(good);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ExcelId, 71);
    EXPECT_EQ(parsed->ForgeItemDefExcelId, 5001);
    EXPECT_EQ(parsed->Rarity, EItemRarityType::RARE);
    EXPECT_EQ(parsed->MaxAttack, 40);
    EXPECT_EQ(parsed->Defense, 4);

    // Each key is tried once missing and once with text that is no number. Either way there must
    // be no result, not a record with a zero in that field.
    for (const char* key : {"excel_id", "item_definition_excel_id", "rarity", "max_defense"}) {
        SCOPED_TRACE(key);
        Json missing = good;
        missing.erase(key);
        EXPECT_FALSE(ForgeData::ParseItemStat(missing));
        Json wrong = good;
        wrong[key] = "twelve";
        EXPECT_FALSE(ForgeData::ParseItemStat(wrong));
    }
    // An array has no keys to look up, so it must give an empty result as well and not throw.
    EXPECT_FALSE(ForgeData::ParseItemStat(Json::array({1, 2})));
}

TEST_F(ForgeDataTest, TheRimColourSkipsNakedMaterialsAndAnEffectWithoutColour) {
    const Platform::Color before{0.1f, 0.2f, 0.3f, 1.0f};
    const Platform::Color rim{1.0f, 0.5f, 0.0f, 1.0f};
    // Only effect 4 gets a colour. Effect 7 stays unknown and stands for an effect without one.
    ForgeShadersData::rimColors[4] = rim;
    auto object = Platform::GameObject::Create("Helmet");
    auto renderer = object->AddComponent<Platform::MeshRenderer>();
    std::vector<std::shared_ptr<Platform::Material>> materials;
    // The naked material sits between the two helmet ones, so the loop has to skip it and carry
    // on, not stop there.
    for (const char* name : {"helmet_metal", "naked_head_skin", "helmet_leather"}) {
        materials.push_back(std::make_shared<Platform::Material>("Standard", name));
        materials.back()->SetColor("_RimEmissionColor", before);
    }
    renderer->SetMaterials(materials);

    // The effect without a colour goes first, while all materials still have their starting
    // colour. It must leave them alone and not paint them with a default.
    ForgeShadersData::SetEffect(*renderer, 7);
    for (const auto& material : renderer->GetMaterials())
        EXPECT_EQ(material->GetColor("_RimEmissionColor"), before) << material->GetName();

    ForgeShadersData::SetEffect(*renderer, 4);
    EXPECT_EQ(renderer->GetMaterials()[0]->GetColor("_RimEmissionColor"), rim);
    EXPECT_EQ(renderer->GetMaterials()[1]->GetColor("_RimEmissionColor"), before);
    EXPECT_EQ(renderer->GetMaterials()[2]->GetColor("_RimEmissionColor"), rim);
}

}  // namespace
}  // namespace Korvane::Testing
