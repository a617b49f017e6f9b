/*
 * Builds a yes/no confirmation that does its work through activation: each time the object is
 * enabled, OnEnable announces it to the screen stack and plays a click. Create returns it
 * inactive, so the caller shows it by activating it. The No button hands the closing to the screen
 * stack, and the Yes button quits the application.
 */
#include "connection/startup/QuitAppUI.h"

#include "connection/ScreenWidgets.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/PopUpUI.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace Korvane {

Platform::Ref<QuitAppUI> QuitAppUI::Create(const Platform::Ref<Platform::GameObject>& parent) {
    auto canvas = ScreenWidgets::ScreenCanvas("QuitAppUI", DialogTemplates::K_DIALOG_ORDER, parent);
    if (!canvas)
        return {};
    auto root = Platform::Ref<Platform::GameObject>(canvas->GetGameObject());
    // Inactive before the component is added: otherwise OnEnable could run during the build,
    // announcing an empty screenInfo and playing the click too early.
    root->SetActive(false);
    auto screen = root->AddComponent<QuitAppUI>();
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    screen->screenInfo = info;
    // The button callbacks keep their own reference to the screen, since they run long after this
    // function has returned.
    Platform::Ref<QuitAppUI> handle = screen;
    auto panel = ScreenWidgets::Panel(root, "Panel", {900, 520});
    ScreenWidgets::Label(panel, "Title", "#notice", 44, {820, 70}, {0, 190});
    ScreenWidgets::Label(panel, "Question", "#QUIT_GAME", 32, {820, 240}, {0, 20});
    ScreenWidgets::ActionButton(panel, "YesButton", "GUIUtils/ButtonGreen", "#YES", {-180, -170},
                                *screen, [handle] { handle->QuitApplication(); });
    ScreenWidgets::ActionButton(panel, "NoButton", "GUIUtils/ButtonRed", "#NO", {180, -170},
                                *screen, [handle] { handle->Hide(); });
    return screen;
}

void QuitAppUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
}

void QuitAppUI::Hide() {
    // Asks the screen stack to close instead of deactivating the object here, which matches the
    // announcement made in OnEnable.
    ScreenContract::RequestClose();
}

void QuitAppUI::QuitApplication() {
    Platform::Log::Info("QuitAppUI", "the player leaves the game");
    Platform::Application::Quit();
}

}  // namespace Korvane
