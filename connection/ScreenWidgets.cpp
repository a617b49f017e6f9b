/*
 * Assembles screen parts from UIFactory primitives: each builder creates its object under parent,
 * sets the anchored position or sorting, and returns a handle the caller can go on configuring.
 * Localized captions are set in two steps: the current translation is written at once, and a
 * LocalizedUIText component keeps the key beside it. Nothing is stored here, so what is built
 * belongs to the object tree it was created in.
 */
#include "connection/ScreenWidgets.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::ScreenWidgets {

using namespace Platform;

Ref<GameObject> Panel(const Ref<GameObject>& parent, std::string name, glm::vec2 size,
                      glm::vec2 at) {
    auto image = UIFactory::CreateImage(std::move(name), parent, "GUIUtils/Panel", size);
    image->GetRectTransform()->SetAnchoredPosition(at);
    return Ref<GameObject>(image->GetGameObject());
}

Ref<Text> Label(const Ref<GameObject>& parent, std::string name, std::string key, int fontSize,
                glm::vec2 size, glm::vec2 at) {
    auto text = UIFactory::CreateText(std::move(name), parent, "", fontSize, size);
    text->GetRectTransform()->SetAnchoredPosition(at);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // An empty key leaves the text blank and adds no LocalizedUIText, which suits text that the
    // caller fills in itself.
    if (!key.empty()) {
        text->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
        text->GetGameObject().AddComponent<Localization::LocalizedUIText>()->localizationKey = key;
    }
    return text;
}

Ref<Button> ActionButton(const Ref<GameObject>& parent, std::string name, std::string sprite,
                         std::string key, glm::vec2 at, Component& owner,
                         std::function<void()> onClick, glm::vec2 size) {
    auto button = UIFactory::CreateButton(std::move(name), parent, std::move(sprite), "", size);
    UIFactory::RectOf(Ref<GameObject>(button->GetGameObject()))->SetAnchoredPosition(at);
    // The button is created with an empty caption, so its text comes from key alone; with no label
    // found, it still gets its listener.
    if (auto label = button->GetGameObject().GetComponentInChildren<Text>(true); label) {
        label->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
        label->GetGameObject().AddComponent<Localization::LocalizedUIText>()->localizationKey = key;
    }
    button->onClick.AddPersistentListener(owner, std::move(onClick));
    return button;
}

Ref<InputField> Input(const Ref<GameObject>& parent, std::string name, glm::vec2 at,
                      InputField::ContentType type, glm::vec2 size) {
    auto image = UIFactory::CreateImage(std::move(name), parent, "GUIUtils/InputField", size);
    image->GetRectTransform()->SetAnchoredPosition(at);
    GameObject& object = image->GetGameObject();
    auto field = object.AddComponent<InputField>();
    auto label = UIFactory::CreateText("Text", Ref<GameObject>(object), "", 32, size);
    // The text lies over the field's image at the same size; as no raycast target it leaves
    // touches to the field.
    label->SetRaycastTarget(false);
    field->SetTextComponent(label.Get());
    field->SetContentType(type);
    return field;
}

Ref<Canvas> ScreenCanvas(std::string name, int order, const Ref<GameObject>& parent) {
    auto canvas = UIFactory::CreateCanvas(std::move(name), order, parent);
    // A canvas under a parent needs the override for its own order to count.
    if (parent)
        canvas->SetOverrideSorting(true);
    // Created first, so content added later is drawn over it. Black at alpha 0.6 lets 40% of what
    // is below show through.
    UIFactory::CreateStretched("Background", Ref<GameObject>(canvas->GetGameObject()))
        ->AddComponent<Image>()
        ->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    return canvas;
}

}  // namespace Korvane::ScreenWidgets
