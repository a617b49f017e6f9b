/*
 * Builds and runs a two-button question dialog. Create returns it hidden; Show then fills in the
 * texts and actions and activates it, which announces the screen through OnEnable. A button press
 * copies its action, requests the close and then runs the copy. The No action is also tied to
 * deactivation through OnDisable.
 */
#include "connection/ConnectionAccountFoundUI.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "connection/ScreenWidgets.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenTrace.h"
#include "foundation/ui/SetText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

// Actions are copied before they run: an action may show the dialog again
// and replace itself.
void Run(const std::function<void()>& action) {
    if (auto copy = action)
        copy();
}

}  // namespace

Platform::Ref<ConnectionAccountFoundUI> ConnectionAccountFoundUI::Create(
    const Platform::Ref<Platform::GameObject>& parent) {
    using namespace Platform;
    auto canvas = ScreenWidgets::ScreenCanvas("ConnectionAccountFound",
                                              DialogTemplates::K_DIALOG_ORDER, parent);
    auto root = Ref<GameObject>(canvas->GetGameObject());
    // Hidden before the component wakes, so creating it runs no No action.
    root->SetActive(false);
    auto dialog = root->AddComponent<ConnectionAccountFoundUI>();
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    // Set while the root is still hidden, because OnEnable passes it on as soon as the dialog is
    // activated.
    dialog->screenInfo = info;
    auto panel = ScreenWidgets::Panel(root, "Panel", {960, 560});
    // The labels start empty; Show writes the real texts each time.
    dialog->titleText = ScreenWidgets::Label(panel, "Title", "", 44, {880, 70}, {0, 210});
    dialog->questionText = ScreenWidgets::Label(panel, "Question", "", 32, {880, 260}, {0, 30});
    // The button handlers hold this reference by value, as the local one ends with Create.
    Ref<ConnectionAccountFoundUI> self = dialog;
    ScreenWidgets::ActionButton(panel, "YesButton", "GUIUtils/ButtonGreen", "#YES", {-190, -190},
                                *dialog, [self] { self->OnYesPressed(); });
    ScreenWidgets::ActionButton(panel, "NoButton", "GUIUtils/ButtonRed", "#NO", {190, -190},
                                *dialog, [self] { self->OnNoPressed(); });
    return dialog;
}

void ConnectionAccountFoundUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

// Deactivation by other means than a button lands here too, so the No action must suit a dialog
// that was closed without an answer.
void ConnectionAccountFoundUI::OnDisable() {
    Run(onNo);
}

void ConnectionAccountFoundUI::Show(std::string title, std::string question,
                                    std::function<void()> yes, std::function<void()> no) {
    SetText(titleText, title);
    SetText(questionText, question);
    // Both actions are in place before the activation below, so a close that follows at once
    // already finds the new ones. Either may be empty, as Run skips an empty function.
    onYes = std::move(yes);
    onNo = std::move(no);
    GetGameObject().SetActive(true);
    // The texts were passed to SetText without being moved, so they are still whole for the trace.
    nlohmann::ordered_json fields;
    fields["title"] = title;
    fields["text"] = question;
    fields["buttons"] = 2;
    ScreenTrace::Dialog("ConnectionAccountFound", fields);
}

void ConnectionAccountFoundUI::Hide() {
    ScreenContract::RequestClose();
}

void ConnectionAccountFoundUI::OnYesPressed() {
    // Copied first: closing runs the No action, which may replace the actions.
    const std::function<void()> yes = onYes;
    Hide();
    Run(yes);
}

void ConnectionAccountFoundUI::OnNoPressed() {
    // Copied for the same reason as in OnYesPressed: the member may hold another action once the
    // close has run.
    const std::function<void()> no = onNo;
    Hide();
    Run(no);
}

}  // namespace Korvane
