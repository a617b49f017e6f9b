/*
 * Screens announce themselves on SignalBus when enabled and ask for a close the same way, so they
 * need no pointer to the stack. PopUpUI and BackHelper both go through the two ScreenContract
 * functions.
 */
#include "foundation/ui/PopUpUI.h"

#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/core/Log.h"

namespace Korvane {

namespace ScreenContract {

void AnnounceShown(const Platform::Ref<ScreenTypeInfo>& screen) {
    if (!screen) {
        Platform::Log::Warning("Screens", "a screen without its ScreenTypeInfo became active");
        return;
    }
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screen});
}

// The signal names no screen: the close falls on whatever is on top then, not necessarily on the
// caller.
void RequestClose() {
    SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
}

}  // namespace ScreenContract

void PopUpUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}
void PopUpUI::Close() {
    ScreenContract::RequestClose();
}

void BackHelper::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}
void BackHelper::Close() {
    ScreenContract::RequestClose();
}

}  // namespace Korvane
