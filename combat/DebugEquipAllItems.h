#pragma once
// The developer switch that lets the player equip any item (debug builds):
// the menu's debug panel raises the event when it changes, and every fighter
// re-checks which equipment its talents unlock.

#include "platform/core/Event.h"

namespace Korvane::DebugEquipAllItems {

inline Platform::Event<> OnToggled;

}  // namespace Korvane::DebugEquipAllItems
