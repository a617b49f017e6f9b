/*
 * Builds a one-button box from a template, fills and wires it, and sees to its end. ShowMessageBox
 * raises the active flag, makes the instance, sets texts, listeners and look, starts the pop-in
 * and keeps the box in messageBox. A press reaches Close, which asks the screen contract to close
 * or, with no handler for that signal, deactivates the box. Disabling the box then clears the flag
 * and destroys the instance.
 */
#include "foundation/ui/MessageBox.h"

#include <nlohmann/json.hpp>

#include "foundation/ui/GradientColor.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenTrace.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "MessageBox";

// Only RED picks the red image and the orange label gradient; every other colour, WHITE included,
// gets the blue pair.
void ShowLook(MessageBoxUI& box, EColor color) {
    const bool red = color == EColor::RED;
    Platform::Image* shown = red ? box.m_redButton.Get() : box.m_blueButton.Get();
    Platform::Image* hidden = red ? box.m_blueButton.Get() : box.m_redButton.Get();
    if (hidden)
        hidden->GetGameObject().SetActive(false);
    if (shown)
        shown->GetGameObject().SetActive(true);
    // The button is pointed at the image now visible, as its previous target may be the one just
    // hidden.
    if (auto* button = box.m_button.Get(); button && shown)
        button->SetTargetGraphic(shown);
    if (auto* label = box.m_buttonText.Get()) {
        auto gradient = label->GetGameObject().GetComponent<GradientColor>();
        TextColorUtils::SetTextGradientColor(gradient.Get(), red ? EColor::ORANGE : EColor::BLUE);
    }
}

}  // namespace

void MessageBoxUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

// Disabling is final: the box cannot be hidden and shown again, a new one has to be made. The
// button is switched off first, so it takes no further press on the way out.
void MessageBoxUI::OnDisable() {
    if (auto* button = m_button.Get())
        button->SetInteractable(false);
    MessageBox::s_isMessageBoxActive = false;
    // The whole instance goes: the box is the second child of its template's root.
    Platform::Transform* parent = GetTransform().GetParent();
    Platform::Destroy(parent ? parent->GetGameObject() : GetGameObject());
}

void MessageBoxUI::Close() {
    if (SignalBus<SignalScreenClose>::HandlerCount() == 0 && IsAlive()) {
        // No screen stack in this scene: the box closes itself rather than stay forever.
        GetGameObject().SetActive(false);
        return;
    }
    ScreenContract::RequestClose();
}

Platform::Ref<MessageBoxUI> MessageBox::ShowMessageBox(std::string title, std::string text,
                                                       std::string buttonText, EColor color,
                                                       ButtonAction buttonAction,
                                                       std::any actionParam, float delay) {
    s_isMessageBoxActive = true;
    auto root = Platform::Prefabs::Instantiate(K_TEMPLATE);
    Platform::Transform* second = root ? root->GetTransform().GetChild(1) : nullptr;
    auto box = second ? second->GetGameObject().GetComponent<MessageBoxUI>()
                      : Platform::Ref<MessageBoxUI>{};
    // A failed build must undo what was started: the instance without a box is destroyed and the
    // flag raised above is lowered.
    if (!box) {
        Platform::Log::Error(kTag, "cannot show \"" + title + "\": the template has no box");
        if (root)
            Platform::Destroy(root);
        s_isMessageBoxActive = false;
        return {};
    }
    messageBox = box;

    SetText(box->m_title, title);
    SetText(box->m_text, text);
    SetText(box->m_buttonText, buttonText);

    if (auto* button = box->m_button.Get()) {
        Platform::Ref<MessageBoxUI> self = box;
        // The listener holds a Ref and looks the box up at the press, so it does nothing if the
        // box is gone by then.
        button->onClick.AddListener(*box, [self] {
            if (auto* b = self.Get())
                b->Close();
        });
        // Added after the closing listener so that it runs second. Without an action the button
        // just closes the box.
        if (buttonAction) {
            button->onClick.AddListener([action = std::move(buttonAction),
                                         param = std::move(actionParam)] { action(param); });
        }
    }
    ShowLook(*box, color);
    box->m_delay = delay;

    Platform::Transform& t = box->GetTransform();
    // The tween is given only its end scale, so the start scale has to be set before it.
    t.SetLocalScale(glm::vec3(K_START_SCALE));
    Platform::Tweens::Scale(t, glm::vec3(K_START_SCALE * K_SCALE_FACTOR), K_POP_SECONDS)
        .SetEase(Platform::Ease::OutBounce);

    nlohmann::ordered_json fields;
    fields["title"] = title;
    fields["text"] = text;
    fields["buttons"] = nlohmann::ordered_json::array({buttonText});
    // Colours other than RED and WHITE are traced as BLUE; a GREEN request, for instance, reads
    // BLUE.
    fields["color"] = color == EColor::RED ? "RED" : color == EColor::WHITE ? "WHITE" : "BLUE";
    ScreenTrace::Dialog("MessageBox", fields);
    return box;
}

void MessageBox::CloseMessageBox() {
    // A box that still exists but is inactive counts as none.
    if (auto* box = messageBox.Get(); box && box->GetGameObject().ActiveInHierarchy()) {
        box->Close();
        return;
    }
    Platform::Log::Debug(kTag, "no message box to close");
}

}  // namespace Korvane
