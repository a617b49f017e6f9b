#pragma once
// The main menu as the fighter sees it. The main menu screen sits above the
// fight engine: it registers itself while it lives (set when it wakes,
// cleared when it goes); no instance means no main menu. Calls a menu does
// not override do nothing.

#include "platform/core/Task.h"

namespace Korvane {

class FightCharacter;

class IMainMenuPresence {
public:
    static IMainMenuPresence* GetInstance() { return s_instance; }
    static void SetInstance(IMainMenuPresence* instance) { s_instance = instance; }

    // The versus or inventory section is open: the menu model keeps still.
    virtual bool IsInVersusOrInventory() const = 0;
    // The versus section alone: the opponent's two-handed axe goes to its left hand.
    virtual bool IsInVersus() const { return false; }
    // The class choice is shown: the menu model is not re-dressed meanwhile.
    virtual bool IsClassSelectorShown() const { return false; }
    // The menu's player fighter; may be null.
    virtual FightCharacter* GetMenuFighter() const { return nullptr; }
    // Re-renders the menu's player fighter; completes when done.
    virtual Platform::Task<void> RenderPlayerCharacterSequence() { co_return; }

protected:
    ~IMainMenuPresence() = default;

private:
    static inline IMainMenuPresence* s_instance = nullptr;
};

}  // namespace Korvane
