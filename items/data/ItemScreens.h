#pragma once
// Stand-ins of the item screens the scene registry holds before the items
// subsystem builds them: the list of a chest's contents and the item card
// (a UI screen whose pages are TabSections). The registry only holds them.

#include "foundation/ui/UI.h"
#include "platform/core/Component.h"

namespace Korvane {

class ContentChestScreen : public Platform::Component {};

class ItemIndexCard : public UI {};

}  // namespace Korvane
