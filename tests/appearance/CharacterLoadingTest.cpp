// Putting a character's record on a fighter.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "combat/CombatWatcher.h"
#include "combat/DebugEquipAllItems.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "platform/core/Files.h"
#include "tests/appearance/DressingFixture.h"

namespace Korvane::Testing {
namespace {

// Takes a character's record through to a dressed fighter and checks each stage: decoding the
// appearance values, dressing base and equipped items, and turning definitions or keys into slots.
// The dressing tests edit the Player or Enemy record held by CharacterManager, create a fighter on
// it, then call LoadCharacter, so the edits must come before the load. A null map dresses the
// fighter from that record, while a JSON map brings in an opponent and also moves the static last
// versus opponent id. The decoding tests need no fighter and work on local records.
class CharacterLoadingTest : public DressingTest {};

using Json = CharacterParser::Json;

// One point of the race triangle and the four skin weights expected there. The name becomes the
// test's suffix, so it must be unique and made of characters gtest accepts.
struct CornerCase {
    const char* name;
    glm::vec2 race;
    float african, red, yellow, black;
};

class RaceCornerTest : public CharacterLoadingTest,
                       public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RaceCornerTest, TheTriangleCornersGiveTheSkinWeights) {
    const CornerCase& c = GetParam();
    CharacterData record;
    record.RaceTrianglePos = c.race;
    CharacterCustomizableData look;
    CharacterParser::DecodeAppearance(record, look);
    // The distance-based weights fit 1 - distance / 2. From A to B the distance is 2.059, so red
    // is 1 - 1.0296 = -0.0296: a far corner goes slightly negative and is not cut at zero. The
    // tolerance covers the rounding of the expected numbers.
    EXPECT_NEAR(c.african, look.AfricanValue, 1e-3f);
    EXPECT_NEAR(c.red, look.RedSkinValue, 1e-3f);
    EXPECT_NEAR(c.yellow, look.YellowSkinValue, 1e-3f);
    EXPECT_NEAR(c.black, look.BlackSkinValue, 1e-3f);
    // The thumb's z is the same at both corners, so it does not follow the race position.
    EXPECT_FLOAT_EQ(1.64f, look.RaceThumbPos.z);
}

// At A: dB = sqrt(1 + 3.24) ~ 2.059, dC = 2. At B: dA ~ 2.059 (below 0.5: yellow forced).
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceCornerTest,
    ::testing::Values(CornerCase{"A", {1.0f, -0.9f}, 1.0f, -0.0296f, 0.0f, 1.0f},
                      CornerCase{"B", {0.0f, 0.9f}, -0.0296f, 1.0f, 1.0f, -0.0296f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterLoadingTest, TheWireChinIsInvertedAndLimited) {
    // The value is 1 - wire, held to 0..1: 0.25 gives 0.75, 1.4 would give -0.4 and stops at 0,
    // -0.5 would give 1.5 and stops at 1.
    for (auto [wire, value] : {std::pair{0.25f, 0.75f}, std::pair{1.4f, 0.0f}, {-0.5f, 1.0f}}) {
        CharacterData record;
        record.SlimChin = wire;
        CharacterCustomizableData look;
        CharacterParser::DecodeAppearance(record, look);
        EXPECT_FLOAT_EQ(value, look.SlimChinValue) << wire;
    }
}

TEST_F(CharacterLoadingTest, TheRecordDressesTheBaseItemsAndTheEquippedOrder) {
    // A reference, not a copy: the fighter created below is built on this same record.
    CharacterData& record = CharacterManager::Player;
    OwnedItem(record, "helm1", 1000);
    OwnedItem(record, "sword1", 1006);
    record.HelmEqObj = "helm1";
    record.RHandEqObj = "sword1";
    record.ChestEqObj = "";
    // No owned item has this id, which sets up the failed lookup checked at the end.
    record.LHandEqObj = "gone";
    record.Hair = 4;
    record.Beard = 2;
    FightCharacter* f = Fighter();
    ASSERT_TRUE(CharacterParser::LoadCharacter(*f, nullptr));
    EXPECT_FALSE(CharacterParser::IsLoading());
    // Base items and equipped items live in separate maps. Hair 4 and beard 2 pick the styles
    // whose resource names end in 04 and 02.
    EXPECT_EQ(1, f->EquippedBaseItems["head"]->ItemDefinition->excelId);
    EXPECT_EQ("hair_04", f->EquippedBaseItems["hair"]->ItemDefinition->resourceName);
    EXPECT_EQ("beard_02", f->EquippedBaseItems["beard"]->ItemDefinition->resourceName);
    EXPECT_EQ(1000, f->EquippedItems["helm"]->ItemDefinition->excelId);
    EXPECT_EQ(1006, f->EquippedItems["rightHand"]->ItemDefinition->excelId);
    // "" dresses the bare torso; an id the inventory lacks empties the hand.
    EXPECT_EQ(2, f->EquippedItems["chest"]->ItemDefinition->excelId);
    // The record's hands and feet were not set here, and they still get their bare parts,
    // definitions 4 and 3.
    EXPECT_EQ(4, f->EquippedItems["hands"]->ItemDefinition->excelId);
    EXPECT_EQ(3, f->EquippedItems["feet"]->ItemDefinition->excelId);
    EXPECT_EQ(0, f->EquippedItems["leftHand"]->ItemDefinition->excelId);
}

TEST_F(CharacterLoadingTest, AStyleOutsideItsTableShowsNoPartAndNeverLeavesTheFlagRaised) {
    // Set before the load, since the style is looked up while the record is being dressed.
    CharacterManager::Enemy.Hair = 999;
    FightCharacter* f = Fighter(1);
    ASSERT_TRUE(CharacterParser::LoadCharacter(*f, nullptr));
    EXPECT_FALSE(CharacterParser::IsLoading());
    EXPECT_FALSE(f->EquippedBaseItems.count("hair"));
    EXPECT_TRUE(f->EquippedBaseItems.count("head"));
    // A second load must still be accepted, which shows that the unknown style left no loading
    // state behind.
    EXPECT_TRUE(CharacterParser::LoadCharacter(*f, nullptr));
}

TEST_F(CharacterLoadingTest, AnOpponentLoadedFromItsMapIsTheLastVersusOpponent) {
    const auto text = Platform::Files::ReadAll(std::string(KORVANE_SOURCE_DIR) +
                                               "/tests/data/fixtures/enemy_characters.json");
    ASSERT_TRUE(text);
    const Json enemies = Json::parse(*text);
    // The last opponent id is static, so it is cleared before the test and again at its end.
    CombatWatcher::DeleteAll();
    FightCharacter* f = Fighter(1);
    // Both maps go onto the same fighter, one after the other, so the second pass also proves that
    // the id is replaced and not just set once.
    for (const char* which : {"npc", "player_without_is_npc"}) {
        SCOPED_TRACE(which);
        const Json& map = enemies.at(which);
        ASSERT_TRUE(CharacterParser::LoadCharacter(*f, &map));
        EXPECT_EQ(CombatWatcher::s_lastVersusEnemyID, map["character"].value("_id", ""));
    }
    // Re-dressed from its record: no new opponent.
    CombatWatcher::s_lastVersusEnemyID = "kept";
    ASSERT_TRUE(CharacterParser::LoadCharacter(*f, nullptr));
    EXPECT_EQ(CombatWatcher::s_lastVersusEnemyID, "kept");
    CombatWatcher::DeleteAll();
}

#ifdef KORVANE_DEBUG
TEST_F(CharacterLoadingTest, TheDebugEquipAllSwitchMakesThePlayersFighterRecheckItsUnlocks) {
    CharacterManager::Player.CanEquipAnyItem = false;
    FightCharacter* f = Fighter();
    f->CheckForEquipmentUnlockInTalents();
    // Confirms the locked start; without it the checks after the toggle could pass on talents that
    // were already open.
    ASSERT_FALSE(f->Talents().m_canEquipTwoHandedWeapons);
    CharacterManager::Player.CanEquipAnyItem = true;
    // The switch alone changes nothing on the fighter; this event makes it read the record again.
    DebugEquipAllItems::OnToggled.Invoke();
    EXPECT_TRUE(f->Talents().m_canEquipTwoHandedWeapons);
    EXPECT_TRUE(f->Talents().m_canEquipShield);
    EXPECT_TRUE(f->Talents().m_canEquipDaggers);
    // A gone fighter no longer listens.
    Platform::Destroy(Platform::Ref<Platform::GameObject>(f->GetGameObject()));
    // Destruction is completed by the frame step, so the listeners are counted after it.
    Step();
    EXPECT_EQ(DebugEquipAllItems::OnToggled.Count(), 0u);
    CharacterManager::Player.CanEquipAnyItem = false;
}
#endif

TEST_F(CharacterLoadingTest, ItemSlots) {
    struct Case {
        int def;
        EObjectSlot slot;
    };
    // Definition 3, the bare feet, and 1003 both land in LEGS: there is no separate slot for feet.
    for (const Case& c : {Case{1005, EObjectSlot::RIGHT_HAND}, Case{1004, EObjectSlot::LEFT_HAND},
                          Case{1000, EObjectSlot::HELMET}, Case{3, EObjectSlot::LEGS},
                          Case{1001, EObjectSlot::TORSO}, Case{1003, EObjectSlot::LEGS}}) {
        auto def = ItemDefinitionsDatabase::Find(c.def);
        ASSERT_TRUE(def) << c.def;
        EXPECT_EQ(c.slot, CharacterParser::GetItemSlot(*def)) << c.def;
    }
    struct KeyCase {
        const char* key;
        EObjectSlot slot;
    };
    // The key "feet" shares LEGS with "legs", and an empty or unknown key falls back to TORSO
    // instead of failing.
    for (const KeyCase& c :
         {KeyCase{"hands", EObjectSlot::HANDS}, KeyCase{"legs", EObjectSlot::LEGS},
          KeyCase{"feet", EObjectSlot::LEGS}, KeyCase{"helm", EObjectSlot::HELMET},
          KeyCase{"leftHand", EObjectSlot::LEFT_HAND},
          KeyCase{"rightHand", EObjectSlot::RIGHT_HAND}, KeyCase{"chest", EObjectSlot::TORSO},
          KeyCase{"", EObjectSlot::TORSO}, KeyCase{"whatever", EObjectSlot::TORSO}})
        EXPECT_EQ(c.slot, CharacterParser::GetItemSlotByKey(c.key)) << c.key;
}

}  // namespace
}  // namespace Korvane::Testing
