// The class reset from the inventory's class scroll: yes asks the server
// with the waiting overlay up and the preview fighter waiting for its parts;
// the server's answer takes the menu home and opens the class selector. An
// answer with the pop-up not shown changes nothing.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/FightCharacter.h"
#include "creation/ResetClassUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/WaitingUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryScreens.h"
#include "items/ItemsMenuScene.h"
#include "items/StackableItemButton.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuUI.h"
#include "menu/settings/ChangeNameUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "progression/talents/ResetTalentsUI.h"
#include "tests/support/DispatchSupport.h"

namespace MenuTest {
namespace {

using namespace Korvane;
using Testing::Json;

// Repeats the menu setup of MenuFixture on top of a signed-in session, because these tests need
// both ends of the connection: TakeCommandNames tells what the client sent, and Deliver feeds in
// the server's answer.
class ResetClassTest : public Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // menu would be built on a session that failed.
        if (HasFatalFailure())
            return;
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        DialogTemplates::Register();
        CharacterManager::Player.CharacterClass = EClass::WARRIOR;
        CharacterManager::Player.NameVisible = "Brakka#1234";
        // Set before the build, so the menu starts with the tutorial behind it.
        GameState::SetIsTutorialDone(true);
        menu = &MainMenuScene::Build();
        ItemsMenuScene::Build();
        // The menu's own fighter gives way to a bare one on the same turntable, before the start
        // sequence runs.
        Platform::Destroy(menu->m_menuFighter->GetGameObject());
        auto fighter = Platform::GameObject::Create("TestFighter", menu->m_playerPivot);
        menu->m_fightChar = fighter->AddComponent<FightCharacter>();
        // The start takes a number of frames. The limit of 600 turns a start that never ends into
        // a failed assertion instead of an endless loop.
        for (int i = 0; i < 600 && !menu->IsStarted(); ++i) Step();
        ASSERT_TRUE(menu->IsStarted());
        Step();
        // Throws away what the start itself sent, so that the counts in the tests begin at zero.
        TakeCommands();
    }
    void TearDown() override {
        DialogTemplates::Unregister();
        SignedInFixture::TearDown();
    }

    ResetClassUI& Reset() { return *SceneReferences::Instance()->resetClassUI; }
    // A null component counts as not shown. The whole chain of parents has to be active, so a
    // screen inside a hidden canvas is not shown either.
    bool Shown(Platform::Component* component) {
        return component && component->GetGameObject().ActiveInHierarchy();
    }
    // Finds the button by its name under the pop-up and fires its click directly, without testing
    // whether a tap could reach it. The assertion leaves only this helper, so the calling test
    // goes on after a missing button.
    void Press(const char* button) {
        Platform::Transform* found = Reset().GetTransform().Find(button);
        ASSERT_NE(found, nullptr) << button;
        found->GetGameObject().GetComponent<Platform::Button>()->onClick.Invoke();
        Step();
    }
    // The inventory open, as when the class scroll is pressed in it.
    void OpenInventory() {
        menu->OnMenuButtonCliked(*menu->m_dropDownMenuUI->m_inventoryButton);
        Step();
        ASSERT_TRUE(Shown(menu->m_inventoryCanvas.Get()));
    }
    // The tile is made on the spot with just its currency set, so the test needs no scroll in the
    // player's inventory.
    void PressScroll() {
        auto tile = Platform::GameObject::Create("ScrollTile")->AddComponent<StackableItemButton>();
        tile->Currency = Currency::ScrollClass;
        tile->OnButtonPressed();
        Step();
    }
    // Taking the names empties the queue, so each call counts only what was sent since the last
    // one. Two calls after a single petition give 1 and then 0.
    int Petitions() {
        const std::vector<std::string> names = TakeCommandNames();
        return static_cast<int>(std::count(names.begin(), names.end(), "c_class_reset_petition"));
    }

    MainMenuUI* menu = nullptr;
};

// The screen is chosen by the tile's currency alone. All three are tried in one scene, so each has
// to be hidden before its own press.
TEST_F(ResetClassTest, EachScrollOpensTheScreenItIsUsedOn) {
    SceneReferences& refs = *SceneReferences::Instance();
    const std::pair<Currency, Platform::Component*> cases[] = {
        {Currency::ScrollName, refs.changeNameUI.Get()},
        {Currency::ScrollTalent, refs.resetTalentsUI.Get()},
        {Currency::ScrollClass, refs.resetClassUI.Get()},
    };
    OpenInventory();
    for (const auto& [scroll, screen] : cases) {
        SCOPED_TRACE(static_cast<int>(scroll));
        ASSERT_NE(screen, nullptr);
        ASSERT_FALSE(Shown(screen));
        auto tile = Platform::GameObject::Create("ScrollTile")->AddComponent<StackableItemButton>();
        tile->Currency = scroll;
        tile->OnButtonPressed();
        Step();
        EXPECT_TRUE(Shown(screen));
        // Closes the screen again, so that the next scroll is pressed with no pop-up left open.
        screen->GetGameObject().SetActive(false);
        Step();
    }
}

TEST_F(ResetClassTest, YesFromTheScrollAsksTheServerWithTheOverlayUpAndTheFighterWaiting) {
    OpenInventory();
    PressScroll();
    ASSERT_TRUE(Shown(&Reset()));
    // The press on the scroll only opens the pop-up; nothing may be sent before the player
    // confirms.
    EXPECT_EQ(Petitions(), 0);
    InventoryEquipper& equipper = *InventoryScreens::Instance()->inventoryEquipper;
    // The count is compared with its earlier value, since other changes may already be under way.
    // Yes adds exactly one.
    const int changing = equipper.countChangingParts;
    Press("ConfirmButton");
    EXPECT_EQ(Petitions(), 1);
    ASSERT_NE(WaitingUI::GetInstance(), nullptr);
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    EXPECT_EQ(equipper.countChangingParts, changing + 1);
    // Still open while the petition travels.
    EXPECT_TRUE(Shown(&Reset()));
    EXPECT_FALSE(menu->IsClassSelectorShown());
}

// The answer undoes what yes put up and moves the menu on in one go: the pop-up, the inventory and
// the overlay go, while home and the selector come.
TEST_F(ResetClassTest, TheAnswerTakesTheMenuHomeAndOpensTheSelector) {
    OpenInventory();
    ShopScreen* shop = SceneReferences::Instance()->shopScreen.Get();
    ASSERT_NE(shop, nullptr);
    PressScroll();
    Press("ConfirmButton");
    Deliver(Json::array({Sub("s_update_reset_class_petition")}));
    Step();
    EXPECT_FALSE(Shown(&Reset()));
    EXPECT_FALSE(Shown(menu->m_inventoryCanvas.Get()));
    // Read as the shop's own switch, so a shop left on inside a hidden parent would still be
    // noticed.
    EXPECT_FALSE(shop->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu->m_homeCanvas->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu->IsClassSelectorShown());
    EXPECT_FALSE(WaitingUI::GetInstance()->IsActive());
}

// The answer acts only while the pop-up is shown. Both rounds run on the same menu, so the second
// also starts from whatever the first answer left behind.
TEST_F(ResetClassTest, AnAnswerWithThePopUpNotShownTouchesNothing) {
    OpenInventory();
    // Never opened, then opened and closed with no.
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "closed with no" : "never opened");
        if (opened) {
            PressScroll();
            Press("CloseButton");
            ASSERT_FALSE(Shown(&Reset()));
        }
        Deliver(Json::array({Sub("s_update_reset_class_petition")}));
        Step();
        EXPECT_TRUE(Shown(menu->m_inventoryCanvas.Get()));
        EXPECT_FALSE(menu->IsClassSelectorShown());
        // Covers the no button as well: closing the pop-up must not send a petition.
        EXPECT_EQ(Petitions(), 0);
    }
}

}  // namespace
}  // namespace MenuTest
