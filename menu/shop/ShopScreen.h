#pragma once
// The shop: a tabbed screen of the main menu (gems 0, gold 1, chests 2, other
// packs 3) that every shortfall elsewhere opens on the matching tab. Showing
// it selects the tab and hides the menu's chat preview; while it is open the
// bottom bar offers the way back, and closing it gives the currency bar back
// the layout it had. The forge shortcut shows one of three buttons: locked
// below level 15, the forge, or a countdown until the forge opens.
//
//   refs->shopScreen->Show(ShopLayout::K_GEMS_TAB);

#include "foundation/data/EInfoButtonLayout.h"
#include "foundation/ui/IShopScreen.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/TabsSystem.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Canvas;
}  // namespace Platform

namespace Korvane {

class Countdown;

class ShopScreen : public Platform::Component, public IShopScreen {
public:
    static constexpr int K_FORGE_LEVEL = 15;

    // Set in the layout.
    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<TabsSystem> tabsSystem;
    Platform::Ref<Platform::GameObject> restorePurchasesButton;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<Platform::Button> _forgeLockedButton;
    Platform::Ref<Platform::Button> _forgeButton;
    Platform::Ref<Platform::Button> _forgeNotAvailableYetButton;
    Platform::Ref<Countdown> _countdownToForgeAvailable;

    // The currency bar's layout to give back when the shop closes.
    EInfoButtonLayout lastLayout = EInfoButtonLayout::SHOP_CONSUMABLES;

    ShopScreen();
    ~ShopScreen() override;

    // Activates the shop's canvas and selects tab section of its tab bar.
    void Show(int section) override;
    // Asks the screen stack to close the shop.
    void Hide();
    void OnRestorePurchasesPress();
    // Restore is not offered: the button, when there is one, stays hidden.
    void SetRestorePurchasesButton();
    void SetForgeAvailable();
    void SetForgeNotAvailable(int seconds);

    // The tab last asked for; -1 before the first Show.
    int GetShownSection() const { return m_shownSection; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int m_shownSection = -1;
};

}  // namespace Korvane
