#pragma once
// The shop as every caller sees it: a screen that opens on a tab (gems 0,
// gold 1, chests 2, other packs 3). Its pages belong to the shop subsystem
// (menu/shop), which lays them out and hands over the tab bar.

#include "foundation/ui/TabsSystem.h"
#include "platform/core/Component.h"

namespace Korvane {

class ShopScreen : public Platform::Component {
public:
    Platform::Ref<TabsSystem> tabsSystem;

    // Activates the shop's canvas and selects tab section of its tab bar.
    virtual void Show(int section);
    // The tab last asked for; -1 before the first Show.
    int GetShownSection() const { return m_shownSection; }

private:
    int m_shownSection = -1;
};

}  // namespace Korvane
