#pragma once
// Touches on the UI: finds what a screen point hits and sends pointer events
// to the components that handle them, as a phone's touch input module does.
//
//   EventSystem::PointerDown({960, 540});   // press
//   EventSystem::PointerMove({960, 700});   // past the drag threshold: drag
//   EventSystem::PointerUp({960, 700});     // release: no click after a drag
//   EventSystem::ClickAt({960, 540});       // press and release in place
//
// What a point hits: objects under an enabled canvas, in groups that block
// raycasts, with a graphic that is a raycast target or a selectable, whose
// screen rectangle holds the point; the one drawn last on the highest canvas
// is on top. Events go to the first object from the hit upward that has a
// handler for them (a press on a button's label reaches the button). A drag
// that starts cancels the press, so a list can scroll under a finger that
// began on one of its buttons. Touches leave on release (exit follows up).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    // The top object under the pointer, the object that took the press
    // (down or click handler), the raw hit of the press and the drag handler.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;
    void Use() { used = true; }
};

#define KORVANE_POINTER_HANDLER(Name, Method)                 \
    class Name {                                              \
    public:                                                   \
        virtual void Method(PointerEventData& eventData) = 0; \
                                                              \
    protected:                                                \
        ~Name() = default;                                    \
    };
KORVANE_POINTER_HANDLER(IPointerEnterHandler, OnPointerEnter)
KORVANE_POINTER_HANDLER(IPointerExitHandler, OnPointerExit)
KORVANE_POINTER_HANDLER(IPointerDownHandler, OnPointerDown)
KORVANE_POINTER_HANDLER(IPointerUpHandler, OnPointerUp)
KORVANE_POINTER_HANDLER(IPointerClickHandler, OnPointerClick)
KORVANE_POINTER_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
KORVANE_POINTER_HANDLER(IBeginDragHandler, OnBeginDrag)
KORVANE_POINTER_HANDLER(IDragHandler, OnDrag)
KORVANE_POINTER_HANDLER(IEndDragHandler, OnEndDrag)
KORVANE_POINTER_HANDLER(IScrollHandler, OnScroll)
#undef KORVANE_POINTER_HANDLER

namespace ExecuteEvents {

// Calls fn on every active, enabled component of target that implements H;
// false when there is none.
template <class H, class F>
bool Execute(GameObject& target, F&& fn) {
    bool handled = false;
    for (auto& ref : target.GetComponents<Component>()) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        if (auto* handler = ComponentCast<H>(c)) {
            fn(*handler);
            handled = true;
        }
    }
    return handled;
}

template <class H>
bool CanHandle(const GameObject& object) {
    for (auto& ref : object.GetComponents<Component>()) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && ComponentCast<H>(c))
            return true;
    }
    return false;
}

// The first object from start upward with a handler for H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->GetParent())
        if (CanHandle<H>(t->GetGameObject()))
            return &t->GetGameObject();
    return nullptr;
}

// Sends the event to the first handler from start upward; returns the object
// that handled it, or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
    GameObject* target = GetEventHandler<H>(start);
    if (target)
        Execute<H>(*target, fn);
    return target;
}

}  // namespace ExecuteEvents

class EventSystem {
public:
    // Hits under a screen point, top first.
    static std::vector<Ref<GameObject>> RaycastAll(glm::vec2 screenPoint);
    static Ref<GameObject> RaycastTop(glm::vec2 screenPoint);

    static void PointerDown(glm::vec2 screenPoint, int pointerId = 0);
    static void PointerMove(glm::vec2 screenPoint, int pointerId = 0);
    // Returns true when the release clicked something.
    static bool PointerUp(glm::vec2 screenPoint, int pointerId = 0);
    static void Scroll(glm::vec2 screenPoint, glm::vec2 delta);
    // Press and release at one point; true when something was clicked.
    static bool ClickAt(glm::vec2 screenPoint);

    static bool IsPointerDown(int pointerId = 0);
    // Where a pressed pointer is now; false when it is not down.
    static bool GetPointerPosition(int pointerId, glm::vec2& position);
    // Pixels a pressed pointer must move before a drag begins (10 unless set).
    static float GetDragThreshold();
    static void SetDragThreshold(float pixels);
    // Forgets every pointer (tests, engine restarts).
    static void Reset();
};

}  // namespace Platform
