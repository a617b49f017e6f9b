/*
 * Builds a hidden pop-up with two buttons and decides from the player's state whether it appears.
 * ShowLinkEmailIfNeeded hands that decision to ShowCanvas, which switches canvas and object
 * together, and OnEnable announces the screen. Both buttons request the close first and then do
 * their own work: one opens the settings, the other stores the refusal that the next decision
 * reads.
 */
#include "connection/recovery/LinkEmailUI.h"

#include <string>

#include "connection/ConnectionManager.h"
#include "connection/ScreenWidgets.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/IMainMenuRoute.h"
#include "foundation/ui/PopUpUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace Korvane {
namespace {

using namespace Platform;

constexpr const char* K_TAG = "LinkEmailUI";

}  // namespace

Ref<LinkEmailUI> LinkEmailUI::Create(const Ref<GameObject>& parent) {
    auto canvas =
        ScreenWidgets::ScreenCanvas("LinkEmailUI", DialogTemplates::K_DIALOG_ORDER, parent);
    if (!canvas)
        return {};
    auto root = Ref<GameObject>(canvas->GetGameObject());
    // Inactive before the component is added, so OnEnable does not announce the screen while
    // screenInfo is still unset.
    root->SetActive(false);
    auto screen = root->AddComponent<LinkEmailUI>();
    screen->m_canvas = canvas;
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    screen->screenInfo = info;

    Ref<LinkEmailUI> handle = screen;
    auto panel = ScreenWidgets::Panel(root, "Panel", {1000, 560});
    ScreenWidgets::Label(panel, "Title", "#notice", 44, {920, 70}, {0, 210});
    ScreenWidgets::Label(panel, "Text", "#LINK_EMAIL_REMINDER", 32, {920, 240}, {0, 40});
    ScreenWidgets::ActionButton(panel, "YesButton", "GUIUtils/ButtonGreen", "#LINK_EMAIL",
                                {-200, -190}, *screen, [handle] { handle->OnYesButtonClick(); });
    ScreenWidgets::ActionButton(panel, "DontShowButton", "GUIUtils/ButtonRed", "#DONT_SHOW_AGAIN",
                                {200, -190}, *screen,
                                [handle] { handle->OnDontShowButtonClick(); });
    return screen;
}

void LinkEmailUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

// All four conditions must hold. The level test is strict: with a limit of 5, level 5 gives false
// and level 6 can give true.
bool LinkEmailUI::MustShowLinkEmailScreen() const {
    return ConnectionManager::email.empty() && GameState::GetShowLinkEmail() &&
           CharacterManager::Player.Level > K_MIN_LEVEL_EXCLUSIVE && GameState::GetHasLeveledUp();
}

void LinkEmailUI::ShowLinkEmailIfNeeded() {
    ShowCanvas(MustShowLinkEmailScreen());
}

// The canvas is enabled before the object becomes active. Passing false hides a reminder that is
// already showing, so calling ShowLinkEmailIfNeeded again also corrects an outdated one.
void LinkEmailUI::ShowCanvas(bool flag) {
    if (Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(flag);
    GetGameObject().SetActive(flag);
}

void LinkEmailUI::SendCloseSignal() {
    ScreenContract::RequestClose();
}

void LinkEmailUI::OnYesButtonClick() {
    // The close is requested before the menu is looked up, so the reminder asks to go away even
    // when there is no menu to open the settings in.
    SendCloseSignal();
    IMainMenuRoute* menu = IMainMenuRoute::GetInstance();
    if (!menu) {
        Log::Warning(K_TAG, "no main menu to open the settings in");
        return;
    }
    menu->RouteToHome();
    menu->ShowSettings();
}

void LinkEmailUI::OnDontShowButtonClick() {
    SendCloseSignal();
    // MustShowLinkEmailScreen reads this flag and returns false for as long as it stays off.
    GameState::SetShowLinkEmail(false);
}

}  // namespace Korvane
