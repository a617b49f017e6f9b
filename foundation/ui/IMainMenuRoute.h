#pragma once
// The main menu's routes as the lower layers call them: the currency bar's
// shop taps and the e-mail reminder's way to the settings. The menu sits in
// a higher library and registers itself while it lives (set when it wakes,
// cleared when it goes); no instance means no main menu, and callers do
// without it.

namespace Korvane {

class IMainMenuRoute {
public:
    static IMainMenuRoute* GetInstance() { return s_instance; }
    static void SetInstance(IMainMenuRoute* instance) { s_instance = instance; }

    // As the top menu's store button: the shop opens on its first tab and
    // the highlight moves there.
    virtual void RouteToStore() = 0;
    // As the top menu's home button.
    virtual void RouteToHome() = 0;
    // Shows the settings screen over what is open.
    virtual void ShowSettings() = 0;

protected:
    ~IMainMenuRoute() = default;

private:
    static inline IMainMenuRoute* s_instance = nullptr;
};

}  // namespace Korvane
