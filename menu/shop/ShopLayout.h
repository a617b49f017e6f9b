#pragma once
// The shop's tabs as the main menu scene lays them out: gems, gold, chests
// and the other packs, in that order (callers open a tab by its index).

#include "platform/core/Object.h"

namespace Platform {
class GameObject;
}

namespace Korvane {

class ShopScreen;

namespace ShopLayout {

constexpr int K_GEMS_TAB = 0;
constexpr int K_GOLD_TAB = 1;
constexpr int K_CHESTS_TAB = 2;
constexpr int K_OTHER_TAB = 3;

// Builds the tab bar and the pages below the shop's canvas and hands the bar
// to the shop.
void Build(const Platform::Ref<Platform::GameObject>& shopRoot, ShopScreen& shop);

}  // namespace ShopLayout
}  // namespace Korvane
