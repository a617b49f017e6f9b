#pragma once
// Generic screen components for screens with no code of their own: when
// the object becomes active the screen announces itself on the stack, and
// Close (bound to its close button) asks the stack to close the top screen.
// PopUpUI is also the base of pop-ups that add behaviour.

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Korvane {

class PopUpUI : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Close();

protected:
    void OnEnable() override;
};

class BackHelper : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Close();

protected:
    void OnEnable() override;
};

// The two halves of the screen contract, for screens of every subsystem.
namespace ScreenContract {
// Fires SignalScreenShow with the screen (nothing for an empty one).
void AnnounceShown(const Platform::Ref<ScreenTypeInfo>& screen);
// Fires SignalScreenClose.
void RequestClose();
}  // namespace ScreenContract

}  // namespace Korvane
