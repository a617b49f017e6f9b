#pragma once
// The shop button of the arena's protection window: opens the shop on the
// other packs, where protection time is sold.

#include "platform/core/Component.h"

namespace Korvane {

class ProtectorWindowShopButton : public Platform::Component {
public:
    void ShowShop();
};

}  // namespace Korvane
