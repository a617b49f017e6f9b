/*
 * Keeps root canvases as large as the screen, finds the canvas an object belongs to, tells whether
 * the object shows, and decides when layouts are rebuilt. The canvases share one screen size and a
 * version that rises when it changes. LateUpdate compares that version and the hierarchy stamp
 * with those of its last rebuild and stops early when neither moved. Awake and OnEnable only fit
 * the rectangle and leave the layouts to LateUpdate or ForceUpdateCanvases.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

glm::vec2& Screen() {
    static glm::vec2 size{1920.0f, 1080.0f};
    return size;
}

// Counts screen size changes: every root canvas fits itself again.
uint64_t& ScreenVersion() {
    static uint64_t version = 0;
    return version;
}

// Starts at the parent, so a canvas on the object itself is not found; FindCanvasOf starts at the
// object.
Canvas* ParentCanvas(const GameObject& object) {
    for (Transform* t = object.GetTransform().GetParent(); t; t = t->GetParent())
        if (auto canvas = t->GetGameObject().GetComponent<Canvas>())
            return canvas.Get();
    return nullptr;
}

}  // namespace

glm::vec2 Canvas::GetScreenSize() {
    return Screen();
}

void Canvas::SetScreenSize(glm::vec2 size) {
    if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0)) {
        Log::Warning("Canvas", "refused an invalid screen size");
        return;
    }
    // Compared before the assignment: setting the same size again leaves the version alone and
    // causes no rebuild.
    if (Screen() != size)
        ++ScreenVersion();
    Screen() = size;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas(GetGameObject()) == nullptr;
}

Canvas* Canvas::GetRootCanvas() const {
    const Canvas* canvas = this;
    while (Canvas* parent = ParentCanvas(canvas->GetGameObject())) canvas = parent;
    return const_cast<Canvas*>(canvas);
}

// Climbs until a canvas overrides the sorting or has no canvas above it. Under a root of order 10,
// a nested canvas of order 5 draws at 10, or at 5 once it overrides.
int Canvas::GetEffectiveSortingOrder() const {
    const Canvas* canvas = this;
    while (!canvas->m_overrideSorting) {
        Canvas* parent = ParentCanvas(canvas->GetGameObject());
        if (!parent)
            break;
        canvas = parent;
    }
    return canvas->m_sortingOrder;
}

void Canvas::Awake() {
    RectTransform::Require(GetGameObject());
    FitRootToScreen();
}

void Canvas::OnEnable() {
    FitRootToScreen();
}

void Canvas::FitRootToScreen() {
    if (!IsRootCanvas())
        return;
    RectTransform* rect = RectTransform::Require(GetGameObject());
    if (!rect)
        return;
    // A root canvas is the screen: world units are pixels from the lower-left corner.
    const glm::vec2 size = Screen();
    Transform& t = GetTransform();
    if (!t.GetParent()) {
        // With both anchors on one point the size delta is the full size. At 1920 x 1080 the
        // centred pivot sits at (960, 540), which puts the lower-left corner at (0, 0).
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(size * 0.5f);
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    } else {
        // A root canvas below a plain object takes the screen size but keeps its place, rotation
        // and scale.
        rect->SetSizeDelta(size);
    }
}

void Canvas::LateUpdate() {
    // Whether it is a root changes only with its hierarchy.
    const uint64_t stamp = GetGameObject().GetHierarchyStamp();
    if (!m_rootKnown || stamp > m_rootKnownAt) {
        m_rootKnown = true;
        m_rootKnownAt = GameObject::LatestHierarchyStamp();
        m_isRoot = IsRootCanvas();
    }
    if (!m_isRoot)
        return;
    // Runs before the stamp is read below, so a change it marks counts in this same frame.
    LayoutRebuilder::MarkChangedFields();
    // m_built forces the first rebuild, when the stored stamps are still zero and prove nothing.
    if (m_built && GetGameObject().GetHierarchyStamp() <= m_builtStamp &&
        m_builtScreen == ScreenVersion())
        return;
    // Taken before the rebuild: what the rebuild itself changes (a handler
    // resizing its rectangle) is rebuilt again in the next frame.
    m_built = true;
    m_builtStamp = GameObject::LatestHierarchyStamp();
    m_builtScreen = ScreenVersion();
    FitRootToScreen();
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetGameObject());
}

void Canvas::ForceUpdateCanvases() {
    for (auto& ref : FindObjectsOfType<Canvas>()) {
        Canvas* canvas = ref.Get();
        // A rebuild can run handlers, so each canvas is checked when its turn comes. Nested ones
        // are skipped because their root's rebuild covers them.
        if (!canvas || !canvas->IsRootCanvas())
            continue;
        canvas->FitRootToScreen();
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetGameObject());
    }
}

Canvas* Canvas::FindCanvasOf(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
        if (auto canvas = t->GetGameObject().GetComponent<Canvas>())
            return canvas.Get();
    return nullptr;
}

bool Canvas::IsVisible(const GameObject& object) {
    if (object.IsPendingDestroy() || !object.ActiveInHierarchy())
        return false;
    bool any = false;
    // Climbs to the top instead of stopping at the nearest canvas, since one disabled canvas
    // higher up hides everything below it.
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        for (auto& canvas : t->GetGameObject().GetComponents<Canvas>()) {
            if (!canvas->IsEnabled())
                return false;
            any = true;
        }
    }
    return any;
}

}  // namespace Platform
