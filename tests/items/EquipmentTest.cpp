// Equipment changes and their deferred commit: the six-slot command each rule
// sends, the preview fighter hidden while parts change and shown after the
// last render, the equip animation of the last change, the inventory's slot
// maps and commit, the no-right-weapon pop-up and the tile's direct toggle.

#include <gtest/gtest.h>

#include "combat/CharacterParser.h"
#include "foundation/settings/GameState.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryUI.h"
#include "items/ReplaceWeaponPopupUI.h"
#include "menu/DropDownMenuButton.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using Ids = std::vector<std::string>;
// Ids in a sent command are matched to these slots by position, so every expected list below reads
// chest, two slots that stay empty in these tests, helmet, left hand, right hand. LastIds compares
// this list too, so a command that left out an unchanged slot would fail.
const std::vector<int> kSlots{1, 2, 3, 4, 6, 7};

// Drives InventoryEquipper without an inventory or a real preview render. Tests write the worn ids
// into the player record, call the equipper, and read the result from the last equip command sent
// and from the preview camera's culling mask. When a render has to finish, the test calls the
// equipper's show method itself.
class EquipmentTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        CharacterData& player = CharacterManager::Player;
        // Lifts the class and talent limits so that only the hand rules decide the outcome. A test
        // about refusal has to switch this off again.
        player.CanEquipAnyItem = true;
        // The arguments after the id are definition, attack and defence. The two chests differ
        // only in defence, 9 against 20, which makes chest-2 the better one. The three daggers
        // share one definition, so only their instance ids tell them apart.
        Own("chest-1", 1001, 0, 9);
        Own("chest-2", 1001, 0, 20);
        Own("helm-1", 1000, 0, 6);
        Own("shield-1", 1004, 0, 12);
        Own("sword-1", 1006, 14, 0);
        Own("dagger-1", 1005, 9, 0);
        Own("dagger-2", 1005, 9, 0);
        Own("dagger-3", 1005, 9, 0);
        Own("axe-2h", 1007, 30, 0);
        // Chest and helmet are worn in every test unless it says otherwise, while the hands are
        // set by each test. The ids must be in the record before the fighter is built from it.
        player.ChestEqObj = "chest-1";
        player.HelmEqObj = "helm-1";
        fighter = InstantiateFighter("Player", 0, player);
        ASSERT_NE(fighter, nullptr);
        auto cameraObject = Platform::GameObject::Create("PreviewCamera");
        camera = cameraObject->AddComponent<Platform::Camera>();
        auto equipperObject = Platform::GameObject::Create("Equipper");
        equipper = equipperObject->AddComponent<InventoryEquipper>();
        equipper->fighterCharacter = Platform::Ref<FightCharacter>(*fighter);
        equipper->cameraRendering = camera;
        indicator = Platform::UIFactory::CreateRect("Updating", canvas);
        // Starts inactive, so finding it active later proves that an equip switched it on.
        indicator->SetActive(false);
        equipper->updatingCharacterIndicator = indicator;
        screens->inventoryEquipper = equipper;
        // What the menu does first on the server's update: the fighter takes
        // the record's equipment (no menu here to re-dress it).
        redress = CoreManager::OnCharacterEquippedItemsUpdatedEvent.Add(
            [this] { CharacterParser::SetEquippedItems(*fighter); });
        Step();
    }
    void TearDown() override {
        // The handler captures this fixture while the event is static and outlives it. Left
        // registered, it would run on a destroyed object when a later test raises the event.
        CoreManager::OnCharacterEquippedItemsUpdatedEvent.Remove(redress);
        ItemsTest::TearDown();
    }
    // Gives the player an item with known stats. The stats object has to be assigned before its
    // fields can be reached, and the values are stored as text, as the record keeps them.
    void Own(const std::string& id, int definition, int attack, int defense) {
        auto item = OwnedItem(CharacterManager::Player, id, definition);
        item->StatsInfo = StatsInfo{};
        item->StatsInfo->Attack = std::to_string(attack);
        item->StatsInfo->Defense = std::to_string(defense);
    }
    // Changes the record only, with an empty string for an empty hand. The fighter keeps its old
    // parts until CharacterParser::SetEquippedItems runs.
    void Hands(const std::string& left, const std::string& right) {
        CharacterManager::Player.LHandEqObj = left;
        CharacterManager::Player.RHandEqObj = right;
    }
    // Returns the ids of the newest command, so a test may send several and check each in turn. An
    // ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by an
    // early return that keeps back() off an empty list.
    Ids LastIds() {
        const auto sent = EquipCommands();
        EXPECT_FALSE(sent.empty());
        if (sent.empty())
            return {};
        EXPECT_EQ(sent.back().slots, kSlots);
        return sent.back().ids;
    }
    // Both layers must be in the mask for the fighter to count as shown. A plain non-zero test
    // would already pass with one of the two, so the masked value is compared with the whole pair.
    bool FighterShown() const {
        const int layers = Platform::LayerMask::GetMask(
            {InventoryEquipper::K_PICKABLE_LAYER, InventoryEquipper::K_CHARACTER_LAYER});
        return (camera->GetCullingMask() & layers) == layers;
    }

    FightCharacter* fighter = nullptr;
    Platform::Ref<Platform::Camera> camera;
    Platform::Ref<InventoryEquipper> equipper;
    Platform::Ref<Platform::GameObject> indicator;
    // The handle returned by Add, which TearDown needs to remove the handler.
    int redress = 0;
};

// Runs every hand rule through the same three steps: set the hands, ask whether the player must
// choose a side, then equip with a prepared answer and compare the whole command.
TEST_F(EquipmentTest, EquipSendsAllSixSlotsByTheHandRules) {
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        const char* item;
        // True means the player picks the left hand. It is passed even where no question is due:
        // the second dagger goes left although its answer is false, because the free left hand
        // decides.
        bool leftAnswer;
        bool asks;
        Ids sent;
    };
    // Example: with dagger-1 left and dagger-2 right, dagger-3 needs an answer. Left sends
    // dagger-3, dagger-2 and right sends dagger-1, dagger-3, so the dagger in the other hand
    // stays. Beside a shield the question is asked as well, and the answer right replaces the
    // sword.
    const Case cases[] = {
        {"two-hander empties the left hand",
         "shield-1",
         "sword-1",
         "axe-2h",
         false,
         false,
         {"chest-1", "", "", "helm-1", "", "axe-2h"}},
        {"sword beside a left dagger empties it",
         "dagger-1",
         "dagger-2",
         "sword-1",
         false,
         false,
         {"chest-1", "", "", "helm-1", "", "sword-1"}},
        {"dagger beside a shield keeps the shield",
         "shield-1",
         "sword-1",
         "dagger-1",
         false,
         true,
         {"chest-1", "", "", "helm-1", "shield-1", "dagger-1"}},
        {"shield replaces a left dagger",
         "dagger-1",
         "sword-1",
         "shield-1",
         false,
         false,
         {"chest-1", "", "", "helm-1", "shield-1", "sword-1"}},
        {"third dagger, left answer",
         "dagger-1",
         "dagger-2",
         "dagger-3",
         true,
         true,
         {"chest-1", "", "", "helm-1", "dagger-3", "dagger-2"}},
        {"third dagger, right answer",
         "dagger-1",
         "dagger-2",
         "dagger-3",
         false,
         true,
         {"chest-1", "", "", "helm-1", "dagger-1", "dagger-3"}},
        {"second dagger goes left unasked",
         "",
         "dagger-2",
         "dagger-3",
         false,
         false,
         {"chest-1", "", "", "helm-1", "dagger-3", "dagger-2"}},
        {"armour goes to its slot",
         "shield-1",
         "sword-1",
         "chest-2",
         false,
         false,
         {"chest-2", "", "", "helm-1", "shield-1", "sword-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both hands are set anew for each case, so no case builds on the one before it.
        Hands(c.left, c.right);
        EXPECT_EQ(equipper->DoWeHaveToAskAboutWhatHandSideToEquip(c.item), c.asks);
        EXPECT_TRUE(equipper->Equip(c.item, c.leftAnswer));
        EXPECT_EQ(LastIds(), c.sent);
    }
    // These two checks read what the last case left behind, chest-2 equipped over chest-1. The
    // armour case therefore has to stay at the end of the table.
    EXPECT_TRUE(equipper->lastChangeWasToABetterItem) << "chest 20 defence over 9";
    EXPECT_EQ(equipper->lastSlotChanged, EObjectSlot::TORSO);
}

TEST_F(EquipmentTest, UnequipRules) {
    // With two daggers the right one may go, since the left one can take its place. The command
    // then has an empty left hand and dagger-1 on the right, and the changed slot is reported as
    // the right hand, the one the player acted on.
    Hands("dagger-1", "dagger-2");
    EXPECT_TRUE(equipper->CanBeUnequipped("dagger-2"));
    EXPECT_TRUE(equipper->Unequip("dagger-2"));
    EXPECT_EQ(LastIds(), (Ids{"chest-1", "", "", "helm-1", "", "dagger-1"}))
        << "the left dagger becomes the right-hand weapon";
    EXPECT_EQ(equipper->lastSlotChanged, EObjectSlot::RIGHT_HAND);

    // A shield or an empty left hand offers no replacement weapon, so the sword has to stay. The
    // helmet shows that the limit concerns the right-hand weapon and not unequipping as such.
    for (const char* left : {"shield-1", ""}) {
        Hands(left, "sword-1");
        EXPECT_FALSE(equipper->CanBeUnequipped("sword-1")) << left;
        EXPECT_TRUE(equipper->CanBeUnequipped("helm-1"));
    }
    // Refused calls must return false and also send nothing, which the unchanged command count
    // proves.
    const size_t before = EquipCommands().size();
    EXPECT_FALSE(equipper->Unequip("sword-9")) << "not worn";
    // The left hand is empty at this point, so a bare comparison of ids would find the empty
    // string as worn. It has to be refused as an id in its own right.
    EXPECT_FALSE(equipper->Unequip(""));
    EXPECT_FALSE(equipper->Equip("not-held", false)) << "no slot for it";
    EXPECT_EQ(EquipCommands().size(), before);
}

// The server's record may name what the player no longer owns (a melted or
// traded item); sending it again would have every later change refused.
TEST_F(EquipmentTest, WornIdsThePlayerDoesNotOwnAreSentAsEmptySlots) {
    CharacterData& player = CharacterManager::Player;
    player.HelmEqObj = "gone-helm";
    player.FeetEqObj = "gone-boots";
    // An unowned left dagger beside an owned sword shows that the filter works slot by slot: the
    // dagger's place is sent empty and the sword is kept.
    Hands("gone-dagger", "sword-1");
    EXPECT_TRUE(equipper->Equip("chest-2", false));
    EXPECT_EQ(LastIds(), (Ids{"chest-2", "", "", "", "", "sword-1"}));
    // The test plays the server's part and records the new chest. Without this, Unequip would
    // treat chest-2 as not worn and refuse it.
    player.ChestEqObj = "chest-2";
    EXPECT_TRUE(equipper->Unequip("chest-2"));
    EXPECT_EQ(LastIds(), (Ids{"", "", "", "", "", "sword-1"}));
}

// The trigger name joins the slot group and the word Better or Worse. Both hand slots share one
// group, and the helmet and the unknown slot give an empty string, not a null pointer, which
// EXPECT_STREQ would tell apart.
TEST_F(EquipmentTest, TheLastChangeChoosesTheAnimation) {
    struct Case {
        EObjectSlot slot;
        bool better;
        const char* trigger;
    };
    for (const Case& c :
         {Case{EObjectSlot::TORSO, false, "equipTorsoWorse"},
          Case{EObjectSlot::TORSO, true, "equipTorsoBetter"},
          Case{EObjectSlot::HANDS, true, "equipHandsBetter"},
          Case{EObjectSlot::LEGS, false, "equipLegsWorse"},
          Case{EObjectSlot::LEFT_HAND, true, "equipWeaponShieldBetter"},
          Case{EObjectSlot::RIGHT_HAND, false, "equipWeaponShieldWorse"},
          Case{EObjectSlot::HELMET, true, ""}, Case{EObjectSlot::UNKNOWN, false, ""}})
        EXPECT_STREQ(InventoryEquipper::EquipTrigger(c.slot, c.better), c.trigger);

    Hands("shield-1", "sword-1");
    // Each unequip overwrites the remembered slot, so only the latest change decides the
    // animation. Taking something off counts as not better, whatever its stats were.
    equipper->Unequip("helm-1");
    EXPECT_EQ(equipper->lastSlotChanged, EObjectSlot::HELMET);
    equipper->Unequip("chest-1");
    EXPECT_EQ(equipper->lastSlotChanged, EObjectSlot::TORSO);
    EXPECT_FALSE(equipper->lastChangeWasToABetterItem);
}

TEST_F(EquipmentTest, TwoQuickEquipsShowTheFighterOnlyAfterTheSecondRender) {
    Hands("shield-1", "sword-1");
    // Checked first, because a fighter hidden from the start would make the later hidden check
    // meaningless.
    ASSERT_TRUE(FighterShown());
    equipper->Equip("chest-2", false);
    equipper->Equip("axe-2h", false);
    EXPECT_FALSE(FighterShown());
    EXPECT_TRUE(indicator->ActiveSelf());
    // Each equip adds one pending render and each call of the show method takes one off, so the
    // count runs 2, 1, 0. The fighter and the indicator change back only at 0, which keeps a
    // half-changed fighter out of the preview.
    EXPECT_EQ(equipper->countChangingParts, 2);
    equipper->ShowCharacterAndEquipItemAnimation();
    EXPECT_FALSE(FighterShown()) << "one render is still pending";
    equipper->ShowCharacterAndEquipItemAnimation();
    EXPECT_TRUE(FighterShown());
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_EQ(equipper->countChangingParts, 0);
}

TEST_F(EquipmentTest, ARefusedChangeOrNoRenderShowsTheFighter) {
    Hands("shield-1", "sword-1");
    equipper->Equip("chest-2", false);
    // The error names no item or slot, so it cannot be matched to one change. The equipper drops
    // its whole pending count and shows the fighter.
    socket->Deliver("s_send_error", Json::array({Json{{"message", "ERR_GENERIC"}}}));
    Step();
    EXPECT_TRUE(FighterShown());
    EXPECT_EQ(equipper->countChangingParts, 0);

    equipper->Equip("chest-2", false);
    // No render is reported here, so only the timeout can end the wait. One second before the
    // limit the fighter is still hidden, and two seconds later, one past the limit, it is back.
    Advance(InventoryEquipper::K_RENDER_TIMEOUT_SECONDS - 1);
    EXPECT_FALSE(FighterShown());
    Advance(2);
    EXPECT_TRUE(FighterShown());
}

TEST_F(EquipmentTest, TheServersUpdateReDressesAndShowsTheFighter) {
    Hands("shield-1", "sword-1");
    CharacterParser::SetEquippedItems(*fighter);
    equipper->Equip("chest-2", false);
    // The event is raised directly on the fighter, with no server message and no call of the show
    // method, so the equipper's own listener has to bring the fighter back.
    fighter->OnCharacterUpdated.Invoke();
    EXPECT_TRUE(FighterShown());
}

// Adds the inventory and its pop-up to the equipper. A tile press changes the fighter and marks
// the inventory as changed, but sends nothing. The command goes out when the inventory is
// deactivated with a weapon in the right hand, or when a test calls CheckEquipmentChanges. Without
// that weapon the pop-up opens instead.
class CommitTest : public EquipmentTest {
protected:
    void SetUp() override {
        EquipmentTest::SetUp();
        auto object = Platform::UIFactory::CreateRect("Inventory", canvas);
        inventory = object->AddComponent<InventoryUI>();
        // The inventory and the equipper must share one fighter, since the commit is built from
        // what this fighter wears after the toggles.
        inventory->m_fightChar = Platform::Ref<FightCharacter>(*fighter);
        auto popupObject = Platform::UIFactory::CreateRect("ReplaceWeapon", canvas);
        popup = popupObject->AddComponent<ReplaceWeaponPopupUI>();
        popup->m_pickWeaponButton = Platform::Ref<Platform::Transform>(
            Platform::UIFactory::CreateRect("Pick", popupObject)->GetTransform());
        popup->m_swapWeaponButton = Platform::Ref<Platform::Transform>(
            Platform::UIFactory::CreateRect("Swap", popupObject)->GetTransform());
        // Closed at the start, so finding it active later means that leaving the inventory opened
        // it.
        popupObject->SetActive(false);
        inventory->m_replaceWeaponPopup = popup;
        screens->inventoryUI = inventory;
        Step();
    }
    // The order matters: the fighter is dressed from the record, so the hands are written first,
    // and Initialize comes last so that the inventory's starting slot map matches what is worn.
    void Wear(const std::string& left, const std::string& right) {
        Hands(left, right);
        CharacterParser::SetEquippedItems(*fighter);
        inventory->Initialize();
    }
    Platform::Ref<InventoryUI> inventory;
    Platform::Ref<ReplaceWeaponPopupUI> popup;
};

// Some of these pairs could not come from the equip rules, yet the record may hold them. The
// commit lets the right-hand weapon decide: a dagger stays beside a dagger and a shield beside a
// sword, but a dagger beside a sword and a shield beside a two-hander are sent as an empty left
// hand.
TEST_F(CommitTest, TheCommitSendsTheFinalMapWithTheLeftHandSetRight) {
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        Ids sent;
    };
    const Case cases[] = {
        {"two daggers",
         "dagger-1",
         "dagger-2",
         {"chest-1", "", "", "helm-1", "dagger-1", "dagger-2"}},
        {"shield and sword",
         "shield-1",
         "sword-1",
         {"chest-1", "", "", "helm-1", "shield-1", "sword-1"}},
        {"dagger beside a sword",
         "dagger-1",
         "sword-1",
         {"chest-1", "", "", "helm-1", "", "sword-1"}},
        {"shield beside a two-hander",
         "shield-1",
         "axe-2h",
         {"chest-1", "", "", "helm-1", "", "axe-2h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wear(c.left, c.right);
        // Six entries mean that empty slots are in the map too, here the two with no item, and not
        // only the worn ones.
        EXPECT_EQ(inventory->m_initialEquippedItems.size(), 6u);
        // Nothing has changed since Initialize, and a command is still expected, because the
        // commit sends the complete map and not a difference.
        EXPECT_TRUE(inventory->CheckEquipmentChanges(EObjectSlot::UNKNOWN, ""));
        EXPECT_EQ(LastIds(), c.sent);
    }
}

TEST_F(CommitTest, TheDirectToggleTakesTheHelmetOffAndTheCommitSendsWhatIsWorn) {
    Wear("shield-1", "sword-1");
    auto helmet = Tile();
    helmet->Initialize(fighter, "helm-1", {});
    // The press below toggles, so it takes the helmet off only if the tile has recognised the item
    // as worn.
    ASSERT_TRUE(helmet->m_isEquipped);
    EXPECT_TRUE(helmet->ItemButtonPressed());
    EXPECT_FALSE(helmet->m_isEquipped);
    EXPECT_TRUE(inventory->m_changesMade);
    // Asserted before the lookup, because operator[] would insert a null entry for a missing key
    // and the next line would dereference it. Removal keeps the key and puts the shared empty part
    // there.
    ASSERT_TRUE(fighter->EquippedItems.count("helm"));
    EXPECT_TRUE(fighter->EquippedItems["helm"]->IsSharedItem) << "the empty part";
    EXPECT_EQ(helmet->m_key, "helm");

    inventory->GetGameObject().SetActive(false);  // leaving with a weapon commits
    EXPECT_EQ(LastIds(), (Ids{"chest-1", "", "", "", "shield-1", "sword-1"}));
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST_F(CommitTest, TheToggleOfATwoHanderEmptiesTheLeftHandInTheCommit) {
    Wear("shield-1", "sword-1");
    auto axe = Tile();
    axe->Initialize(fighter, "axe-2h", {});
    EXPECT_TRUE(axe->ItemButtonPressed());
    EXPECT_TRUE(axe->m_isEquipped);
    // The left hand counts as empty when its entry is missing, null or the shared empty part. Only
    // a real item there fails the check.
    EXPECT_FALSE(fighter->EquippedItems["leftHand"] &&
                 !fighter->EquippedItems["leftHand"]->IsSharedItem);
    EXPECT_TRUE(inventory->CheckEquipmentChanges(EObjectSlot::UNKNOWN, ""));
    EXPECT_EQ(LastIds(), (Ids{"chest-1", "", "", "helm-1", "", "axe-2h"}));
}

TEST_F(CommitTest, ARefusedItemChangesNothing) {
    Wear("shield-1", "sword-1");
    // Undoes the fixture's permission, so that the knight's missing two-handed talent is what
    // refuses the axe.
    CharacterManager::Player.CanEquipAnyItem = false;
    CharacterManager::Player.CharacterClass = EClass::KNIGHT;
    GameState::SetIsTutorialDone(true);
    fighter->Talents().m_canEquipTwoHandedWeapons = false;
    auto axe = Tile();
    axe->Initialize(fighter, "axe-2h", {});
    EXPECT_FALSE(axe->ItemButtonPressed()) << "two-handers need their talent";
    // A refused press must not mark the inventory as changed, as leaving it would then be handled
    // like a real edit.
    EXPECT_FALSE(inventory->m_changesMade);
    EXPECT_FALSE(axe->m_isEquipped);
}

TEST_F(CommitTest, LeavingWithoutARightWeaponAsksWithOneOrTwoButtons) {
    // The menu's top bar, whose highlight the pop-up keeps on the inventory.
    auto menu = Platform::GameObject::Create("MainMenu")->AddComponent<MainMenuUI>();
    auto barObject = Platform::UIFactory::CreateRect("DropDownMenu", canvas);
    auto bar = barObject->AddComponent<DropDownMenuUI>();
    bar->m_inventoryButton = Platform::UIFactory::CreateRect("InventoryButton", barObject)
                                 ->AddComponent<DropDownMenuButton>();
    bar->m_homeButton = Platform::UIFactory::CreateRect("HomeButton", barObject)
                            ->AddComponent<DropDownMenuButton>();
    menu->m_dropDownMenuUI = bar;
    Step();
    // A left dagger could move to the right hand, so swapping is offered and the two buttons sit
    // at -150 and 150. With a shield or nothing on the left only picking remains, and its button
    // moves to the centre at 0.
    struct Case {
        const char* left;
        bool swap;
        float pickX;
    };
    for (const Case& c :
         {Case{"dagger-1", true, -150.0f}, Case{"shield-1", false, 0.0f}, Case{"", false, 0.0f}}) {
        SCOPED_TRACE(c.left);
        // The previous round left the inventory inactive. It must be active again, or deactivating
        // it below would change nothing and no pop-up would open.
        inventory->GetGameObject().SetActive(true);
        Wear(c.left, "sword-1");
        // Takes the sword off the fighter only, while the record still names it. The pop-up
        // therefore has to go by what the fighter wears.
        fighter->RemoveItem("rightHand", EObjectSlot::RIGHT_HAND, true, true);
        // Set by hand because the item was removed without a tile press, which is what normally
        // sets it.
        inventory->m_changesMade = true;
        inventory->GetGameObject().SetActive(false);
        EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
        EXPECT_EQ(bar->GetNextButtonTarget(), bar->m_inventoryButton.Get());
        // Moves the highlight away after the check, so the next round cannot pass on the target
        // left over from this one.
        bar->MoveHighlight(*bar->m_homeButton);
        EXPECT_EQ(popup->m_swapWeaponButton->GetGameObject().ActiveSelf(), c.swap);
        EXPECT_FLOAT_EQ(popup->m_pickWeaponButton->GetLocalPosition().x, c.pickX);
        if (c.swap) {
            EXPECT_FLOAT_EQ(popup->m_swapWeaponButton->GetLocalPosition().x, 150.0f);
        }
        inventory->OnPickARightHandWeaponButtonPressed();
        EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    }
    // Covers all three rounds together: neither leaving nor the pick button may send a map that
    // lacks a right-hand weapon.
    EXPECT_TRUE(EquipCommands().empty()) << "no commit without a right-hand weapon";
}

TEST_F(CommitTest, TheEquippedPanelShowsTheRecordsSlots) {
    Wear("shield-1", "sword-1");
    GameState::SetIsTutorialDone(false);
    auto panelObject = Platform::UIFactory::CreateRect("Equipped", canvas);
    // Kept inactive while its tiles and buttons are assigned, so that the panel first fills itself
    // when it is activated with everything in place.
    panelObject->SetActive(false);
    auto panel = panelObject->AddComponent<InventoryEquippedUI>();
    panel->_inventoryUI = inventory;
    auto slotTile = [&](const char* name) {
        auto tile = Tile();
        tile->GetGameObject().SetName(name);
        tile->m_isOnEquippedTab = true;
        return tile;
    };
    panel->m_helm = slotTile("Helm");
    panel->m_torso = slotTile("Torso");
    panel->m_leftHand = slotTile("Left");
    panel->m_rightHand = slotTile("Right");
    panel->m_hands = slotTile("Hands");
    panel->m_legs = slotTile("Legs");
    for (size_t i = 0; i < panel->_emptySlotsButtons.size(); ++i) {
        panel->_emptySlotsButtons[i] =
            Platform::UIFactory::CreateRect("Empty" + std::to_string(i), panelObject);
        panel->_emptySlotsButtons[i]->SetActive(false);
    }
    panelObject->SetActive(true);
    EXPECT_TRUE(panel->m_helm->IsEnabled());
    EXPECT_EQ(panel->m_helm->ItemInstanceId, "helm-1");
    EXPECT_FALSE(panel->m_hands->IsEnabled()) << "an empty slot shows no tile";
    EXPECT_FALSE(panel->CanEquipAnyItemInEmptySlot()) << "idle before the tutorial is done";
    EXPECT_FALSE(panel->_emptySlotsButtons[InventoryEquippedUI::HANDS]->ActiveSelf());

    // Record and message both drop the helmet, so whichever of them the refresh reads, the result
    // is the same.
    CharacterManager::Player.HelmEqObj = "";
    DeliverSubcommand(Sub("s_update_character_equipped_items", {{"lHandEqObj", "shield-1"},
                                                                {"rHandEqObj", "sword-1"},
                                                                {"helmEqObj", ""},
                                                                {"chestEqObj", "chest-1"},
                                                                {"handsEqObj", ""},
                                                                {"legsEqObj", ""}}));
    EXPECT_FALSE(panel->m_helm->IsEnabled()) << "the update refreshes the panel";
    // The inventory's starting map has to follow the server's update as well, or it would keep
    // naming a helmet that is no longer worn.
    EXPECT_EQ(inventory->m_initialEquippedItems[EObjectSlot::HELMET], "");
}

}  // namespace
}  // namespace Korvane::Testing
