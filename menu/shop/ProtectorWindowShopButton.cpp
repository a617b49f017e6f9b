/*
 * Opens the shop screen on its other-packs tab; without scene references or a shop screen the
 * press does nothing.
 */
#include "menu/shop/ProtectorWindowShopButton.h"

#include "foundation/ui/SceneReferences.h"
#include "menu/shop/ShopLayout.h"
#include "menu/shop/ShopScreen.h"

namespace Korvane {

void ProtectorWindowShopButton::ShowShop() {
    SceneReferences* refs = SceneReferences::Instance();
    if (ShopScreen* shop = refs ? refs->shopScreen.Get() : nullptr)
        shop->Show(ShopLayout::K_OTHER_TAB);
}

}  // namespace Korvane
