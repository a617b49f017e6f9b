/*
 * Builds UI objects in layers: CreateRect and CreateStretched make the bare object, CreateText,
 * CreateImage and CreateButton add components to it, and CreateLabel, CreatePicture and
 * CreateAction reuse those and move the result into place. A step that fails gives an empty
 * reference, which the layer above checks before going on. Texts made here pass through one
 * process-wide hook, so it has to be set before the screens whose keys it resolves are built.
 */
#include "platform/ui/UIFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Platform::UIFactory {
namespace {

// Held in a function so that the hook exists on first use, even when another static initialiser
// sets it.
TextKeyHook& KeyHook() {
    static TextKeyHook hook;
    return hook;
}

// The empty test must come before front(), which is undefined on an empty string. Only the text
// given at creation is offered; one set later does not pass through here.
void OfferKey(Text& text) {
    if (KeyHook() && !text.GetText().empty() && text.GetText().front() == '#')
        KeyHook()(text);
}

}  // namespace

void SetTextKeyHook(TextKeyHook hook) {
    KeyHook() = std::move(hook);
}

// Gives null for an empty reference, which lets Place and the Create functions pass an object on
// without testing it first.
RectTransform* RectOf(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? RectTransform::Require(*o) : nullptr;
}

Ref<GameObject> ObjectOf(Component& component) {
    return Ref<GameObject>(component.GetGameObject());
}

void Place(const Ref<GameObject>& object, glm::vec2 at) {
    if (RectTransform* rect = RectOf(object))
        rect->SetAnchoredPosition(at);
}

Ref<Text> CreateLabel(std::string name, const Ref<GameObject>& parent, std::string text,
                      glm::vec2 at, glm::vec2 size, int fontSize) {
    auto label = CreateText(std::move(name), parent, std::move(text), fontSize, size);
    if (!label)
        return {};
    // CreateText has already run the key hook, so the hook sees the label before it is placed and
    // while its raycast setting is still untouched.
    label->SetRaycastTarget(false);
    Place(ObjectOf(*label), at);
    return label;
}

Ref<Image> CreatePicture(std::string name, const Ref<GameObject>& parent, std::string sprite,
                         glm::vec2 at, glm::vec2 size) {
    auto image = CreateImage(std::move(name), parent, std::move(sprite), size);
    if (!image)
        return {};
    image->SetRaycastTarget(false);
    Place(ObjectOf(*image), at);
    return image;
}

Ref<Button> CreateAction(std::string name, const Ref<GameObject>& parent, std::string sprite,
                         std::string label, glm::vec2 at, glm::vec2 size, Component& owner,
                         std::function<void()> onClick) {
    auto button = CreateButton(std::move(name), parent, std::move(sprite), std::move(label), size);
    if (!button)
        return {};
    Place(ObjectOf(*button), at);
    // Being persistent, the action survives RemoveAllListeners on onClick. If no button could be
    // made, onClick is dropped unregistered.
    button->onClick.AddPersistentListener(owner, std::move(onClick));
    return button;
}

Ref<GameObject> CreateRect(std::string name, const Ref<GameObject>& parent, glm::vec2 size) {
    auto object = GameObject::Create(std::move(name), parent);
    if (auto* rect = RectOf(object))
        rect->SetSizeDelta(size);
    return object;
}

Ref<GameObject> CreateStretched(std::string name, const Ref<GameObject>& parent) {
    auto object = GameObject::Create(std::move(name), parent);
    if (auto* rect = RectOf(object))
        rect->Stretch();
    return object;
}

Ref<Canvas> CreateCanvas(std::string name, int sortingOrder, const Ref<GameObject>& parent) {
    auto object =
        parent ? CreateStretched(std::move(name), parent) : GameObject::Create(std::move(name));
    if (!object)
        return {};
    RectTransform::Require(*object);
    auto canvas = object->AddComponent<Canvas>();
    if (canvas) {
        canvas->SetSortingOrder(sortingOrder);
        // Lets a nested canvas sort by its own number; UITree's walk, for one, otherwise carries
        // the parent's order down to it.
        if (parent)
            canvas->SetOverrideSorting(true);
    }
    return canvas;
}

Ref<Text> CreateText(std::string name, const Ref<GameObject>& parent, std::string text,
                     int fontSize, glm::vec2 size) {
    auto object = CreateRect(std::move(name), parent, size);
    if (!object)
        return {};
    auto label = object->AddComponent<Text>(std::move(text));
    if (label) {
        label->SetFontSize(fontSize);
        label->SetAlignment(TextAnchor::MiddleCenter);
        // Comes last so that the hook receives a text whose size and alignment are set and can
        // still change them.
        OfferKey(*label);
    }
    return label;
}

Ref<Image> CreateImage(std::string name, const Ref<GameObject>& parent, std::string sprite,
                       glm::vec2 size, Color color) {
    auto object = CreateRect(std::move(name), parent, size);
    if (!object)
        return {};
    auto image = object->AddComponent<Image>(std::move(sprite));
    if (image)
        image->SetColor(color);
    return image;
}

Ref<Button> CreateButton(std::string name, const Ref<GameObject>& parent, std::string sprite,
                         std::string label, glm::vec2 size) {
    auto image = CreateImage(std::move(name), parent, std::move(sprite), size);
    if (!image)
        return {};
    GameObject& object = image->GetGameObject();
    auto button = object.AddComponent<Button>();
    if (button)
        button->SetTargetGraphic(image.Get());
    auto textObject = CreateStretched("Text", Ref<GameObject>(object));
    if (textObject) {
        auto text = textObject->AddComponent<Text>(std::move(label));
        if (text) {
            // Follows the button's height with the fraction dropped: 90 gives 36, 48 gives 19.
            text->SetFontSize(static_cast<int>(size.y * 0.4f));
            text->SetAlignment(TextAnchor::MiddleCenter);
            // Keeps the label, which covers the whole button, from being hit in place of the
            // button's image.
            text->SetRaycastTarget(false);
            OfferKey(*text);
        }
    }
    return button;
}

}  // namespace Platform::UIFactory
