/*
 * Opens a hole in the screen cover by sliding four panels against its edges, then waits for one
 * tap. The container overload of MoveColliders picks the area and its tap event from the scene's
 * table and hands the area's position and size to the other overload, which does the moving.
 * SignalTutorialClick arrives through the signal bus and ends in TapScreen, which hides the cover
 * and runs OnTapScreen. Start must have measured the top panel before the panels are placed.
 */
#include "fight/tutorial/BlockScreenAreaManager.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {
namespace {

Platform::Ref<BlockScreenAreaManager>& Registered() {
    static Platform::Ref<BlockScreenAreaManager> instance;
    return instance;
}

// Subscribe and Unsubscribe both build their handler here, so that they pass the same pair of
// object and method.
SignalBus<SignalTutorialClick>::Handler ClickHandler(
    BlockScreenAreaManager* self,
    void (BlockScreenAreaManager::*method)(const SignalTutorialClick&)) {
    return SignalBus<SignalTutorialClick>::Handler::Bind(self, method);
}

void MoveLocal(Platform::RectTransform* panel, float dx, float dy) {
    if (!panel)
        return;
    Platform::Transform& t = panel->GetTransform();
    t.SetLocalPosition(t.GetLocalPosition() + glm::vec3(dx, dy, 0.0f));
}

}  // namespace

BlockScreenAreaManager* BlockScreenAreaManager::GetInstance() {
    if (BlockScreenAreaManager* live = Registered().Get())
        return live;
    // No blocker in this scene: a bare one without panels.
    static BlockScreenAreaManager* const bare = new BlockScreenAreaManager();
    return bare;
}

void BlockScreenAreaManager::Awake() {
    if (!Registered().Get())
        Registered() = Platform::Ref<BlockScreenAreaManager>(*this);
    SignalBus<SignalTutorialClick>::Subscribe(
        ClickHandler(this, &BlockScreenAreaManager::OnTutorialClick));
    m_subscribed = true;
}

// The top panel's size stands for all four, so the panels must be equally large for the hole's
// edges to fit.
void BlockScreenAreaManager::Start() {
    if (Platform::RectTransform* panel = top.Get()) {
        const glm::vec2 size = panel->GetSize();
        colliderWidth = static_cast<int>(std::trunc(size.x));
        colliderHeight = static_cast<int>(std::trunc(size.y));
    }
}

void BlockScreenAreaManager::OnDestroy() {
    if (m_subscribed)
        SignalBus<SignalTutorialClick>::Unsubscribe(
            ClickHandler(this, &BlockScreenAreaManager::OnTutorialClick));
    m_subscribed = false;
    if (Registered().Get() == this)
        Registered().Reset();
}

void BlockScreenAreaManager::OnTutorialClick(const SignalTutorialClick&) {
    TapScreen();
}

void BlockScreenAreaManager::MoveColliders(const glm::vec3& origin, float width, float height) {
    // Opening a hole arms exactly one tap. OnTapScreen is left alone here, so a direct call keeps
    // the event that was set before.
    canClickArea = true;
    ShowCanvas(true);
    // The panels are first centred on the hole along the axis they will be shifted on. This drops
    // the offset of the previous hole, which would otherwise add up.
    for (Platform::RectTransform* panel : {top.Get(), bottom.Get()}) {
        if (!panel)
            continue;
        glm::vec3 p = panel->GetTransform().GetPosition();
        p.y = origin.y;
        panel->GetTransform().SetPosition(p);
    }
    for (Platform::RectTransform* panel : {left.Get(), right.Get()}) {
        if (!panel)
            continue;
        glm::vec3 p = panel->GetTransform().GetPosition();
        p.x = origin.x;
        panel->GetTransform().SetPosition(p);
    }
    // Each panel's inner edge meets an edge of the hole.
    const float vertical = height / 2.0f + static_cast<float>(colliderHeight / 2);
    const float horizontal = width / 2.0f + static_cast<float>(colliderWidth / 2);
    // With panels 4000 high and a hole 100 high, vertical is 50 + 2000 = 2050, so the top panel's
    // lower edge lies 50 above the hole's centre.
    MoveLocal(top.Get(), 0.0f, vertical);
    MoveLocal(bottom.Get(), 0.0f, -vertical);
    MoveLocal(left.Get(), -horizontal, 0.0f);
    MoveLocal(right.Get(), horizontal, 0.0f);
    if (Platform::RectTransform* target = targetArea.Get()) {
        target->GetTransform().SetPosition(origin);
        target->SetSizeDelta({width, height});
    }
    Platform::Trace::Emit("tutorial_hole",
                          {{"x", origin.x}, {"y", origin.y}, {"width", width}, {"height", height}});
}

void BlockScreenAreaManager::MoveColliders(const BlockAreaTypeContainer& container) {
    for (const BlockScreenAreas& entry : blockScreenAreas) {
        if (entry.areaType != container.blockScreenAreaType)
            continue;
        // The first matching entry wins. Its event is taken even when its area is gone, in which
        // case the hole opens over the last area.
        OnTapScreen = entry.OnTap;
        if (entry.area.Get())
            area = entry.area;
        break;
    }
    if (Platform::RectTransform* rect = area.Get()) {
        const glm::vec2 size = rect->GetSize();
        MoveColliders(rect->GetTransform().GetPosition(), size.x, size.y);
    }
}

void BlockScreenAreaManager::TapScreen() {
    if (!canClickArea)
        return;
    // Disarmed and hidden before the event runs: a listener that opens the next hole sets both
    // again, and doing this afterwards would undo it.
    canClickArea = false;
    ShowCanvas(false);
    // A copy: the call may open the next hole with another event.
    const Platform::UIEvent<> tap = OnTapScreen;
    tap.Invoke();
}

void BlockScreenAreaManager::ShowCanvas(bool show) {
    SetShown(blockScreens, show);
}

}  // namespace Korvane
