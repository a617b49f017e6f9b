#pragma once
// Start-up of the screen framework: registers the dialog templates, routes
// the shared helpers' message boxes (MessageBoxHook) to MessageBox, and
// lets localized labels write into text widgets, among them the texts the
// UI factory builds with a "#key". Call Install once at start-up (after the
// engine, before the first scene); Uninstall undoes it.

namespace Korvane {

class UISetup {
public:
    static void Install();
    static void Uninstall();
    static bool IsInstalled();
};

}  // namespace Korvane
