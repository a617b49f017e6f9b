// The information page's set pieces (picture, greyed while not owned, frame
// while worn, a later request winning over an earlier load) and the
// equipment chance list (rows made once, filled from two parallel lists the
// server may send short, long or broken).

#include <gtest/gtest.h>

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "items/EquipmentChanceInfoUI.h"
#include "items/ItemIndexCard.h"
#include "items/ItemSetPart.h"
#include "items/ItemTypeIcon.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Two fixtures drive the components directly, without a server. The first gives the player one
// owned chest and a fighter, hands a definition to an ItemSetPart and lets the picture load settle
// before reading sprite, material and frame. The second activates an EquipmentChanceInfoUI with
// three rows, feeds it json and compares the texts of the rows left active. Table cases reuse one
// component, so a later case starts from what the one before it left behind.
class SetPartTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        chest = OwnedItem(CharacterManager::Player, "chest-1", 1001);
        ASSERT_NE(chest, nullptr);
        fighter = InstantiateFighter("Player", 0, CharacterManager::Player);
        ASSERT_NE(fighter, nullptr);
        // The picture starts as "old", so a check for an empty or new sprite cannot pass on an
        // untouched image.
        auto image = Platform::UIFactory::CreateImage("Piece", canvas, "old", {100, 100});
        part = image->GetGameObject().AddComponent<ItemSetPart>();
        part->image = image;
        part->materialIfNotInInventory = "Grey";
        part->frame = Platform::UIFactory::CreateRect("Frame", canvas);
        part->frame->SetActive(false);
        Step();
    }
    // The call returns before the picture is there; settling lets the load finish, so the checks
    // that follow see the final sprite.
    void Set(int definition) {
        (void)part->SetItemDef(Platform::Ref<FightCharacter>(*fighter), definition);
        Settle();
    }
    std::string Sprite() const { return part->image->GetSprite(); }

    InventoryItemPtr chest;
    FightCharacter* fighter = nullptr;
    Platform::Ref<ItemSetPart> part;
};

TEST_F(SetPartTest, GreyedUnlessOwnedFramedOnlyWhileWorn) {
    struct Case {
        const char* name;
        int definition;
        bool worn;
        const char* sprite;
        const char* material;
        bool framed;
    };
    // Definition 1001 is the fixture's chest; 1000 is a helmet the player has no copy of, so it
    // takes the "Grey" material. Coming after the worn case, it also proves that the frame is
    // switched off again.
    const Case cases[] = {
        {"owned, not worn", 1001, false, "GUI Previews/gui_chest_iron_0.png", "", false},
        {"owned and worn", 1001, true, "GUI Previews/gui_chest_iron_0.png", "", true},
        {"not owned", 1000, false, "GUI Previews/gui_helmet_iron_0.png", "Grey", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fighter is shared by the cases; without this the chest put on in the second would
        // still be worn in the third.
        fighter->EquippedItems.clear();
        if (c.worn)
            fighter->EquippedItems["chest"] = chest;
        Set(c.definition);
        EXPECT_EQ(Sprite(), c.sprite);
        EXPECT_EQ(part->image->GetMaterial(), c.material);
        EXPECT_EQ(part->frame->ActiveSelf(), c.framed);
    }
}

TEST_F(SetPartTest, AnEarlierPiecesLoadNeverOverwritesALaterPiece) {
    // The unknown piece ends at once, the chest's picture arrives after it.
    (void)part->SetItemDef(Platform::Ref<FightCharacter>(*fighter), 1001);
    (void)part->SetItemDef(Platform::Ref<FightCharacter>(*fighter), 987654);
    // Waits for both requests to finish, since a check made sooner would miss the chest's picture
    // coming in late.
    Settle();
    EXPECT_EQ(Sprite(), "");

    (void)part->SetItemDef(Platform::Ref<FightCharacter>(*fighter), 1001);
    (void)part->SetItemDef(Platform::Ref<FightCharacter>(*fighter), 1000);
    Settle();
    EXPECT_EQ(Sprite(), "GUI Previews/gui_helmet_iron_0.png");
    EXPECT_EQ(part->image->GetMaterial(), "Grey");
}

class ChanceListTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        auto object = Platform::UIFactory::CreateRect("Chances", canvas);
        // The component is configured while its object is inactive, so the row limit and the rows'
        // parent are in place when activation makes the rows.
        object->SetActive(false);
        list = object->AddComponent<EquipmentChanceInfoUI>();
        list->m_maxEntries = 3;
        list->m_content = Platform::Ref<Platform::RectTransform>(
            *Platform::RectTransform::Require(*Platform::UIFactory::CreateRect("Rows", object)));
        object->SetActive(true);
        Step();
    }
    // The texts of the shown rows, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& row : list->m_entriesList)
            if (row && row->GetGameObject().ActiveSelf())
                out.push_back(row->m_itemText->GetText());
        return out;
    }
    // Looks the name up instead of spelling it out, so the expected text holds in whatever
    // language is loaded: id 1001 with "60" becomes the item's name followed by " x60".
    static std::string Row(int id, const std::string& number) {
        return Localization::LocalizationManager::GetLocalizedValue("#item_name_" +
                                                                    std::to_string(id)) +
               " x" + number;
    }

    Platform::Ref<EquipmentChanceInfoUI> list;
};

TEST_F(ChanceListTest, RowsAreMadeOnceHiddenAndTheListHidesItself) {
    ASSERT_EQ(list->m_entriesList.size(), 3u);
    EXPECT_FALSE(list->GetGameObject().ActiveSelf());
    for (const auto& row : list->m_entriesList) {
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->GetGameObject().ActiveSelf());
        EXPECT_EQ(row->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    }
}

TEST_F(ChanceListTest, FillsOneRowAnIdFromTheServersTwoLists) {
    struct Case {
        const char* name;
        Json data;
        std::vector<std::string> rows;
    };
    // Ids may come as text or as numbers. A missing number shows as -1, ids past the third row are
    // dropped, and an id that cannot be read becomes -1; the text "7" is not a list, so it gives
    // no number. Going from three rows to one, the last case also checks that leftover rows are
    // hidden.
    const Case cases[] = {
        {"two ids, two numbers",
         {{"item_definition_excel_id_list", {"1001", 1006}}, {"chance_list", {"60", "40"}}},
         {Row(1001, "60"), Row(1006, "40")}},
        {"no lists", Json::object(), {}},
        {"fewer numbers than ids",
         {{"item_definition_excel_id_list", {"1001", "1006"}}, {"chance_list", {"5"}}},
         {Row(1001, "5"), Row(1006, "-1")}},
        {"more ids than rows",
         {{"item_definition_excel_id_list", {"1000", "1001", "1002", "1003"}},
          {"chance_list", {"1", "2", "3", "4"}}},
         {Row(1000, "1"), Row(1001, "2"), Row(1002, "3")}},
        {"no numbers and no list",
         {{"item_definition_excel_id_list", {"x"}}, {"chance_list", "7"}},
         {Row(-1, "-1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->FillInfoData(c.data);
        EXPECT_EQ(Shown(), c.rows);
    }
}

TEST_F(ChanceListTest, ARowTakesItsRarityColourAndTypeIcon) {
    auto& row = *list->m_entriesList[0];
    // Names each sprite after its index, "T0" to "T13", so the sprite shown tells which type was
    // looked up.
    for (int i = 0; i <= 13; ++i)
        row.m_icon->m_itemSprites[static_cast<size_t>(i)] = "T" + std::to_string(i);
    const auto def = ItemDefinitionsDatabase::Find(1011);
    ASSERT_NE(def, nullptr);
    row.FillInfo(1011, 3);
    EXPECT_EQ(row.m_itemText->GetColor(),
              ItemIndexCard::RarityColor(static_cast<int>(def->rarity)));
    EXPECT_EQ(row.m_icon->m_itemIcon->GetSprite(),
              "T" + std::to_string(static_cast<int>(def->rawItemType)));
}

}  // namespace
}  // namespace Korvane::Testing
