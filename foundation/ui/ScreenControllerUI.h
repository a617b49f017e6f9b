#pragma once
// The screen stack of a scene. Screens never show or hide one another: a
// screen announces itself with SignalScreenShow when its object becomes
// active, and asks for the top screen to close with SignalScreenClose; this
// controller keeps the stack of open screens and applies the rules:
//
//   show S:  S already on top: nothing. A pop-up is pushed. A base screen
//            deactivates every screen on the stack, clears it and is pushed.
//   close:   the top T. A pop-up with a close action set in the scene runs
//            it and stays (it removes itself with StackPop once it really
//            closed); otherwise it is popped and deactivated. A base screen
//            runs its close action or is deactivated, stays on the stack,
//            and activates its previous screen if it has one (which, being a
//            base screen, then replaces the stack).
//
// A pop-up announced while a base screen replaces the stack (a screen that
// shows its last page when its helper is deactivated) was shown after the
// replaced ones went: it stays, above the base screen.
//
// One controller per scene; the back key is turned into a close signal by
// the host screens, not here. The stack dies with its controller, so every
// scene starts with an empty one.

#include <vector>

#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/core/Component.h"

namespace Korvane {

class ScreenControllerUI : public Platform::Component {
public:
    // Bottom first; the back is the top.
    using ScreenStack = std::vector<Platform::Ref<ScreenTypeInfo>>;

    // The registered controller. Without a live one, a controller belonging
    // to no scene object (empty stack, subscribed to nothing) stands in; it
    // counts as absent at the next call, which gives an empty stack again.
    static ScreenControllerUI* GetInstance();

    ScreenStack& GetStack() { return screenStack; }
    // The top screen, or null when the stack is empty.
    ScreenTypeInfo* Top() const;
    bool IsPopUpOnTop() const;
    // Removes the top entry without touching its screen; nothing on an empty stack.
    void StackPop();
    // Removes screen's entry wherever it is, without touching its screen: a
    // screen that leaves on its own while another is stacked over it. False
    // when it was not stacked.
    bool Remove(ScreenTypeInfo& screen);

    void HandleScreenShowSignal(ScreenTypeInfo& screen);
    void HandleScreenCloseSignal();

    SignalBus<SignalScreenShow>::Handler actionSignalScreenShow;
    SignalBus<SignalScreenClose>::Handler actionSignalScreenClose;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnScreenShow(const SignalScreenShow& signal);
    void OnScreenClose(const SignalScreenClose& signal);
    // Screens destroyed while stacked (their scene went, a box was destroyed)
    // leave the stack: they are no longer on screen.
    void DropDestroyed();

    ScreenStack screenStack;
    bool m_standIn = false;
};

}  // namespace Korvane
