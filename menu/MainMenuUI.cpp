/*
 * Runs the main menu: it starts the menu in numbered steps, routes the bar buttons to their pages,
 * sends the class choice to the server connection and turns the fighter models under the pointer.
 * Start launches a coroutine whose failed step stops the later steps, except the render sequence
 * that ends the loading screen. From then on, Update handles the back key, pulls the fighter to
 * its home position, eases released turntables back to rest and reads the pointer. The current
 * section is shared state that others set through SetCurrentSection; it decides whether the enemy
 * can be turned and whether equipment is saved when the application loses focus or pauses. Objects
 * are held through Ref and tested before use, so an absent page costs its own feature and not the
 * whole menu.
 */
#include "menu/MainMenuUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "appearance/TextureGenerationController.h"
#include "combat/FightCharacter.h"
#include "combat/data/FightCharacterSignals.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/recovery/LinkEmailUI.h"
#include "connection/startup/GameUpdateCheckerUI.h"
#include "creation/ClassSelectorUI.h"
#include "creation/InitSequence.h"
#include "fight/FightLoader.h"
#include "fight/GyroCamera.h"
#include "fight/TutorialManager.h"
#include "fight/hub/FightScreenHelper.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/EVolumeType.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/MathUtils.h"
#include "foundation/util/Utils.h"
#include "items/InventoryStatsUI.h"
#include "items/InventoryUI.h"
#include "items/forge/ForgeManager.h"
#include "menu/CharacterInfoUI.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuFighter.h"
#include "menu/SubscriptionUI.h"
#include "menu/settings/RateScreenUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/talents/TalentsUI.h"
#include "progression/tower/TowerEventUI.h"
#include "progression/village/VillageUI.h"

namespace Korvane {
namespace {

using Platform::GameObject;
using Platform::Ref;

constexpr const char* K_TAG = "MainMenuUI";

// Started when the menu starts, not awaited.
constexpr std::array<const char*, 17> K_INTERFACE_BANKS = {
    "UI_BUTTON_CLICK",     "UI_CLOSE_MENU", "UI_EQUIP_ITEM",   "UI_EQUIP_WEAPON",  "UI_GOLD",
    "UI_OPEN_MENU",        "UI_REPAIR",     "UI_SUBTAB",       "UI_FIGHT_BUTTON",  "UI_ANNOUNCER",
    "UI_CAMPAIGN_CHAPTER", "UI_MELT_ITEM",  "UI_CONSTRUCTION", "UI_FUSION_SCREEN", "UI_CARD_FLIP",
    "UI_CARD_SHUFFLE",     "UI_CARD_SLIDE"};
constexpr const char* K_MENU_MUSIC = "MENU_MUSIC";

// A function-local static is built on first use, so the reference does not depend on the
// initialisation order of other translation units.
Ref<MainMenuUI>& InstanceRef() {
    static Ref<MainMenuUI> instance;
    return instance;
}

// The spherical interpolation of two angle triples taken as vectors: the
// direction turns, the length moves linearly.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float w) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A vector of almost no length has no direction to turn, and dividing by its length would blow
    // up, so the two are blended linearly instead.
    if (la < 1e-6f || lb < 1e-6f)
        return a + (b - a) * w;
    const glm::vec3 na = a / la;
    const glm::vec3 nb = b / lb;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    const float cosine = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    glm::vec3 direction;
    // Parallel and opposite directions both have a sine near zero, which the general formula
    // divides by. Blending and normalising replaces it; for exactly opposite vectors at w = 0.5
    // the blend is the zero vector, normalising gives NaN, and the start direction is kept.
    if (angle < 1e-5f || std::sin(angle) < 1e-5f) {
        direction = glm::normalize(na + (nb - na) * w);
        if (!std::isfinite(direction.x))
            direction = na;
    } else {
        // For a = (2,0,0), b = (0,4,0) and w = 0.5 the angle is 90 degrees, both factors are about
        // 0.707 and the direction is (0.707, 0.707, 0). The length is 2 + (4 - 2) * 0.5 = 3, so
        // the result is about (2.12, 2.12, 0).
        direction =
            (std::sin((1.0f - w) * angle) * na + std::sin(w * angle) * nb) / std::sin(angle);
    }
    return direction * (la + (lb - la) * w);
}

// Being enabled is not enough: an enabled canvas under an inactive parent is not on screen, so
// both conditions are tested. A missing canvas counts as not shown.
bool CanvasShown(const Ref<Platform::Canvas>& canvas) {
    const Platform::Canvas* c = canvas.Get();
    return c && c->IsEnabled() && c->GetGameObject().ActiveInHierarchy();
}

// Switches only the canvas component and leaves the active state of its game object alone, so a
// canvas on an inactive object stays hidden even when enabled here. A missing canvas is skipped.
void SetCanvas(const Ref<Platform::Canvas>& canvas, bool enabled) {
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(enabled);
}

}  // namespace

// Constructor and destructor are defaulted here, where FightLoader.h is included, so that the
// loader held by m_fightLoader is a complete type when it is destroyed.
MainMenuUI::MainMenuUI() = default;
MainMenuUI::~MainMenuUI() = default;

// Returns null until a menu has run Awake, so callers have to test the result.
MainMenuUI* MainMenuUI::GetInstance() {
    return InstanceRef().Get();
}

void MainMenuUI::Awake() {
    InstanceRef() = Ref<MainMenuUI>(*this);
    // The fighter's own component registers too; the menu answers for it.
    IMainMenuPresence::SetInstance(this);
    IMainMenuRoute::SetInstance(this);
    // The fighter may not exist yet when the menu wakes. In that case the home position stays
    // unknown and KeepFighterHome records it in the first frame that finds a fighter.
    if (FightCharacter* fighter = GetMenuFighter()) {
        m_playerPosition = fighter->GetTransform().GetPosition();
        m_playerPositionKnown = true;
    }
}

void MainMenuUI::OnDestroy() {
    // Each registration is cleared only if it still points to this menu. If another menu has
    // already registered itself, its entry must survive the destruction of this one.
    if (InstanceRef() == this)
        InstanceRef().Reset();
    if (IMainMenuPresence::GetInstance() == this)
        IMainMenuPresence::SetInstance(nullptr);
    if (IMainMenuRoute::GetInstance() == this)
        IMainMenuRoute::SetInstance(nullptr);
    // A listener id of 0 means that nothing is registered. Both listeners live in static signals
    // that outlast the menu, so they are taken off here.
    if (m_setClassListener) {
        CoreManager::SetClassDone.Remove(m_setClassListener);
        m_setClassListener = 0;
    }
    if (m_firstRenderListener) {
        TextureGenerationController::OnTextureRendered.Remove(m_firstRenderListener);
        m_firstRenderListener = 0;
    }
}

void MainMenuUI::Start() {
    StartRoutine(StartSequence());
}

// Writes one trace entry per start step. The skipped field appears only when it is true, so its
// absence means that the step was not marked as skipped.
void MainMenuUI::Step(int step, const char* name, bool skipped) const {
    nlohmann::ordered_json fields = {{"step", step}, {"name", name}};
    if (skipped)
        fields["skipped"] = true;
    Platform::Trace::Emit("main_menu", fields);
}

Platform::Routine MainMenuUI::StartSequence() {
    // A step that fails stops the steps after it, but the render sequence
    // (step 9) always starts: it is what takes the loading screen away.
    bool failed = false;
    // The body returns true when it did its work and false when its object is missing, which marks
    // the step as skipped without stopping the sequence. Only an exception sets failed and turns
    // the later run calls into no-ops. The argument !body() is evaluated before Step is entered,
    // so a step is traced after its work is done, and one that throws leaves an error in the log
    // but no trace entry.
    auto run = [&](int step, const char* name, const auto& body) {
        if (failed)
            return;
        try {
            Step(step, name, !body());
        } catch (const std::exception& e) {
            failed = true;
            Platform::Log::Error(K_TAG, std::string("start step ") + name + " failed: " + e.what());
        }
    };
    // Returns false so that a body can log the gap and report itself as skipped in one return
    // statement.
    auto missing = [](const char* what) {
        Platform::Log::Warning(
            K_TAG, std::string("no ") + what + " in the menu; its start step is skipped");
        return false;
    };
    SoundManager* sound = SoundManager::GetInstance();

    run(1, "canvases", [&] {
        SetCanvas(m_permanentCanvas, true);
        SetCanvas(m_bottomCanvas, true);
        SetCanvas(m_classSelectorCanvas, false);
        return true;
    });
    run(2, "initialize", [&] {
        m_fightLoader = std::make_unique<FightLoader>();
        if (!sound)
            return missing("sound manager");
        for (const char* bank : K_INTERFACE_BANKS) (void)sound->LoadSound(bank);
        return true;
    });
    run(3, "inventory", [&] {
        InventoryUI* inventory = m_inventoryUI.Get();
        if (!inventory)
            return missing("inventory");
        inventory->Initialize();
        return true;
    });
    run(4, "campaign", [&] {
        CampaignUI* campaign = m_campaignUI.Get();
        if (!campaign)
            return missing("campaign");
        campaign->InitializeUI();
        return true;
    });
    run(5, "chat", [&] {
        DropDownMenuUI* bar = m_dropDownMenuUI.Get();
        if (!bar)
            return missing("top menu");
        bar->CheckIfCanShowChatPreview();
        return true;
    });
    // The music step is written out instead of going through run, because it has to suspend this
    // coroutine: a co_await inside the lambda would belong to the lambda. The local failed flag
    // lives in the coroutine frame and keeps its value across the wait.
    if (!failed) {
        if (sound) {
            try {
                co_await sound->LoadSound(K_MENU_MUSIC);
                Step(6, "menu_music_loaded");
            } catch (const std::exception& e) {
                failed = true;
                Platform::Log::Error(K_TAG,
                                     std::string("the menu music did not load: ") + e.what());
            }
        } else {
            Step(6, "menu_music_loaded", missing("sound manager"));
        }
    }
    // Comes after the awaited load above, so the playlist is started only once its bank has
    // finished loading; a load that threw has set failed, and this step does nothing.
    run(7, "menu_music", [&] {
        if (!sound)
            return missing("sound manager");
        sound->StopSound(K_MENU_MUSIC);
        sound->PlayMusicPlaylistFirstClipAndThenRandom(K_MENU_MUSIC, true);
        return true;
    });
    // A player without a class gets the class choice, which switches off the two bars that step 1
    // enabled. The currency bar layout is then left to SetClassDone, which applies the same one
    // after the answer.
    run(8, "class", [&] {
        if (CharacterManager::Player.CharacterClass == EClass::NONE) {
            ShowClassSelector();
        } else if (SceneReferences* refs = SceneReferences::Instance()) {
            if (CurrenciesUI* bar = refs->currenciesUI.Get())
                bar->SetLayout(EInfoButtonLayout::MAIN_MENU);
        }
        return true;
    });
    // Called outside run so that an earlier failure cannot prevent it. No co_await follows, so the
    // remaining steps run to the end without giving up the frame.
    InitRenderCharactersSequence();
    Step(9, "render_characters");
    run(10, "last_mode", [&] {
        ReturnToLastMode();
        return true;
    });
    run(11, "link_email", [&] {
        LinkEmailUI* prompt = m_linkEmailUI.Get();
        if (!prompt)
            return missing("e-mail prompt");
        prompt->ShowLinkEmailIfNeeded();
        return true;
    });
    run(12, "rating", [&] {
        RateScreenUI* rating = m_rateScreenUI.Get();
        if (!rating)
            return missing("rating prompt");
        rating->ShowRatingIfNeeded();
        return true;
    });
    run(13, "level_up_seen", [&] {
        GameState::SetHasLeveledUp(false);
        return true;
    });
    // Stays false after any failed step, even though the render sequence was started and the menu
    // may be visible.
    m_started = !failed;
}

// Reopens the page of the mode the player last fought in by asking that page to check its own
// bypass. Any other mode, or a page that is missing, leaves the menu as it is.
void MainMenuUI::ReturnToLastMode() {
    switch (static_cast<int>(GameState::GetLastCombatMode())) {
        case static_cast<int>(ECombatMode::CAMPAIGN):
            if (CampaignUI* campaign = m_campaignUI.Get())
                campaign->CheckMapBypass();
            break;
        case static_cast<int>(ECombatMode::ARENA):
            if (ArenaModeScreen* arena = m_arenaModeScreen.Get())
                arena->CheckArenaBypass(0);
            break;
        case static_cast<int>(ECombatMode::TOWER_EVENT):
            if (TowerEventUI* tower = m_towerEventUI.Get())
                tower->CheckMapBypass();
            break;
        default:
            break;
    }
}

// Hands the end of loading to the scene's InitSequence. Without one, a short routine does the two
// things the menu cannot do without: raising the signal that hides the loading screen and checking
// for the tutorial.
void MainMenuUI::InitRenderCharactersSequence() {
    // The sequence hides the loading screen and calls CheckIfStartTutorial.
    if (InitSequence* sequence = InitSequence::Instance()) {
        sequence->MenuInitCharactersRenderSequence();
        return;
    }
    Platform::Log::Error(K_TAG, "no render sequence in the menu; the loading screen goes at once");
    StartRoutine(HandOffWithoutRenderSequence());
}

// The wait for the next frame puts this behind start steps 10 to 13, which follow in the starting
// frame without a pause. The tutorial check comes after the hide signal, the same two duties the
// render sequence has.
Platform::Routine MainMenuUI::HandOffWithoutRenderSequence() {
    // The fighter dresses itself without a sequence.
    co_await Platform::NextFrame{};
    FightCharacterSignals::OnHideLoadingScreen.Invoke();
    CheckIfStartTutorial();
}

void MainMenuUI::LoadCharacter() {
    MainMenuFighter* owner = m_menuFighter.Get();
    if (!owner) {
        Platform::Log::Warning(K_TAG, "no menu fighter to load the player into");
        return;
    }
    // The listener is added before Load is called, so a texture rendered during the call is not
    // missed. The id test keeps repeated calls from stacking listeners: two loads before the first
    // render still lead to one OnFirstRender.
    if (!m_firstRenderListener) {
        m_firstRenderListener = TextureGenerationController::OnTextureRendered.Add(*this, [this] {
            // The listener removes itself and clears its id before it notifies the fighter, so it
            // serves one render and a later LoadCharacter can register again.
            TextureGenerationController::OnTextureRendered.Remove(m_firstRenderListener);
            m_firstRenderListener = 0;
            if (MainMenuFighter* fighter = m_menuFighter.Get())
                fighter->OnFirstRender();
        });
    }
    owner->Load();
}

// Before the tutorial is done, it continues with the block after the last completed one: a player
// who finished block 1 resumes at block 2. The talents announcement is considered only once the
// tutorial is done, so the two do not compete.
void MainMenuUI::CheckIfStartTutorial() {
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (!GameState::GetIsTutorialDone()) {
        if (tutorial)
            tutorial->StartBlock(GameState::GetLastCompletedTutorialBlock() + 1);
        return;
    }
    CharacterData& player = CharacterManager::Player;
    // Needs both the pending flag and at least one unspent point. The flag is cleared locally
    // before the server is told, so another call in the same session does not announce again even
    // when there is no connection.
    if (player.ShowTalentsAnnouncer && player.AvailableTalentPoints >= 1) {
        player.ShowTalentsAnnouncer = false;
        ConnectionManager* manager = ConnectionManager::Instance();
        if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
            core->C_SetAnnouncerDisplay();
        if (tutorial)
            tutorial->StartIndividualBlock(0);
    }
}

// Takes away everything around the class choice: both bars are disabled, the home page becomes
// transparent and the camera goes to its "main" point. SetClassDone enables the two bars again, so
// they stay off for as long as no answer arrives.
void MainMenuUI::ShowClassSelector() {
    SetCanvas(m_permanentCanvas, false);
    SetCanvas(m_bottomCanvas, false);
    if (GyroCamera* camera = m_gyroCamera.Get())
        camera->LerpToPointInfoName("main", 0.01f);
    if (auto* group = m_homeCanvasGroup.Get())
        group->SetAlpha(0.0f);
    if (ClassSelectorUI* selector = m_classSelectorUI.Get())
        selector->Initialize();
    else
        Platform::Log::Warning(K_TAG, "no class selector in the menu");
}

// Stores the class locally, sends it and starts a timeout. Either SetClassDone runs on the reply,
// or SetClassWait unlocks the buttons so the player can choose again. The class is stored before
// the reply because SetClassDone reads it back from the player data.
void MainMenuUI::SetClass(EClass charClass) {
    if (!GameState::GetIsTutorialDone())
        Utils::SetNewNoRepeatDesignEvent(GameState::K_CLASS_PICK_EVENT);
    CharacterManager::Player.CharacterClass = charClass;
    // One listener, however often the choice is offered again: a late reply
    // applies once.
    if (!m_setClassListener)
        m_setClassListener = CoreManager::SetClassDone.Add(
            [self = Ref<MainMenuUI>(*this)](const CoreManager::Json&) {
                if (MainMenuUI* menu = self.Get())
                    menu->SetClassDone();
            });
    // Locks the choice while a request is under way; only the timeout makes the buttons
    // interactable again, since a successful reply hides the selector.
    if (ClassSelectorUI* selector = m_classSelectorUI.Get())
        selector->SetButtonsInteractable(false);
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_SetClass(charClass);
    else
        Platform::Log::Error(K_TAG, "no connection to send the class choice on");
    // A second choice restarts the timeout. Otherwise the wait from the first choice could report
    // an error while the second request is still fresh.
    if (m_setClassWait)
        StopRoutine(m_setClassWait);
    m_setClassWait = StartRoutine(SetClassWait());
}

// Waits in real time, so a changed time scale does not stretch it. The listener id doubles as the
// "still unanswered" mark, since SetClassDone sets it to 0. The listener is left in place after
// the timeout, so a late reply still completes the choice.
Platform::Routine MainMenuUI::SetClassWait() {
    co_await Platform::WaitForSecondsRealtime(K_SET_CLASS_WAIT);
    if (!m_setClassListener)
        co_return;
    Platform::Log::Warning(K_TAG, "no answer to the class choice; it is offered again");
    using Localization::LocalizationManager;
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#ERROR"),
                               LocalizationManager::GetLocalizedValue("#ERR_GENERIC"),
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::RED);
    if (ClassSelectorUI* selector = m_classSelectorUI.Get())
        selector->SetButtonsInteractable(true);
}

// Completes the class choice for two kinds of player. A new one, with the tutorial unfinished,
// goes on to tutorial block 2 and gets the bars back. An existing one, whose class was reset, is
// also taken to the inventory and its talents.
void MainMenuUI::SetClassDone() {
    // Removing the listener and stopping the timeout belong together: a listener left behind would
    // apply a second reply, and a running timeout would outlive its request.
    if (m_setClassListener) {
        CoreManager::SetClassDone.Remove(m_setClassListener);
        m_setClassListener = 0;
    }
    if (m_setClassWait) {
        StopRoutine(m_setClassWait);
        m_setClassWait = {};
    }
    Platform::Trace::Emit(
        "main_menu",
        {{"class_done", std::string(ToName(CharacterManager::Player.CharacterClass))}});
    // Read once before the tutorial is advanced, so both branches of this method work from the
    // same answer even if starting a block changes the state.
    const bool tutorialDone = GameState::GetIsTutorialDone();
    if (!tutorialDone)
        if (TutorialManager* tutorial = TutorialManager::GetInstance()) {
            tutorial->SetLastCompletedBlock(1);
            tutorial->StartBlock(2);
        }
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            bar->SetLayout(EInfoButtonLayout::MAIN_MENU);
    if (CharacterInfoUI* panel = CharacterInfoUI::GetInstance()) {
        panel->ShowCanvas(true);
        panel->SetClassIcon();
    }
    DownMenuUI::m_isBackButtonOperational = true;
    if (ClassSelectorUI* selector = m_classSelectorUI.Get())
        selector->Hide();
    SetCanvas(m_bottomCanvas, true);
    SetCanvas(m_permanentCanvas, true);
    DownMenuUI* down = m_downMenuUI.Get();
    if (down)
        down->SetSettingsButtonActive();
    if (!tutorialDone)
        return;
    // A class reset of an existing character goes on to the talents.
    if (m_currentMenuSection != EMenuSection::INVENTORY)
        if (DropDownMenuUI* bar = m_dropDownMenuUI.Get())
            if (DropDownMenuButton* inventory = bar->m_inventoryButton.Get())
                OnMenuButtonCliked(*inventory);
    if (InventoryStatsUI* stats = m_inventoryStatsUI.Get())
        stats->OnTalentsButtonPressed();
    if (down)
        down->SetBackButtonActive();
}

// Closes what lies over the pages, opens the page of the button and then moves the highlight. It
// does not touch m_currentMenuSection; that changes only through SetCurrentSection.
void MainMenuUI::OnMenuButtonCliked(DropDownMenuButton& button) {
    using T = DropDownMenuButton::EDropDownMenuButtonType;
    SceneReferences* refs = SceneReferences::Instance();
    ShopScreen* shop = refs ? refs->shopScreen.Get() : nullptr;
    // An open shop is closed for every button, the store button included; that case then shows it
    // again from its first argument, 0.
    if (shop && shop->GetGameObject().ActiveInHierarchy())
        shop->GetGameObject().SetActive(false);
    // The inventory has a canvas of its own over the pages: another section
    // closes it (leaving it commits its equipment changes).
    if (button.m_buttonType != DropDownMenuButton::EDropDownMenuButtonType::INVENTORY)
        if (Platform::Canvas* inventory = m_inventoryCanvas.Get();
            inventory && inventory->GetGameObject().ActiveSelf())
            inventory->GetGameObject().SetActive(false);
    Platform::Trace::Emit("main_menu", {{"route", ToString(button.m_buttonType)}});
    switch (button.m_buttonType) {
        case T::HOME:
            if (Platform::Canvas* home = m_homeCanvas.Get())
                home->GetGameObject().SetActive(true);
            break;
        case T::FIGHT:
            if (FightScreenHelper* fight = m_fightScreen.Get())
                fight->GetGameObject().SetActive(true);
            break;
        case T::INVENTORY:
            if (Platform::Canvas* inventory = m_inventoryCanvas.Get())
                inventory->GetGameObject().SetActive(true);
            break;
        case T::VILLAGE:
            // Members go straight to the village. For others the box offers the subscription
            // screen, and its callback holds a Ref to the menu rather than a bare pointer, because
            // the box may be answered after the menu has gone.
            if (CharacterManager::Player.IsUserMember()) {
                if (VillageUI* village = m_villageUI.Get())
                    village->Show(true);
                break;
            }
            if (NewMessageBoxUI* box = refs ? refs->newMessageBox.Get() : nullptr) {
                using Localization::LocalizationManager;
                box->Show(LocalizationManager::GetLocalizedValue("#notice"),
                          LocalizationManager::GetLocalizedValue("#subscribe_to_unlock_village"),
                          [self = Ref<MainMenuUI>(*this)] {
                              if (MainMenuUI* menu = self.Get())
                                  if (SubscriptionUI* offer = menu->m_subscriptionScreen.Get())
                                      offer->Show();
                          });
            } else {
                Platform::Log::Warning(K_TAG, "no message box for the locked village");
            }
            // The highlight stays where it was.
            return;
        case T::STORE:
            if (shop)
                shop->Show(0);
            break;
    }
    if (DropDownMenuUI* bar = m_dropDownMenuUI.Get())
        bar->MoveHighlight(button);
}

void MainMenuUI::SetCurrentSection(EMenuSection section) {
    m_currentMenuSection = section;
    Platform::Trace::Emit("main_menu", {{"section", ToString(section)}});
}

// Acts as if the store button had been pressed, so closing the other pages and moving the
// highlight stay in one place. Without the bar or its button nothing happens.
void MainMenuUI::RouteToStore() {
    if (DropDownMenuUI* bar = m_dropDownMenuUI.Get())
        if (DropDownMenuButton* store = bar->m_storeButton.Get())
            OnMenuButtonCliked(*store);
}

void MainMenuUI::RouteToHome() {
    if (DropDownMenuUI* bar = m_dropDownMenuUI.Get())
        if (DropDownMenuButton* home = bar->m_homeButton.Get())
            OnMenuButtonCliked(*home);
}

// Both switches are needed: the game object may be inactive and the canvas component may be
// disabled, and either one alone would keep the settings hidden.
void MainMenuUI::ShowSettings() {
    if (Platform::Canvas* settings = m_settingsCanvas.Get()) {
        settings->GetGameObject().SetActive(true);
        settings->SetEnabled(true);
    }
}

bool MainMenuUI::IsInVersusOrInventory() const {
    return m_currentMenuSection == EMenuSection::VERSUS ||
           m_currentMenuSection == EMenuSection::INVENTORY;
}

bool MainMenuUI::IsInVersus() const {
    return m_currentMenuSection == EMenuSection::VERSUS;
}

bool MainMenuUI::IsClassSelectorShown() const {
    return CanvasShown(m_classSelectorCanvas);
}

// Prefers the fighter set directly on the menu and falls back to the one owned by the menu
// fighter. The result can be null early on and can appear later, so callers ask again each time
// instead of keeping it.
FightCharacter* MainMenuUI::GetMenuFighter() const {
    if (FightCharacter* fighter = m_fightChar.Get())
        return fighter;
    const MainMenuFighter* owner = m_menuFighter.Get();
    return owner ? owner->GetFighter() : nullptr;
}

// Finishes at once when there is no menu fighter, so a caller that awaits it is not held up.
Platform::Task<void> MainMenuUI::RenderPlayerCharacterSequence() {
    if (MainMenuFighter* owner = m_menuFighter.Get())
        co_await owner->RenderPlayerCharacterSequence();
}

Platform::Task<void> MainMenuUI::RenderEnemyCharacterSequence() {
    if (InitSequence* sequence = InitSequence::Instance())
        co_await sequence->RenderEnemyCharacter();
}

void MainMenuUI::ShowTalentsScreen() {
    TalentsUI* talents = m_talentsUI.Get();
    if (!talents) {
        Platform::Log::Warning(K_TAG, "no talents screen in the menu");
        return;
    }
    talents->Show(true);
    talents->InitializeTalents();
}

// The level is checked before the timer, so a player below the minimum is traced as "locked"
// whatever the timer says.
void MainMenuUI::OpenForge() {
    if (CharacterManager::Player.Level < K_FORGE_MIN_LEVEL) {
        Platform::Trace::Emit("forge", {{"event", "locked"}});
        return;
    }
    // Zero still counts as waiting: with 30 or 0 seconds left the forge stays shut, and only a
    // negative value lets the player in.
    if (GameState::GetSecondsUntilForgeAvailable() >= 0) {
        Platform::Trace::Emit("forge", {{"event", "waiting"}});
        return;
    }
    ForgeManager* forge = m_forgeManager.Get();
    if (!forge) {
        Platform::Log::Warning(K_TAG, "no forge in the menu");
        return;
    }
    forge->OpenForge();
}

void MainMenuUI::OnTalentsDoneButtonClicked() {
    if (TalentsUI* talents = m_talentsUI.Get())
        talents->ApplyAndSavePlayer(talents->m_talentsChanged);
}

void MainMenuUI::ShowLevelUpAnimation() {
    FightCharacter* fighter = GetMenuFighter();
    if (!fighter)
        return;
    if (auto* particles = fighter->m_levelUpParticles.Get())
        particles->Play(true);
    if (auto animator = fighter->GetComponent<Platform::Anim::Animator>())
        animator->SetTrigger("levelUp");
}

void MainMenuUI::OnDropDownMenuButtonClicked() {
    if (DropDownMenuUI* bar = m_dropDownMenuUI.Get())
        bar->ToggleShow(bar->IsDown(), false);
}

// ---- each frame -------------------------------------------------------------

void MainMenuUI::Update() {
    // The back key comes before the tutorial test further down because BackKeyBlocked has its own.
    // The turntables are eased before the pointer is read, so a press in this frame holds its
    // model from the next frame on.
    HandleBackKey();
    KeepFighterHome();
    TurnBack(PlayerPivot(), m_rotatingPlayer.Get() != nullptr, m_player,
             m_timeBeforePlayerRotationLerp, false);
    if (m_currentMenuSection == EMenuSection::VERSUS)
        TurnBack(EnemyPivot(), m_rotatingEnemy.Get() != nullptr, m_enemy,
                 m_timeBeforeEnemyRotationLerp, true);
    FightCharacter* fighter = GetMenuFighter();
    if (!fighter || !fighter->GetGameObject().ActiveInHierarchy() ||
        GlobalInfo::GetInstance().IsTutorialInProcess)
        return;
    ReadPointer();
}

// Collects the states in which the back key must do nothing: a running tutorial, an explicit
// block, the waiting and update screens, and a fight being prepared in the arena.
bool MainMenuUI::BackKeyBlocked() const {
    const GlobalInfo& info = GlobalInfo::GetInstance();
    if (info.IsTutorialInProcess || info.BlockBack)
        return true;
    if (WaitingUI* waiting = WaitingUI::GetInstance(); waiting && waiting->IsActive())
        return true;
    if (GameUpdateCheckerUI* update = GameUpdateCheckerUI::GetInstance();
        update && update->IsScreenActive())
        return true;
    if (const ArenaModeScreen* arena = m_arenaModeScreen.Get(); arena && arena->isPreparingFight)
        return true;
    // The class choice itself cannot be left with the back key, but a pop-up lying on top of it
    // can still be closed. With no screen controller to ask, the key stays blocked.
    if (CanvasShown(m_classSelectorCanvas)) {
        ScreenControllerUI* screens = ScreenControllerUI::GetInstance();
        if (!screens || !screens->IsPopUpOnTop())
            return true;
    }
    return false;
}

// The menu closes nothing itself: it fires the close signal and leaves the reaction to the
// listeners.
void MainMenuUI::HandleBackKey() {
    if (!Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE) || BackKeyBlocked())
        return;
    SignalBus<SignalScreenClose>::Fire({});
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
}

// Draws the fighter back to its recorded position a little each frame, so drift left by other
// animations fades instead of snapping. It does so only in the "Idle" state; in any other state
// the animation may move the fighter freely.
void MainMenuUI::KeepFighterHome() {
    FightCharacter* fighter = GetMenuFighter();
    if (!fighter)
        return;
    Platform::Transform& t = fighter->GetTransform();
    if (!m_playerPositionKnown) {
        // The fighter appears after the menu woke: its first place is home,
        // on the player's turntable.
        if (!t.GetParent())
            if (GameObject* pivot = m_playerPivot.Get())
                t.SetParent(&pivot->GetTransform(), true);
        m_playerPosition = t.GetPosition();
        m_playerPositionKnown = true;
    }
    auto animator = fighter->GetComponent<Platform::Anim::Animator>();
    if (!animator || !animator->GetGameObject().ActiveInHierarchy() ||
        !animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        return;
    // The share of the remaining distance covered in this frame. With a product of 0.1 a fighter 2
    // units away moves 0.2 units; a long frame that gives 1.5 is cut to 1, so it lands on the home
    // position and does not overshoot.
    const float k = std::clamp(Platform::Time::DeltaTime() * K_HOME_PULL, 0.0f, 1.0f);
    const glm::vec3 at = t.GetPosition();
    t.SetPosition(at + (m_playerPosition - at) * k);
}

// The turntable is whatever the fighter is parented to at the moment, looked up on each call. It
// is null without a fighter or a parent, which TurnBack and Press both accept.
GameObject* MainMenuUI::PlayerPivot() const {
    FightCharacter* fighter = GetMenuFighter();
    Platform::Transform* parent = fighter ? fighter->GetTransform().GetParent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

GameObject* MainMenuUI::EnemyPivot() const {
    const ArenaModeScreen* arena = m_arenaModeScreen.Get();
    const FightCharacter* enemy = arena ? arena->enemy.Get() : nullptr;
    Platform::Transform* parent = enemy ? enemy->GetTransform().GetParent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

// Brings a released turntable back to its rest angle in two phases: it first waits until the timer
// reaches wait, then eases until table.t reaches 1. While the model is held nothing advances, and
// Release supplies a new table, so touching a model again starts the wait from the beginning.
void MainMenuUI::TurnBack(GameObject* pivot, bool held, Turntable& table, float wait, bool slerp) {
    if (!pivot || held)
        return;
    Platform::Transform& t = pivot->GetTransform();
    const glm::vec3 angles = t.GetLocalEulerAngles();
    // The band decides whether a model turns back at all; a turn that began
    // runs until its progress reaches 1, where the model is exactly at rest
    // (stopping at the band's edge would leave it up to half a degree off).
    if (!table.easing) {
        // A table whose progress has reached 1 is finished and stays so until Release replaces it.
        if (table.t >= 1.0f || std::abs(angles.y - table.rest) <= K_REST_BAND)
            return;
        if (table.timer < wait) {
            table.timer += Platform::Time::DeltaTime();
            return;
        }
        table.easing = true;
    }
    const glm::vec3 rest{0.0f, table.rest, 0.0f};
    const float weight = MathUtils::Smoothstep(table.t);
    // The weight applies to the current angle, not to the one the turn began with, so the steps
    // build on each other: from 200 towards a rest of 180, a weight of 0.25 gives 195, and a
    // weight of 0.5 in the next frame gives 187.5. For pure yaw angles of the same sign, Slerp
    // yields the same values as the linear form.
    t.SetLocalEulerAngles(slerp ? Slerp(angles, rest, weight) : angles + (rest - angles) * weight);
    table.t += Platform::Time::DeltaTime() / K_EASE_SECONDS;
    // Sets the rest angle outright, which removes what rounding or a long last frame would leave,
    // and ends the easing.
    if (table.t >= 1.0f) {
        t.SetLocalEulerAngles(rest);
        table.easing = false;
    }
}

// Translates touch or mouse into the same three calls, Press, Drag and Release, of which only the
// horizontal position matters. With touch input only the first touch is read.
void MainMenuUI::ReadPointer() {
    if (m_touchInput) {
        if (Platform::Input::TouchCount() == 0)
            return;
        const Platform::Touch touch = Platform::Input::GetTouch(0);
        switch (touch.phase) {
            case Platform::ETouchPhase::BEGAN:
                Press(touch.position.x);
                break;
            case Platform::ETouchPhase::MOVED:
                Drag(touch.position.x);
                break;
            case Platform::ETouchPhase::ENDED:
                Release();
                break;
            case Platform::ETouchPhase::STATIONARY:
            case Platform::ETouchPhase::CANCELED:
                break;
        }
        return;
    }
    const float x = Platform::Input::MousePosition().x;
    // The frame in which the button goes down counts as a press and not also as a drag. The
    // release is tested on its own, so a button that goes down and up within one frame still
    // reaches Release.
    if (Platform::Input::GetMouseButtonDown(0))
        Press(x);
    else if (Platform::Input::GetMouseButton(0))
        Drag(x);
    if (Platform::Input::GetMouseButtonUp(0))
        Release();
}

// Decides by the horizontal position which model the pointer takes hold of. A press outside the
// zones holds neither, and the drag that follows turns nothing. While the arena prepares a fight,
// presses are ignored.
void MainMenuUI::Press(float x) {
    if (const ArenaModeScreen* arena = m_arenaModeScreen.Get(); arena && arena->isPreparingFight)
        return;
    const float w = static_cast<float>(Platform::Application::ScreenWidth());
    GameObject* player = PlayerPivot();
    // The bounds are shares of the screen width and exclusive. At a width of 1920 the player's
    // zone lies between 240 and 825.6, and the enemy's below between 1190.4 and 1574.4; the zones
    // do not overlap, so one press cannot match both.
    m_rotatingPlayer =
        (player && x > 0.125f * w && x < 0.43f * w) ? Ref<GameObject>(*player) : Ref<GameObject>();
    if (m_currentMenuSection == EMenuSection::VERSUS && (!m_touchInput || !m_rotatingEnemy)) {
        GameObject* enemy = EnemyPivot();
        m_rotatingEnemy =
            (enemy && x > 0.62f * w && x < 0.82f * w) ? Ref<GameObject>(*enemy) : Ref<GameObject>();
    }
    // Both positions start at the press, so the first drag measures from there and the model does
    // not jump by the distance from an earlier gesture.
    m_mouseCurrentPos = m_mouseLastPos = x;
}

// Turns the held models by the distance moved since the last call, scaled by the frame time and
// K_DRAG_DEGREES. Moving from 500 to 520 contributes 20 pixels; moving back contributes a negative
// step and turns the other way.
void MainMenuUI::Drag(float x) {
    if (const ArenaModeScreen* arena = m_arenaModeScreen.Get(); arena && arena->isPreparingFight)
        return;
    m_mouseCurrentPos = x;
    const float step = (x - m_mouseLastPos) * Platform::Time::DeltaTime() * K_DRAG_DEGREES;
    for (GameObject* pivot : {m_rotatingPlayer.Get(), m_rotatingEnemy.Get()}) {
        if (!pivot)
            continue;
        Platform::Transform& t = pivot->GetTransform();
        glm::vec3 angles = t.GetLocalEulerAngles();
        angles.y += step;
        t.SetLocalEulerAngles(angles);
    }
    // Advances even when nothing is held, so each step covers only the newest movement and not the
    // whole way since the press.
    m_mouseLastPos = x;
}

// Lets go of the held model and gives it a new table with its rest angle. That clears the progress
// of any earlier turn, and TurnBack starts over with its wait.
void MainMenuUI::Release() {
    if (m_rotatingPlayer) {
        m_player = Turntable{K_PLAYER_REST_YAW};
        m_rotatingPlayer.Reset();
        return;
    }
    if (m_rotatingEnemy) {
        m_enemy = Turntable{K_ENEMY_REST_YAW};
        m_rotatingEnemy.Reset();
    }
}

// ---- leaving the application ------------------------------------------------

void MainMenuUI::SaveEquipmentOnLeave() {
    if (m_currentMenuSection != EMenuSection::INVENTORY)
        return;
    InventoryUI* inventory = m_inventoryUI.Get();
    FightCharacter* fighter = GetMenuFighter();
    if (inventory && inventory->m_changesMade && fighter && fighter->RightPObject())
        inventory->CheckEquipmentChanges(EObjectSlot::UNKNOWN, "");
}

// Focus loss and pause both lead to the same save, as either may be the signal that the player has
// left. Gaining focus and resuming do nothing.
void MainMenuUI::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus)
        SaveEquipmentOnLeave();
}

void MainMenuUI::OnApplicationPause(bool paused) {
    if (paused)
        SaveEquipmentOnLeave();
}

}  // namespace Korvane
