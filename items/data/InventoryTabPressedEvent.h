#pragma once
// The payload of an inventory tab press on the EventBus: the tab button that
// was pressed. The inventory screen (subsystem 6) raises it.

#include "platform/core/Component.h"

namespace Korvane {

struct InventoryTabPressedEvent {
    Platform::Ref<Platform::Component> PressedTab;
};

}  // namespace Korvane
