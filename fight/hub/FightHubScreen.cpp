/*
 * Builds the fight hub's screen in code and returns its helper with the root still inactive. Build
 * adds the components to the canvas root, creates the widgets and stores references to them in the
 * components' fields. The hub component comes before the mode buttons because ModeButton binds
 * each press to one of its methods.
 */
#include "fight/hub/FightHubScreen.h"

#include <string>

#include "fight/hub/FightScreenArena.h"
#include "fight/hub/FightScreenHelper.h"
#include "fight/hub/FightScreenUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::FightHubScreen {
namespace {

using Platform::GameObject;
using Platform::Ref;
namespace UI = Platform::UIFactory;

// The handler comes in as a member function pointer, so one function serves all the mode buttons.
Ref<Platform::Button> ModeButton(const Ref<GameObject>& parent, const char* name, const char* label,
                                 glm::vec2 at, FightScreenUI& hub, void (FightScreenUI::*press)()) {
    auto button = UI::CreateButton(name, parent, "GUIUtils/ButtonBlue", label, {360, 240});
    if (Platform::RectTransform* rect =
            button->GetGameObject().GetComponent<Platform::RectTransform>().Get())
        rect->SetAnchoredPosition(at);
    // The press captures a Ref instead of the hub reference, so a press after the hub is gone does
    // nothing.
    const Ref<FightScreenUI> handle(hub);
    button->onClick.AddPersistentListener(hub, [handle, press] {
        if (FightScreenUI* h = handle.Get())
            (h->*press)();
    });
    return button;
}

}  // namespace

Ref<FightScreenHelper> Build(const Ref<ScreenTypeInfo>& previous) {
    auto canvas = UI::CreateCanvas("FightCanvas", 0);
    GameObject& root = canvas->GetGameObject();
    const Ref<GameObject> self(root);
    // Hidden before its components wake: the hub asks for events only once
    // the menu's connection is up, when it is first shown.
    root.SetActive(false);
    auto info = root.AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    info->previousScreen = previous;
    UI::CreateText("Title", self, "#FIGHT", 48, {800, 80});

    auto hub = root.AddComponent<FightScreenUI>();
    auto arena = root.AddComponent<FightScreenArena>();
    // Fields can be filled after AddComponent because the inactive root holds back waking;
    // activating it earlier would wake components with empty references.
    hub->fightScreenArena = arena;

    // The buttons stand 400 apart (-500, -100, 300) and are 360 wide, which leaves gaps of 40.
    auto campaign = ModeButton(self, "CampaignButton", "#CAMPAIGN", {-500, 120}, *hub,
                               &FightScreenUI::OnCampaignButtonPressed);
    auto versus = ModeButton(self, "ArenaButton", "#ARENA", {-100, 120}, *hub,
                             &FightScreenUI::OnVersusButtonPressed);
    auto quests = ModeButton(self, "QuestsButton", "#QUESTS", {300, 120}, *hub,
                             &FightScreenUI::OnQuestsButtonPressed);
    // This order fixes the indexes in modesImages: campaign 0, versus 1, quests 2.
    for (const auto& button : {campaign, versus, quests})
        hub->modesImages.push_back(button->GetGameObject().GetComponent<Platform::Image>());
    arena->bgnButton = versus;
    auto locked =
        UI::CreateText("ArenaLocked", Ref<GameObject>(versus->GetGameObject()), "", 28, {340, 60});
    // The label lies over the versus button, so it must let presses through to it.
    locked->SetRaycastTarget(false);
    locked->GetGameObject().SetActive(false);
    arena->arenaLockedText = locked;

    auto events = UI::CreateRect("Events", self, {1600, 420});
    if (Platform::RectTransform* rect = events->GetComponent<Platform::RectTransform>().Get())
        rect->SetAnchoredPosition({0, -260});
    auto content = UI::CreateRect("Content", events, {1600, 420});
    // Children put under the content are laid side by side, 40 apart, and need no position of
    // their own.
    auto row = content->AddComponent<Platform::HorizontalLayoutGroup>();
    row->spacing = 40.0f;
    hub->contentTransform = content;

    auto helper = root.AddComponent<FightScreenHelper>();
    helper->screenInfo = info;
    helper->fightScreenUI = hub;
    return helper;
}

}  // namespace Korvane::FightHubScreen
