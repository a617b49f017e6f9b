/*
 * Shows a titled waiting dialog whose wheel turns in Update; Close only sends a close request and
 * hides nothing itself.
 */
#include "foundation/ui/MessageBoxLoadingWheelUI.h"

#include <nlohmann/json.hpp>

#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenTrace.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvane {

void MessageBoxLoadingWheelUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void MessageBoxLoadingWheelUI::Show(std::string title, std::string text) {
    if (auto* t = m_title.Get())
        t->SetText(title);
    if (auto* t = m_text.Get())
        t->SetText(text);
    // With a canvas set, that object is activated instead of the component's own.
    if (auto* c = canvas.Get())
        c->GetGameObject().SetActive(true);
    else
        GetGameObject().SetActive(true);
    nlohmann::ordered_json fields;
    fields["title"] = title;
    fields["text"] = text;
    ScreenTrace::Dialog("MessageBoxLoadingWheel", fields);
}

void MessageBoxLoadingWheelUI::Close() {
    ScreenContract::RequestClose();
}

void MessageBoxLoadingWheelUI::Update() {
    // A hidden canvas stops the turning; with no canvas set the wheel turns whenever Update runs.
    auto* c = canvas.Get();
    if (c && !c->GetGameObject().ActiveInHierarchy())
        return;
    // Scaling by the frame time keeps the speed independent of the frame rate.
    if (auto* wheel = loadingWheel.Get())
        wheel->GetTransform().Rotate(
            {0.0f, 0.0f, K_DEGREES_PER_SECOND * Platform::Time::DeltaTime()});
}

}  // namespace Korvane
