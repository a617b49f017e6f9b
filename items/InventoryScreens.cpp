/*
 * The first registry to wake becomes the shared one; a later duplicate neither replaces it nor
 * clears it when destroyed.
 */
#include "items/InventoryScreens.h"

namespace Korvane {
namespace {
InventoryScreens* s_instance = nullptr;
}

InventoryScreens* InventoryScreens::Instance() {
    return s_instance;
}

void InventoryScreens::Awake() {
    if (!s_instance)
        s_instance = this;
}

void InventoryScreens::OnDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
}

}  // namespace Korvane
