/*
 * Builds the whole main menu scene in code: canvases, bars, pages, pop-ups, the fighter and the
 * links between them. Build runs the helpers in order of need, first the scene's registry, then
 * the bars and the home page, then the screens that take the home page's or the fight hub's screen
 * info. Objects whose components read their fields on waking are built inactive and switched on
 * when complete. Button handlers capture references rather than raw pointers and test them on each
 * press, so a press after the target is gone does nothing. The menu and then the home page are
 * woken at the very end.
 */
#include "menu/MainMenuScene.h"

#include <string>
#include <vector>

#include "connection/notifications/InternalNotificationUI.h"
#include "connection/recovery/LinkEmailUI.h"
#include "creation/ClassSelectorUI.h"
#include "creation/InitSequence.h"
#include "creation/ResetClassUI.h"
#include "fight/hub/FightHubScreen.h"
#include "fight/hub/FightScreenHelper.h"
#include "foundation/data/EClass.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "items/InventoryStatsUI.h"
#include "items/ItemTemplates.h"
#include "menu/CharacterInfoUI.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/HomeBanner.h"
#include "menu/HomeUI.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuUI.h"
#include "menu/MemberChestUI.h"
#include "menu/SubscriptionUI.h"
#include "menu/chat/ChatScene.h"
#include "menu/settings/SettingsScene.h"
#include "menu/shop/ShopGemsPopUp.h"
#include "menu/shop/ShopLayout.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaScreens.h"
#include "progression/arena/RankIcon.h"
#include "progression/arena/RanksUI.h"
#include "progression/campaign/CampaignScreens.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/events/EventShortcutManager.h"
#include "progression/quests/QuestsScreen.h"
#include "progression/talents/TalentsScreen.h"
#include "progression/tower/TowerEventScreen.h"
#include "progression/tower/TowerEventUI.h"
#include "progression/village/VillageScreen.h"
#include "progression/village/VillageUI.h"

namespace Korvane::MainMenuScene {
namespace {

using namespace Platform;
using ButtonType = DropDownMenuButton::EDropDownMenuButtonType;

// Sorting orders of the canvases, where a higher one lies over a lower one: the pages are at the
// bottom, then come the bars, the player panel and the class selector. A new canvas has to be
// fitted into this sequence.
constexpr int K_PAGE_ORDER = 0;
constexpr int K_BAR_ORDER = 10;
constexpr int K_PANEL_ORDER = 15;
constexpr int K_SELECTOR_ORDER = 20;
// Over the inventory, whose class scroll opens it.
constexpr int K_RESET_CLASS_ORDER = 28;
constexpr int K_SHOP_ORDER = 30;
// Well above the other orders here, since the pop-up can be opened from screens that lie over the
// shop.
constexpr int K_GEMS_POPUP_ORDER = 65;

using UIFactory::Place;

// Makes a placed button and ties its handler to the owner component. The text and the handler are
// taken by value and moved on, so callers can pass temporaries.
Ref<Button> Action(const Ref<GameObject>& parent, std::string name, std::string label, glm::vec2 at,
                   Component& owner, std::function<void()> onClick, glm::vec2 size = {260, 90}) {
    auto button = UIFactory::CreateButton(std::move(name), parent, "GUIUtils/ButtonBlue",
                                          std::move(label), size);
    Place(Ref<GameObject>(button->GetGameObject()), at);
    button->onClick.AddPersistentListener(owner, std::move(onClick));
    return button;
}

// Attaches the description used for back navigation. An empty previous screen on a base page isn't
// final: LeadEveryPageBackHome fills it in later unless the page closes by itself.
Ref<ScreenTypeInfo> ScreenInfo(GameObject& object, EScreenType type,
                               const Ref<ScreenTypeInfo>& previous = {}) {
    auto info = object.AddComponent<ScreenTypeInfo>();
    info->screenType = type;
    info->previousScreen = previous;
    return info;
}

// A page on its own canvas, hidden until the menu opens it.
template <class Page>
Ref<Page> MakePage(const char* canvasName, const char* page, EMenuSection section, EScreenType type,
                   const Ref<ScreenTypeInfo>& previous, int order = K_PAGE_ORDER) {
    auto canvas = UIFactory::CreateCanvas(canvasName, order);
    GameObject& root = canvas->GetGameObject();
    root.SetActive(false);
    auto least = root.AddComponent<Page>();
    least->m_page = page;
    least->m_section = section;
    least->screenInfo = ScreenInfo(root, type, previous);
    UIFactory::CreateText("Title", Ref<GameObject>(root), page, 48, {800, 80});
    return least;
}

Ref<NotificationCircle> Badge(const Ref<GameObject>& parent, glm::vec2 at) {
    auto badge = UIFactory::CreateImage("Badge", parent, "GUI/NotificationCircle", {48, 48});
    Ref<GameObject> object(badge->GetGameObject());
    Place(object, at);
    auto circle = object->AddComponent<NotificationCircle>();
    auto single = UIFactory::CreateText("SingleDigit", object, "", 28, {48, 48});
    auto twoDigits = UIFactory::CreateText("DoubleDigit", object, "", 24, {48, 48});
    circle->singleNumberText = single;
    circle->doubleNumberText = twoDigits;
    circle->singleDigitGO = Ref<GameObject>(single->GetGameObject());
    circle->doubleDigitGO = Ref<GameObject>(twoDigits->GetGameObject());
    circle->whiteCircle = Ref<GameObject>(UIFactory::CreateRect("WhiteCircle", object, {30, 30}));
    // Comes last, because the number is shown through the texts and objects assigned above.
    circle->SetNumber(0);
    return circle;
}

// Builds the top bar and stores its parts in the returned component. It needs the menu only for
// the open and close arrow, whose press goes to MainMenuUI and not to the bar.
Ref<DropDownMenuUI> BuildTopBar(const Ref<GameObject>& canvas, MainMenuUI& menu) {
    auto bar = UIFactory::CreateRect("DropDownMenu", canvas, {1400, 160});
    Place(bar, {0, 380});
    auto top = bar->AddComponent<DropDownMenuUI>();
    auto highlight = UIFactory::CreateImage("Highlight", bar, "GUI/MenuHighlight", {240, 110});
    top->m_highlight = Ref<GameObject>(highlight->GetGameObject());
    top->m_highlightText = UIFactory::CreateText("Label", top->m_highlight, "HOME", 34, {240, 60});
    struct Entry {
        const char* name;
        const char* caption;
        ButtonType type;
        // A pointer to the member that receives the button, so one loop can fill five different
        // fields.
        Ref<DropDownMenuButton> DropDownMenuUI::*field;
    };
    const Entry entries[] = {
        {"HomeButton", "#HOME", ButtonType::HOME, &DropDownMenuUI::m_homeButton},
        {"FightButton", "#FIGHT", ButtonType::FIGHT, &DropDownMenuUI::m_fightButton},
        {"InventoryButton", "#INVENTORY", ButtonType::INVENTORY,
         &DropDownMenuUI::m_inventoryButton},
        {"VillageButton", "#VILLAGE", ButtonType::VILLAGE, &DropDownMenuUI::m_villageButton},
        {"StoreButton", "#STORE", ButtonType::STORE, &DropDownMenuUI::m_storeButton},
    };
    const Ref<DropDownMenuUI> handle = top;
    // Five buttons 260 apart, centred on the bar: -520, -260, 0, 260 and 520. The outermost are
    // 240 wide and reach 640 from the centre, inside the bar's half width of 700.
    float x = -520.0f;
    for (const Entry& e : entries) {
        // The handler is left empty here and added below, since it must pass on the
        // DropDownMenuButton, which doesn't exist until the button's object does.
        auto button = Action(bar, e.name, e.caption, {x, 0}, *top, {}, {240, 100});
        Ref<GameObject> object(button->GetGameObject());
        auto menuButton = object->AddComponent<DropDownMenuButton>();
        menuButton->m_buttonType = e.type;
        button->onClick.AddPersistentListener(*top, [handle, target = menuButton] {
            if (auto* b = handle.Get())
                if (auto* pressed = target.Get())
                    b->OnMenuButtonClicked(*pressed);
        });
        (*top).*(e.field) = menuButton;
        // Advances by the button width of 240 plus a gap of 20.
        x += 260.0f;
    }
    // Has to follow the loop, which assigns m_inventoryButton.
    top->m_inventoryNotificationCircle =
        Badge(Ref<GameObject>(top->m_inventoryButton->GetGameObject()), {100, 40});
    // The highlight's own press repeats the last one.
    auto highlightButton = top->m_highlight->AddComponent<Button>();
    highlightButton->onClick.AddPersistentListener(*top, [handle] {
        if (auto* b = handle.Get())
            b->OnHighlightButtonClicked();
    });
    // The highlight starts on the home button, the first entry at x = -520, in keeping with its
    // "HOME" label. Moving or reordering the entries means changing both.
    highlight->GetTransform().SetLocalPosition({-520.0f, 0.0f, 0.0f});
    auto openClose = UIFactory::CreateImage("OpenCloseButton", bar, "GUI/MenuArrowUp", {90, 60});
    Place(Ref<GameObject>(openClose->GetGameObject()), {0, -95});
    top->m_buttonImage = openClose;
    top->m_upSprite = "GUI/MenuArrowUp";
    top->m_downSprite = "GUI/MenuArrowDown";
    auto toggle = openClose->GetGameObject().AddComponent<Button>();
    const Ref<MainMenuUI> menuHandle(menu);
    toggle->onClick.AddPersistentListener(*top, [menuHandle] {
        if (auto* m = menuHandle.Get())
            m->OnDropDownMenuButtonClicked();
    });
    top->m_buttonShadow = UIFactory::CreateImage("ButtonShadow", bar, "GUI/MenuShadow", {90, 20});
    // The shadow reaches from -140 to -120 and the arrow from -125 to -65, so they overlap by 5
    // units. Without this the later-made shadow could take taps meant for the arrow.
    top->m_buttonShadow->SetRaycastTarget(false);
    Place(Ref<GameObject>(top->m_buttonShadow->GetGameObject()), {0, -130});
    auto preview = UIFactory::CreateRect("ChatPreview", bar, {900, 40});
    Place(preview, {0, -140});
    // The line only shows: below the closed bar it lies over the pages' tabs,
    // which must keep their taps.
    UIFactory::CreateText("Line", preview, "", 26, {900, 40})->SetRaycastTarget(false);
    top->m_chatPreviewGO = preview;
    return top;
}

// Settings and back share one place on the left, so they are not meant to show together: HomeUI
// asks for the settings button when the home page appears and for the back button when it goes.
Ref<DownMenuUI> BuildBottomBar(const Ref<GameObject>& canvas) {
    auto bar = UIFactory::CreateRect("DownMenu", canvas, {1800, 120});
    Place(bar, {0, -470});
    auto down = bar->AddComponent<DownMenuUI>();
    const Ref<DownMenuUI> handle = down;
    down->m_settingsButton =
        Ref<GameObject>(Action(bar, "SettingsButton", "#SETTINGS", {-780, 0}, *down, [handle] {
                            if (auto* d = handle.Get())
                                d->OnSettingsButtonPressed();
                        })->GetGameObject());
    down->m_backButton =
        Ref<GameObject>(Action(bar, "BackButton", "#BACK", {-780, 0}, *down, [handle] {
                            if (auto* d = handle.Get())
                                d->OnBackButtonPressed();
                        })->GetGameObject());
    down->m_chatButton =
        Ref<GameObject>(Action(bar, "ChatButton", "#CHAT", {780, 0}, *down, [handle] {
                            if (auto* d = handle.Get())
                                d->OnChatButtonPressed();
                        })->GetGameObject());
    // The badge is a child of the chat button, so the button must be made first, and the two move
    // and hide together.
    down->chatNotificationCircle = Badge(down->m_chatButton, {110, 40});
    return down;
}

// The countdown sits on the same object as its text, so switching that object off removes both.
// The caller adds the listener that does this, since the icon to hide with it is known only there.
Ref<Countdown> Timer(const Ref<GameObject>& parent, const char* name, glm::vec2 at) {
    auto text = UIFactory::CreateText(name, parent, "", 26, {160, 40});
    Ref<GameObject> object(text->GetGameObject());
    Place(object, at);
    auto countdown = object->AddComponent<Countdown>();
    countdown->countdownText = text;
    // An ended countdown hides itself and its icon.
    return countdown;
}

// Builds the player's panel on a canvas above the bars. CharacterInfoUI sits on the canvas root
// rather than on the visible panel, so the root's active state decides when it wakes.
Ref<CharacterInfoUI> BuildPlayerPanel() {
    auto canvas = UIFactory::CreateCanvas("CharacterInfoCanvas", K_PANEL_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Made inactive so the fields are set before the panel wakes.
    root->SetActive(false);
    auto panel = UIFactory::CreateRect("Panel", root, {560, 160});
    Place(panel, {-640, 440});
    auto info = root->AddComponent<CharacterInfoUI>();
    info->m_canvas = canvas;
    info->m_nameText = UIFactory::CreateText("Name", panel, "", 32, {400, 50});
    info->m_nameText->SetRichText(true);
    Place(Ref<GameObject>(info->m_nameText->GetGameObject()), {40, 50});
    info->m_playerLevelText = UIFactory::CreateText("Level", panel, "", 40, {80, 80});
    Place(Ref<GameObject>(info->m_playerLevelText->GetGameObject()), {-230, 0});
    auto bar = UIFactory::CreateRect("ExperienceBar", panel, {360, 24});
    Place(bar, {40, -10});
    // The two markers stand at the ends of the experience bar: it is 360 wide, so they are at -180
    // and 180. If the bar's width changes, the markers and the fill must change with it.
    info->pointInitBar = UIFactory::CreateRect("Start", bar, {2, 24});
    Place(info->pointInitBar, {-180, 0});
    info->pointEndBar = UIFactory::CreateRect("End", bar, {2, 24});
    Place(info->pointEndBar, {180, 0});
    info->m_expBar = Ref<GameObject>(
        UIFactory::CreateImage("Fill", bar, "GUI/ExperienceFill", {360, 24})->GetGameObject());
    info->m_expText = UIFactory::CreateText("ExperienceText", bar, "", 22, {360, 24});
    info->m_knightClassGO = Ref<GameObject>(
        UIFactory::CreateImage("Knight", panel, "GUI/ClassKnight", {60, 60})->GetGameObject());
    info->m_warriorClassGO = Ref<GameObject>(
        UIFactory::CreateImage("Warrior", panel, "GUI/ClassWarrior", {60, 60})->GetGameObject());
    info->m_assassinClassGO = Ref<GameObject>(
        UIFactory::CreateImage("Assassin", panel, "GUI/ClassAssassin", {60, 60})->GetGameObject());
    auto rank = UIFactory::CreateRect("RankIcon", panel, {60, 60});
    Place(rank, {240, 50});
    info->rankIcon = rank->AddComponent<RankIcon>();
    info->rankIcon->image = rank->AddComponent<Image>();
    // The position in the list is the rank's number: entry 0 is "GUI/Ranks/rank_0", entry 3 is
    // "GUI/Ranks/rank_3", up to K_RANKS - 1. The order must therefore not change.
    for (int i = 0; i < ArenaScreens::K_RANKS; ++i)
        info->rankIcon->rankSprites.push_back("GUI/Ranks/rank_" + std::to_string(i));
    // Tapped, the arena opens on the global ranking.
    const Ref<RankIcon> rankHandle = info->rankIcon;
    rank->AddComponent<Button>()->onClick.AddPersistentListener(*info->rankIcon, [rankHandle] {
        if (RankIcon* icon = rankHandle.Get())
            icon->OnRankButtonClicked();
    });
    info->protectionIcon =
        Ref<GameObject>(UIFactory::CreateImage("ProtectionIcon", panel, "GUI/Protection", {40, 40})
                            ->GetGameObject());
    info->rageIcon = Ref<GameObject>(
        UIFactory::CreateImage("RageIcon", panel, "GUI/Rage", {40, 40})->GetGameObject());
    // Both effect icons start hidden, so no effect is shown before one is known to be running.
    info->protectionIcon->SetActive(false);
    info->rageIcon->SetActive(false);
    info->protectionTimer = Timer(panel, "ProtectionTimer", {-100, -60});
    info->rageTimer = Timer(panel, "RageTimer", {100, -60});
    // Pairs each timer with its icon, so that the end of one effect leaves the other on show.
    for (auto [timer, icon] : {std::pair{info->protectionTimer, info->protectionIcon},
                               std::pair{info->rageTimer, info->rageIcon}}) {
        // The captures are given names of their own because C++17 doesn't allow a structured
        // binding to be captured directly. They are copies, since the pairs are gone after the
        // loop.
        timer->OnEndCountdown.AddPersistentListener(*timer, [t = timer, i = icon] {
            if (auto* c = t.Get())
                c->GetGameObject().SetActive(false);
            if (auto* o = i.Get())
                o->SetActive(false);
        });
    }
    info->isBeingAttackedIcon = Ref<GameObject>(
        UIFactory::CreateImage("UnderAttack", panel, "GUI/UnderAttack", {40, 40})->GetGameObject());
    info->isBeingAttackedIcon->SetActive(false);
    // The panel wakes here, with its texts, icons and timers all assigned.
    root->SetActive(true);
    return info;
}

// The back key never leaves the menu without a page: on the home page it
// closes nothing, and a page that names no page below it and has no close
// action of its own leads home.
void LeadEveryPageBackHome(const GameObject& menuRoot, const Ref<ScreenTypeInfo>& home) {
    ScreenTypeInfo* homeInfo = home.Get();
    if (!homeInfo)
        return;
    // A listener that does nothing still counts as a close action, and that is what keeps the back
    // key from closing the home page. A close action that is already there is kept.
    if (!homeInfo->HasPersistentCloseListener()) {
        homeInfo->onCloseEvent.emplace();
        homeInfo->onCloseEvent->AddPersistentListener(*homeInfo, [] {});
    }
    // The pages are still hidden at this point, so the search has to include inactive objects.
    for (const Ref<ScreenTypeInfo>& page : FindObjectsOfType<ScreenTypeInfo>(true)) {
        ScreenTypeInfo* info = page.Get();
        // Pop-ups are passed over, as are pages that already have a previous screen or their own
        // close action, and pages of another scene that is loaded at the same time.
        if (!info || info == homeInfo || info->screenType != EScreenType::BASE_SCREEN ||
            info->previousScreen || info->HasPersistentCloseListener() ||
            !(info->GetGameObject().GetScene() == menuRoot.GetScene()))
            continue;
        info->previousScreen = home;
    }
}

// Builds the home page and leaves it inactive. HomeUI reads the menu instance when it is enabled,
// so Build wakes this page only after the menu. The canvas and its group are stored in the menu,
// as HomeUI resets the group's alpha from there.
Ref<HomeUI> BuildHome(MainMenuUI& menu) {
    auto canvas = UIFactory::CreateCanvas("HomeCanvas", K_PAGE_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    root->SetActive(false);
    menu.m_homeCanvas = canvas;
    menu.m_homeCanvasGroup = root->AddComponent<CanvasGroup>();
    auto home = root->AddComponent<HomeUI>();
    home->screenInfo = ScreenInfo(*root, EScreenType::BASE_SCREEN);
    // The server's events become panels of the banner.
    EventShortcutManager::Build(root, HomeBanner::Create(root));
    ArenaScreens::BuildTournamentShortcut(root);
    return home;
}

Ref<ClassSelectorUI> BuildClassSelector(MainMenuUI& menu) {
    auto canvas = UIFactory::CreateCanvas("ClassSelectorCanvas", K_SELECTOR_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    root->SetActive(false);
    // The canvas is switched off as well as the object, so activating the object alone doesn't
    // draw the selector. Whoever opens it has to see to both.
    canvas->SetEnabled(false);
    auto selector = root->AddComponent<ClassSelectorUI>();
    selector->canvas = canvas;
    menu.m_classSelectorCanvas = canvas;
    UIFactory::CreateText("Title", root, "#SELECT_CLASS", 48, {800, 80});
    struct Choice {
        const char* panel;
        const char* name;
        const char* label;
        const char* info;
        void (ClassSelectorUI::*press)();
    };
    // Three places; each panel (picture, class button, information button)
    // takes one of them at random whenever the selector opens.
    float x = -500.0f;
    // The places stand at x = -500, 0 and 500, the same as the panels' starting positions below. A
    // further class needs a higher K_CLASSES as well as an entry in the list, or its panel has no
    // place of its own.
    for (int i = 0; i < ClassSelectorUI::K_CLASSES; ++i, x += 500.0f) {
        auto place = UIFactory::CreateRect("Place" + std::to_string(i), root, {10, 10});
        Place(place, {x, 0});
        selector->classHoldersPositions.push_back(Ref<Transform>(place->GetTransform()));
    }
    const Ref<ClassSelectorUI> handle(*selector);
    x = -500.0f;
    // The assassin goes by the name of rogue in its label, its information key and its handler,
    // while the object names keep "Assassin". The four lists filled in this loop run in parallel:
    // the same index means the same class in each.
    for (const Choice& c : {Choice{"KnightPanel", "KnightButton", "#KNIGHT_", "KNIGHT",
                                   &ClassSelectorUI::OnKnightButtonPressed},
                            Choice{"WarriorPanel", "WarriorButton", "#WARRIOR_", "WARRIOR",
                                   &ClassSelectorUI::OnWarriorButtonPressed},
                            Choice{"AssassinPanel", "AssassinButton", "#ROGUE_", "ROGUE",
                                   &ClassSelectorUI::OnRogueButtonPressed}}) {
        auto panel = UIFactory::CreateRect(c.panel, root, {450, 700});
        Place(panel, {x, 0});
        x += 500.0f;
        selector->classHolders.push_back(Ref<Transform>(panel->GetTransform()));
        auto picture = UIFactory::CreateImage("Picture", panel, "", {400, 500});
        selector->classImages.push_back(picture);
        // The member function pointer is copied into the handler, because the list of choices is
        // temporary and ends with the loop. The call goes through the reference, so it is made
        // only while the selector exists.
        selector->m_buttons.push_back(
            Action(panel, c.name, c.label, {0, -300}, *selector, [handle, press = c.press] {
                if (auto* s = handle.Get())
                    (s->*press)();
            }));
        // The class name is copied into the handler as a string and passed on as it stands, so it
        // must be one that OnMoreInfoButtonPressed knows.
        auto info = Action(panel, "InfoButton", "?", {180, 300}, *selector,
                           [handle, name = std::string(c.info)] {
                               if (auto* s = handle.Get())
                                   s->OnMoreInfoButtonPressed(name);
                           },
                           {80, 80});
        selector->infoButtons.push_back(Ref<GameObject>(info->GetGameObject()));
    }
    auto window = UIFactory::CreateImage("MoreInfoWindow", root, "GUI/Panel", {900, 600});
    Ref<GameObject> windowObject(window->GetGameObject());
    selector->moreInfoWindow = windowObject;
    selector->_moreInfoPopupScreenTypeInfo = ScreenInfo(*windowObject, EScreenType::POP_UP);
    // Three lines from top to bottom at y = 150, 50 and -50, which leaves room for the close
    // button at -230. They are added in reading order, so index 0 is the top line.
    for (int i = 0; i < 3; ++i) {
        auto line =
            UIFactory::CreateText("Line" + std::to_string(i), windowObject, "", 32, {800, 60});
        Place(Ref<GameObject>(line->GetGameObject()), {0, 150.0f - 100.0f * i});
        selector->moreInfoTexts.push_back(line);
    }
    // Closing only hides the window, so the same one can be used again for the next class.
    Action(windowObject, "CloseButton", "#OK", {0, -230}, *selector, [windowObject] {
        if (GameObject* w = windowObject.Get())
            w->SetActive(false);
    });
    windowObject->SetActive(false);
    return selector;
}

// Builds the yes or no question asked before a class reset. It is a pop-up, so
// LeadEveryPageBackHome gives it no way home, and its own Close handles the refusal.
Ref<ResetClassUI> BuildResetClass() {
    auto canvas = UIFactory::CreateCanvas("ResetClassCanvas", K_RESET_CLASS_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    root->SetActive(false);
    auto reset = root->AddComponent<ResetClassUI>();
    reset->screenInfo = ScreenInfo(*root, EScreenType::POP_UP);
    UIFactory::CreateLabel("Question", root, "#lore_scroll_class", {0, 100}, {900, 120}, 36);
    const Ref<ResetClassUI> handle(*reset);
    Action(root, "ConfirmButton", "#YES", {-200, -100}, *reset, [handle] {
        if (ResetClassUI* r = handle.Get())
            r->ClassReset();
    });
    Action(root, "CloseButton", "#NO", {200, -100}, *reset, [handle] {
        if (ResetClassUI* r = handle.Get())
            r->Close();
    });
    return reset;
}

}  // namespace

// Call it once for a scene, as each call creates a full set of objects. The reference returned
// belongs to a component of the scene and is valid only as long as its object lives.
MainMenuUI& Build() {
    auto root = GameObject::Create("MainMenu");
    // Made inactive: the registry's fields are set before it wakes.
    root->SetActive(false);
    auto menu = root->AddComponent<MainMenuUI>();
    root->AddComponent<ScreenControllerUI>();

    // The registry comes before the screens because several builders take it as an argument and
    // fill in their own fields or read those of others.
    auto registry = GameObject::Create("SceneReferences");
    auto refs = registry->AddComponent<SceneReferences>();
    DialogTemplates::CreateSceneDialogs(*refs);
    // The menu's always-shown overlay: the currency bar, and the top menu below.
    auto permanent = UIFactory::CreateCanvas("PermanentCanvas", K_BAR_ORDER);
    menu->m_permanentCanvas = permanent;
    CurrenciesUI::RegisterTemplate();
    // If the template gives no object, currenciesUI stays empty, which users such as HomeUI test
    // for.
    if (auto bar =
            Prefabs::Instantiate(std::string(CurrenciesUI::K_TEMPLATE), &permanent->GetTransform()))
        refs->currenciesUI = bar->GetComponent<CurrenciesUI>();
    {
        auto shopCanvas = UIFactory::CreateCanvas("ShopCanvas", K_SHOP_ORDER);
        Ref<GameObject> shopRoot(shopCanvas->GetGameObject());
        // The shop is hidden before ShopScreen is added, as its screen info can't be set yet: that
        // needs the home page, which is built further down.
        shopRoot->SetActive(false);
        refs->shopScreen = shopRoot->AddComponent<ShopScreen>();
        refs->shopScreen->ownCanvas = shopCanvas;
        UIFactory::CreateText("Title", shopRoot, "#STORE", 48, {800, 80});
        ShopLayout::Build(shopRoot, *refs->shopScreen);
        // Over the chest and crypt screens, which send the player here.
        auto gemsCanvas = UIFactory::CreateCanvas("ShopGemsPopUpCanvas", K_GEMS_POPUP_ORDER);
        refs->shopGemsPopUp = ShopGemsPopUp::Create(Ref<GameObject>(gemsCanvas->GetGameObject()));
    }

    // The player's turntable, at rest; the fighter is put on it when it appears.
    auto pivot = GameObject::Create("PlayerPivot");
    // The resting angle is set on the pivot and not on the fighter, so the model can be turned by
    // its parent without its own rotation being touched.
    pivot->GetTransform().SetLocalEulerAngles({0.0f, MainMenuUI::K_PLAYER_REST_YAW, 0.0f});
    menu->m_playerPivot = pivot;
    // The InitSequence made next has to exist before this component's Start runs. Otherwise the
    // fighter finds no sequence and dresses itself in view of the player.
    menu->m_menuFighter = GameObject::Create("MenuFighter")->AddComponent<MainMenuFighter>();
    // Paints and dresses the fighter behind the loading screen; the menu starts it.
    GameObject::Create("InitSequence")->AddComponent<InitSequence>();

    menu->m_dropDownMenuUI = BuildTopBar(Ref<GameObject>(permanent->GetGameObject()), *menu);
    // The bottom bar has a canvas of its own at the same order as the top bar, so the menu can
    // handle the two apart.
    auto bottom = UIFactory::CreateCanvas("BottomCanvas", K_BAR_ORDER);
    menu->m_bottomCanvas = bottom;
    menu->m_downMenuUI = BuildBottomBar(Ref<GameObject>(bottom->GetGameObject()));
    // Kept in a local because the arena's ranks screen needs its rank icon further down.
    const Ref<CharacterInfoUI> playerPanel = BuildPlayerPanel();

    // Built ahead of the other pages, because its screen info is what they are given as the screen
    // to return to.
    menu->m_homeUI = BuildHome(*menu);
    const Ref<ScreenTypeInfo> home = menu->m_homeUI->screenInfo;
    if (ShopScreen* shop = refs->shopScreen.Get())
        shop->screenInfo = ScreenInfo(shop->GetGameObject(), EScreenType::BASE_SCREEN, home);
    // The arena, the campaign and the tower are handed the fight hub's screen info instead of the
    // home page's, so the hub must be built before them and lies between them and home.
    menu->m_fightScreen = FightHubScreen::Build(home);
    // The arena's opponent on its own turntable.
    auto opponentPivot = GameObject::Create("OpponentPivot");
    opponentPivot->GetTransform().SetLocalEulerAngles({0.0f, MainMenuUI::K_ENEMY_REST_YAW, 0.0f});
    const ArenaScreens::Objects arenaScreens =
        ArenaScreens::Build(menu->m_fightScreen->screenInfo, opponentPivot);
    menu->m_arenaModeScreen = arenaScreens.screen;
    menu->m_arenaRaking = arenaScreens.ranking;
    // The ranks screen marks the player's rank, the panel's.
    arenaScreens.ranks->rankIcon = playerPanel->rankIcon;
    const CampaignScreens::Objects campaign =
        CampaignScreens::Build(menu->m_fightScreen->screenInfo);
    menu->m_campaignUI = campaign.campaign;
    menu->m_autoBattlePopupUI = campaign.autoBattlePopup;
    menu->m_difficultyWarningUI = campaign.difficultyWarning;
    menu->m_towerEventUI = TowerEventScreen::Build(menu->m_fightScreen->screenInfo);
    // One above the inventory's order, so the statistics lie directly over it; 1 is enough as long
    // as no other canvas takes that order.
    menu->m_inventoryStatsUI = InventoryStatsUI::Create(ItemTemplates::K_INVENTORY_ORDER + 1);
    const VillageScreen::Objects village = VillageScreen::Build(home);
    menu->m_villageUI = village.screen;
    menu->m_talentsUI = TalentsScreen::Build(refs.Get()).screen;
    menu->m_villageScene = village.scene;
    menu->m_villageCamera = village.camera;
    // The quests screen with its home widget, and the membership offer it
    // makes; the player's turntable hides while the quests are open.
    const QuestsScreen::Objects quests =
        QuestsScreen::Build(*refs, Ref<GameObject>(menu->m_homeCanvas->GetGameObject()), pivot);
    menu->m_subscriptionScreen = quests.subscription;
    // Low on the left of the home page, clear of the quests widget and the bars.
    menu->m_memberChestUI =
        MemberChestUI::Create(Ref<GameObject>(menu->m_homeCanvas->GetGameObject()), {-790, -220});
    // The result is a bundle of parts, of which the menu keeps the canvas and the rating screen;
    // the registry is passed in so that the builder can reach the shared references.
    const SettingsScene::Objects settings = SettingsScene::Build(*refs, home);
    menu->m_settingsCanvas = settings.canvas;
    menu->m_rateScreenUI = settings.rate;
    menu->m_classSelectorUI = BuildClassSelector(*menu);
    refs->resetClassUI = BuildResetClass();
    menu->m_linkEmailUI = LinkEmailUI::Create();
    // The server's in-game notices.
    InternalNotificationUI::Create();

    // The chat window on the bars' chat button, badge and preview.
    ChatScene::Build(*refs, *menu);

    // Must stay after the last builder: it searches the scene once, and a base page made later
    // would be left without a way home.
    LeadEveryPageBackHome(*root, home);
    // The menu is woken before the home page. HomeUI gives up early when there is no menu
    // instance, so in the opposite order the section, the highlight and the settings button would
    // not be set on the first showing.
    root->SetActive(true);
    // The home page is the first page.
    menu->m_homeCanvas->GetGameObject().SetActive(true);
    return *menu;
}

}  // namespace Korvane::MainMenuScene
