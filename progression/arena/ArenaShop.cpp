/*
 * Sends the player to the shop and shows one-button messages for the arena. The menu, the scene
 * references and the shop screen are looked up on each call, and a missing one is skipped.
 */
#include "progression/arena/ArenaShop.h"

#include <any>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopScreen.h"

namespace Korvane::ArenaShop {

using Localization::LocalizationManager;

void Open(int tab) {
    // The two steps are independent: without a menu the tab is still requested.
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->RouteToStore();
    if (SceneReferences* refs = SceneReferences::Instance())
        if (ShopScreen* shop = refs->shopScreen.Get())
            shop->Show(tab);
}

void Message(std::string_view title, std::string_view text, void (*action)()) {
    MessageBox::ShowMessageBox(
        LocalizationManager::GetLocalizedValue(title), LocalizationManager::GetLocalizedValue(text),
        LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE, [action](const std::any&) {
            // A null action, the default, leaves OK with nothing further to run.
            if (action)
                action();
        });
}

}  // namespace Korvane::ArenaShop
