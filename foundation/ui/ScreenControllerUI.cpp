/*
 * Keeps the stack of open screens, bottom first, and changes it as show and close signals arrive
 * from the bus. A pop-up goes on top; a base screen deactivates what was open and becomes the new
 * bottom. A close runs the top screen's own close listener or, without one, deactivates it, and a
 * base screen then brings back its previous screen. Entries whose object was destroyed read as
 * empty, so the methods that change the stack for a screen drop them first. Activating or
 * deactivating a screen can fire further signals that re-enter these handlers.
 */
#include "foundation/ui/ScreenControllerUI.h"

#include <algorithm>
#include <memory>

#include "foundation/ui/ScreenTrace.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ScreenControllerUI";

Platform::Ref<ScreenControllerUI>& Registered() {
    static Platform::Ref<ScreenControllerUI> instance;
    return instance;
}

std::unique_ptr<ScreenControllerUI>& StandIn() {
    static std::unique_ptr<ScreenControllerUI> standIn;
    return standIn;
}

}  // namespace

ScreenControllerUI* ScreenControllerUI::GetInstance() {
    ScreenControllerUI* live = Registered().Get();
    if (live && !live->m_standIn)
        return live;
    // One stand-in object is kept and emptied each time, so a pointer handed
    // out earlier never dangles.
    if (!StandIn()) {
        StandIn() = std::make_unique<ScreenControllerUI>();
        StandIn()->m_standIn = true;
    }
    StandIn()->screenStack.clear();
    Registered() = Platform::Ref<ScreenControllerUI>(*StandIn());
    return StandIn().get();
}

void ScreenControllerUI::Awake() {
    ScreenControllerUI* live = Registered().Get();
    if (!live || live->m_standIn)
        Registered() = Platform::Ref<ScreenControllerUI>(*this);
    // The handlers are kept as members because OnDestroy must unsubscribe the same ones.
    actionSignalScreenShow =
        SignalBus<SignalScreenShow>::Handler::Bind(this, &ScreenControllerUI::OnScreenShow);
    actionSignalScreenClose =
        SignalBus<SignalScreenClose>::Handler::Bind(this, &ScreenControllerUI::OnScreenClose);
    SignalBus<SignalScreenShow>::Subscribe(actionSignalScreenShow);
    SignalBus<SignalScreenClose>::Subscribe(actionSignalScreenClose);
}

void ScreenControllerUI::OnDestroy() {
    SignalBus<SignalScreenShow>::Unsubscribe(actionSignalScreenShow);
    SignalBus<SignalScreenClose>::Unsubscribe(actionSignalScreenClose);
    // The registration stays: a destroyed controller reads as absent.
}

// Being const, it cannot drop destroyed entries, so it steps over them.
ScreenTypeInfo* ScreenControllerUI::Top() const {
    for (auto it = screenStack.rbegin(); it != screenStack.rend(); ++it)
        if (ScreenTypeInfo* s = it->Get())
            return s;
    return nullptr;
}

bool ScreenControllerUI::IsPopUpOnTop() const {
    const ScreenTypeInfo* top = Top();
    return top && top->screenType == EScreenType::POP_UP;
}

// Takes the entry off without deactivating its object, unlike a close signal.
void ScreenControllerUI::StackPop() {
    DropDestroyed();
    if (screenStack.empty())
        return;
    const Platform::Ref<ScreenTypeInfo> top = screenStack.back();
    screenStack.pop_back();
    if (ScreenTypeInfo* s = top.Get())
        ScreenTrace::Closed(*s, "stack_pop");
}

bool ScreenControllerUI::Remove(ScreenTypeInfo& screen) {
    DropDestroyed();
    // A pop-up announced again from below the top is stacked twice, so each entry of the screen
    // goes. Whether its object is active is left as it was.
    const size_t erased = std::erase_if(
        screenStack, [&](const Platform::Ref<ScreenTypeInfo>& s) { return s.Get() == &screen; });
    if (erased == 0)
        return false;
    ScreenTrace::Closed(screen, "removed");
    return true;
}

void ScreenControllerUI::DropDestroyed() {
    std::erase_if(screenStack, [](const Platform::Ref<ScreenTypeInfo>& s) { return !s; });
}

void ScreenControllerUI::OnScreenShow(const SignalScreenShow& signal) {
    if (ScreenTypeInfo* screen = signal.screenInfo.Get())
        HandleScreenShowSignal(*screen);
}

void ScreenControllerUI::OnScreenClose(const SignalScreenClose&) {
    HandleScreenCloseSignal();
}

void ScreenControllerUI::HandleScreenShowSignal(ScreenTypeInfo& screen) {
    DropDestroyed();
    // A screen already on top is not stacked a second time when it is announced again.
    if (!screenStack.empty() && screenStack.back().Get() == &screen)
        return;
    switch (screen.screenType) {
        case EScreenType::POP_UP:
            screenStack.emplace_back(screen);
            ScreenTrace::Shown(screen);
            return;
        case EScreenType::BASE_SCREEN: {
            // A copy: deactivated screens may fire signals of their own.
            const ScreenStack open = screenStack;
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                ScreenTypeInfo* s = it->Get();
                // The screen being shown stays up even when it was stacked below.
                if (!s || s == &screen)
                    continue;
                ScreenTrace::Closed(*s, "replaced");
                s->GetGameObject().SetActive(false);
            }
            // Pop-ups announced by the deactivations came after the replaced
            // screens: they stay on top.
            ScreenStack above;
            // With Home and pop-up A open, showing Shop deactivates both; if Home's deactivation
            // announces pop-up B and B is still active, the result is Shop, then B. Entries of the
            // old stack are left out.
            for (const Platform::Ref<ScreenTypeInfo>& entry : screenStack) {
                ScreenTypeInfo* s = entry.Get();
                if (s && s != &screen && s->screenType == EScreenType::POP_UP &&
                    s->GetGameObject().ActiveInHierarchy() &&
                    std::find(open.begin(), open.end(), entry) == open.end())
                    above.push_back(entry);
            }
            screenStack.clear();
            screenStack.emplace_back(screen);
            ScreenTrace::Shown(screen);
            screenStack.insert(screenStack.end(), above.begin(), above.end());
            return;
        }
    }
    Platform::Log::Warning(
        kTag, "ignored a screen of unknown type on \"" + screen.GetGameObject().GetName() + "\"");
}

void ScreenControllerUI::HandleScreenCloseSignal() {
    DropDestroyed();
    if (screenStack.empty())
        return;
    const Platform::Ref<ScreenTypeInfo> topRef = screenStack.back();
    ScreenTypeInfo& top = *topRef;
    switch (top.screenType) {
        case EScreenType::POP_UP: {
            if (top.HasPersistentCloseListener()) {
                // The listener takes over the whole close, so the stack is not touched here. The
                // event is copied because a listener may destroy the screen that owns it.
                const Platform::UIEvent<> onClose = *top.onCloseEvent;
                onClose.Invoke();
                return;
            }
            // Removed before the deactivation, so signals fired by it already meet a stack without
            // this screen.
            screenStack.pop_back();
            ScreenTrace::Closed(top, "stack");
            top.GetGameObject().SetActive(false);
            return;
        }
        case EScreenType::BASE_SCREEN: {
            // Read before the close, because the listener may destroy top.
            const Platform::Ref<ScreenTypeInfo> previous = top.previousScreen;
            if (top.HasPersistentCloseListener()) {
                const Platform::UIEvent<> onClose = *top.onCloseEvent;
                onClose.Invoke();
            } else {
                ScreenTrace::Closed(top, "stack");
                top.GetGameObject().SetActive(false);
            }
            // The closed base screen is not popped here. When the previous one announces itself on
            // activation, the show handler replaces the stack with it: closing Shop with Home as
            // its previous screen leaves Home alone.
            if (ScreenTypeInfo* back = previous.Get())
                back->GetGameObject().SetActive(true);
            return;
        }
    }
    // Both known types return above, so only another value gets here.
    Platform::Log::Warning(kTag, "ignored a close of a screen of unknown type on \"" +
                                     top.GetGameObject().GetName() + "\"");
}

}  // namespace Korvane
