#pragma once
// The base of tab pages: the tab bar shows and hides them and initialises
// them once. Pages of the item card, the arena, the settings and the
// server-filled lists override both.

#include "platform/core/Component.h"

namespace Korvane {

class TabSection : public Platform::Component {
public:
    virtual void Show(bool /*show*/) {}
    virtual void Init() {}
};

}  // namespace Korvane
