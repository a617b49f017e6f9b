/*
 * Records the requested tab, activates the screen, then selects the tab if a bar is set.
 */
#include "menu/data/ShopScreen.h"

#include "platform/core/GameObject.h"

namespace Korvane {

void ShopScreen::Show(int section) {
    m_shownSection = section;
    GetGameObject().SetActive(true);
    if (TabsSystem* tabs = tabsSystem.Get())
        tabs->SetButtonAsSelected(section);
}

}  // namespace Korvane
