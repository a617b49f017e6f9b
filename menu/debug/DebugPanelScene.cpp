/*
 * Builds the whole panel in code and returns its controller. The controller is created first,
 * because each button, the toggle and the opening button are wired to it; the hidden canvas then
 * receives the cheat buttons, the equip toggle, the statistics texts and the log collector. Clicks
 * reach the controller through listeners that look it up again at each call.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/DebugPanelScene.h"

#include "connection/ScreenWidgets.h"
#include "menu/debug/ConsoleLogsHelper.h"
#include "menu/debug/DebugCanvasController.h"
#include "menu/debug/DebugStatsWindow.h"
#include "menu/debug/EnableDebugButton.h"
#include "menu/debug/HUDFPS2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::DebugPanelScene {
namespace {

using namespace Platform;

constexpr int K_PANEL_ORDER = 900;
constexpr const char* K_BUTTON = "GUIUtils/ButtonBlue";

// Creates a button on the panel's canvas whose click runs a controller method without arguments,
// which lets the cheats and Close share the same wiring.
Ref<Button> Press(const Ref<GameObject>& parent, std::string name, std::string label, glm::vec2 at,
                  const Ref<DebugCanvasController>& panel,
                  void (DebugCanvasController::*method)()) {
    auto button =
        UIFactory::CreateButton(std::move(name), parent, K_BUTTON, std::move(label), {500, 90});
    UIFactory::RectOf(Ref<GameObject>(button->GetGameObject()))->SetAnchoredPosition(at);
    // The listener is registered with the panel as its owner and holds a Ref, not a raw pointer; a
    // click after the panel is gone finds null and does nothing.
    button->onClick.AddPersistentListener(*panel, [panel, method] {
        if (DebugCanvasController* p = panel.Get())
            (p->*method)();
    });
    return button;
}

}  // namespace

Ref<DebugCanvasController> Build(const Ref<GameObject>& buttonParent) {
    auto holder = GameObject::Create("DebugPanel");
    // The controller sits on the holder rather than on the canvas, so ShowCanvas(false)
    // deactivates the canvas without switching off the controller's own object.
    auto panel = holder->AddComponent<DebugCanvasController>();
    auto canvas = ScreenWidgets::ScreenCanvas("DebugCanvas", K_PANEL_ORDER, holder);
    Ref<GameObject> root(canvas->GetGameObject());
    panel->m_canvas = canvas;
    // Hidden from the start; the panel's own start hides it too.
    root->SetActive(false);
    // The four cheat buttons stand 110 apart from 300 down to -30; at a height of 90 that leaves a
    // gap of 20, so a further button needs the toggle and Close moved down.
    Press(root, "AddGemsButton", "Add gems", {0, 300}, panel,
          &DebugCanvasController::OnAddGemsClick);
    Press(root, "AddAllItemsButton", "Add every item", {0, 190}, panel,
          &DebugCanvasController::OnAddAllItemsClick);
    Press(root, "LearnAllTalentsButton", "Learn every talent", {0, 80}, panel,
          &DebugCanvasController::OnLearnAllTalentsClick);
    Press(root, "CompleteCampaignButton", "Complete the campaign", {0, -30}, panel,
          &DebugCanvasController::OnCompleteCampaignButtonClick);
    auto toggleImage =
        UIFactory::CreateImage("EquipAllItemsToggle", root, "GUI/CheckboxOff", {500, 80});
    toggleImage->GetRectTransform()->SetAnchoredPosition({0, -140});
    UIFactory::CreateText("Label", Ref<GameObject>(toggleImage->GetGameObject()), "Equip any item",
                          30, {480, 60});
    auto toggle = toggleImage->GetGameObject().AddComponent<Toggle>();
    // Not wired through Press, since this handler needs the new state. Initialize later sets the
    // stored value without triggering it.
    toggle->onValueChanged.AddPersistentListener(*panel, [panel](bool on) {
        if (DebugCanvasController* p = panel.Get())
            p->OnAllowToEquipAllItemsChanged(on);
    });
    // Handed over so that Initialize can bring the toggle in line with the stored setting.
    panel->m_equipAllItemsToggle = toggle;
    Press(root, "CloseButton", "Close", {0, -300}, panel, &DebugCanvasController::OnClickClose);

    // The frame rate and the statistics, in the panel's corner.
    auto rate = UIFactory::CreateText("FPS", root, "", 26, {500, 80});
    rate->GetRectTransform()->SetAnchoredPosition({-650, 450});
    rate->GetGameObject().AddComponent<HUDFPS2>();
    auto stats = UIFactory::CreateRect("Statistics", root, {500, 200});
    UIFactory::RectOf(stats)->SetAnchoredPosition({650, 400});
    auto window = stats->AddComponent<DebugStatsWindow>();
    // The window writes only to texts it has been given. The three lines lie 50 apart, matching
    // their height: 0, -50 and -100.
    window->fpsText = UIFactory::CreateText("Fps", stats, "", 26, {500, 50});
    window->trisText = UIFactory::CreateText("Tris", stats, "", 26, {500, 50});
    window->trisText->GetRectTransform()->SetAnchoredPosition({0, -50});
    window->vertsText = UIFactory::CreateText("Verts", stats, "", 26, {500, 50});
    window->vertsText->GetRectTransform()->SetAnchoredPosition({0, -100});
    root->AddComponent<ConsoleLogsHelper>();

    // Placed under buttonParent, outside the panel's canvas, so it stays reachable while the panel
    // is hidden.
    auto open =
        UIFactory::CreateButton("EnableDebugButton", buttonParent, K_BUTTON, "Debug", {200, 80});
    UIFactory::RectOf(Ref<GameObject>(open->GetGameObject()))->SetAnchoredPosition({700, -300});
    auto enable = open->GetGameObject().AddComponent<EnableDebugButton>();
    // The opening button needs the controller before its first click, so it is set before the
    // listener is added.
    enable->m_debugCanvasController = panel;
    enable->m_buttonImage = open->GetGameObject().GetComponent<Image>();
    open->onClick.AddPersistentListener(*enable, [enable] {
        if (EnableDebugButton* e = enable.Get())
            e->OnClick();
    });
    return panel;
}

}  // namespace Korvane::DebugPanelScene

#endif  // KORVANE_DEBUG
