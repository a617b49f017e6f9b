#pragma once
// A tab bar: tab buttons and pages in parallel arrays (button i opens page
// i). Selecting a tab shows its page, hides the others and updates every
// tab's look; the selected tab can be drawn over the others.

#include <vector>

#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabSection.h"
#include "platform/core/Component.h"

namespace Korvane {

class TabsSystem : public Platform::Component {
public:
    std::vector<Platform::Ref<TabButton>> tabButtons;
    std::vector<Platform::Ref<TabSection>> sections;
    bool putTabButtonTopWhenSelected = true;

    // Nothing when the arrays differ in length or are empty. Otherwise every
    // tab i is (un)selected, its page shown or hidden, and the tutorial is
    // told once per tab.
    void SetButtonAsSelected(int arrayIndex);
    // Every tab unselected, every page hidden; the index is not used.
    void SetButtonAsNotSelected(int arrayIndex);
    // Each page's Init, then Show(false), in order.
    void Initialize();
};

}  // namespace Korvane
