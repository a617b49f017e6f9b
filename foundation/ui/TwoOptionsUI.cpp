/*
 * Keeps one registered dialog and shows it by filling in its parts and enabling its canvas. Awake
 * decides which copy is registered; callers then reach it through Instance, which gives null
 * before that or once the dialog is destroyed. Show skips each part that is not set, and a further
 * call while the dialog is open replaces its contents.
 */
#include "foundation/ui/TwoOptionsUI.h"

#include <nlohmann/json.hpp>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/ScreenTrace.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

Platform::Ref<TwoOptionsUI>& Registered() {
    static Platform::Ref<TwoOptionsUI> instance;
    return instance;
}

}  // namespace

TwoOptionsUI* TwoOptionsUI::Instance() {
    return Registered().Get();
}

void TwoOptionsUI::Awake() {
    // A destroyed dialog reads as null here, so the next copy can take its place.
    if (TwoOptionsUI* live = Registered().Get(); live && live != this) {
        Platform::Log::Info("TwoOptionsUI", "a dialog is registered already: the new copy goes");
        if (auto* c = canvas.Get())
            Platform::Destroy(c->GetGameObject());
        else
            Platform::Destroy(GetGameObject());
        return;
    }
    Registered() = Platform::Ref<TwoOptionsUI>(*this);
}

void TwoOptionsUI::Show(std::string titleStr, std::string textStr,
                        const ButtonConfig& leftButtonConfig,
                        const ButtonConfig& rightButtonConfig) {
    if (auto* t = title.Get())
        t->SetText(titleStr);
    if (auto* t = text.Get())
        t->SetText(textStr);
    if (auto* b = leftButton.Get())
        b->Configure(leftButtonConfig);
    if (auto* b = rightButton.Get())
        b->Configure(rightButtonConfig);
    if (auto* c = canvas.Get())
        c->SetEnabled(true);
    if (auto* container = containerTransform.Get()) {
        Platform::Transform& t = container->GetTransform();
        // Reset before the tween, so each Show pops from the same start size, whatever scale the
        // last one left.
        t.SetLocalScale(glm::vec3(MessageBox::K_START_SCALE));
        Platform::Tweens::Scale(t,
                                glm::vec3(MessageBox::K_START_SCALE * MessageBox::K_SCALE_FACTOR),
                                MessageBox::K_POP_SECONDS)
            .SetEase(Platform::Ease::OutBounce);
    }
    nlohmann::ordered_json fields;
    fields["title"] = titleStr;
    fields["text"] = textStr;
    fields["buttons"] =
        nlohmann::ordered_json::array({leftButtonConfig.text, rightButtonConfig.text});
    ScreenTrace::Dialog("TwoOptions", fields);
}

void TwoOptionsUI::Hide() {
    // Only the canvas is switched off: the dialog stays registered, with its texts and buttons as
    // set, ready for the next Show.
    if (auto* c = canvas.Get())
        c->SetEnabled(false);
}

}  // namespace Korvane
