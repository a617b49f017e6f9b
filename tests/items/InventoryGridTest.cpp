// The inventory grid: the sort order, grid cells, filters matched by name,
// the capacity count, the no-items text, the consumables list, the tab bar,
// the filter buttons, the stats panel's formatting and the grid shown once
// every picture load has ended or timed out.

#include <gtest/gtest.h>

#include "foundation/ui/EventBus.h"
#include "items/InventoryFilterButton.h"
#include "items/InventoryStatsUI.h"
#include "items/InventoryTabButton.h"
#include "items/InventoryUI.h"
#include "items/StackableItemButton.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using A = EInventoryArmorFilter;
using W = EInventoryWeaponFilter;

SortingItemHelper Entry(const char* id, int rarity, int fusion, int enhance, int definition) {
    SortingItemHelper entry;
    entry.MongoId = id;
    entry.Rarity = static_cast<EItemRarityType>(rarity);
    entry.FusionLevel = fusion;
    entry.EnhanceLevel = enhance;
    entry.ItemDefinitionExcelId = definition;
    return entry;
}

// Four keys are compared in turn. The legendary entry leads on rarity 5 although its other keys
// are low; epic-f3 passes epic-f2 on fusion 3 against 2; rare-enhanced passes rare-high-def on
// enhance 4 against 1 although its definition is 1 against 20. The two equal entries match in all
// four keys, so only a stable sort is sure to keep equal-a ahead.
TEST(InventorySortTest, RarityFusionEnhanceAndDefinitionDescendingAndStable) {
    const std::vector<SortingItemHelper> list{
        Entry("epic-f2", 4, 2, 0, 10),       Entry("legendary", 5, 0, 0, 1),
        Entry("epic-f3", 4, 3, 0, 10),       Entry("rare-low-def", 3, 1, 1, 10),
        Entry("rare-high-def", 3, 1, 1, 20), Entry("equal-a", 2, 0, 0, 5),
        Entry("rare-enhanced", 3, 1, 4, 1),  Entry("equal-b", 2, 0, 0, 5)};
    std::vector<std::string> ids;
    for (const auto& entry : InventoryUI::Sorted(list)) ids.push_back(entry.MongoId);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"legendary", "epic-f3", "epic-f2", "rare-enhanced",
                                        "rare-high-def", "rare-low-def", "equal-a", "equal-b"}));
}

// The filters fall into two groups, class (KNIGHT, WARRIOR, ASSASSIN) and body part (TORSO, HEAD,
// LEGS, HANDS). Within a group one match is enough, between the groups both must match, and a
// group with nothing chosen does not restrict. So KNIGHT with HEAD shows a knight helmet but
// neither a knight torso nor a warrior helmet.
TEST(InventoryFilterTest, ArmourFiltersMatchByName) {
    using K = EInventoryArmor;
    using C = EInventoryItemClass;
    struct Case {
        const char* name;
        std::vector<A> filters;
        K kind;
        C itemClass;
        bool shown;
    };
    // With the full set chosen, a piece of class NONE must still show although no filter names
    // that class. The group rule alone would hide it, so choosing everything has to behave like
    // choosing nothing.
    const std::vector<A> all{A::KNIGHT, A::WARRIOR, A::ASSASSIN, A::TORSO,
                             A::HEAD,   A::LEGS,    A::HANDS};
    const Case cases[] = {
        {"no filter", {}, K::LEGS, C::NONE, true},
        {"knight and head: knight helmet", {A::KNIGHT, A::HEAD}, K::HEAD, C::KNIGHT, true},
        {"knight and head: knight torso", {A::KNIGHT, A::HEAD}, K::TORSO, C::KNIGHT, false},
        {"knight and head: warrior helmet", {A::KNIGHT, A::HEAD}, K::HEAD, C::WARRIOR, false},
        {"knight and warrior: warrior legs", {A::KNIGHT, A::WARRIOR}, K::LEGS, C::WARRIOR, true},
        {"knight and warrior: assassin legs", {A::KNIGHT, A::WARRIOR}, K::LEGS, C::ASSASSIN, false},
        {"head alone: any helmet", {A::HEAD}, K::HEAD, C::ASSASSIN, true},
        {"head alone: hands", {A::HEAD}, K::HANDS, C::ASSASSIN, false},
        {"all seven: class NONE too", all, K::TORSO, C::NONE, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventoryUI::ShowsUnderArmorFilters(c.kind, c.itemClass, c.filters), c.shown)
            << c.name;
}

// Weapon kinds form one group and the number of hands the other. With SWORDS, HAMMERS and
// TWO_HANDED, a two-handed sword passes both, a one-handed sword fails on hands and a two-handed
// axe fails on kind. The shield with hands NONE shows because the full set of eight does not
// restrict.
TEST(InventoryFilterTest, WeaponFiltersMatchByName) {
    using K = EInventoryWeapon;
    using H = EInventoryWeaponClass;
    struct Case {
        const char* name;
        std::vector<W> filters;
        K kind;
        H hands;
        bool shown;
    };
    const Case cases[] = {
        {"two-handed alone: two-handed axe", {W::TWO_HANDED}, K::AXES, H::TWO_HANDED, true},
        {"two-handed alone: one-handed sword", {W::TWO_HANDED}, K::SWORDS, H::ONE_HANDED, false},
        {"swords and two-handed: two-handed sword",
         {W::SWORDS, W::HAMMERS, W::TWO_HANDED},
         K::SWORDS,
         H::TWO_HANDED,
         true},
        {"swords and two-handed: one-handed sword",
         {W::SWORDS, W::HAMMERS, W::TWO_HANDED},
         K::SWORDS,
         H::ONE_HANDED,
         false},
        {"swords and two-handed: two-handed axe",
         {W::SWORDS, W::HAMMERS, W::TWO_HANDED},
         K::AXES,
         H::TWO_HANDED,
         false},
        {"swords: a sword", {W::SWORDS, W::HAMMERS}, K::SWORDS, H::ONE_HANDED, true},
        {"all eight",
         {W::SWORDS, W::AXES, W::MACES, W::DAGGERS, W::SHIELDS, W::HAMMERS, W::ONE_HANDED,
          W::TWO_HANDED},
         K::SHIELDS,
         H::NONE,
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventoryUI::ShowsUnderWeaponFilters(c.kind, c.hands, c.filters), c.shown)
            << c.name;
}

// 2.5 and -1.5 are exact in binary, so they are true midpoints. 2.5 giving 3 rules out rounding
// half to even, which gives 2; -1.5 giving -2 rules out adding a half and flooring, which gives
// -1. NaN has to come out as 0.
TEST(InventoryStatsFormatTest, NoDecimalsMidpointAwayFromZero) {
    const std::pair<float, const char*> cases[] = {
        {12.6f, "13"}, {7.4f, "7"},   {2.5f, "3"},
        {0.0f, "0"},   {-1.5f, "-2"}, {std::numeric_limits<float>::quiet_NaN(), "0"}};
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(InventoryStatsUI::FormatF0(value), shown) << value;
}

class InventoryGridTest : public ItemsTest {
protected:
    // The order matters: the items are owned before the fighter is made from the player, and the
    // root is made inactive before InventoryUI is added, so the texts and content parents are in
    // place by the time a test activates the screen.
    void SetUp() override {
        ItemsTest::SetUp();
        CharacterData& player = CharacterManager::Player;
        // The two limits differ so that the capacity text shows which tab supplied it: 30 for
        // armour, 25 for weapons.
        player.InventoryMaxCapacityArmor = 30;
        player.InventoryMaxCapacityWeapons = 25;
        // Six chests and two swords, sorted by their enhance levels.
        for (int i = 0; i < 6; ++i) Own("chest-" + std::to_string(i), 1001, i);
        Own("sword-a", 1006, 2);
        Own("sword-b", 1006, 7);
        fighter = InstantiateFighter("Player", 0, player);
        ASSERT_NE(fighter, nullptr);
        root = Platform::UIFactory::CreateRect("Inventory", canvas);
        root->SetActive(false);
        inventory = root->AddComponent<InventoryUI>();
        inventory->m_fightChar = Platform::Ref<FightCharacter>(*fighter);
        content = Platform::UIFactory::CreateRect("Content", root);
        inventory->m_content =
            Platform::Ref<Platform::RectTransform>(*Platform::RectTransform::Require(*content));
        inventory->m_armorContent = Platform::Ref<Platform::Transform>(
            Platform::UIFactory::CreateRect("Armor", content)->GetTransform());
        inventory->m_weaponsContent = Platform::Ref<Platform::Transform>(
            Platform::UIFactory::CreateRect("Weapons", content)->GetTransform());
        auto consumables = Platform::UIFactory::CreateRect("Consumables", root);
        inventory->m_consumablesContent =
            Platform::Ref<Platform::RectTransform>(*Platform::RectTransform::Require(*consumables));
        inventory->m_capacityText = Platform::UIFactory::CreateText(
            "Capacity", Platform::Ref<Platform::GameObject>(root), "", 20);
        inventory->_noItemsAvailableText = Platform::UIFactory::CreateText("NoItems", root, "", 20);
        inventory->m_updatingText = Platform::UIFactory::CreateText("Updating", root, "", 20);
        screens->inventoryUI = inventory;
        Step();
    }
    // Records one item twice: with the player's items, its levels as text, and in
    // SortedInventoryList, the same levels as numbers. Rarity 2 and fusion 1 are fixed, so among
    // items of one definition only the enhance level decides the order. Callers add the weaker
    // items first, so the expected order cannot come from insertion.
    void Own(const std::string& id, int definition, int enhance) {
        auto item = OwnedItem(CharacterManager::Player, id, definition);
        item->StatsInfo = StatsInfo{};
        item->StatsInfo->EnhanceLevel = std::to_string(enhance);
        item->StatsInfo->MaxEnhanceLevel = "10";
        item->StatsInfo->FusionLevel = "1";
        SortingItemHelper entry = Entry(id.c_str(), 2, 1, enhance, definition);
        CharacterManager::Player.SortedInventoryList.push_back(entry);
    }
    // The root is activated and given time to settle before the tab is pressed, so the press meets
    // a screen that is already running. A second call on an open screen serves as a change of tab.
    void Open(EInventoryTab tab) {
        root->SetActive(true);
        Settle(4);
        inventory->OnInventoryTabButtonPressed(tab);
    }
    // Keeps the order of the tiles and drops empty references and inactive objects, so one
    // comparison checks both sorting and filtering.
    std::vector<std::string> ShownIds(
        const std::vector<Platform::Ref<InventoryItemButton>>& tiles) {
        std::vector<std::string> ids;
        for (const auto& tile : tiles)
            if (tile && tile->GetGameObject().ActiveSelf())
                ids.push_back(tile->ItemInstanceId);
        return ids;
    }
    // An empty reference counts as not shown, so a false result does not prove that the text
    // exists.
    bool Shown(const Platform::Ref<Platform::Text>& text) const {
        return text && text->GetGameObject().ActiveSelf();
    }

    FightCharacter* fighter = nullptr;
    Platform::Ref<Platform::GameObject> root;
    Platform::Ref<Platform::GameObject> content;
    Platform::Ref<InventoryUI> inventory;
};

// Tiles fill rows of four, 225 apart, from a first position of 120, -120. Index 1 is column 1 of
// row 0, so x is 120 + 225 = 345; index 4 is column 0 of row 1, so y is -120 - 225 = -345.
TEST_F(InventoryGridTest, TilesAreSortedAndPlacedInCells) {
    Open(EInventoryTab::ARMOR);
    ASSERT_EQ(inventory->m_armorItems.size(), 6u);
    ASSERT_EQ(inventory->m_weaponItems.size(), 2u);
    EXPECT_EQ(ShownIds(inventory->m_armorItems),
              (std::vector<std::string>{"chest-5", "chest-4", "chest-3", "chest-2", "chest-1",
                                        "chest-0"}));
    EXPECT_EQ(inventory->m_armorItems[4]->GetTransform().GetLocalPosition(),
              glm::vec3(120, -345, 0));
    EXPECT_EQ(inventory->m_armorItems[1]->GetTransform().GetLocalPosition(),
              glm::vec3(345, -120, 0));
    EXPECT_EQ(inventory->m_capacityText->GetText(), "6/30");
    // Both counts are written to the player, although only the armour tab has been opened so far.
    EXPECT_EQ(CharacterManager::Player.InventoryArmorCount, 6);
    EXPECT_EQ(CharacterManager::Player.InventoryWeaponsCount, 2);
    EXPECT_FALSE(Shown(inventory->_noItemsAvailableText));
    inventory->OnInventoryTabButtonPressed(EInventoryTab::WEAPONS);
    EXPECT_EQ(ShownIds(inventory->m_weaponItems), (std::vector<std::string>{"sword-b", "sword-a"}));
    EXPECT_EQ(inventory->m_capacityText->GetText(), "2/25");
}

// Only a tab with m_startPressed set and IsPressed still false makes FireInitialPressedTabEvent
// switch. The armour tab is already pressed, the equipped tab does not start pressed, and the
// empty last entry has to be passed over, which leaves weapons.
TEST_F(InventoryGridTest, TabButtonsThatStartPressedButAreNotShowTheirContent) {
    Open(EInventoryTab::ARMOR);
    auto MakeTab = [&](EInventoryTab tab, bool startPressed, bool pressed) {
        auto button =
            Platform::UIFactory::CreateRect("Tab", root)->AddComponent<InventoryTabButton>();
        button->m_tab = tab;
        button->m_startPressed = startPressed;
        button->IsPressed = pressed;
        return button;
    };
    inventory->m_tabs = {MakeTab(EInventoryTab::ARMOR, true, true),
                         MakeTab(EInventoryTab::WEAPONS, true, false),
                         MakeTab(EInventoryTab::EQUIPPED, false, false),
                         {}};
    Step();
    inventory->FireInitialPressedTabEvent();
    EXPECT_EQ(inventory->m_currentTab, EInventoryTab::WEAPONS);
    EXPECT_EQ(ShownIds(inventory->m_weaponItems), (std::vector<std::string>{"sword-b", "sword-a"}));
    EXPECT_EQ(inventory->m_capacityText->GetText(), "2/25");
}

// SetGlowColor(false) gives each equipped tile the same fixed glow, and SetGlowColor(true) picks
// the colour by rarity. A tile that is not equipped keeps its frame colour through both calls.
TEST_F(InventoryGridTest, EquippedArmourGlowsGoldOrInItsRaritysColourForAFullSet) {
    Open(EInventoryTab::ARMOR);
    inventory->m_itemNameColors.m_common = {0, 1, 0, 1};
    inventory->m_itemNameColors.m_epic = {1, 0, 1, 1};
    struct Case {
        EItemRarityType rarity;
        Platform::Color full;
    };
    // COMMON expects white and not the green stored in m_common; UNCOMMON is the rarity that takes
    // that green. EPIC takes m_epic.
    const Case cases[] = {{EItemRarityType::COMMON, {1, 1, 1, 1}},
                          {EItemRarityType::UNCOMMON, {0, 1, 0, 1}},
                          {EItemRarityType::EPIC, {1, 0, 1, 1}}};
    auto& tiles = inventory->m_armorItems;
    ASSERT_GE(tiles.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        tiles[i]->m_isEquipped = true;
        // The chests have one definition number and ItemDefinition is a shared pointer, so a copy
        // is changed; otherwise a rarity written for one tile could reach the others.
        auto copy = std::make_shared<ItemDef>(*tiles[i]->ItemDefinition);
        copy->rarity = cases[i].rarity;
        tiles[i]->ItemDefinition = copy;
    }
    const Platform::Color unequipped{0.1f, 0.2f, 0.3f, 1.0f};
    tiles[3]->m_rarityFrame->SetColor(unequipped);

    inventory->SetGlowColor(false);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tiles[i]->m_rarityFrame->GetColor(), InventoryUI::K_EQUIPPED_GLOW) << i;
    inventory->SetGlowColor(true);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tiles[i]->m_rarityFrame->GetColor(), cases[i].full) << i;
    EXPECT_EQ(tiles[3]->m_rarityFrame->GetColor(), unequipped);
}

TEST_F(InventoryGridTest, CapacityCountsOnlyShownTilesAndNoMatchShowsNoItemsText) {
    Open(EInventoryTab::WEAPONS);
    // Neither sword is two-handed, so this filter hides both. The count drops to 0/25 although two
    // are still owned, and the empty result brings up the no-items text.
    inventory->AddWeaponFilter(W::TWO_HANDED);
    EXPECT_TRUE(ShownIds(inventory->m_weaponItems).empty());
    EXPECT_EQ(inventory->m_capacityText->GetText(), "0/25");
    EXPECT_TRUE(Shown(inventory->_noItemsAvailableText));
    inventory->RemoveWeaponFilter(W::TWO_HANDED);
    inventory->AddWeaponFilter(W::SWORDS);
    // SWORDS brings HAMMERS with it, and removing SWORDS takes both away again.
    EXPECT_EQ(inventory->m_currentWeaponFilters, (std::vector<W>{W::SWORDS, W::HAMMERS}));
    EXPECT_EQ(inventory->m_capacityText->GetText(), "2/25");
    inventory->RemoveWeaponFilter(W::SWORDS);
    EXPECT_TRUE(inventory->m_currentWeaponFilters.empty());
}

TEST_F(InventoryGridTest, InitializeRebuildsEveryTileAndRaisesTheSyncEvent) {
    Open(EInventoryTab::ARMOR);
    int synced = 0;
    // The lambda refers to a local of this test while the event is static, so the listener is
    // removed before that local goes away.
    const int listener = InventoryUI::OnCreateItemsSync.Add([&] { ++synced; });
    // Copies the references, not the tiles. A reference to a destroyed tile tests as false, so the
    // loop below can tell a rebuilt grid from a reused one, which the equal size alone cannot.
    const auto before = inventory->m_items;
    inventory->Initialize();
    Step();
    EXPECT_EQ(synced, 1);
    ASSERT_EQ(inventory->m_items.size(), before.size());
    for (const auto& tile : before) EXPECT_FALSE(tile) << "an old tile survived";
    InventoryUI::OnCreateItemsSync.Remove(listener);
}

TEST_F(InventoryGridTest, GridShowsAfterATimeOutWhenAPictureNeverEnds) {
    root->SetActive(true);
    // No load ends: the tiles stay hidden until the time-out.
    inventory->ClearItemList();
    inventory->CreateItemsSync();
    // Set after CreateItemsSync so that the creation cannot replace it. With a thousand loads
    // awaited for eight tiles the count is not reached, which leaves the time-out to show the
    // grid.
    inventory->itemsToLoad = 1000;
    inventory->OnInventoryTabButtonPressed(EInventoryTab::ARMOR);
    Settle(3);
    EXPECT_TRUE(Shown(inventory->m_updatingText));
    for (float waited = 0; waited < InventoryUI::K_ITEMS_LOAD_TIMEOUT + 0.2f; waited += 0.1f)
        Step(0.1f);
    EXPECT_FALSE(Shown(inventory->m_updatingText));
    EXPECT_EQ(ShownIds(inventory->m_armorItems).size(), 6u);
}

TEST_F(InventoryGridTest, ConsumablesListOnlyOwnedAndRebuildOnlyForListedCurrencies) {
    CharacterData& player = CharacterManager::Player;
    player.SetCurrencyQuantity(Currency::EnergyPack1, 2);
    // A quantity of zero counts as not owned, so the three currencies set here give two tiles.
    player.SetCurrencyQuantity(Currency::ManaPack2, 0);
    player.SetCurrencyQuantity(Currency::ScrollName, 1);
    Open(EInventoryTab::CONSUMABLES);
    ASSERT_EQ(inventory->m_consumables.size(), 2u);
    EXPECT_EQ(inventory->m_consumables[0]->Currency, Currency::EnergyPack1);
    EXPECT_EQ(inventory->m_consumables[1]->Currency, Currency::ScrollName);
    EXPECT_FALSE(Shown(inventory->_noItemsAvailableText));
    // This reference watches one tile's life: it stays true while the list is left alone and turns
    // false once a rebuild destroys the tile.
    const auto first = inventory->m_consumables[0];
    inventory->RefreshConsumableItemsIfNeeded(Currency::Gold);
    Step();
    EXPECT_TRUE(first) << "a currency not listed rebuilt the consumables";
    inventory->RefreshConsumableItemsIfNeeded(Currency::EnergyPack1);
    Step();
    EXPECT_FALSE(first);
}

TEST_F(InventoryGridTest, AConsumableUpdateLeavesTheLabelsOfTheTabShown) {
    // With no consumable owned, an update finds an empty list. That is the case which could hide
    // the capacity or bring up the no-items text on a tab it does not concern.
    CharacterManager::Player.SetCurrencyQuantity(Currency::EnergyPack1, 0);
    for (const EInventoryTab tab : {EInventoryTab::ARMOR, EInventoryTab::WEAPONS}) {
        Open(tab);
        const std::string capacity = inventory->m_capacityText->GetText();
        inventory->RefreshConsumableItemsIfNeeded(Currency::EnergyPack1);
        EXPECT_TRUE(Shown(inventory->m_capacityText)) << static_cast<int>(tab);
        EXPECT_EQ(inventory->m_capacityText->GetText(), capacity);
        EXPECT_FALSE(Shown(inventory->_noItemsAvailableText)) << static_cast<int>(tab);
    }
    inventory->OnInventoryTabButtonPressed(EInventoryTab::CONSUMABLES);
    EXPECT_TRUE(Shown(inventory->_noItemsAvailableText));
    CharacterManager::Player.SetCurrencyQuantity(Currency::EnergyPack1, 1);
    // With the consumables tab shown, the same call does update the label, at once and without a
    // step.
    inventory->RefreshConsumableItemsIfNeeded(Currency::EnergyPack1);
    EXPECT_FALSE(Shown(inventory->_noItemsAvailableText));
    EXPECT_FALSE(Shown(inventory->m_capacityText));
}

// A press toggles the button and adds or removes its filter on the InventoryUI found among its
// parents, here two levels up through the bar. The second press on the knight button takes KNIGHT
// out again and leaves HEAD.
TEST_F(InventoryGridTest, FilterButtonsCallTheScreenAboveThemByName) {
    Open(EInventoryTab::ARMOR);
    auto bar = Platform::UIFactory::CreateRect("ArmorFilters", root);
    auto make = [&](const char* name, A armor, W weapon) {
        auto object = Platform::UIFactory::CreateRect(name, bar);
        auto button = object->AddComponent<InventoryFilterButton>();
        button->m_armorFilter = armor;
        button->m_weaponFilter = weapon;
        return button;
    };
    auto knight = make("Knight", A::KNIGHT, W::NONE);
    // Carries a filter of each kind. Just the armour one is passed on, so the weapon list has to
    // stay empty.
    auto both = make("Both", A::HEAD, W::AXES);
    Step();
    knight->OnInventoryFilterButtonPressed();
    both->OnInventoryFilterButtonPressed();
    EXPECT_EQ(inventory->m_currentArmorFilters, (std::vector<A>{A::KNIGHT, A::HEAD}));
    EXPECT_TRUE(inventory->m_currentWeaponFilters.empty()) << "the armour filter goes first";
    EXPECT_TRUE(knight->IsPressed());
    knight->OnInventoryFilterButtonPressed();
    EXPECT_EQ(inventory->m_currentArmorFilters, (std::vector<A>{A::HEAD}));
    // A button with no screen above it: no receiver, no error.
    auto lone = Platform::GameObject::Create("Lone")->AddComponent<InventoryFilterButton>();
    lone->m_armorFilter = A::LEGS;
    Step();
    lone->OnInventoryFilterButtonPressed();
    EXPECT_TRUE(lone->IsPressed());
}

// Four tabs, each a button inside its own holder. The holder is what moves when a tab is pressed,
// so the tests read its height. It starts at 0, and a raised tab reads 12.
class InventoryTabBarTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        bar = Platform::UIFactory::CreateRect("Tabs", canvas);
        bar->SetActive(false);
        for (int i = 0; i < 4; ++i) {
            auto holder = Platform::UIFactory::CreateRect("Tab" + std::to_string(i), bar);
            holder->GetTransform().SetLocalPosition({100.0f * i, 0, 0});
            auto button = Platform::UIFactory::CreateButton("Button", holder, "", "", {10, 10});
            auto tab = button->GetGameObject().AddComponent<InventoryTabButton>();
            tab->m_tab = static_cast<EInventoryTab>(i);
            tab->m_button = button;
            tab->m_startPressed = i == 0;
            tabs.push_back(tab);
        }
    }
    // The bus is static and shared with whatever test runs next in the process, so its
    // subscriptions are cleared here and do not outlive these tabs.
    void TearDown() override {
        ItemsTest::TearDown();
        EventBus<InventoryTabPressedEvent>::Dispose();
    }
    float HolderY(int i) { return tabs[i]->GetTransform().GetParent()->GetLocalPosition().y; }

    Platform::Ref<Platform::GameObject> bar;
    std::vector<Platform::Ref<InventoryTabButton>> tabs;
};

TEST_F(InventoryTabBarTest, StartPressedTabRisesAndAPressReleasesTheOthers) {
    bar->SetActive(true);
    Step();
    EXPECT_TRUE(tabs[0]->IsPressed);
    EXPECT_FLOAT_EQ(HolderY(0), 12.0f);
    EXPECT_FALSE(tabs[0]->GetButton()->GetInteractable());
    // The fixture gives the tabs no links to each other, so the press has to reach tab 0 through
    // the shared event bus. Tab 1 was not pressed and keeps its height.
    tabs[2]->OnInventoryTabButtonPressed();
    EXPECT_FALSE(tabs[0]->IsPressed);
    EXPECT_TRUE(tabs[2]->IsPressed);
    EXPECT_FLOAT_EQ(HolderY(0), 0.0f);
    EXPECT_FLOAT_EQ(HolderY(2), 12.0f);
    EXPECT_FLOAT_EQ(HolderY(1), 0.0f);
    int pressed = 0;
    for (const auto& tab : tabs) pressed += tab->IsPressed ? 1 : 0;
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace Korvane::Testing
