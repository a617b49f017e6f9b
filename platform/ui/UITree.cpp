/*
 * Lists the objects under the root canvases and answers path lookups, taps, typing, text reads and
 * dumps from that list. Walk gives the objects parent first with their sorting order; TopFirst
 * turns this round so that Find can take the first match as the top-most one. Click goes through
 * WhyNotClickable and then the event system, while Type and Submit call the input field directly.
 * Nothing is cached between calls, and the raw pointers in a walk's result are meant for immediate
 * use, before anything can destroy an object.
 */
#include "platform/ui/UITree.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/TextEscape.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIState.h"

namespace Platform::UITree {
namespace {

constexpr const char* kTag = "UITree";

// Position in the walk, counted on across all root canvases, so it can break ties between objects
// of equal order.
struct Drawn {
    GameObject* object;
    int order;
    size_t index;
};

// Every object under a root canvas, pre-order (the draw order within a
// canvas), with the sorting order it draws with. Inactive objects are listed
// but their children only when asked.
std::vector<Drawn> Walk(bool includeInactiveChildren) {
    std::vector<Drawn> out;
    size_t index = 0;
    for (auto& ref : FindObjectsOfType<Canvas>(true)) {
        Canvas* root = ref.Get();
        if (!root || !root->IsRootCanvas())
            continue;
        std::vector<std::pair<GameObject*, int>> stack{
            {&root->GetGameObject(), root->GetSortingOrder()}};
        while (!stack.empty()) {
            auto [object, order] = stack.back();
            stack.pop_back();
            // Skips the whole subtree, since the children have not been pushed yet.
            if (object->IsPendingDestroy())
                continue;
            // A canvas with its own sorting replaces the inherited order for itself and everything
            // below it; a nested canvas without override keeps its parent's. With a root at 0 and
            // an overriding child canvas at 50, the child's objects all carry 50.
            if (auto canvas = object->GetComponent<Canvas>();
                canvas && (canvas->GetOverrideSorting() || canvas->IsRootCanvas()))
                order = canvas->GetSortingOrder();
            out.push_back({object, order, index++});
            if (!object->ActiveInHierarchy() && !includeInactiveChildren)
                continue;
            const auto& children = object->GetTransform().Children();
            // Pushed in reverse because the stack gives back the last one first: for children A, B
            // the pushes are B, A, so A and its whole subtree come out before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.emplace_back(&(*it)->GetGameObject(), order);
        }
    }
    return out;
}

// Top-most first.
std::vector<Drawn> TopFirst(bool includeInactive) {
    auto list = Walk(includeInactive);
    // Higher order first, then later in the walk first, so a child comes before its parent and a
    // later sibling before an earlier one.
    std::stable_sort(list.begin(), list.end(), [](const Drawn& a, const Drawn& b) {
        if (a.order != b.order)
            return a.order > b.order;
        return a.index > b.index;
    });
    return list;
}

// Empty parts are dropped, so "/Box//Button/" gives Box and Button. The views point into path's
// characters, which must outlive the result.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (slash != 0)
            out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

// Compares whole names from the object upwards: Box, Button matches MessageBox/Box/Button but not
// MessageBox/Box/OkButton. No segments at all would match every object, which is why FindAll
// returns early for an empty path.
bool EndsWithPath(const GameObject& object, const std::vector<std::string_view>& segments) {
    const Transform* t = &object.GetTransform();
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!t || t->GetGameObject().GetName() != *it)
            return false;
        t = t->GetParent();
    }
    return true;
}

bool IsInSubtree(const GameObject& object, const GameObject& root) {
    return object.GetTransform().IsChildOf(root.GetTransform());
}

std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// A field on the object itself wins over one below it.
InputField* InputOf(const GameObject& object) {
    if (auto field = object.GetComponent<InputField>())
        return field.Get();
    return object.GetComponentInChildren<InputField>(true).Get();
}

struct Described {
    std::string kind;
    std::string text;
    bool interactable;
};

// The order of the tests decides the kind, so the more specific widgets come first: a button from
// UIFactory also has an Image on the same object and would be reported as "Image" if that were
// tested earlier. Objects without a control of their own report whether the groups above them
// allow interaction.
Described Describe(const GameObject& object) {
    const bool groupsAllow = CanvasGroup::AllowsInteraction(object);
    if (auto field = object.GetComponent<InputField>())
        return {"InputField", field->GetDisplayedText(), field->IsInteractable()};
    if (auto button = object.GetComponent<Button>()) {
        auto label = object.GetComponentInChildren<Text>();
        return {"Button", label ? label->GetDisplayedText() : "",
                button->IsEnabled() && button->IsInteractable()};
    }
    if (auto toggle = object.GetComponent<Toggle>()) {
        auto label = object.GetComponentInChildren<Text>();
        // A toggle labelled Music reads "Music on"; one without a label is just "on" or "off".
        std::string text = label ? label->GetDisplayedText() + " " : "";
        text += toggle->GetIsOn() ? "on" : "off";
        return {"Toggle", text, toggle->IsEnabled() && toggle->IsInteractable()};
    }
    if (auto slider = object.GetComponent<Slider>())
        return {"Slider", FormatNumber(slider->GetValue()),
                slider->IsEnabled() && slider->IsInteractable()};
    if (object.GetComponent<ScrollRect>())
        return {"ScrollRect", "", groupsAllow};
    if (auto text = object.GetComponent<Text>())
        return {"Text", text->GetDisplayedText(), groupsAllow};
    if (auto image = object.GetComponent<Image>())
        return {"Image", image->GetActiveSprite(), groupsAllow};
    if (object.GetComponent<Canvas>())
        return {"Canvas", "", groupsAllow};
    return {"Rect", "", groupsAllow};
}

// The state fields of the widgets on the object (see UIState.h).
std::string StateFields(const GameObject& object) {
    std::string fields;
    for (auto& ref : object.GetComponents<Component>()) {
        // The reporter interface is not derived from Component, so it can only be reached by a
        // dynamic cast; components without it, and empty references, give null and are passed
        // over. Each field brings its own leading space.
        if (auto* reporter = dynamic_cast<const IUIStateReporter*>(ref.Get()))
            reporter->AppendUIState(fields);
    }
    return fields;
}

// What the player sees: the object and its ancestors active, every canvas
// above it enabled and no group above it faded out.
bool Shown(const GameObject& object) {
    return Canvas::IsVisible(object) && CanvasGroup::EffectiveAlpha(object) > 0.0f;
}

}  // namespace

std::string PathOf(const GameObject& object) {
    // Collected from the object upwards and then joined in reverse. Pointers avoid copying the
    // names, so no object may be renamed or destroyed in between.
    std::vector<const std::string*> names;
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
        names.push_back(&t->GetGameObject().GetName());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty())
            path.push_back('/');
        path += **it;
    }
    return path;
}

std::vector<Ref<GameObject>> FindAll(std::string_view path, bool includeInactive) {
    std::vector<Ref<GameObject>> out;
    const auto segments = Segments(path);
    if (segments.empty())
        return out;
    for (const Drawn& d : TopFirst(includeInactive)) {
        // Needed although the walk was told to leave out inactive children: it still lists the
        // inactive object at which it stops.
        if (!includeInactive && !d.object->ActiveInHierarchy())
            continue;
        if (EndsWithPath(*d.object, segments))
            out.emplace_back(*d.object);
    }
    return out;
}

Ref<GameObject> Find(std::string_view path, bool includeInactive) {
    auto all = FindAll(path, includeInactive);
    return all.empty() ? Ref<GameObject>{} : all.front();
}

// Runs from the cheapest test to the raycast and gives the first reason that applies. Later steps
// rely on earlier ones: the raycast needs a rectangle with a real area to have a centre to aim at.
std::string WhyNotClickable(GameObject& object) {
    if (!object.IsAlive() || object.IsPendingDestroy())
        return "destroyed";
    if (!Canvas::IsVisible(object))
        return "not visible";
    auto rect = object.GetComponent<RectTransform>();
    if (!rect)
        return "no rectangle";
    // Brings the layout up to date before the rectangle is read, so that a widget built or moved
    // just now is tested where it will be drawn.
    Canvas::ForceUpdateCanvases();
    const Rect screen = rect->GetScreenRect();
    // Written as a negated test so that a NaN width or height is refused too.
    if (!(screen.width > 0.0f && screen.height > 0.0f))
        return "zero size";
    GameObject* top = EventSystem::RaycastTop(screen.Center()).Get();
    if (!top)
        return "nothing to tap at its centre";
    // A hit on a child, such as a picture inside a button, still counts as hitting the object.
    if (!IsInSubtree(*top, object))
        return "covered by " + PathOf(*top);
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(top);
    if (!handler)
        return "no click handler";
    // The handler is searched for from what was hit, so it need not be the object that was asked
    // about. One without a Selectable passes.
    if (auto selectable = handler->GetComponent<Selectable>();
        selectable && !selectable->IsInteractable())
        return "not interactable";
    return {};
}

bool Click(GameObject& object) {
    const std::string why = WhyNotClickable(object);
    if (!why.empty()) {
        Log::Warning(kTag, "cannot tap " + PathOf(object) + ": " + why);
        return false;
    }
    // The rectangle can be used without a null test because an empty reason means that one was
    // found. The result is that of the event system's click.
    const Rect screen = object.GetComponent<RectTransform>()->GetScreenRect();
    return EventSystem::ClickAt(screen.Center());
}

bool Click(std::string_view path) {
    // Inactive objects are not searched, so a widget switched off is logged as "not found"; "not
    // visible" is left for active ones that fail the canvas test.
    auto object = Find(path);
    if (!object) {
        Log::Warning(kTag, "cannot tap " + std::string(path) + ": not found");
        return false;
    }
    return Click(*object);
}

bool Type(std::string_view path, std::string_view text) {
    auto object = Find(path);
    InputField* field = object ? InputOf(*object) : nullptr;
    if (!field) {
        Log::Warning(kTag, "no input field at " + std::string(path));
        return false;
    }
    return field->Type(text);
}

bool Submit(std::string_view path) {
    auto object = Find(path);
    InputField* field = object ? InputOf(*object) : nullptr;
    if (!field) {
        Log::Warning(kTag, "no input field at " + std::string(path));
        return false;
    }
    return field->Submit();
}

std::string ReadText(const GameObject& object) {
    // The input field is asked first, so that its own displayed text is returned and not that of
    // some text below it. An inactive field is passed over and the search goes on with plain
    // texts, the object's own before those below.
    if (InputField* field = InputOf(object); field && field->GetGameObject().ActiveInHierarchy())
        return field->GetDisplayedText();
    if (auto text = object.GetComponent<Text>())
        return text->GetDisplayedText();
    if (auto text = object.GetComponentInChildren<Text>(true))
        return text->GetDisplayedText();
    return {};
}

std::string ReadText(std::string_view path) {
    // Unlike Click and Type, this also matches inactive objects, so a hidden widget can be read,
    // and one drawn higher can win over an active match. A missing object and an empty text both
    // give an empty string.
    auto object = Find(path, true);
    return object ? ReadText(*object) : std::string{};
}

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> out;
    // Being covered is not tested: a text behind another dialog is listed as long as its canvas
    // shows it and its colour is not fully transparent.
    for (const Drawn& d : Walk(false)) {
        if (!Canvas::IsVisible(*d.object))
            continue;
        auto text = d.object->GetComponent<Text>();
        if (!text || !text->IsEnabled() || text->GetVisibleColor().a <= 0.0f)
            continue;
        std::string shown = text->GetDisplayedText();
        if (!shown.empty())
            out.push_back(std::move(shown));
    }
    return out;
}

std::vector<std::string> VisibleTexts(const GameObject& root) {
    std::vector<std::string> out;
    if (!root.IsAlive())
        return out;
    // Starts from root's own children instead of walking the canvases, so the order is that of the
    // component search and sorting orders play no part.
    for (auto& ref : root.GetComponentsInChildren<Text>()) {
        Text* text = ref.Get();
        if (!text || !text->IsEnabled() || !Canvas::IsVisible(text->GetGameObject()))
            continue;
        if (text->GetVisibleColor().a <= 0.0f)
            continue;
        std::string shown = text->GetDisplayedText();
        if (!shown.empty())
            out.push_back(std::move(shown));
    }
    return out;
}

std::vector<std::string> DumpLines() {
    // Done once before the walk, so that all lines describe the same up-to-date layout.
    Canvas::ForceUpdateCanvases();
    std::vector<std::string> lines;
    for (const Drawn& d : Walk(false)) {
        const Described w = Describe(*d.object);
        lines.push_back(PathOf(*d.object) + " " + w.kind + " \"" +
                        EscapeText(w.text, EEscapeQuotes::Yes) +
                        "\" active=" + (Shown(*d.object) ? "1" : "0") +
                        " interactable=" + (w.interactable ? "1" : "0") + StateFields(*d.object));
    }
    return lines;
}

std::string Dump() {
    std::string out;
    // Every line ends in a newline, the last one included; with no objects the result is empty.
    for (const std::string& line : DumpLines()) {
        out += line;
        out.push_back('\n');
    }
    return out;
}

void TraceDump(std::string_view reason) {
    // Tested first because the dump updates all canvases and walks the whole tree, a cost to avoid
    // when nobody records it.
    if (!Trace::Active())
        return;
    // The ordered kind keeps the fields as inserted, with the reason ahead of the long widget
    // list.
    nlohmann::ordered_json fields;
    fields["reason"] = std::string(reason);
    fields["widgets"] = DumpLines();
    Trace::Emit("ui_tree", fields);
}

}  // namespace Platform::UITree
