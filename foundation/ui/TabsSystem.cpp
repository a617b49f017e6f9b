/*
 * Walks the tab buttons and pages of a bar in step, so that one index decides which page is open
 * and the rest are closed.
 */
#include "foundation/ui/TabsSystem.h"

#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"

namespace Korvane {

void TabsSystem::SetButtonAsSelected(int arrayIndex) {
    if (tabButtons.size() != sections.size() || tabButtons.empty())
        return;
    // Copies: a page's Show may change the bar.
    const auto buttons = tabButtons;
    const auto pages = sections;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // An index that matches no tab, such as -1, or 3 with three tabs, unselects every tab and
        // hides every page.
        const bool selected = arrayIndex >= 0 && static_cast<size_t>(arrayIndex) == i;
        if (TabButton* button = buttons[i].Get())
            button->SetSelectedAndPutOnTop(selected, putTabButtonTopWhenSelected);
        if (TabSection* page = pages[i].Get())
            page->Show(selected);
        SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
    }
}

void TabsSystem::SetButtonAsNotSelected(int /*arrayIndex*/) {
    const auto buttons = tabButtons;
    const auto pages = sections;
    // Two separate loops, so lists of different lengths are handled here, where
    // SetButtonAsSelected gives up.
    for (const auto& ref : buttons)
        if (TabButton* button = ref.Get())
            button->SetSelectedAndPutOnTop(false, putTabButtonTopWhenSelected);
    for (const auto& ref : pages)
        if (TabSection* page = ref.Get())
            page->Show(false);
}

void TabsSystem::Initialize() {
    const auto pages = sections;
    for (const auto& ref : pages) {
        if (TabSection* page = ref.Get()) {
            page->Init();
            page->Show(false);
        }
    }
}

}  // namespace Korvane
