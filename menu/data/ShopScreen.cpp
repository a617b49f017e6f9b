#include "menu/data/ShopScreen.h"

#include "platform/core/GameObject.h"

namespace Korvane {

void ShopScreen::Show(int section) {
    m_shownSection = section;
    GetGameObject().SetActive(true);
}

}  // namespace Korvane
