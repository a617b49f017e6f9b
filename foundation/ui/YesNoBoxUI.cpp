/*
 * Fills in the texts, stores the caller's actions and activates the dialog's object, which leads
 * to OnEnable announcing the screen. A button press requests the close and then runs the stored
 * action. Both boxes follow this path and share the tracing and action helpers.
 */
#include "foundation/ui/YesNoBoxUI.h"

#include <nlohmann/json.hpp>

#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenTrace.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

void TraceShown(std::string_view dialog, const std::string& title, const std::string& text,
                int buttons) {
    // The ordered variant keeps the fields in the order they are added.
    nlohmann::ordered_json fields;
    fields["title"] = title;
    fields["text"] = text;
    fields["buttons"] = buttons;
    ScreenTrace::Dialog(dialog, fields);
}

// Actions are copied before they run: an action may show the box again and
// replace itself.
void Run(const std::function<void()>& action) {
    // An empty action is skipped, so callers may pass none.
    if (auto copy = action)
        copy();
}

}  // namespace

void YesNoBoxUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void YesNoBoxUI::Show(std::string title, std::string question, std::function<void()> yes,
                      std::function<void()> no) {
    SetText(titleText, title);
    SetText(questionText, question);
    // Texts and actions are in place before activation, so whatever OnEnable sets off meets the
    // new content.
    onYes = std::move(yes);
    onNo = std::move(no);
    GetGameObject().SetActive(true);
    TraceShown("YesNoBox", title, question, 2);
}

void YesNoBoxUI::Hide() {
    ScreenContract::RequestClose();
}

void YesNoBoxUI::OnYesPressed() {
    // Closing comes first because the action may show this box again; a close requested afterwards
    // would hit the new question.
    Hide();
    Run(onYes);
    // Fires after the action, and also when there is none.
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void YesNoBoxUI::OnNoPressed() {
    Hide();
    Run(onNo);
}

void NewMessageBoxUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void NewMessageBoxUI::Show(std::string title, std::string question, std::function<void()> yes) {
    SetText(titleText, title);
    SetText(questionText, question);
    onYes = std::move(yes);
    GetGameObject().SetActive(true);
    TraceShown("NewMessageBox", title, question, 1);
}

void NewMessageBoxUI::Hide() {
    ScreenContract::RequestClose();
}

void NewMessageBoxUI::OnYesPressed() {
    Hide();
    Run(onYes);
}

}  // namespace Korvane
