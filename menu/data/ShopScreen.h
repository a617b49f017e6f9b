#pragma once
// The shop as the lower layers see it: a screen that opens on a tab. The
// shop subsystem owns the real screen and builds on this component; until
// then Show activates the object and remembers the tab.

#include "platform/core/Component.h"

namespace Korvane {

class ShopScreen : public Platform::Component {
public:
    // Activates the shop's canvas and selects tab section of its tab bar.
    virtual void Show(int section);
    // The tab last asked for; -1 before the first Show.
    int GetShownSection() const { return m_shownSection; }

private:
    int m_shownSection = -1;
};

}  // namespace Korvane
