// The main menu root: the start sequence, the back key's blocks, the
// turntables, the return to the mode played last, the route and the class
// choice.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/startup/GameUpdateCheckerUI.h"
#include "fight/TutorialManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/InventoryUI.h"
#include "items/ItemIndexCard.h"
#include "items/ItemIndexCardFuse.h"
#include "items/ItemsMenuScene.h"
#include "menu/HomeUI.h"
#include "menu/SubscriptionUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITree.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/tower/TowerEventUI.h"
#include "progression/village/VillageUI.h"
#include "tests/menu/MenuFixture.h"
#include "tests/support/FighterTemplate.h"

namespace MenuTest {
namespace {

using Json = nlohmann::ordered_json;

// Runs the whole main menu and judges it by its public state, by the trace lines it writes and by
// the fixture's count of closed screens. Parsed turns the trace lines of one kind into JSON so
// that their fields can be compared. The fixtures differ in the game state they store in
// BeforeBuild, which has to be in place before StartMenu reads it. After that the tests press
// keys, touch the screen or call the menu, then let frames or seconds pass before they look at the
// result.
std::vector<Json> Parsed(const Platform::TraceCapture& trace, const char* kind) {
    std::vector<Json> out;
    for (const std::string& line : trace.Lines(kind)) out.push_back(Json::parse(line));
    return out;
}

class MainMenuTest : public MenuFixture {};

TEST_F(MainMenuTest, StartRunsItsStepsInOrderAndEndsWithTheLevelUpSeen) {
    // Set before the start, since the start sequence is what consumes the flag; it must read false
    // afterwards.
    GameState::SetHasLeveledUp(true);
    // The real inventory, as the menu scene's builder adds it.
    ItemsMenuScene::Build();
    ASSERT_NE(menu->m_inventoryUI.Get(), nullptr);
    int inventoryBuilds = 0;
    // The listener captures a local by reference, so it is removed as soon as the start is over.
    // The count therefore covers the start alone.
    const int listener = InventoryUI::OnCreateItemsSync.Add([&] { ++inventoryBuilds; });
    // Opened before StartMenu; a later capture would miss the first steps.
    Platform::TraceCapture trace;
    StartMenu();
    InventoryUI::OnCreateItemsSync.Remove(listener);
    std::vector<int> steps;
    for (const Json& line : Parsed(trace, "main_menu"))
        if (line.contains("step")) {
            // Lines of this kind without a "step" field are passed over, and a line without
            // "skipped" counts as a step that ran.
            steps.push_back(line["step"].get<int>());
            EXPECT_FALSE(line.value("skipped", false)) << line.dump();
        }
    // Comparing whole vectors catches a missing step, a repeated one and a wrong order at once.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_FALSE(GameState::GetHasLeveledUp());
    // Initialised once at the start, while it stays closed.
    EXPECT_EQ(inventoryBuilds, 1);
    EXPECT_FALSE(menu->m_inventoryUI->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(menu->m_campaignUI->IsCampaignSetup);
    EXPECT_NE(menu->GetFightLoader(), nullptr);
    EXPECT_TRUE(menu->m_permanentCanvas->IsEnabled());
    EXPECT_TRUE(menu->m_bottomCanvas->IsEnabled());
    EXPECT_FALSE(menu->IsClassSelectorShown());
    EXPECT_EQ(SceneReferences::Instance()->currenciesUI->GetCurrentLayout(),
              EInfoButtonLayout::MAIN_MENU);
}

// The state of a new player. The start then ends on the class selector, with the permanent and
// bottom canvases off and the home page faded to zero.
class ClassNoneStartTest : public MenuFixture {
    void BeforeBuild() override {
        CharacterManager::Player.CharacterClass = EClass::NONE;
        GameState::SetIsTutorialDone(false);
    }
};

TEST_F(ClassNoneStartTest, ShowsTheClassSelectorAndNoCurrencyLayout) {
    StartMenu();
    EXPECT_TRUE(menu->IsClassSelectorShown());
    EXPECT_FALSE(menu->m_permanentCanvas->IsEnabled());
    EXPECT_FALSE(menu->m_bottomCanvas->IsEnabled());
    EXPECT_FLOAT_EQ(menu->m_homeCanvasGroup->GetAlpha(), 0.0f);
    EXPECT_FALSE(SceneReferences::Instance()->currenciesUI->IsShown());
}

TEST_F(ClassNoneStartTest, TheServersAnswerRestoresTheMenuAndALateOneAppliesOnce) {
    // Created before the menu starts, so that the start finds a tutorial to set going.
    auto tutorial = Platform::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    StartMenu();
    // A new character's tutorial starts at its first block.
    EXPECT_EQ(tutorial->LastBlock(), 0);
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
    menu->SetClass(EClass::WARRIOR);
    EXPECT_EQ(CharacterManager::Player.CharacterClass, EClass::WARRIOR);
    // The choice is stored at once, but the buttons stay locked and the menu keeps waiting until
    // an answer comes or the time runs out.
    EXPECT_TRUE(menu->IsWaitingForClass());
    auto& buttons = menu->m_classSelectorUI->m_buttons;
    EXPECT_FALSE(buttons[0]->IsInteractable());

    // No answer in 15 s: the choice is offered again.
    Platform::TraceCapture trace;
    // Just past the 15 s limit. The timeout unlocks the buttons, keeps the selector open and shows
    // one dialog.
    Advance(15.1);
    EXPECT_TRUE(buttons[0]->IsInteractable());
    EXPECT_TRUE(menu->IsClassSelectorShown());
    EXPECT_EQ(trace.Count("dialog_shown"), 1u);
    // Chosen again, then both answers arrive: the menu is restored once.
    menu->SetClass(EClass::WARRIOR);
    // Raising the event by hand plays the server's answer. The first call ends the wait and
    // restores the menu; the second arrives with no wait running and must not apply again.
    CoreManager::SetClassDone.Invoke(Json::object());
    CoreManager::SetClassDone.Invoke(Json::object());
    EXPECT_FALSE(menu->IsWaitingForClass());
    EXPECT_FALSE(menu->IsClassSelectorShown());
    EXPECT_TRUE(menu->m_permanentCanvas->IsEnabled());
    EXPECT_TRUE(menu->m_bottomCanvas->IsEnabled());
    EXPECT_EQ(SceneReferences::Instance()->currenciesUI->GetCurrentLayout(),
              EInfoButtonLayout::MAIN_MENU);
    EXPECT_FALSE(menu->m_classSelectorUI->m_offScreen);
    // A character made in the tutorial goes on with its next block.
    EXPECT_EQ(tutorial->LastCompletedBlock(), 1);
    EXPECT_EQ(tutorial->LastBlock(), 2);
    // Longer than the 15 s limit, so a timer left over from the second choice would fire here. The
    // dialog count staying at 1 shows that the answer ended it.
    Advance(20.0);
    EXPECT_EQ(trace.Count("dialog_shown"), 1u);
}

// The three strings act as flags: null means that the screen stays closed, and the text itself is
// not compared.
struct ModeCase {
    int mode;
    const char* campaign;
    const char* arena;
    const char* tower;
};

class LastModeTest : public MenuFixture, public ::testing::WithParamInterface<ModeCase> {
    void BeforeBuild() override {
        GameState::SetLastCombatMode(static_cast<ECombatMode>(GetParam().mode));
        // Stored for every mode, so the -1 expected outside the tower case shows that the id is
        // used by the tower's return alone.
        GameState::SetLastCombatEventExcelId(7);
    }
};

TEST_P(LastModeTest, OpensTheBypassOfTheStoredModeOnly) {
    StartMenu();
    // Modes 1, 2 and 3 each have one non-null flag and must read back as 0, while mode 7 has none
    // and must still read 7. Mode 0 reads 0 either way.
    const ModeCase& c = GetParam();
    // The campaign's, the arena's and the tower's returns forget the last
    // fight's mode; the others keep it.
    EXPECT_EQ(static_cast<int>(GameState::GetLastCombatMode()),
              c.campaign || c.tower || c.arena ? 0 : c.mode);
    // The arena's bypass opens the arena screen.
    EXPECT_EQ(menu->m_arenaModeScreen->GetGameObject().ActiveSelf(), c.arena != nullptr);
    // The tower's return reopens the event fought last.
    EXPECT_EQ(menu->m_towerEventUI->GetGameObject().ActiveSelf(), c.tower != nullptr);
    EXPECT_EQ(menu->m_towerEventUI->eventExcelId, c.tower ? 7 : -1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LastModeTest,
                         ::testing::Values(ModeCase{0, nullptr, nullptr, nullptr},
                                           ModeCase{1, "yes", nullptr, nullptr},
                                           ModeCase{2, nullptr, "yes", nullptr},
                                           ModeCase{3, nullptr, nullptr, "yes"},
                                           ModeCase{7, nullptr, nullptr, nullptr}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST_F(MainMenuTest, TheBackKeyClosesTheTopScreenUnlessBlocked) {
    StartMenu();
    // Returns how many closes one press caused: 0 means blocked, 1 a normal close, and 2 would
    // reveal a press handled twice.
    auto back = [&] {
        const int before = closes;
        Platform::Input::TapKey(Platform::EKeyCode::ESCAPE);
        Step();
        return closes - before;
    };
    // The baseline: with nothing in the way a press counts as one close, so a 0 further down can
    // be put down to the block under test.
    EXPECT_EQ(back(), 1);

    // Each entry sets one reason to ignore the key and knows how to undo it, so the reasons are
    // tried one at a time.
    struct Block {
        const char* name;
        std::function<void()> set;
        std::function<void()> clear;
    };
    GlobalInfo& info = GlobalInfo::GetInstance();
    auto update = GameUpdateCheckerUI::Create();
    const std::vector<Block> blocks = {
        {"tutorial", [&] { info.IsTutorialInProcess = true; },
         [&] { info.IsTutorialInProcess = false; }},
        {"waiting overlay", [] { WaitingUI::GetInstance()->ShowWaitingUI(true); },
         [] { WaitingUI::GetInstance()->ShowWaitingUI(false); }},
        {"update needed", [&] { update->ShowCanvas(true); }, [&] { update->ShowCanvas(false); }},
        {"arena preparing", [&] { menu->m_arenaModeScreen->isPreparingFight = true; },
         [&] { menu->m_arenaModeScreen->isPreparingFight = false; }},
        {"class selector", [&] { menu->ShowClassSelector(); },
         [&] { menu->m_classSelectorUI->Hide(); }},
        {"blocked", [&] { info.BlockBack = true; }, [&] { info.BlockBack = false; }},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name);
        b.set();
        EXPECT_EQ(back(), 0);
        b.clear();
        // The key has to work again after the clear. This proves that the block caused the 0 and
        // that nothing of it leaks into the next entry.
        EXPECT_EQ(back(), 1);
    }
    // Over the class selector a pop-up closes with the back key.
    menu->ShowClassSelector();
    // The selector alone swallows the key, as the loop showed; with the box on top the press must
    // reach the box.
    SceneReferences::Instance()->yesNoBox->Show("t", "q", nullptr, nullptr);
    Step();
    EXPECT_EQ(back(), 1);
}

struct TapCase {
    float x;  // fraction of the screen width
    EMenuSection section;
    bool player;
    bool opponent;
};

class TurntableTapTest : public MenuFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TurntableTapTest, GrabsOnlyInsideTheOpenZones) {
    StartMenu();
    const TapCase& c = GetParam();
    // Written directly, so the case depends on the section value and not on opening a page.
    menu->m_currentMenuSection = c.section;
    const float w = static_cast<float>(Platform::Application::ScreenWidth());
    Platform::Input::BeginTouch(0, {c.x * w, 300.0f});
    Step();
    // The first pair compares with the expected model and the second pair demands null where none
    // is expected, so grabbing the wrong model fails too.
    EXPECT_EQ(menu->RotatingPlayer() == &PlayerPivot(), c.player);
    EXPECT_EQ(menu->RotatingEnemy() == &OpponentPivot(), c.opponent);
    EXPECT_EQ(menu->RotatingPlayer() == nullptr, !c.player);
    EXPECT_EQ(menu->RotatingEnemy() == nullptr, !c.opponent);
    Platform::Input::EndTouch(0);
    Step();
    // One release lets the player go first.
    EXPECT_EQ(menu->RotatingPlayer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Zones, TurntableTapTest,
                         ::testing::Values(TapCase{0.125f, EMenuSection::HOME, false, false},
                                           TapCase{0.43f, EMenuSection::HOME, false, false},
                                           TapCase{0.3f, EMenuSection::HOME, true, false},
                                           TapCase{0.7f, EMenuSection::HOME, false, false},
                                           TapCase{0.125f, EMenuSection::VERSUS, false, false},
                                           TapCase{0.43f, EMenuSection::VERSUS, false, false},
                                           TapCase{0.3f, EMenuSection::VERSUS, true, false},
                                           TapCase{0.7f, EMenuSection::VERSUS, false, true},
                                           TapCase{0.82f, EMenuSection::VERSUS, false, false}),
                         [](const auto& info) {
                             // Test names may not contain a decimal point, so the fraction is
                             // scaled to an integer: 0.125 becomes "At125". The section in front
                             // keeps equal positions apart.
                             return std::string(ToString(info.param.section)) + "At" +
                                    std::to_string(static_cast<int>(info.param.x * 1000));
                         });

TEST_F(MainMenuTest, AReleasedModelTurnsBackAfterItsWaitAndLandsExactlyAtRest) {
    StartMenu();
    const float w = static_cast<float>(Platform::Application::ScreenWidth());
    // The yaw is set while the touch holds the model, so the release starts the wait from a known
    // angle. The fatal assertion leaves only the lambda, which therefore has to return void.
    auto release = [&](float yaw) {
        Platform::Input::BeginTouch(0, {0.3f * w, 300.0f});
        Step();
        SetYaw(PlayerPivot(), yaw);
        Platform::Input::EndTouch(0);
        Step();
        ASSERT_EQ(menu->RotatingPlayer(), nullptr);
    };
    // Three degrees away from the rest angle of 167. The model must not have moved after 1.9 s,
    // must be on its way at 2.4 s and must have arrived by 7.4 s.
    release(170.0f);
    Advance(1.9);
    EXPECT_NEAR(Yaw(PlayerPivot()), 170.0f, 1e-3f);
    Advance(0.5);
    // Strictly between start and rest, which rules out a jump straight to the end.
    EXPECT_LT(Yaw(PlayerPivot()), 170.0f);
    EXPECT_GT(Yaw(PlayerPivot()), 167.0f);
    Advance(5.0);
    EXPECT_NEAR(Yaw(PlayerPivot()), 167.0f, 1e-3f);

    // Inside the rest band nothing moves.
    release(167.2f);
    Advance(10.0);
    EXPECT_NEAR(Yaw(PlayerPivot()), 167.2f, 1e-3f);
}

TEST_F(MainMenuTest, TheOpponentTurnsBackOnlyInVersus) {
    StartMenu();
    // Ten degrees off the opponent's rest angle of 190. The same 10 s leave it untouched on the
    // home page and bring it back once the section is VERSUS.
    SetYaw(OpponentPivot(), 200.0f);
    Advance(10.0);
    EXPECT_NEAR(Yaw(OpponentPivot()), 200.0f, 1e-3f);
    menu->m_currentMenuSection = EMenuSection::VERSUS;
    Advance(10.0);
    EXPECT_NEAR(Yaw(OpponentPivot()), 190.0f, 1e-3f);
}

TEST_F(MainMenuTest, ADragTurnsTheHeldModelByTheDragStep) {
    StartMenu();
    const float w = static_cast<float>(Platform::Application::ScreenWidth());
    Platform::Input::BeginTouch(0, {0.2f * w, 300.0f});
    Step();
    // Touch positions are absolute, so the drag is the difference from the first touch: 30 px to
    // the right. Dragging right lowers the yaw, from 167 at rest to 157.
    Platform::Input::MoveTouch(0, {0.2f * w + 30.0f, 300.0f});
    Step();
    // 30 px in one 1/60 s frame: 30 x (1/60) x (-20) = -10 degrees.
    EXPECT_NEAR(Yaw(PlayerPivot()), 157.0f, 1e-2f);
}

TEST_F(MainMenuTest, TheVillageOpensForAMemberAndOffersTheMembershipOtherwise) {
    StartMenu();
    Advance(1.0);
    DropDownMenuButton& village = *TopBar().m_villageButton;
    Platform::TraceCapture trace;
    menu->OnMenuButtonCliked(village);
    EXPECT_FALSE(menu->m_villageUI->GetGameObject().ActiveSelf());
    // A refused press must not mark the village as the top bar's next target, or the bar would
    // point at a page that did not open.
    EXPECT_NE(TopBar().GetNextButtonTarget(), &village);
    ASSERT_EQ(trace.Count("dialog_shown"), 1u);
    // Either the raw key or its localized text is accepted, so the check holds for a trace that
    // records the one or the other.
    EXPECT_TRUE(trace.Contains("#subscribe_to_unlock_village") ||
                trace.Contains(Localization::LocalizationManager::GetLocalizedValue(
                    "#subscribe_to_unlock_village")));
    SceneReferences::Instance()->newMessageBox->OnYesPressed();
    EXPECT_EQ(menu->m_subscriptionScreen->ShownCount(), 1);

    // The expiry is measured on the clock that counts seconds since startup, not on calendar time.
    // An hour ahead outlasts the test.
    CharacterManager::Player.SubscriptionExpirationTime =
        static_cast<float>(Platform::Time::RealtimeSinceStartup()) + 3600.0f;
    menu->OnMenuButtonCliked(village);
    Step();
    EXPECT_TRUE(menu->m_villageUI->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu->m_currentMenuSection, EMenuSection::VILLAGE);
    EXPECT_EQ(TopBar().GetNextButtonTarget(), &village);
}

TEST_F(MainMenuTest, TheStoreHidesAnOpenShopAndShowsItOnTheGemsTab) {
    StartMenu();
    ShopScreen& shop = *SceneReferences::Instance()->shopScreen;
    // Opened on section 2 first, so that ending on section 0 proves a change of tab and not just a
    // shop that was already showing it.
    shop.Show(2);
    menu->OnMenuButtonCliked(*TopBar().m_storeButton);
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf());
    EXPECT_EQ(shop.GetShownSection(), 0);
}

TEST_F(MainMenuTest, TheFusionsGoldShortcutClosesTheCardAndOpensTheGoldTab) {
    // Built before the start, as it supplies the item card that this test opens through the scene
    // references.
    ItemsMenuScene::Build();
    StartMenu();
    Testing::LoadItemCatalogues();
    InventoryItemPtr item = Testing::OwnedItem(CharacterManager::Player, "sword-1", 1006);
    ASSERT_NE(item, nullptr);
    item->FusionInfo = FusionInfo{};
    // The price is text, while the gold set below is a number: 10 against 100 leaves the player 90
    // short, which brings up the message box.
    item->FusionInfo->FusionPrice = "100";
    CharacterManager::Player.SetGold(10);
    ItemIndexCard* card = SceneReferences::Instance()->itemIndexCard.Get();
    ASSERT_NE(card, nullptr);
    // The true argument includes inactive objects, needed because the card has not been shown yet.
    auto ready = card->GetGameObject().GetComponentInChildren<ItemIndexCardFuseReady>(true);
    ASSERT_TRUE(ready);
    card->Show("sword-1", ItemIndexCard::K_INFO_PAGE, nullptr, nullptr);
    Step();
    // Too little gold: the box's button is the shortcut.
    ready->Fuse();
    ASSERT_TRUE(MessageBox::messageBox && MessageBox::messageBox->GetGameObject().ActiveSelf());
    ASSERT_TRUE(MessageBox::messageBox->m_button);
    // The shortcut has two effects to check: the card must close, and the shop must open on
    // section 1, the gold tab, where the store button leads to section 0.
    MessageBox::messageBox->m_button->onClick.Invoke();
    Step();
    EXPECT_FALSE(card->IsOpen());
    ShopScreen& shop = *SceneReferences::Instance()->shopScreen;
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf());
    EXPECT_EQ(shop.GetShownSection(), 1);
    Testing::ResetItemCatalogues();
}

TEST_F(MainMenuTest, PagesWriteTheirSectionAndBackReturnsHome) {
    ItemsMenuScene::Build();
    StartMenu();
    struct Case {
        // A pointer to member lets the table name a button of the top bar; it is resolved against
        // the live bar at the moment of the press.
        Platform::Ref<DropDownMenuButton> DropDownMenuUI::*button;
        EMenuSection section;
    };
    for (const Case& c : {Case{&DropDownMenuUI::m_fightButton, EMenuSection::FIGHT},
                          Case{&DropDownMenuUI::m_inventoryButton, EMenuSection::INVENTORY}}) {
        SCOPED_TRACE(ToString(c.section));
        menu->OnMenuButtonCliked(*(TopBar().*(c.button)));
        Step();
        EXPECT_EQ(menu->m_currentMenuSection, c.section);
        EXPECT_FALSE(menu->m_homeCanvas->GetGameObject().ActiveSelf());
        EXPECT_TRUE(menu->m_downMenuUI->m_backButton->ActiveSelf());
        // The top bar's state is read half a second after the page changes, both on the way in and
        // on the way back.
        Advance(0.5);
        EXPECT_TRUE(TopBar().IsDown());
        Platform::Input::TapKey(Platform::EKeyCode::ESCAPE);
        Step();
        // Back must restore the section, the home canvas and the settings button together, since
        // the next case starts from this state without restarting the menu.
        EXPECT_EQ(menu->m_currentMenuSection, EMenuSection::HOME);
        EXPECT_TRUE(menu->m_homeCanvas->GetGameObject().ActiveSelf());
        EXPECT_TRUE(menu->m_downMenuUI->m_settingsButton->ActiveSelf());
        Advance(0.5);
        EXPECT_FALSE(TopBar().IsDown());
    }
}

// The back key never leaves the menu without a page: home stays home, the
// quests page (opened from home) goes back home, and every page of the menu
// names the page below it or closes in its own way.
TEST_F(MainMenuTest, BackFromAnyPageLeadsToThePageBelowOrHome) {
    ItemsMenuScene::Build();
    StartMenu();
    const auto homeShown = [&] { return menu->m_homeCanvas->GetGameObject().ActiveSelf(); };
    Platform::Input::TapKey(Platform::EKeyCode::ESCAPE);
    Step();
    EXPECT_TRUE(homeShown()) << "back on the home page closed it";
    EXPECT_TRUE(menu->m_downMenuUI->m_settingsButton->ActiveSelf());

    // As the home page's quests widget opens it.
    ASSERT_TRUE(SceneReferences::Instance()->questsCanvas);
    const Platform::Ref<Platform::GameObject> quests(
        SceneReferences::Instance()->questsCanvas->GetGameObject());
    // The page is activated directly, without a menu button, so the home page has to react to the
    // activation itself.
    quests->SetActive(true);
    Step();
    EXPECT_FALSE(homeShown());
    Platform::Input::TapKey(Platform::EKeyCode::ESCAPE);
    Step();
    EXPECT_FALSE(quests->ActiveSelf());
    EXPECT_TRUE(homeShown());
    EXPECT_EQ(menu->m_currentMenuSection, EMenuSection::HOME);

    const ScreenTypeInfo* home = menu->m_homeUI->screenInfo.Get();
    // The true argument brings in inactive pages, which matters because the pages are closed at
    // this point.
    for (const auto& page : Platform::FindObjectsOfType<ScreenTypeInfo>(true)) {
        // Other screen types are left out, and so is the home page, which has no page below it.
        if (page->screenType != EScreenType::BASE_SCREEN || page.Get() == home)
            continue;
        // One way back is enough: a previous screen to return to, or a close listener of the
        // page's own.
        EXPECT_TRUE(page->previousScreen || page->HasPersistentCloseListener())
            << page->GetGameObject().GetName() << " leads back to no page";
    }
}

TEST_F(MainMenuTest, TheFighterSeesTheMenuThroughItsPresence) {
    StartMenu();
    IMainMenuPresence* presence = IMainMenuPresence::GetInstance();
    // The interface's instance is the menu object itself, so the sections written to the menu
    // below are visible through it at once.
    ASSERT_EQ(presence, menu);
    EXPECT_EQ(presence->GetMenuFighter(), menu->m_fightChar.Get());
    struct Case {
        EMenuSection section;
        bool versusOrInventory;
        bool versus;
    };
    // The inventory case separates the two questions: it counts for IsInVersusOrInventory but not
    // for IsInVersus.
    for (const Case& c :
         {Case{EMenuSection::HOME, false, false}, Case{EMenuSection::VERSUS, true, true},
          Case{EMenuSection::INVENTORY, true, false}, Case{EMenuSection::FIGHT, false, false}}) {
        menu->m_currentMenuSection = c.section;
        EXPECT_EQ(presence->IsInVersusOrInventory(), c.versusOrInventory) << ToString(c.section);
        EXPECT_EQ(presence->IsInVersus(), c.versus) << ToString(c.section);
    }
    EXPECT_FALSE(presence->IsClassSelectorShown());
    menu->ShowClassSelector();
    EXPECT_TRUE(presence->IsClassSelectorShown());
    // A frame passes before the instances are read. All three access points must then be null, so
    // that callers do not reach a destroyed menu.
    Platform::Destroy(menu->GetGameObject());
    Step();
    EXPECT_EQ(IMainMenuPresence::GetInstance(), nullptr);
    EXPECT_EQ(IMainMenuRoute::GetInstance(), nullptr);
    EXPECT_EQ(MainMenuUI::GetInstance(), nullptr);
}

}  // namespace
}  // namespace MenuTest
