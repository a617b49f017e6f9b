/*
 * Builds a notice hidden behind a disabled canvas and shows it when CoreManager raises
 * OnGameUpdateNeeded. Create assembles the widgets on an inactive root; activating that root runs
 * Awake, which registers the instance and subscribes to the event. From then on the event leads
 * through TriggerUpdateNeeded to ShowCanvas. OnDestroy undoes the registration and the
 * subscription, but only for the copy that made them.
 */
#include "connection/startup/GameUpdateCheckerUI.h"

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ScreenWidgets.h"
#include "foundation/util/Constants.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace Korvane {
namespace {

Platform::Ref<GameUpdateCheckerUI>& Registered() {
    static Platform::Ref<GameUpdateCheckerUI> instance;
    return instance;
}

}  // namespace

GameUpdateCheckerUI* GameUpdateCheckerUI::GetInstance() {
    return Registered().Get();
}

Platform::Ref<GameUpdateCheckerUI> GameUpdateCheckerUI::Create() {
    auto canvas = ScreenWidgets::ScreenCanvas(std::string(K_OBJECT_NAME), K_SORTING_ORDER);
    if (!canvas)
        return {};
    auto root = Platform::Ref<Platform::GameObject>(canvas->GetGameObject());
    // Inactive while it is built, so that Awake runs at SetActive(true) below, with m_canvas and
    // the button already in place.
    root->SetActive(false);
    auto screen = root->AddComponent<GameUpdateCheckerUI>();
    screen->m_canvas = canvas;
    Platform::Ref<GameUpdateCheckerUI> handle = screen;
    auto panel = ScreenWidgets::Panel(root, "Panel", {1000, 560});
    ScreenWidgets::Label(panel, "Title", "#notice", 44, {920, 70}, {0, 210});
    ScreenWidgets::Label(panel, "Text", "#GAME_UPDATE_NEEDED", 32, {920, 240}, {0, 40});
    ScreenWidgets::ActionButton(panel, "UpdateButton", "GUIUtils/ButtonGreen", "#UPDATE", {0, -190},
                                *screen, [handle] { handle->OnUpdateGameButtonClick(); });
    // Only the canvas is switched off: the object itself has to become active for Awake to
    // subscribe.
    canvas->SetEnabled(false);
    root->SetActive(true);
    return screen;
}

void GameUpdateCheckerUI::Awake() {
    // A second copy leaves before it subscribes. Its m_registered stays false, which keeps its
    // OnDestroy away from the handler list.
    if (Registered() && Registered().Get() != this) {
        Platform::Destroy(GetTransform().GetRoot().GetGameObject());
        return;
    }
    Registered() = Platform::Ref<GameUpdateCheckerUI>(*this);
    m_registered = true;
    Platform::DontDestroyOnLoad(GetTransform().GetRoot().GetGameObject());
    const Platform::Ref<GameUpdateCheckerUI> self(*this);
    // The handler tests its reference when the event fires, so a screen destroyed by then is
    // skipped.
    m_updateHandler = CoreManager::OnGameUpdateNeeded.Add([self] {
        if (GameUpdateCheckerUI* screen = self.Get())
            screen->TriggerUpdateNeeded();
    });
}

void GameUpdateCheckerUI::OnDestroy() {
    if (!m_registered)
        return;
    CoreManager::OnGameUpdateNeeded.Remove(m_updateHandler);
    if (Registered().Get() == this)
        Registered().Reset();
}

void GameUpdateCheckerUI::TriggerUpdateNeeded() {
    Platform::Log::Info("GameUpdateCheckerUI", "this version is too old: update needed");
    ShowCanvas(true);
}

void GameUpdateCheckerUI::ShowCanvas(bool flag) {
    if (Platform::Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(flag);
    // Set even when the canvas is gone: IsScreenActive tells what was last asked for.
    m_isScreenActive = flag;
    if (Platform::Trace::Active())
        Platform::Trace::Emit("update_needed_screen", {{"shown", flag}});
}

void GameUpdateCheckerUI::OnUpdateGameButtonClick() {
    Platform::Application::OpenUrl(Constants::STORE_GOOGLE_PLAY_LINK);
}

}  // namespace Korvane
