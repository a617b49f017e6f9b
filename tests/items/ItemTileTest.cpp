// The item tile, the preview, the fusion balls, the class badge and the type
// icon: what each option shows, the forged item's own definition and rim
// mask, the classification by weapon and armour kind, and the rule that a
// tile's newest picture request wins.

#include <gtest/gtest.h>

#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/ui/ButtonLongPress.h"
#include "foundation/util/Constants.h"
#include "items/ClassIconAndText.h"
#include "items/FusionLevelCounter.h"
#include "items/InventoryUI.h"
#include "items/ItemIndexCard.h"
#include "items/ItemPreview.h"
#include "items/ItemTypeIcon.h"
#include "items/data/ForgeShadersData.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using Platform::Color;

// A catalogue entry made from the sword's with one change.
std::shared_ptr<ItemDef> SwordVariant(int excelId) {
    // The catalogue and the caller share this copy, so a test can still change a field after the
    // call and a tile will see it, while the sword's own entry stays as it was. An entry already
    // under that id is replaced.
    auto def = std::make_shared<ItemDef>(*ItemDefinitionsDatabase::Find(1006));
    def->excelId = excelId;
    ItemDefinitionsDatabase::s_items[excelId] = def;
    return def;
}

// Builds an item with an empty instance id. The stats are replaced as a whole, so nothing of the
// shared item's stats reaches a check; with the defaults the enhance text reads 3/10.
InventoryItemPtr Gift(int definition, const std::string& fusion = "0",
                      const std::string& enhance = "3") {
    auto item = SharedItem(definition);
    EXPECT_NE(item, nullptr) << definition;
    // The expectation above does not stop the test, so a missing definition gives an empty item
    // here instead of a null one that the lines below would dereference.
    if (!item)
        return std::make_shared<InventoryItem>();
    item->IsSharedItem = false;
    item->ItemInfo.MongoId = "";
    item->ItemInfo.ExcelId = definition * 10;
    item->StatsInfo = StatsInfo{};
    item->StatsInfo->FusionLevel = fusion;
    item->StatsInfo->EnhanceLevel = enhance;
    item->StatsInfo->MaxEnhanceLevel = "10";
    return item;
}

// Rarities count from 1 and the colour table from 0, so Rarity(2) reads entry 1. The argument must
// be at least 1, since 0 would become a huge unsigned index.
Color Rarity(int r) {
    return Constants::K_COLOR_RARITIES[static_cast<size_t>(r - 1)];
}

int BallsShown(const FusionLevelCounter& counter) {
    int shown = 0;
    // An empty reference counts as not shown and is tested before ActiveSelf, because one test
    // puts an empty entry in the list.
    for (const auto& ball : counter.ballObjects) shown += ball && ball->ActiveSelf() ? 1 : 0;
    return shown;
}

class ItemTileTest : public ItemsTest {};

// Runs the same item through both ends of the option set. Definition 1001 has rarity 2, so frame,
// glow and GetRarityColor must agree on one colour, while NONE leaves both marks off and the
// enhance text empty.
TEST_F(ItemTileTest, AllOptionsShowEverythingAndHideTheTileNoneShowsNoMarks) {
    auto all = Tile();
    all->Initialize(Gift(1001), EInventoryItemOptions::ALL, nullptr);
    EXPECT_FALSE(all->IsEnabled()) << "ALL includes DISABLE_BUTTON";
    EXPECT_EQ(all->m_enhanceText->GetText(), "3/10");
    EXPECT_TRUE(all->m_rarityFrame->IsEnabled());
    EXPECT_EQ(all->m_rarityFrame->GetColor(), Rarity(2));
    EXPECT_EQ(all->m_glow->GetColor(), Rarity(2));
    EXPECT_EQ(all->GetRarityColor(), Rarity(2));
    all->EnableButton();
    EXPECT_TRUE(all->IsEnabled());

    auto none = Tile();
    // Set before Initialize, so that the later check proves NONE keeps a badge that is already
    // there.
    none->classIconAndText->SetClass(EClass::WARRIOR);
    none->Initialize(Gift(1001), EInventoryItemOptions::NONE, nullptr);
    EXPECT_TRUE(none->IsEnabled());
    EXPECT_EQ(none->m_enhanceText->GetText(), "");
    EXPECT_FALSE(none->m_rarityFrame->IsEnabled());
    EXPECT_FALSE(none->m_glow->IsEnabled());
    EXPECT_TRUE(none->classIconAndText->warriorIcon->ActiveSelf()) << "the badge keeps its class";
    EXPECT_EQ(none->GetGameObject().GetTag(), "InventoryItemButton");
}

// Level n shows n - 1 balls, held between 0 and 3: "2" gives one ball, "4" gives three, "9" still
// gives three and "-1" gives none.
TEST_F(ItemTileTest, FusionTextsGiveBallsAndBadTextsChangeNothing) {
    struct Case {
        const char* fusion;
        int balls;
    };
    for (const Case& c : {Case{"-1", 0}, Case{"1", 0}, Case{"2", 1}, Case{"4", 3}, Case{"9", 3}}) {
        auto tile = Tile();
        tile->Initialize(Gift(1006, c.fusion), EInventoryItemOptions::FUSION_LEVEL, nullptr);
        EXPECT_EQ(BallsShown(*tile->fusionLevelCounter), c.balls) << c.fusion;
    }
    auto tile = Tile();
    // Level 3 turns two balls on first. Had the bad text been read as 0 or 1, the count would drop
    // to none, so two balls left prove the counter was not touched.
    tile->fusionLevelCounter->SetFusionLevel(3);
    tile->Initialize(Gift(1006, "high"), EInventoryItemOptions::ALL, nullptr);
    EXPECT_EQ(BallsShown(*tile->fusionLevelCounter), 2) << "a text that is no number is skipped";
    EXPECT_FALSE(tile->IsEnabled()) << "the options after it still apply";
}

// The level is worked out from the balls themselves: none active means 1, and with indexes 0 and 1
// active the last index gives 1 + 2 = 3.
TEST_F(ItemTileTest, FusionCounterReadsTheLastActiveBall) {
    auto counter = Tile()->fusionLevelCounter;
    EXPECT_EQ(counter->GetFusionLevel(), 1);
    counter->ballObjects[0]->SetActive(true);
    counter->ballObjects[1]->SetActive(true);
    EXPECT_EQ(counter->GetFusionLevel(), 3);
    // The list is now ball, empty, ball, ball. Level 4 covers the first three places and one of
    // them is empty, so two balls are on: the empty entry uses up a place and the last ball stays
    // off.
    counter->ballObjects.insert(counter->ballObjects.begin() + 1,
                                Platform::Ref<Platform::GameObject>());
    counter->SetFusionLevel(4);  // an empty entry is skipped, not read
    EXPECT_EQ(BallsShown(*counter), 2);
}

// The definition alone has to settle slot, key and kind, since no option and no fighter is passed.
// Definitions 1008 and 1009 are both maces and differ in the number of hands.
TEST_F(ItemTileTest, ClassificationAndSlotByDefinition) {
    struct Case {
        int definition;
        EObjectSlot slot;
        const char* key;
        EInventoryWeapon weapon;
        EInventoryWeaponClass hands;
    };
    using W = EInventoryWeapon;
    using H = EInventoryWeaponClass;
    const Case cases[] = {
        {1004, EObjectSlot::LEFT_HAND, "leftHand", W::SHIELDS, H::ONE_HANDED},
        {1005, EObjectSlot::RIGHT_HAND, "rightHand", W::DAGGERS, H::ONE_HANDED},
        {1006, EObjectSlot::RIGHT_HAND, "rightHand", W::SWORDS, H::ONE_HANDED},
        {1007, EObjectSlot::RIGHT_HAND, "rightHand", W::AXES, H::TWO_HANDED},
        {1008, EObjectSlot::RIGHT_HAND, "rightHand", W::MACES, H::ONE_HANDED},
        {1009, EObjectSlot::RIGHT_HAND, "rightHand", W::MACES, H::TWO_HANDED},
    };
    for (const Case& c : cases) {
        auto tile = Tile();
        tile->Initialize(Gift(c.definition), EInventoryItemOptions::NONE, nullptr);
        EXPECT_EQ(tile->Slot(), c.slot) << c.definition;
        EXPECT_EQ(tile->m_key, c.key) << c.definition;
        EXPECT_EQ(tile->m_weaponType, c.weapon) << c.definition;
        EXPECT_EQ(tile->m_weaponClass, c.hands) << c.definition;
        EXPECT_TRUE(tile->IsWeapon());
    }
    struct Armour {
        int definition;
        EObjectSlot slot;
        const char* key;
        EInventoryArmor kind;
    };
    for (const Armour& a : {Armour{1000, EObjectSlot::HELMET, "helm", EInventoryArmor::HEAD},
                            Armour{1001, EObjectSlot::TORSO, "chest", EInventoryArmor::TORSO},
                            Armour{1002, EObjectSlot::HANDS, "hands", EInventoryArmor::HANDS},
                            Armour{1003, EObjectSlot::LEGS, "feet", EInventoryArmor::LEGS}}) {
        auto tile = Tile();
        // These four definitions have class NONE, so the tile needs a known class beforehand for
        // the check below to show that it is kept.
        tile->m_armorClass = EInventoryItemClass::WARRIOR;
        tile->Initialize(Gift(a.definition), EInventoryItemOptions::NONE, nullptr);
        EXPECT_EQ(tile->Slot(), a.slot) << a.definition;
        EXPECT_EQ(tile->m_key, a.key) << a.definition;
        EXPECT_EQ(tile->m_armorType, a.kind) << a.definition;
        EXPECT_EQ(tile->m_armorClass, EInventoryItemClass::WARRIOR) << "class NONE keeps the last";
        EXPECT_TRUE(tile->IsArmor());
    }
}

TEST_F(ItemTileTest, IconLoadsByKeyAndIsAnnouncedOnce) {
    int announced = 0;
    // The event is static and the lambda refers to a local, so the subscription must not be raised
    // after the test; ItemsTest::TearDown clears it.
    InventoryItemButton::OnItemSpirteLoaded.Add([&] { ++announced; });
    auto tile = Tile();
    tile->Initialize(Gift(1006), EInventoryItemOptions::NONE, nullptr);
    EXPECT_EQ(tile->m_icon->GetSprite(), "") << "loads finish in a later frame";
    Settle();
    EXPECT_EQ(tile->m_icon->GetSprite(), "GUI Previews/gui_sword_iron_0.png");
    EXPECT_EQ(announced, 1);
}

TEST_F(ItemTileTest, TheNewestPictureRequestWins) {
    // A definition whose picture is missing: its load fails.
    SwordVariant(1990)->resourceName = "no_such_picture";
    int announced = 0;
    InventoryItemButton::OnItemSpirteLoaded.Add([&] { ++announced; });
    auto tile = Tile();
    // No frame runs between the two calls, so both loads are pending when Settle starts. The
    // sword's load can succeed but belongs to the older request, and the newer one fails, so the
    // icon stays empty and nothing is announced.
    tile->Initialize(Gift(1006), EInventoryItemOptions::NONE, nullptr);
    tile->Initialize(Gift(1990), EInventoryItemOptions::NONE, nullptr);
    Settle();
    EXPECT_EQ(tile->m_icon->GetSprite(), "") << "the sword's late picture is not the tile's item";
    EXPECT_EQ(announced, 0);
}

// The two failing calls on the first tile pass ALL, which would disable the button if it were
// applied. The button staying on shows that the tile gave up before reaching its options.
TEST_F(ItemTileTest, UnknownDefinitionsAndMissingItemsLeaveTheTileAlone) {
    auto tile = Tile();
    tile->Initialize(Gift(1006), EInventoryItemOptions::NONE, nullptr);
    auto item = Gift(1006);
    item->ItemInfo.DefinitionExcelId = 4242;
    tile->Initialize(item, EInventoryItemOptions::ALL, nullptr);
    EXPECT_EQ(tile->ItemDefinition->excelId, 1006);
    EXPECT_TRUE(tile->IsEnabled());
    tile->Initialize(nullptr, 1006, "not-held", {}, nullptr, EInventoryItemOptions::ALL, nullptr);
    EXPECT_TRUE(tile->IsEnabled()) << "nothing to show";

    // Rarity 9 would read entry 8 of a table that serves rarities 1 to 6, so the tile has to check
    // the range before it picks a colour.
    SwordVariant(1991)->rarity = static_cast<EItemRarityType>(9);
    auto odd = Tile();
    odd->Initialize(Gift(1991), EInventoryItemOptions::RARITY, nullptr);
    EXPECT_FALSE(odd->m_rarityFrame->IsEnabled()) << "a rarity outside 1 to 6 is not read";
}

class ForgedTileTest : public ItemsTest {
protected:
    // Adds a forged sword to the player. The rarity and name go into the sort entry alone, so with
    // sorted false they have no effect and the tile falls back on the catalogue.
    InventoryItemPtr Forged(const std::string& id, int effect, EItemRarityType rarity,
                            const std::string& name, bool sorted = true) {
        auto item = OwnedItem(CharacterManager::Player, id, 1006);
        item->ItemInfo.IsForged = true;
        item->EffectId = effect;
        item->StatsInfo = StatsInfo{};
        if (sorted) {
            SortingItemHelper entry;
            entry.MongoId = id;
            entry.ItemDefinitionExcelId = 1006;
            entry.Rarity = rarity;
            entry.NameLiteral = name;
            CharacterManager::Player.SortedInventoryList.push_back(entry);
        }
        return item;
    }
};

// Two forged swords of one definition must not share a name or rarity, nor change the entry that
// plain swords use. That is why the definition pointers are compared as well as the values.
TEST_F(ForgedTileTest, ForgedItemsGetTheirOwnDefinitionCopies) {
    auto first = Forged("f-1", -1, EItemRarityType::EPIC, "Oathkeeper");
    auto second = Forged("f-2", -1, EItemRarityType::RUNIC, "Nightfall");
    auto a = Tile();
    auto b = Tile();
    a->Initialize(nullptr, 1006, "f-1", {}, first, EInventoryItemOptions::RARITY, nullptr);
    b->Initialize(nullptr, 1006, "f-2", {}, second, EInventoryItemOptions::RARITY, nullptr);
    const auto catalogue = ItemDefinitionsDatabase::Find(1006);
    EXPECT_NE(a->ItemDefinition, catalogue);
    EXPECT_NE(a->ItemDefinition, b->ItemDefinition);
    EXPECT_EQ(a->ItemDefinition->nameLiteral, "Oathkeeper");
    EXPECT_EQ(b->ItemDefinition->rarity, EItemRarityType::RUNIC);
    EXPECT_EQ(a->ItemDefinition->resourceName, catalogue->resourceName);
    EXPECT_EQ(catalogue->rarity, EItemRarityType::COMMON) << "the catalogue is not changed";
    EXPECT_EQ(a->m_rarityFrame->GetColor(), Rarity(4));
    EXPECT_TRUE(a->forgeIcon->GetGameObject().ActiveSelf());
    Settle();
    EXPECT_FALSE(a->forgeMask->GetGameObject().ActiveSelf()) << "effect -1 loads no rim mask";
}

TEST_F(ForgedTileTest, AnEffectLoadsTheRimMaskTintedAtHalfAlpha) {
    // The item's effect id, 3, selects this colour. Its alpha is 1, so the 0.5 expected on the
    // mask has to come from the tile.
    ForgeShadersData::rimColors[3] = Color{0.2f, 0.8f, 0.4f, 1.0f};
    auto item = Forged("f-3", 3, EItemRarityType::RARE, "Glow", false);
    auto tile = Tile();
    tile->Initialize(nullptr, 1006, "f-3", {}, item, EInventoryItemOptions::NONE, nullptr);
    EXPECT_EQ(tile->ItemDefinition, ItemDefinitionsDatabase::Find(1006))
        << "no sort entry: the catalogue's definition";
    EXPECT_TRUE(tile->forgeIcon->GetGameObject().ActiveSelf());
    Settle();
    EXPECT_TRUE(tile->forgeMask->GetGameObject().ActiveSelf());
    EXPECT_EQ(tile->forgeMask->GetSprite(),
              "GUI Previews/Item rim masks/gui_sword_iron_0_mask.png");
    EXPECT_EQ(tile->forgeMask->GetColor(), (Color{0.2f, 0.8f, 0.4f, 0.5f}));
    // The colours are static. Failed EXPECT checks do not end the test, so this line is still
    // reached after them and later tests start without colours.
    ForgeShadersData::rimColors.clear();
}

class FighterTileTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        fighter = InstantiateFighter("Player", 0, CharacterManager::Player);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // fighter without a null check.
        ASSERT_NE(fighter, nullptr);
        helmet = OwnedItem(CharacterManager::Player, "helmet-1", 1000);
        sword = OwnedItem(CharacterManager::Player, "sword-1", 1006);
        fighter->EquippedItems["helm"] = helmet;
    }
    FightCharacter* fighter = nullptr;
    InventoryItemPtr helmet, sword;
};

// A tile is marked when the fighter wears the item or when the tile sits on the equipped tab. The
// sword is not worn, so it is unmarked on a plain tile and marked once m_isOnEquippedTab is set
// before Initialize.
TEST_F(FighterTileTest, EquippedMarkFollowsTheFighterOrTheEquippedTab) {
    auto worn = Tile();
    worn->Initialize(fighter, "helmet-1", {});
    EXPECT_TRUE(worn->m_isEquipped);
    EXPECT_TRUE(worn->m_equippedIconGO->ActiveSelf());
    EXPECT_EQ(worn->m_inventoryItem, helmet);
    auto held = Tile();
    held->Initialize(fighter, "sword-1", {});
    EXPECT_FALSE(held->m_isEquipped);
    EXPECT_FALSE(held->IsEnabled()) << "the one-id form shows ALL options";
    auto slot = Tile();
    slot->m_isOnEquippedTab = true;
    slot->Initialize(fighter, "sword-1", {});
    EXPECT_TRUE(slot->m_isEquipped);
    auto untouched = Tile();
    untouched->Initialize(fighter, "not-mine", {});
    EXPECT_EQ(untouched->ItemDefinition, nullptr);
}

// The fixture itself plays the multi-melt tool that tiles reach through InventoryScreens: toolOn
// records whether it was switched on, and selected sums the +1 and -1 that tiles report.
class LongPressTest : public FighterTileTest, public IMultiMeltTool {
protected:
    void SetUp() override {
        FighterTileTest::SetUp();
        Platform::GameObject::Create("MainMenu")->AddComponent<MainMenuUI>();
        auto inventoryObject = Platform::GameObject::Create("Inventory");
        inventory = inventoryObject->AddComponent<InventoryUI>();
        screens->inventoryUI = inventory;
        screens->SetMultiMeltTool(this);
        Step();
    }
    void EnableMultiMeltTool(bool enable) override {
        toolOn = enable;
        // Tiles swap their buttons and drop their overlay on this event, so storing the flag
        // without raising it would leave them in the old mode.
        OnMultiMeltToolActivated.Invoke(enable);
    }
    void ChangeCurrentlySelectedItems(int delta) override { selected += delta; }
    Platform::Ref<InventoryUI> inventory;
    bool toolOn = false;
    int selected = 0;
};

// The first three presses must do nothing: two on tabs without melting, then one on the right tab
// during the tutorial. With both obstacles gone, the same press turns the tool on and selects the
// tile.
TEST_F(LongPressTest, LongPressStartsMultiMeltOnlyOnTheArmourAndWeaponTabs) {
    auto tile = Tile();
    tile->Initialize(fighter, "sword-1", {});
    tile->EnableButton();
    for (EInventoryTab tab : {EInventoryTab::EQUIPPED, EInventoryTab::CONSUMABLES}) {
        inventory->m_currentTab = tab;
        tile->OnItemLongButtonPressed();
        EXPECT_FALSE(toolOn);
    }
    inventory->m_currentTab = EInventoryTab::WEAPONS;
    GlobalInfo::GetInstance().IsTutorialInProcess = true;
    tile->OnItemLongButtonPressed();
    EXPECT_FALSE(toolOn) << "held back during the tutorial";
    GlobalInfo::GetInstance().IsTutorialInProcess = false;

    tile->OnItemLongButtonPressed();
    EXPECT_TRUE(toolOn);
    EXPECT_TRUE(tile->m_isSelected);
    EXPECT_TRUE(tile->m_selectedOverlayGO->ActiveSelf());
    EXPECT_TRUE(tile->m_multiMeltButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(selected, 1);
    // This button toggles the selection. The long press already selected the tile, so this press
    // reports -1 and the sum goes from 1 to 0.
    tile->OnItemMultiMeltButtonPressed();
    EXPECT_EQ(selected, 0);
    EnableMultiMeltTool(false);
    EXPECT_TRUE(tile->m_normalButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tile->m_selectedOverlayGO->ActiveSelf());
}

// The tab allows melting and the button is on, so the worn helmet is the one reason left for the
// refusal.
TEST_F(LongPressTest, AnEquippedItemIsNotOfferedForMelting) {
    inventory->m_currentTab = EInventoryTab::ARMOR;
    auto tile = Tile();
    tile->Initialize(fighter, "helmet-1", {});
    tile->EnableButton();
    tile->OnItemLongButtonPressed();
    EXPECT_FALSE(toolOn);
    EXPECT_EQ(MessageBoxText(), "An equipped item cannot be melted.");
    EXPECT_FALSE(tile->m_isSelected);
}

// The tile finds the card through the scene references, so it is stored there before the tap. One
// tap shows it once, on tab 0, and sends one tutorial click.
TEST_F(ItemTileTest, TapOpensTheItemCardOfTheTile) {
    auto card = Platform::GameObject::Create("Card")->AddComponent<ItemIndexCard>();
    references->itemIndexCard = card;
    int clicks = 0;
    SignalBus<SignalTutorialClick>::Subscribe(
        Delegate<const SignalTutorialClick&>::From([&](const SignalTutorialClick&) { ++clicks; }));
    auto tile = Tile();
    tile->Initialize(Gift(1006), EInventoryItemOptions::NONE, nullptr);
    tile->OnItemButtonPressed();
    EXPECT_EQ(card->ShowCount(), 1);
    EXPECT_EQ(card->ShownTab(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ItemTileTest, BadgeAndTypeIcon) {
    auto badge = Tile()->classIconAndText;
    badge->SetClass(EClass::ASSASSIN);
    EXPECT_TRUE(badge->assassinIcon->ActiveSelf());
    EXPECT_FALSE(badge->knightIcon->ActiveSelf());
    EXPECT_EQ(badge->text->GetText(), "Assassin");
    badge->SetAsNone();
    EXPECT_FALSE(badge->assassinIcon->ActiveSelf());
    EXPECT_EQ(badge->text->GetText(), "");

    auto holder = Platform::UIFactory::CreateRect("TypeIcon", canvas);
    auto type = holder->AddComponent<ItemTypeIcon>();
    type->m_itemIcon = Platform::UIFactory::CreateImage("Icon", holder, "");
    type->m_itemText = Platform::UIFactory::CreateText("Name", holder, "");
    // Each sprite is named after its index, so the name tells which entry was read: GUI/Types/5
    // means that DAGGER uses index 5.
    for (int i = 0; i <= 20; ++i) type->m_itemSprites.push_back("GUI/Types/" + std::to_string(i));
    type->Fill(ERawItemType::DAGGER, false);
    EXPECT_EQ(type->m_itemIcon->GetSprite(), "GUI/Types/5");
    EXPECT_EQ(type->m_itemText->GetText(), "Dagger");
    EXPECT_FALSE(type->m_itemText->GetGameObject().ActiveSelf());
    // Three sprites leave indexes 0 to 2 and DAGGER needs 5, so Fill must not read past the end,
    // nor show the name although true asks for it.
    type->m_itemSprites.resize(3);
    type->Fill(ERawItemType::DAGGER, true);  // no sprite for it: left alone
    EXPECT_FALSE(type->m_itemText->GetGameObject().ActiveSelf());
}

// The frame stays transparent over a placeholder until the picture lands. Its colour then comes
// from the definition passed in: LEGENDARY gives Rarity(5), where the catalogue's sword would give
// Rarity(1).
TEST_F(ItemTileTest, PreviewOfADefinitionEndsWithItsOwnRarity) {
    auto preview = Instantiate(ItemTemplates::K_ITEM_PREVIEW)->GetComponent<ItemPreview>();
    ItemDef forged = *ItemDefinitionsDatabase::Find(1006);
    forged.rarity = EItemRarityType::LEGENDARY;
    preview->PreviewItem(forged, 3);
    EXPECT_EQ(preview->rarityFrame->GetColor(), (Color{0, 0, 0, 0}));
    EXPECT_EQ(preview->image->GetSprite(), ItemTemplates::K_PLACEHOLDER_SPRITE);
    Settle();
    EXPECT_EQ(preview->image->GetSprite(), "GUI Previews/gui_sword_iron_0.png");
    EXPECT_EQ(preview->rarityFrame->GetColor(), Rarity(5));
    EXPECT_EQ(preview->fusionLevelCounter->GetFusionLevel(), 3);

    ItemDef same = *ItemDefinitionsDatabase::Find(1006);
    preview->PreviewItem(same, 1);
    Settle();
    EXPECT_EQ(preview->rarityFrame->GetColor(), Rarity(1));

    // A newer preview drops the older one's colour.
    preview->PreviewItem(forged, 1);
    // The forged sword's load is still pending at this call. If its late result were accepted, the
    // frame could end at Rarity(5) instead of the 2 that belongs to 1001.
    preview->PreviewItem(1001, 1);
    Settle();
    EXPECT_EQ(preview->rarityFrame->GetColor(), Rarity(2));
    preview->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(preview->canvasGroup->GetAlpha(), 0.25f);
}

}  // namespace
}  // namespace Korvane::Testing
