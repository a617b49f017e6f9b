/*
 * Works out sizes for a subtree of UI objects by asking the components on each object through
 * small interfaces. ForceRebuildLayoutImmediate flattens the subtree once, then walks that list
 * backwards to gather sizes and forwards to apply them, one axis after the other. LayoutUtility
 * reduces the answers of several components on one object to a single number. Separately, a shared
 * list of watched components keeps a byte snapshot of their settings, which MarkChangedFields
 * compares to find edits made directly to fields.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// visit(I&) for the components of an object that implement I and are
// active and enabled, in order.
template <class I, class Visit>
void ForLive(const GameObject& object, Visit&& visit) {
    object.ForEachComponent<Component>([&](Component& c) {
        if (c.IsActiveAndEnabled())
            if (auto* cast = ComponentCast<I>(&c))
                visit(*cast);
        return true;
    });
}

template <class I>
std::vector<I*> Live(const GameObject& object) {
    std::vector<I*> out;
    ForLive<I>(object, [&](I& i) { out.push_back(&i); });
    return out;
}

// Priority decides before size: with 120 at priority 0 and 80 at priority 1 the result is 80,
// while -1 at priority 1 is skipped and leaves 120. If no component has an opinion, defaultValue
// comes back.
float Property(const RectTransform& rect, float defaultValue,
               const std::function<float(const ILayoutElement&)>& read) {
    float result = defaultValue;
    int best = INT_MIN;
    ForLive<ILayoutElement>(rect.GetGameObject(), [&](const ILayoutElement& e) {
        const float value = read(e);
        if (!(value >= 0.0f))
            return;  // also skips NaN
        const int priority = e.GetLayoutPriority();
        if (priority > best) {
            result = value;
            best = priority;
        } else if (priority == best && value > result) {
            result = value;
        }
    });
    return result;
}

// The live objects of a subtree in pre-order (parents before children).
std::vector<Ref<GameObject>> Subtree(GameObject& root) {
    // Refs instead of raw pointers, so an object destroyed during the rebuild reads as null in the
    // later passes.
    std::vector<Ref<GameObject>> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsPendingDestroy() || !o->ActiveInHierarchy())
            continue;
        out.emplace_back(*o);
        const auto& children = o->GetTransform().Children();
        // Pushed last to first, so the first child is popped next and siblings keep their order.
        // An inactive object never gets here, which drops its whole branch.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    return out;
}

void Controllers(GameObject& object, bool horizontal) {
    auto controllers = Live<ILayoutController>(object);
    // Size fitters first: a group lays its children out in the final size.
    for (int pass = 0; pass < 2; ++pass) {
        for (ILayoutController* c : controllers) {
            const bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            if (self != (pass == 0))
                continue;
            if (horizontal)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
    }
}

// Both pointers are raw and own nothing, so an entry must be removed before its component is
// destroyed; the components do this in OnDisable.
struct Watched {
    Component* component;
    const ILayoutFields* fields;
    ILayoutFields::Bytes seen;
};

std::vector<Watched>& WatchedFields() {
    static std::vector<Watched> watched;
    return watched;
}

}  // namespace

// A field that affects layout must be added here, or changing it triggers no rebuild. Adding the
// fields one by one keeps the padding bytes of the class out of the comparison. With four-byte
// floats and ints they take 29 of the 96 bytes.
void LayoutElement::WriteLayoutFields(Bytes& out) const {
    out.Add(ignoreLayout);
    out.Add(minWidth);
    out.Add(minHeight);
    out.Add(preferredWidth);
    out.Add(preferredHeight);
    out.Add(flexibleWidth);
    out.Add(flexibleHeight);
    out.Add(layoutPriority);
}

void LayoutElement::OnEnable() {
    LayoutRebuilder::WatchFields(*this, *this);
}

void LayoutElement::OnDisable() {
    LayoutRebuilder::UnwatchFields(*this);
}

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetMinWidth(); })
               : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetMinHeight(); });
}

// Minimum and preferred are resolved separately and may come from different components, so a
// minimum of 100 beside a preferred 60 gives 100.
float GetPreferredSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) {
        return std::max(
            Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetMinWidth(); }),
            Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetPreferredWidth(); }));
    }
    return std::max(
        Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetMinHeight(); }),
        Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetPreferredHeight(); }));
}

float GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.GetFlexibleWidth(); })
               : Property(rect, 0.0f,
                          [](const ILayoutElement& e) { return e.GetFlexibleHeight(); });
}

bool IsIgnored(const GameObject& object) {
    bool ignored = false;
    ForLive<ILayoutIgnorer>(object, [&](const ILayoutIgnorer& i) { ignored |= i.IgnoreLayout(); });
    return ignored;
}

}  // namespace LayoutUtility

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(GameObject& root) {
    const auto objects = Subtree(root);
    auto input = [&](bool horizontal) {
        // Backwards through a pre-order list, a child comes before its parent, so a group can add
        // up sizes its children have just computed.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            GameObject* o = it->Get();
            if (!o)
                continue;
            ForLive<ILayoutElement>(*o, [&](ILayoutElement& e) {
                if (horizontal)
                    e.CalculateLayoutInputHorizontal();
                else
                    e.CalculateLayoutInputVertical();
            });
        }
    };
    auto layout = [&](bool horizontal) {
        for (auto& ref : objects)
            if (GameObject* o = ref.Get())
                Controllers(*o, horizontal);
    };
    // The order matters: vertical input may depend on widths, such as the height of wrapped text,
    // so the horizontal layout must be finished first.
    input(true);
    layout(true);
    input(false);
    layout(false);
    // Parents resized: children keep their anchored positions in the new rectangles.
    for (auto& ref : objects) {
        if (GameObject* o = ref.Get())
            if (auto rect = o->GetComponent<RectTransform>())
                rect->Refresh();
    }
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    ForceRebuildLayoutImmediate(rect.GetGameObject());
}

void MarkLayoutForRebuild(GameObject& object) {
    object.MarkHierarchyChanged();
}

void WatchFields(Component& component, const ILayoutFields& fields) {
    auto& watched = WatchedFields();
    // Watching a component twice changes nothing; the first snapshot stays.
    for (const Watched& w : watched)
        if (w.component == &component)
            return;
    Watched entry{&component, &fields, {}};
    fields.WriteLayoutFields(entry.seen);
    watched.push_back(entry);
}

void UnwatchFields(const Component& component) {
    auto& watched = WatchedFields();
    for (size_t i = 0; i < watched.size(); ++i) {
        if (watched[i].component != &component)
            continue;
        // The list has no meaningful order, so the last entry fills the gap and nothing has to
        // shift.
        watched[i] = watched.back();
        watched.pop_back();
        return;
    }
}

// Nothing called from this loop may watch or unwatch a component, since that changes the vector
// being walked.
void MarkChangedFields() {
    for (Watched& w : WatchedFields()) {
        ILayoutFields::Bytes now;
        w.fields->WriteLayoutFields(now);
        // Comparing bytes makes an unchanged NaN equal to itself; a float comparison would mark
        // the hierarchy again on every call.
        if (now.size == w.seen.size && std::memcmp(now.data.data(), w.seen.data.data(),
                                                   std::min(now.size, now.data.size())) == 0)
            continue;
        w.seen = now;
        if (w.component->IsAlive())
            w.component->GetGameObject().MarkHierarchyChanged();
    }
}

}  // namespace LayoutRebuilder
}  // namespace Platform
