// The fighter's equipment maps, rules and rebuild on the shipped template
// and parts, with the server fixture's catalogues.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/PickableObject.h"
#include "combat/WearableObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "progression/data/TalentDatabase.h"
#include "tests/appearance/DressingFixture.h"

namespace Korvane::Testing {
namespace {

// Definition ids of the fixture's catalogue.
constexpr int kHelmet = 1000;    // helmet_iron_0, removes hair
constexpr int kChest = 1001;     // chest_iron_0
constexpr int kShield = 1004;    // shield_iron_0
constexpr int kDagger = 1005;    // dagger_iron_0
constexpr int kSword = 1006;     // sword_iron_0
constexpr int kGreatAxe = 1007;  // greataxe_iron_0
// Taken through SharedItem, like the bare body parts, and not through Owned, which registers an
// item in a fighter's inventory.
constexpr int kHair = 10022;     // hair_04

class EquipmentTest : public DressingTest {
protected:
    void TearDown() override {
        // The talent database is a singleton, so a talent raised in one test would otherwise
        // unlock equipment in the next.
        TalentDatabase::ResetInstance();
        DressingTest::TearDown();
    }
    // Adds the item to the fighter's own record, so the same call serves the player and the
    // opponent.
    InventoryItemPtr Owned(FightCharacter* f, const std::string& id, int def) {
        return OwnedItem(*f->GetCharacterData(), id, def);
    }
    // SetItem fills the equipment maps; the meshes and held objects come from this rebuild, so
    // checks on parts belong after it.
    void Dress(FightCharacter* f) { Await(f->UpdateCharacter(true)); }
};

TEST_F(EquipmentTest, AHelmetThatRemovesHairHidesItAndTheHairComesBack) {
    FightCharacter* f = Fighter();
    f->SetItem(SharedItem(1), "head", EObjectSlot::HEAD);
    // The pointer is kept because the helmet acts on this item's definition, which is checked
    // below.
    auto hair = SharedItem(kHair);
    f->SetItem(hair, "hair", EObjectSlot::HAIR);
    ASSERT_TRUE(f->SetItem(Owned(f, "h1", kHelmet), "helm", EObjectSlot::HELMET));
    Dress(f);
    CharacterComposer& c = ComposerOf(f);
    EXPECT_EQ(std::vector<std::string>{"helmet_iron_0"}, SlotNames(c, EObjectSlot::HELMET));
    EXPECT_TRUE(SlotNames(c, EObjectSlot::HAIR).empty());
    // Hiding works by blanking the definition's resource name while the item itself stays
    // equipped. Code that reads the name while such a helmet is on sees an empty string.
    EXPECT_EQ("", hair->ItemDefinition->resourceName);

    f->RemoveItem("helm", EObjectSlot::HELMET, true, true);
    Dress(f);
    EXPECT_TRUE(SlotNames(c, EObjectSlot::HELMET).empty());
    // Hair is a rigid object, not a skinned one, so its game object's name is seen here, with the
    // suffix of an instantiated copy.
    EXPECT_EQ(std::vector<std::string>{"hair_04(Clone)"}, SlotNames(c, EObjectSlot::HAIR));
    // Removing the helmet must put the name back, or the hair would stay hidden in later rebuilds.
    EXPECT_EQ("hair_04", hair->ItemDefinition->resourceName);
}

// One shield attempt: index 0 is the player and 1 the opponent, and accepted is both SetItem's
// expected result and whether the map gets an entry.
struct RuleCase {
    const char* name;
    int index;
    bool tutorialDone;
    bool talent2;
    bool accepted;
};

class ShieldRuleTest : public EquipmentTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ShieldRuleTest, AShieldNeedsTalentTwoOnlyForThePlayerAfterTheTutorial) {
    const RuleCase& c = GetParam();
    GameState::SetIsTutorialDone(c.tutorialDone);
    // Defines a single talent with no minimum investment and no prerequisite, then gives it one
    // upgrade. Without this block no talent data is loaded by the test.
    if (c.talent2) {
        TalentDatabase::GetInstance().ParseTalentDefinitions(
            nlohmann::ordered_json::parse(R"({"talent_definitions":[{"_id":"tal_k_2","excel_id":2,
            "min_total_investment":0,"talent_id_requirement":-1,"class":0}]})"));
        TalentDatabase::GetInstance().FindTalent(2)->SetCurrentUpgrade(1);
    }
    FightCharacter* f = Fighter(c.index);
    // Unlocks are worked out here from the talents, so this must follow the talent setup and come
    // before the shield is tried.
    f->CheckForEquipmentUnlockInTalents();
    EXPECT_EQ(c.accepted, f->SetItem(Owned(f, "s1", kShield), "leftHand", EObjectSlot::LEFT_HAND));
    // A refusal must leave the map without an entry, not with an empty item.
    EXPECT_EQ(c.accepted, f->EquippedItems.count("leftHand") == 1);
}

// Only the first case is refused: player, tutorial done, no talent. Each of the other three
// changes one of those conditions, and that alone is enough for the shield to be accepted.
INSTANTIATE_TEST_SUITE_P(Cases, ShieldRuleTest,
                         ::testing::Values(RuleCase{"PlayerAfterTutorial", 0, true, false, false},
                                           RuleCase{"PlayerWithTalent", 0, true, true, true},
                                           RuleCase{"PlayerInTutorial", 0, false, false, true},
                                           RuleCase{"Opponent", 1, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The item definition for each hand, with 0 for a hand left alone, and the animation set and flags
// they should lead to.
struct SetCase {
    const char* name;
    int left;
    int right;
    EAnimationSet set;
    bool dual;
    bool shield;
};

class AnimatorSetTest : public EquipmentTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(AnimatorSetTest, TheHandsChooseTheAnimatorSet) {
    const SetCase& c = GetParam();
    // Lifts the talent rules, so that a shield or a pair of weapons is not refused before the
    // choice of set is tested.
    CharacterManager::Player.CanEquipAnyItem = true;
    FightCharacter* f = Fighter();
    if (c.left)
        f->SetItem(Owned(f, "l", c.left), "leftHand", EObjectSlot::LEFT_HAND);
    if (c.right)
        f->SetItem(Owned(f, "r", c.right), "rightHand", EObjectSlot::RIGHT_HAND);
    Dress(f);
    // Compared by name, so a failure prints readable sets instead of numbers.
    EXPECT_EQ(ToName(c.set), std::string(ToName(f->m_animationSet)));
    EXPECT_EQ(c.dual, f->IsDualWielding);
    EXPECT_EQ(c.shield, f->HasShield);
    // The fight table lacks NO_WEAPON: the shield set's controller stands in.
    auto animator = f->GetComponent<Platform::Anim::Animator>();
    // Positions in the fighter's animator table: 4 for one long weapon, 2 for a pair, 0 for the
    // rest. The empty-handed and the shield case therefore expect the same controller although
    // their sets differ.
    const size_t entry = c.set == EAnimationSet::ONE_1H_LONG_WEAPON  ? 4
                         : c.set == EAnimationSet::TWO_SHORT_WEAPONS ? 2
                                                                     : 0;
    EXPECT_EQ(f->m_animators[entry], animator->GetRuntimeAnimatorController());
}

// Two swords give the same set as two daggers: holding a weapon in each hand decides it, not the
// weapon's length.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorSetTest,
    ::testing::Values(
        SetCase{"TwoDaggers", kDagger, kDagger, EAnimationSet::TWO_SHORT_WEAPONS, true, false},
        SetCase{"SwordAndShield", kShield, kSword, EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD,
                false, true},
        SetCase{"TwoSwords", kSword, kSword, EAnimationSet::TWO_SHORT_WEAPONS, true, false},
        SetCase{"OneSword", 0, kSword, EAnimationSet::ONE_1H_LONG_WEAPON, false, false},
        SetCase{"Nothing", 0, 0, EAnimationSet::NO_WEAPON, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipmentTest, AWholeBodyOpponentDropsItsPartsAndTakesItsScale) {
    // Written to the record before the fighter is made and SetModelMesh is called, so the
    // whole-body model is in force when the items below arrive.
    CharacterManager::Enemy.ModelMesh = "chest_raven_2";
    CharacterManager::Enemy.ModelScale = 1.3f;
    FightCharacter* f = Fighter(1);
    f->SetModelMesh();
    f->SetItem(SharedItem(1), "head", EObjectSlot::HEAD);
    f->SetItem(SharedItem(kHair), "hair", EObjectSlot::HAIR);
    f->SetItem(Owned(f, "h", kHelmet), "helm", EObjectSlot::HELMET);
    f->SetItem(Owned(f, "w", kGreatAxe), "rightHand", EObjectSlot::RIGHT_HAND);
    f->SetItem(SharedItem(3), "feet", EObjectSlot::LEGS);
    Dress(f);
    CharacterComposer& c = ComposerOf(f);
    // The torso slot now holds the three pieces of the body model, although no chest item was set.
    EXPECT_EQ(3u, SlotNames(c, EObjectSlot::TORSO).size());
    // Head, hair and feet were set above and still show nothing: the body model takes their place.
    // The helmet and the axe survive, as the next checks show.
    for (EObjectSlot slot : {EObjectSlot::HEAD, EObjectSlot::HANDS, EObjectSlot::LEGS,
                             EObjectSlot::LEGS_CLOTH, EObjectSlot::HAIR, EObjectSlot::BEARD})
        EXPECT_TRUE(SlotNames(c, slot).empty()) << static_cast<int>(slot);
    EXPECT_EQ(1u, SlotNames(c, EObjectSlot::HELMET).size());
    EXPECT_NE(nullptr, f->RightPObject());
    EXPECT_FLOAT_EQ(1.3f, f->GetTransform().GetLocalScale().x);
    EXPECT_TRUE(f->IsCarrying2hWeapon);

    // A scale of 0 counts as not given and becomes 1, so the fighter does not shrink to nothing.
    CharacterManager::Enemy.ModelScale = 0;
    f->SetModelScale();
    EXPECT_FLOAT_EQ(1.0f, f->GetTransform().GetLocalScale().y);
}

TEST_F(EquipmentTest, FillingGivesHeldAndWornObjectsTheirDefinitions) {
    FightCharacter* f = Fighter();
    CharacterManager::Player.CanEquipAnyItem = true;
    f->SetItem(Owned(f, "c", kChest), "chest", EObjectSlot::TORSO);
    f->SetItem(Owned(f, "s", kSword), "rightHand", EObjectSlot::RIGHT_HAND);
    // Both counters must reach exactly 1: one rebuild announces itself once on the fighter's event
    // and once on the parser's.
    int updated = 0;
    f->OnCharacterUpdated.Add([&] { ++updated; });
    int loaded = 0;
    const int id = CharacterParser::OnCharacterLoaded.Add([&] { ++loaded; });
    Dress(f);
    // The parser's event is static and the handler refers to a local counter, so it must be
    // removed before this test returns.
    CharacterParser::OnCharacterLoaded.Remove(id);
    EXPECT_EQ(1, updated);
    EXPECT_EQ(1, loaded);
    ASSERT_NE(nullptr, f->RightPObject());
    EXPECT_FLOAT_EQ(1.0f, f->RightPObject()->m_speedFactor);
    EXPECT_EQ(EPickableObjectType::LONG_WEAPON_1H_SWORD, f->RightPObject()->m_pickableObjectType);
    WearableObject* chest = f->GetEquippedWearableObjectForSlot(EWearableObjectType::CHEST);
    ASSERT_NE(nullptr, chest);
    // The chest's material reaches both the worn object and the fighter's torso weight, so the two
    // must agree.
    EXPECT_EQ(EItemMaterialType::LEATHER, chest->m_armorMaterialType);
    EXPECT_EQ(EItemMaterialType::LEATHER, f->CurrentTorsoWeight);
}

TEST_F(EquipmentTest, TheEmptyObjectInAHandClearsItAndStoresNothing) {
    FightCharacter* f = Fighter();
    CharacterManager::Player.CanEquipAnyItem = true;
    f->SetItem(Owned(f, "s", kSword), "rightHand", EObjectSlot::RIGHT_HAND);
    Dress(f);
    ASSERT_NE(nullptr, f->RightPObject());
    // Setting the empty object succeeds and clears the hand at once, with no rebuild in between.
    EXPECT_TRUE(f->SetItem(SharedItem(0), "rightHand", EObjectSlot::RIGHT_HAND));
    EXPECT_EQ(nullptr, f->RightPObject());
    EXPECT_FALSE(f->EquippedItems.count("rightHand"));
    // Here, by contrast, the removal stores the empty object under the key. Code reading the map
    // must therefore handle both a missing entry and one whose excelId is 0.
    f->RemoveItem("rightHand", EObjectSlot::RIGHT_HAND, false, true);
    ASSERT_TRUE(f->EquippedItems.count("rightHand"));
    EXPECT_EQ(0, f->EquippedItems["rightHand"]->ItemDefinition->excelId);
}

TEST_F(EquipmentTest, APartlessResourceNameLeavesTheSlotAndTheRebuildGoesOn) {
    FightCharacter* f = Fighter();
    CharacterManager::Player.CanEquipAnyItem = true;
    auto broken = Owned(f, "x", kChest);
    // The definition is held by shared pointer, so it is copied first; renaming it in place would
    // change the chest for everything else that uses that definition.
    broken->ItemDefinition = std::make_shared<ItemDef>(*broken->ItemDefinition);
    broken->ItemDefinition->resourceName = "no_such_part";
    f->SetItem(broken, "chest", EObjectSlot::TORSO);
    f->SetItem(Owned(f, "s", kSword), "rightHand", EObjectSlot::RIGHT_HAND);
    int loaded = 0;
    const int id = CharacterParser::OnCharacterLoaded.Add([&] { ++loaded; });
    Dress(f);
    CharacterParser::OnCharacterLoaded.Remove(id);
    EXPECT_TRUE(SlotNames(ComposerOf(f), EObjectSlot::TORSO).empty());
    // The rebuild still finishes: the loaded event fires once and the sword, set after the broken
    // chest, still chooses the animation set.
    EXPECT_EQ(1, loaded);
    EXPECT_EQ(EAnimationSet::ONE_1H_LONG_WEAPON, f->m_animationSet);
}

}  // namespace
}  // namespace Korvane::Testing
