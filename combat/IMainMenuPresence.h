#pragma once
// The main menu as the fighter's motion driver sees it. The main menu screen
// sits above the fight engine: it registers itself while it lives (set when
// it wakes, cleared when it goes); no instance means no main menu.

namespace Korvane {

class IMainMenuPresence {
public:
    static IMainMenuPresence* GetInstance() { return s_instance; }
    static void SetInstance(IMainMenuPresence* instance) { s_instance = instance; }

    // The versus or inventory section is open: the menu model keeps still.
    virtual bool IsInVersusOrInventory() const = 0;

protected:
    ~IMainMenuPresence() = default;

private:
    static inline IMainMenuPresence* s_instance = nullptr;
};

}  // namespace Korvane
