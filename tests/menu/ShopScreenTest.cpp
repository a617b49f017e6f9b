// The shop screen in the menu scene: the bars it hides and gives back, the
// currency bar's layout it restores, and the forge shortcut's three buttons.

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/IShopScreen.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/shop/ShopLayout.h"
#include "menu/shop/ShopScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/menu/MenuFixture.h"

namespace MenuTest {
namespace {

// Reaches the shop and the currency bar through SceneReferences, and the shop also through its
// interface in the first test. The scene is already built by the fixture, so both exist before
// StartMenu.
class ShopScreenTest : public MenuFixture {
protected:
    ShopScreen& Shop() { return *SceneReferences::Instance()->shopScreen; }
    CurrenciesUI& Bar() { return *SceneReferences::Instance()->currenciesUI; }
    // Looks only at the button's own switch, so it gives the right answer even while the shop
    // itself is closed.
    bool Shown(const Platform::Ref<Platform::Button>& button) {
        return button->GetGameObject().ActiveSelf();
    }
};

// There are two ways out of the shop with different results. Hide returns to home and sets home's
// layout; switching the object off puts back the layout that was there before.
TEST_F(ShopScreenTest, ShowingHidesTheChatAndClosingGivesTheBarsBack) {
    GlobalInfo::GetInstance().ChatEnabled = true;
    GameState::SetShowChat(true);
    StartMenu();
    auto& top = *menu->m_dropDownMenuUI;
    auto& bottom = *menu->m_downMenuUI;
    top.CheckIfCanShowChatPreview();
    ASSERT_TRUE(top.m_chatPreviewGO->ActiveSelf());
    // A layout that is neither home's nor the shop's, so it can be told apart when the shop
    // remembers it.
    Bar().SetLayout(EInfoButtonLayout::VILLAGE);

    ASSERT_EQ(IShopScreen::GetInstance(), &Shop());
    IShopScreen::GetInstance()->Show(ShopLayout::K_OTHER_TAB);
    Step();
    EXPECT_TRUE(Shop().GetGameObject().ActiveSelf());
    EXPECT_EQ(Shop().GetShownSection(), ShopLayout::K_OTHER_TAB);
    EXPECT_FALSE(top.m_chatPreviewGO->ActiveSelf());
    EXPECT_FALSE(bottom.m_chatButton->ActiveSelf());
    EXPECT_TRUE(bottom.m_backButton->ActiveSelf());
    EXPECT_EQ(Shop().lastLayout, EInfoButtonLayout::VILLAGE);

    Shop().Hide();
    Step();
    EXPECT_FALSE(Shop().GetGameObject().ActiveSelf());
    EXPECT_TRUE(top.m_chatPreviewGO->ActiveSelf());
    EXPECT_TRUE(bottom.m_chatButton->ActiveSelf());
    // Back at home: home's layout, and the settings button replaces the back button.
    EXPECT_EQ(Bar().GetCurrentLayout(), EInfoButtonLayout::MAIN_MENU);
    EXPECT_EQ(menu->m_currentMenuSection, EMenuSection::HOME);
    EXPECT_TRUE(bottom.m_settingsButton->ActiveSelf());
    EXPECT_FALSE(bottom.m_backButton->ActiveSelf());

    // Closed another way (another section hides it), it gives back the bar it found.
    Bar().SetLayout(EInfoButtonLayout::VILLAGE);
    Shop().Show(ShopLayout::K_OTHER_TAB);
    Step();
    EXPECT_EQ(Bar().GetCurrentLayout(), EInfoButtonLayout::SHOP_CONSUMABLES);
    // No frame passes before the check, so the layout has to be restored by the deactivation
    // itself.
    Shop().GetGameObject().SetActive(false);
    EXPECT_EQ(Bar().GetCurrentLayout(), EInfoButtonLayout::VILLAGE);
}

// Closing must follow the chat setting rather than simply switch the preview back on.
TEST_F(ShopScreenTest, ChatStaysHiddenAfterClosingWhenItIsOff) {
    GlobalInfo::GetInstance().ChatEnabled = false;
    StartMenu();
    Shop().Show(ShopLayout::K_GEMS_TAB);
    Step();
    Shop().Hide();
    Step();
    EXPECT_FALSE(menu->m_dropDownMenuUI->m_chatPreviewGO->ActiveSelf());
}

// Opening is decided before level. While the forge is not open the not-yet button shows at any
// tried level; once it is open, 14 is still locked and 15 is not.
TEST_F(ShopScreenTest, TheForgeShortcutFollowsLevelAndOpening) {
    struct Case {
        const char* what;
        int level;
        int secondsUntilForge;
        bool locked, forge, notYet;
    };
    // The -1 is this table's mark for an open forge and is not passed to the shop. Zero seconds
    // still counts as not open, since it goes through SetForgeNotAvailable.
    const Case cases[] = {
        {"level 14, forge open", 14, -1, true, false, false},
        {"level 15, forge open", 15, -1, false, true, false},
        {"level 30, opens in 0 s", 30, 0, false, false, true},
        {"level 3, opens in an hour", 3, 3600, false, false, true},
    };
    StartMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterManager::Player.Level = c.level;
        if (c.secondsUntilForge < 0)
            Shop().SetForgeAvailable();
        else
            Shop().SetForgeNotAvailable(c.secondsUntilForge);
        EXPECT_EQ(Shown(Shop()._forgeLockedButton), c.locked);
        EXPECT_EQ(Shown(Shop()._forgeButton), c.forge);
        EXPECT_EQ(Shown(Shop()._forgeNotAvailableYetButton), c.notYet);
    }
}

TEST_F(ShopScreenTest, TheFirstFrameReadsWhenTheForgeOpens) {
    CharacterManager::Player.Level = 20;
    // Set before the shop is first shown, because the waiting time is read on its first frame.
    // Level 20 is high enough for the forge, so only the waiting time can hold it back.
    GameState::SetSecondsUntilForgeAvailable(0);
    StartMenu();
    Shop().Show(ShopLayout::K_GEMS_TAB);
    Step();
    EXPECT_TRUE(Shown(Shop()._forgeNotAvailableYetButton));
    EXPECT_FALSE(Shown(Shop()._forgeButton));
    EXPECT_EQ(Shop()._countdownToForgeAvailable->GetSecondsLeft(), 0);
    // Restore is not offered.
    EXPECT_FALSE(Shop().restorePurchasesButton->ActiveSelf());
}

}  // namespace
}  // namespace MenuTest
