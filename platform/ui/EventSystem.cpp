/*
 * Turns presses, moves, releases and scrolls into handler calls on the objects under a point. A
 * press makes an entry for its pointer id that records who took the press and who would take a
 * drag; moves update it and may start the drag; the release removes it and settles the click. Each
 * step casts a ray first, then updates hover, press and drag from the hit. Moves and releases for
 * an id that is not down do nothing. The entries and the drag threshold are static state shared by
 * all callers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {
namespace {

struct PointerState {
    // An entry exists only while its pointer is down, so presence is the test for that. References
    // to map entries stay valid when a handler presses another id.
    std::map<int, PointerEventData> pointers;
    float dragThreshold = 10.0f;
};

PointerState& State() {
    static PointerState state;
    return state;
}

// A selectable counts even when its graphic is no raycast target or it has none. Only the enabled
// flag is tested here, because the walk in RaycastAll has already dropped inactive objects.
bool IsHitArea(const GameObject& object) {
    for (auto& ref : object.GetComponents<Component>()) {
        Component* c = ref.Get();
        if (!c || !c->IsEnabled())
            continue;
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->GetRaycastTarget())
            return true;
        if (dynamic_cast<Selectable*>(c))
            return true;
    }
    return false;
}

std::vector<Ref<GameObject>> Chain(GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->GetParent())
        chain.emplace_back(t->GetGameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Sends only the differences between the old and new chains. Going from one button to its sibling
// in a panel, the first gets exit and the second enter, while the panel, in both chains, gets
// neither. Exits run from the innermost object outward, enters from the outermost inward. A null
// hit gives an empty chain, so everything hovered gets exit.
void UpdateHover(PointerEventData& data, GameObject* hit) {
    auto next = Chain(hit);
    const auto previous = data.hovered;
    for (const auto& old : previous) {
        GameObject* o = old.Get();
        if (!o || Contains(next, old))
            continue;
        ExecuteEvents::Execute<IPointerExitHandler>(*o, [&](auto& h) { h.OnPointerExit(data); });
    }
    for (auto it = next.rbegin(); it != next.rend(); ++it) {
        GameObject* o = it->Get();
        if (!o || Contains(previous, *it))
            continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(*o, [&](auto& h) { h.OnPointerEnter(data); });
    }
    data.hovered = std::move(next);
}

}  // namespace

std::vector<Ref<GameObject>> EventSystem::RaycastAll(glm::vec2 point) {
    Canvas::ForceUpdateCanvases();
    struct Hit {
        Ref<GameObject> object;
        int order;
        size_t index;
    };
    std::vector<Hit> hits;
    size_t index = 0;
    for (auto& canvasRef : FindObjectsOfType<Canvas>()) {
        Canvas* root = canvasRef.Get();
        // Nested canvases are reached from their root; starting at them as well would list their
        // objects twice.
        if (!root || !root->IsRootCanvas() || !root->IsEnabled())
            continue;
        // Pre-order walk: later objects draw over earlier ones.
        std::vector<std::pair<GameObject*, int>> stack{
            {&root->GetGameObject(), root->GetSortingOrder()}};
        while (!stack.empty()) {
            auto [object, order] = stack.back();
            stack.pop_back();
            // Skipping here also skips the subtree, since children are pushed only further down. A
            // disabled nested canvas cuts off its subtree the same way.
            if (object->IsPendingDestroy() || !object->ActiveInHierarchy())
                continue;
            if (auto canvas = object->GetComponent<Canvas>()) {
                if (!canvas->IsEnabled())
                    continue;
                // A nested canvas without override sorting keeps the order handed down by its
                // parent.
                if (canvas->GetOverrideSorting() || canvas->IsRootCanvas())
                    order = canvas->GetSortingOrder();
            }
            // Runs on across canvases, so between equal orders the canvas walked later is on top.
            ++index;
            if (IsHitArea(*object) && CanvasGroup::AllowsRaycasts(*object)) {
                if (auto rect = object->GetComponent<RectTransform>();
                    rect && rect->GetScreenRect().Contains(point))
                    hits.push_back({Ref<GameObject>(*object), order, index});
            }
            // Children are pushed even when the parent missed, so one that sticks out of its
            // parent can be hit. Reversed, because the stack pops the last pushed first and the
            // first child must be visited first.
            const auto& children = object->GetTransform().Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.emplace_back(&(*it)->GetGameObject(), order);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Order 5 with index 2 comes before order 0 with index 9; at equal order, index 9 comes
        // first.
        if (a.order != b.order)
            return a.order > b.order;
        return a.index > b.index;
    });
    std::vector<Ref<GameObject>> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.object);
    return out;
}

Ref<GameObject> EventSystem::RaycastTop(glm::vec2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? Ref<GameObject>{} : hits.front();
}

void EventSystem::PointerDown(glm::vec2 point, int pointerId) {
    // Creates the entry before any handler runs, so handlers already see this pointer as down.
    PointerEventData& data = State().pointers[pointerId];
    data = PointerEventData{};
    data.pointerId = pointerId;
    data.position = point;
    data.pressPosition = point;
    data.eligibleForClick = true;
    data.pointerCurrentRaycast = RaycastTop(point);
    GameObject* hit = data.pointerCurrentRaycast.Get();
    UpdateHover(data, hit);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](auto& h) { h.OnPointerDown(data); });
    // Without a down handler the press goes to a click handler, so an object that only handles
    // clicks can still be pressed.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = Ref<GameObject>(hit);
    // Looked up apart from the press: on a button in a list, the button may hold the press while
    // the list is the one to drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    data.pointerDrag = Ref<GameObject>(drag);
    if (drag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            *drag, [&](auto& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::PointerMove(glm::vec2 point, int pointerId) {
    auto found = State().pointers.find(pointerId);
    if (found == State().pointers.end())
        return;
    PointerEventData& data = found->second;
    // Must come before position is overwritten, as it measures from the last known point.
    data.delta = point - data.position;
    data.position = point;
    data.pointerCurrentRaycast = RaycastTop(point);
    UpdateHover(data, data.pointerCurrentRaycast.Get());

    GameObject* drag = data.pointerDrag.Get();
    if (!drag)
        return;
    if (!data.dragging) {
        const glm::vec2 moved = point - data.pressPosition;
        // Measured from the press point, so slow movement adds up. With a threshold of 10, a move
        // of (6, 8) is exactly 10 long and starts the drag.
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < State().dragThreshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(*drag, [&](auto& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // The drag takes the touch: whatever was pressed is released without a click.
        if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(*pressed,
                                                      [&](auto& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = {};
        }
    }
    // Read again, since the handlers just called may have destroyed the object.
    if (GameObject* target = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(*target, [&](auto& h) { h.OnDrag(data); });
}

bool EventSystem::PointerUp(glm::vec2 point, int pointerId) {
    auto found = State().pointers.find(pointerId);
    if (found == State().pointers.end())
        return false;
    // A release at a new point counts as a move first, so a jump past the threshold still starts a
    // drag and can cancel the click.
    if (point != found->second.position)
        PointerMove(point, pointerId);
    // Handlers may press again with the same id: work on a copy.
    PointerEventData data = found->second;
    // Erased before the handlers run, so a press they make with this id is kept.
    State().pointers.erase(found);

    data.position = point;
    GameObject* hit = RaycastTop(point).Get();
    data.pointerCurrentRaycast = Ref<GameObject>(hit);
    bool clicked = false;
    if (GameObject* pressed = data.pointerPress.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(*pressed, [&](auto& h) { h.OnPointerUp(data); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        // The release must resolve to the same object as the press: going down on a button's label
        // and up on its icon still clicks the button. The press is read again because the up
        // handler may have destroyed it, and the last test keeps two nulls from matching.
        if (data.eligibleForClick && clickHandler == data.pointerPress.Get() && clickHandler) {
            clicked = ExecuteEvents::Execute<IPointerClickHandler>(
                *clickHandler, [&](auto& h) { h.OnPointerClick(data); });
        }
    }
    if (data.dragging) {
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(*drag, [&](auto& h) { h.OnEndDrag(data); });
    }
    // A finger that lifts leaves whatever it was over.
    UpdateHover(data, nullptr);
    return clicked;
}

// Uses event data of its own, so it needs no pressed pointer and changes none.
void EventSystem::Scroll(glm::vec2 point, glm::vec2 delta) {
    PointerEventData data;
    data.position = point;
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = RaycastTop(point);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.Get(),
                                                    [&](auto& h) { h.OnScroll(data); });
}

bool EventSystem::ClickAt(glm::vec2 point) {
    // A pointer id of its own, so a click never disturbs a held touch.
    constexpr int kClickPointer = -100;
    PointerDown(point, kClickPointer);
    return PointerUp(point, kClickPointer);
}

bool EventSystem::GetPointerPosition(int pointerId, glm::vec2& position) {
    auto found = State().pointers.find(pointerId);
    if (found == State().pointers.end())
        return false;
    position = found->second.position;
    return true;
}

bool EventSystem::IsPointerDown(int pointerId) {
    return State().pointers.count(pointerId) > 0;
}

float EventSystem::GetDragThreshold() {
    return State().dragThreshold;
}

void EventSystem::SetDragThreshold(float pixels) {
    // A refused value keeps the old threshold. Zero is allowed and starts a drag at the first
    // move, even one of no distance.
    if (std::isfinite(pixels) && pixels >= 0.0f)
        State().dragThreshold = pixels;
}

void EventSystem::Reset() {
    // Sends no up, exit or end-drag events, and the drag threshold returns to its default too.
    State() = PointerState{};
}

}  // namespace Platform
