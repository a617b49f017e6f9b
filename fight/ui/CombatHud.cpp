/*
 * Builds the fight's interface in code: start banner, in-fight HUD, level-up pop-up, results
 * screen and the question that cancels a chain. Build is the way in; it registers the templates
 * first, then creates each part and hands the references to CombatUI, CombatEndUI and the combat
 * controller, which work with them afterwards. Button listeners keep a handle or look the
 * controller up at the press, so a press whose target has gone does nothing. Labels are written as
 * "#key" and translated in a last walk over the finished canvases, so a label added after that
 * walk keeps its raw key.
 */
#include "fight/ui/CombatHud.h"

#include "combat/CombatController.h"
#include "combat/CombatScene.h"
#include "combat/FightCharacter.h"
#include "connection/notifications/InternalNotificationUI.h"
#include "creation/ActivateAndBlendIn.h"
#include "fight/SkillButton.h"
#include "fight/ui/AutoCombatBackHelper.h"
#include "fight/ui/CombatBuffManagerUI.h"
#include "fight/ui/CombatEndUI.h"
#include "fight/ui/CombatPlayerInfoUI.h"
#include "fight/ui/CombatReplayUI.h"
#include "fight/ui/CombatStartUI.h"
#include "fight/ui/CombatUI.h"
#include "fight/ui/ExperienceIncreasingText.h"
#include "fight/ui/PopupLvlUpUI.h"
#include "fight/ui/ScrollerCombatRewardsShowcase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/TabButton.h"
#include "items/ItemTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::CombatHud {
namespace {

using Platform::GameObject;
using Platform::Ref;
namespace UIFactory = Platform::UIFactory;

// Canvas orders: the results lie over the HUD, and the pop-ups over the results. The start banner
// shares the HUD's order, and the level-up pop-up shares that of the cancel question.
constexpr int K_HUD_ORDER = 20;
constexpr int K_END_ORDER = 30;
constexpr int K_POPUP_ORDER = 40;

Ref<GameObject> Self(GameObject& object) {
    return Ref<GameObject>(object);
}

// Labels built with a "#key" show that key's text and follow the language.
void LocalizeLabels(GameObject& root) {
    // Panels and button groups are already switched off when this walk runs, hence the argument
    // that takes in inactive children.
    for (const auto& text : root.GetComponentsInChildren<Platform::Text>(true)) {
        // Copied before SetText replaces the label, because the key is still needed for the
        // component added below.
        const std::string key = text->GetText();
        // An empty text or a lone "#" is no key. "x1.5" and "+0" are left as they are, while "#OK"
        // is looked up.
        if (key.size() < 2 || key[0] != '#')
            continue;
        text->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
        text->GetGameObject().AddComponent<Localization::LocalizedUIText>()->localizationKey = key;
    }
}

// Shared body of the six floating fight texts. The "-1" is only a starting text, and each template
// differs from the others by its colour alone.
void FloatingText(GameObject& root, Platform::Color colour) {
    Platform::RectTransform::Require(root)->SetSizeDelta({200, 80});
    auto text = UIFactory::CreateText("Text", Self(root), "-1", 48, {200, 80});
    text->SetColor(colour);
    // The numbers float over the HUD, so they must not catch taps meant for what lies beneath.
    text->SetRaycastTarget(false);
}

// An empty button gives an empty reference instead of being dereferenced.
Ref<GameObject> ButtonObject(const Ref<Platform::Button>& button) {
    return button ? Ref<GameObject>(button->GetGameObject()) : Ref<GameObject>();
}

// A button whose press calls action on the results screen, if it still lives.
Ref<Platform::Button> EndButton(const char* name, const Ref<GameObject>& parent, const char* label,
                                const Ref<CombatEndUI>& screen, void (CombatEndUI::*action)()) {
    auto button = UIFactory::CreateButton(name, parent, "GUI/ButtonBlue", label, {300, 90});
    // The member pointer lets one helper serve the different end buttons; the handle is resolved
    // at the press, not when the button is built.
    button->onClick.AddPersistentListener([screen, action] {
        if (CombatEndUI* s = screen.Get())
            (s->*action)();
    });
    return button;
}

// Builds one fighter's name, health bars and class badges. Index 0 is the player and 1 the enemy,
// and the index also decides which way the bars slide.
Ref<CombatPlayerInfoUI> Panel(const char* name, const Ref<GameObject>& parent, int index,
                              FightCharacter* fighter, float x) {
    auto panel = UIFactory::CreateRect(name, parent, {700, 120});
    panel->GetTransform().SetLocalPosition({x, 470, 0});
    auto name_ = UIFactory::CreateText("Name", panel, "", 36, {500, 50});
    // Both bars are 600 wide, the same figure as the slide limits below, so at its limit a bar has
    // moved by its full width. Change one figure and the other must follow.
    auto red = UIFactory::CreateImage("HPBarRed", panel, "GUI/BarRed", {600, 30});
    auto green = UIFactory::CreateImage("HPBarGreen", panel, "GUI/BarGreen", {600, 30});
    auto knight = UIFactory::CreateImage("KnightBadge", panel, "GUI/ClassKnight", {60, 60});
    auto warrior = UIFactory::CreateImage("WarriorBadge", panel, "GUI/ClassWarrior", {60, 60});
    auto assassin = UIFactory::CreateImage("AssassinBadge", panel, "GUI/ClassAssassin", {60, 60});
    // All three badges start hidden, so none shows a class before one has been chosen.
    for (auto* badge : {knight.Get(), warrior.Get(), assassin.Get()})
        badge->GetGameObject().SetActive(false);
    auto info = panel->AddComponent<CombatPlayerInfoUI>();
    info->m_charIndex = index;
    // A scene may come without this fighter; the panel is still built and its reference stays
    // unset.
    if (fighter)
        info->m_fightChar = Ref<FightCharacter>(*fighter);
    info->m_name = name_;
    info->m_HPBarGreen = green;
    info->m_HPBarRed = red;
    info->m_knightClassGO = Ref<GameObject>(knight->GetGameObject());
    info->m_warriorClassGO = Ref<GameObject>(warrior->GetGameObject());
    info->m_assassinClassGO = Ref<GameObject>(assassin->GetGameObject());
    // The bars slide out toward the panel's outer edge as health goes.
    info->m_HPBarLimits = index == 0 ? glm::vec2{-600, 0} : glm::vec2{600, 0};
    return info;
}

// Builds the leave button, the manual and auto tabs and the three speed tabs, then hands them to
// the controller if the scene has one.
void BuildInGameControls(const CombatScene::Objects& scene, const Ref<GameObject>& canvas) {
    CombatController* controller = scene.controller;
    auto ingame = UIFactory::CreateStretched("InGameUI", canvas);
    auto autoControl = UIFactory::CreateRect("AutoCombatControl", ingame, {420, 90});
    autoControl->GetTransform().SetLocalPosition({700, -470, 0});
    auto speed = UIFactory::CreateRect("CombatSpeed", ingame, {420, 90});
    speed->GetTransform().SetLocalPosition({700, -370, 0});
    auto leave =
        UIFactory::CreateButton("LeaveButton", ingame, "GUI/ButtonRed", "#LEAVE", {200, 90});
    leave->GetTransform().SetLocalPosition({-850, 470, 0});
    // The controller is looked up at the press instead of being captured from the scene, so the
    // listener never holds a raw pointer to it.
    leave->onClick.AddPersistentListener([] {
        if (CombatController* combat = CombatController::GetInstance())
            combat->LeaveCombat();
    });

    std::vector<Ref<TabButton>> controlTabs;
    const char* controlNames[] = {"ManualButton", "AutoButton"};
    for (int i = 0; i < 2; ++i) {
        auto button = UIFactory::CreateButton(controlNames[i], autoControl, "GUI/Tab",
                                              i == 0 ? "#MANUAL" : "#AUTO", {200, 90});
        // Gives x -105 for the first tab and 105 for the second; at 200 wide they stand 10 apart.
        button->GetTransform().SetLocalPosition({-105.0f + 210.0f * static_cast<float>(i), 0, 0});
        auto tab = button->GetGameObject().AddComponent<TabButton>();
        tab->ownButton = button;
        tab->imageToChange = button->GetGameObject().GetComponent<Platform::Image>();
        tab->selectedSprite = "GUI/TabSelected";
        tab->unselectedSprite = "GUI/Tab";
        // The index is captured by value because the loop variable is gone by the time of a press.
        // 0 asks for manual, 1 for auto.
        button->onClick.AddPersistentListener([i] {
            if (CombatController* combat = CombatController::GetInstance())
                combat->OnPressAutoCombatControl(i);
        });
        // A tab's place in the vector equals the index its button sends, so the order here must
        // not change on its own.
        controlTabs.push_back(tab);
    }
    std::vector<Ref<TabButton>> speedTabs;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Speed" + std::to_string(i);
        // These labels carry no "#", so the localisation walk leaves them alone.
        const char* labels[] = {"x1", "x1.5", "x2"};
        auto button = UIFactory::CreateButton(name, speed, "GUI/Tab", labels[i], {130, 90});
        // Places the three tabs at -140, 0 and 140; at 130 wide they leave gaps of 10 within the
        // 420 of the row.
        button->GetTransform().SetLocalPosition({-140.0f + 140.0f * static_cast<float>(i), 0, 0});
        auto tab = button->GetGameObject().AddComponent<TabButton>();
        tab->ownButton = button;
        tab->imageToChange = button->GetGameObject().GetComponent<Platform::Image>();
        tab->selectedSprite = "GUI/TabSelected";
        tab->unselectedSprite = "GUI/Tab";
        // What is sent is the tab's index, not the factor on its label: "x1.5" sends 1.
        button->onClick.AddPersistentListener([i] {
            if (CombatController* combat = CombatController::GetInstance())
                combat->OnPressCombatSpeed(i);
        });
        speedTabs.push_back(tab);
    }
    // Without a controller the controls are still built, only not handed over.
    if (controller) {
        controller->m_ingameUI = ingame;
        controller->m_autoCombatControlGO = autoControl;
        controller->m_autoCombatControlTabButtons = controlTabs;
        controller->m_combatSpeedGO = speed;
        controller->m_combatSpeedTabButtons = speedTabs;
        controller->m_leaveCombatButton = ButtonObject(leave);
    }
}

// Builds the results screen with each of its button layouts, all switched off, and returns the
// component that runs them. The order of creation matters inside a layout, since later siblings
// lie over earlier ones.
Ref<CombatEndUI> BuildResults(const CombatScene::Objects& scene, const Ref<GameObject>& canvas,
                              const Ref<PopupLvlUpUI>& popup) {
    (void)popup;
    auto root = UIFactory::CreateStretched("CombatEnd", canvas);
    auto end = root->AddComponent<CombatEndUI>();
    end->m_victoryText = UIFactory::CreateText("VictoryText", root, "#VICTORY", 80, {800, 100});
    end->m_defeatText = UIFactory::CreateText("DefeatText", root, "#DEFEAT", 80, {800, 100});
    end->m_summaryText = UIFactory::CreateText("SummaryText", root, "#SUMMARY", 60, {800, 100});
    end->m_resultText = UIFactory::CreateText("ResultText", root, "", 40, {1200, 60});
    end->m_logFightIdText = UIFactory::CreateText("LogFightIdText", root, "", 24, {600, 40});
    // The three headings share one place, so only one of them can be shown legibly at a time.
    for (auto* text : {end->m_victoryText.Get(), end->m_defeatText.Get(), end->m_summaryText.Get()})
        text->GetTransform().SetLocalPosition({0, 380, 0});
    end->m_resultText->GetTransform().SetLocalPosition({0, 280, 0});
    end->m_logFightIdText->GetTransform().SetLocalPosition({-700, -500, 0});
    auto score = UIFactory::CreateRect("TowerEventScore", root, {300, 60});
    end->m_towerEventScore = score;
    end->m_towerEventScoreText = UIFactory::CreateText("Text", score, "", 40, {300, 60});
    end->m_loadingWheel =
        Ref<GameObject>(UIFactory::CreateImage("LoadingWheel", root, "GUI/LoadingWheel", {120, 120})
                            ->GetGameObject());

    // Rewards: a horizontal row of tiles.
    auto rewards = UIFactory::CreateRect("Rewards", root, {1400, 260});
    auto content = UIFactory::CreateRect("Content", rewards, {1400, 260});
    auto scroll = rewards->AddComponent<Platform::ScrollRect>();
    auto showcase = rewards->AddComponent<ScrollerCombatRewardsShowcase>();
    // The tiles are given by template name, not built here; Build registers those templates before
    // it calls this function.
    showcase->m_stackableTileTemplate = ItemTemplates::K_STACKABLE_TILE;
    showcase->m_itemTileTemplate = ItemTemplates::K_ITEM_TILE;
    showcase->m_container = content;
    showcase->m_scrollRect = scroll;
    end->m_combatRewardsShowcaseGO = rewards;

    auto experience = UIFactory::CreateRect("Experience", root, {500, 80});
    experience->GetTransform().SetLocalPosition({0, 180, 0});
    auto title = UIFactory::CreateText("Title", experience, "#EXPERIENCE", 36, {300, 60});
    auto gained = UIFactory::CreateText("GainedText", experience, "+0", 40, {200, 60});
    auto copy = UIFactory::CreateText("CopyText", experience, "+0", 40, {200, 60});
    auto showExperience = experience->AddComponent<ExperienceIncreasingText>();
    showExperience->m_titleExperienceGO = Ref<GameObject>(title->GetGameObject());
    showExperience->m_gainedExpText = gained;
    showExperience->m_copyText = copy;
    // Called last, once the title and both texts are in place.
    showExperience->Initialize();
    end->m_experienceGO = experience;

    auto bottom = UIFactory::CreateRect("BottomButtons", root, {1600, 120});
    bottom->GetTransform().SetLocalPosition({0, -420, 0});
    end->m_bottomButtons = bottom;
    // The listeners below copy this handle, so none of them keeps the screen alive by a raw
    // pointer or reaches it after it has gone.
    const Ref<CombatEndUI> screen = end;

    auto campaign = UIFactory::CreateStretched("CampaignButtons", bottom);
    end->campaignButtonsLayout = campaign;
    auto back =
        EndButton("BackButton", campaign, "#BACK", screen, &CombatEndUI::OnBackButtonPressed);
    auto replay =
        EndButton("ReplayButton", campaign, "#REPEAT", screen, &CombatEndUI::OnRepeatButtonPressed);
    auto next =
        EndButton("NextButton", campaign, "#NEXT", screen, &CombatEndUI::OnNextButtonPressed);
    auto plain = EndButton("NextNoEnergyButton", campaign, "#NEXT", screen,
                           &CombatEndUI::OnNextNoEnergyButtonPressed);
    // No listener is added, and that is what keeps this button without effect:
    // SetEndButtonsInteractable(true) reaches it too and would undo the line that makes it
    // non-interactable.
    auto disabled = UIFactory::CreateButton("NextNoEnergyDisabledButton", campaign,
                                            "GUI/ButtonGrey", "#NEXT", {300, 90});
    disabled->SetInteractable(false);
    // The same buttons are kept in two forms: here as objects, which can be shown or hidden, and
    // below as Button components, which can be held while a fight is asked for.
    end->m_backButton = ButtonObject(back);
    end->m_replayNodeButton = ButtonObject(replay);
    end->m_nextNodeButton = ButtonObject(next);
    end->m_nextNodeNoEnergyButton = ButtonObject(plain);
    end->m_nextNodeNoEnergyDisabledButton = ButtonObject(disabled);
    // Three places 400 apart for buttons 300 wide, which leaves gaps of 100. The campaign buttons
    // are not positioned here themselves.
    end->m_transformsConditional = {glm::vec3{-400, 0, 0}, glm::vec3{0, 0, 0},
                                    glm::vec3{400, 0, 0}};
    end->m_repeatButton = replay;
    end->m_nextButton = next;
    end->m_nextNoEnergyButton = plain;
    end->m_nextNoEnergyDisabledButton = disabled;
    end->m_mainMenuButton = back;
    end->repeatAmountCost = replay->GetGameObject().AddComponent<CurrencyAmount>();
    end->nextAmountCost = next->GetGameObject().AddComponent<CurrencyAmount>();

    // The chain's row: first a full-screen tap area that cancels (under the
    // rest), then the counter, the countdown to the next fight with its
    // cost, the cancel hint, the stop text and the way back.
    auto chain = UIFactory::CreateStretched("AutoCombatButtons", bottom);
    end->campaignAutoCombatButtonsLayout = chain;
    auto cancelArea = UIFactory::CreateImage("CancelArea", chain, "", {1920, 1080});
    // Alpha 0 makes the area invisible, yet it still takes the taps its button needs.
    cancelArea->SetColor({0, 0, 0, 0});
    // The bottom row sits at -420, so 420 upward brings the 1920 by 1080 area back to the middle
    // of the screen. If the row moves, this offset has to move with it.
    cancelArea->GetTransform().SetLocalPosition({0, 420, 0});
    auto cancel = cancelArea->GetGameObject().AddComponent<Platform::Button>();
    cancel->onClick.AddPersistentListener([screen] {
        if (CombatEndUI* s = screen.Get())
            s->OnCancelAutoCombatButtonPressed();
    });
    end->m_cancelAutoCombatScreen = Ref<GameObject>(cancelArea->GetGameObject());
    end->m_autoCombatCountText = UIFactory::CreateText("CounterText", chain, "", 44, {600, 60});
    // Measured from the bottom row as well: 900 above -420 puts the counter at 480, near the top
    // of the screen.
    end->m_autoCombatCountText->GetTransform().SetLocalPosition({0, 900, 0});
    auto repeat = UIFactory::CreateRect("RepeatAutoCombat", chain, {600, 90});
    end->m_repeatAutoCombatGO = repeat;
    auto countdownText = UIFactory::CreateText("CountdownText", repeat, "", 40, {200, 60});
    countdownText->GetTransform().SetLocalPosition({-150, 0, 0});
    // The countdown sits on the row itself, the object that RequestNode and OnBackButtonPressed
    // hide to keep it from asking for a fight.
    auto countdown = repeat->AddComponent<Countdown>();
    countdown->countdownText = countdownText;
    // The next fight is the repeat action, asked as a player would.
    countdown->OnEndCountdown.AddPersistentListener([screen] {
        if (CombatEndUI* s = screen.Get())
            s->OnRepeatButtonPressed();
    });
    end->m_autoReplayCountdown = countdown;
    auto cost = UIFactory::CreateText("Cost", repeat, "", 36, {200, 60});
    cost->GetTransform().SetLocalPosition({150, 0, 0});
    end->repeatAutoCombatCost = cost->GetGameObject().AddComponent<CurrencyAmount>();
    // The cost text is a child of the row and not of the amount's own button, so it is handed over
    // explicitly.
    end->repeatAutoCombatCost->amountText = cost;
    end->m_pressScreenToCancelAutoCombatText =
        UIFactory::CreateText("CancelHintText", chain, "#autobattle_tap_to_cancel", 32, {900, 50});
    end->m_pressScreenToCancelAutoCombatText->GetTransform().SetLocalPosition({0, 90, 0});
    end->m_autoCombatSequenceNoEnergyOrSpaceText =
        UIFactory::CreateText("StopText", chain, "", 36, {1200, 50});
    end->m_autoCombatSequenceNoEnergyOrSpaceText->GetTransform().SetLocalPosition({0, 150, 0});
    // The reason for a stop is empty at first and starts hidden, as does the way back below; a
    // running chain begins with its countdown and the cancel hint.
    end->m_autoCombatSequenceNoEnergyOrSpaceText->GetGameObject().SetActive(false);
    end->m_backAutoCombatButton =
        EndButton("BackButton", chain, "#BACK", screen, &CombatEndUI::OnBackButtonPressed);
    end->m_backAutoCombatButton->GetGameObject().SetActive(false);
    // These texts lie over the cancel area. Were they raycast targets, a tap on the counter or the
    // hint would stop there and not cancel the chain.
    for (auto* text : {end->m_autoCombatCountText.Get(), countdownText.Get(), cost.Get(),
                       end->m_pressScreenToCancelAutoCombatText.Get(),
                       end->m_autoCombatSequenceNoEnergyOrSpaceText.Get()})
        text->SetRaycastTarget(false);
    auto arena = UIFactory::CreateStretched("ArenaButtons", bottom);
    end->arenaButtonsLayout = arena;
    EndButton("BackButton", arena, "#BACK", screen, &CombatEndUI::OnBackButtonPressed);

    auto tower = UIFactory::CreateStretched("TowerButtons", bottom);
    end->towerEventButtonsLayout = tower;
    end->m_towerEventBackButton =
        EndButton("BackButton", tower, "#BACK", screen, &CombatEndUI::OnBackButtonPressed);
    end->m_towerEventContinueButton = EndButton("ContinueButton", tower, "#CONTINUE", screen,
                                                &CombatEndUI::TowerEventContinuePressed);
    // One button under two names: the end button lists hold it twice, which is harmless because
    // both entries receive the same state.
    end->m_continueButton = end->m_towerEventContinueButton;
    // The label is looked up among the button's children, where the factory put it, so that the
    // text can be changed later.
    end->m_towerEventContinueButtonText =
        end->m_towerEventContinueButton->GetGameObject().GetComponentInChildren<Platform::Text>();
    end->towerEventContinueAmountCost =
        end->m_towerEventContinueButton->GetGameObject().AddComponent<CurrencyAmount>();
    // Two places for the back button: the middle when it stands alone, or -250 beside the continue
    // button at 250. At 300 wide the pair leaves a gap of 200.
    end->towerEventBackButtonTransforms = {glm::vec3{0, 0, 0}, glm::vec3{-250, 0, 0}};
    end->m_towerEventContinueButton->GetTransform().SetLocalPosition({250, 0, 0});

    // The tutorial's buttons stand apart from the bottom row: the first
    // tutorial fight shows them with no rewards to wait for.
    auto tutorial = UIFactory::CreateRect("TutorialButtons", root, {1600, 120});
    tutorial->GetTransform().SetLocalPosition({0, -420, 0});
    end->tutorialButtonsLayout = tutorial;
    end->m_tutorialBackButton = ButtonObject(
        EndButton("BackButton", tutorial, "#BACK", screen, &CombatEndUI::OnBackButtonPressed));
    end->m_tutorialReplayNodeButton = ButtonObject(EndButton(
        "ReplayButton", tutorial, "#REPEAT", screen, &CombatEndUI::OnRepeatButtonPressed));
    end->m_tutorialCustomizeButton =
        ButtonObject(EndButton("CustomizeButton", tutorial, "#CONTINUE", screen,
                               &CombatEndUI::OnTutorialCustomizeButtonPressed));
    // Only the first tutorial fight's texts show it; later fights before the
    // tutorial ends would find it over their back button.
    end->m_tutorialCustomizeButton->SetActive(false);
    end->repeatTutorialCost = end->m_tutorialReplayNodeButton->AddComponent<CurrencyAmount>();
    // No layout is visible until one is chosen for the fight just ended.
    for (auto* group : {campaign.Get(), chain.Get(), arena.Get(), tower.Get(), tutorial.Get()})
        group->SetActive(false);

    // Created after the button groups so that it covers them when shown. It is the blocker handed
    // to the server wait while a fight is asked for.
    auto block = UIFactory::CreateImage("BlockScreen", root, "GUI/Black", {1920, 1080});
    block->GetGameObject().SetActive(false);
    end->m_blockScreen = Ref<GameObject>(block->GetGameObject());

    auto backHelperObject = GameObject::Create("BackHelper", root);
    // CombatEndUI::Update compares the top screen's tag with this same string; change one without
    // the other and the back key no longer reaches the helper.
    backHelperObject->SetTag("CombatEnd");
    auto info = backHelperObject->AddComponent<ScreenTypeInfo>();
    auto backHelper = backHelperObject->AddComponent<CombatEndBackHelper>();
    backHelper->screenInfo = info;
    backHelper->combatEndUI = end;
    // Switched off once its references are set, so that a later activation runs OnEnable with the
    // screen info in place and announces the results screen.
    backHelperObject->SetActive(false);
    end->m_combatEndBackHelper = backHelper;

    // The controller receives the root object, not the component.
    if (scene.controller)
        scene.controller->m_endCombatUI = root;
    return end;
}

// The question over the results screen when a chain is cancelled during
// its countdown; the back key answers No.
void BuildAutoCombatQuestion(CombatEndUI& end) {
    // A canvas of its own at the pop-up order puts the question above the results, whose canvas
    // has a lower one.
    auto canvas = UIFactory::CreateCanvas("AutoCombatCancelCanvas", K_POPUP_ORDER);
    auto panelImage =
        UIFactory::CreateImage("Panel", Self(canvas->GetGameObject()), "GUI/Panel", {900, 500});
    const Ref<GameObject> panel(panelImage->GetGameObject());
    auto question = panel->AddComponent<AutoCombatBackHelper>();
    auto info = panel->AddComponent<ScreenTypeInfo>();
    // Marks the entry as a pop-up, as the level-up panel does, unlike the back helper, whose type
    // is left at its default.
    info->screenType = EScreenType::POP_UP;
    question->screenInfo = info;
    question->combatEndUI = Ref<CombatEndUI>(end);
    const Ref<AutoCombatBackHelper> self = question;
    // The close event is optional and empty by default, so it has to be created before a listener
    // can be added.
    info->onCloseEvent.emplace();
    // Closing the question takes the same path as the No button, so only an explicit Yes can take
    // the other one.
    info->onCloseEvent->AddPersistentListener(*question, [self] {
        if (AutoCombatBackHelper* q = self.Get())
            q->OnNoPress();
    });
    auto text =
        UIFactory::CreateText("QuestionText", panel, "#autobattle_cancel_question", 40, {800, 160});
    text->GetTransform().SetLocalPosition({0, 80, 0});
    auto yes = UIFactory::CreateButton("YesButton", panel, "GUI/ButtonBlue", "#YES", {300, 90});
    yes->GetTransform().SetLocalPosition({-180, -150, 0});
    yes->onClick.AddPersistentListener([self] {
        if (AutoCombatBackHelper* q = self.Get())
            q->OnYesPress();
    });
    auto no = UIFactory::CreateButton("NoButton", panel, "GUI/ButtonRed", "#NO", {300, 90});
    no->GetTransform().SetLocalPosition({180, -150, 0});
    no->onClick.AddPersistentListener([self] {
        if (AutoCombatBackHelper* q = self.Get())
            q->OnNoPress();
    });
    panel->SetActive(false);
    end.m_autoCombatBackHelper = question;
    // Done here because Build's closing walk does not include this canvas.
    LocalizeLabels(canvas->GetGameObject());
}

// Builds the level-up panel, hidden, on a canvas of its own. The returned component sits on the
// panel, which is why Build has to step up to the parent to find the canvas.
Ref<PopupLvlUpUI> BuildLevelUpPopup() {
    auto canvas = UIFactory::CreateCanvas("LevelUpCanvas", K_POPUP_ORDER);
    auto panelImage =
        UIFactory::CreateImage("Panel", Self(canvas->GetGameObject()), "GUI/Panel", {900, 500});
    const Ref<GameObject> panel(panelImage->GetGameObject());
    // On the panel itself: it announces the pop-up whenever the panel shows.
    auto popup = panel->AddComponent<PopupLvlUpUI>();
    // Despite its name this holds the panel, not the canvas object, so what the pop-up switches is
    // the panel it sits on.
    popup->m_canvas = panel;
    popup->m_mainText = UIFactory::CreateText("MainText", panel, "", 44);
    popup->m_talentPointsLeftText = UIFactory::CreateText("TalentPointsText", panel, "", 32);
    auto info = panel->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    popup->screenInfo = info;
    auto ok = UIFactory::CreateButton("OkButton", panel, "GUI/ButtonBlue", "#OK");
    const Ref<PopupLvlUpUI> self = popup;
    ok->onClick.AddPersistentListener([self] {
        if (PopupLvlUpUI* p = self.Get())
            p->Hide();
    });
    // Hidden only after the component, its texts and the screen info are all connected.
    panel->SetActive(false);
    return popup;
}

}  // namespace

// Registers the pieces that are created by name during a fight. Each function receives a root and
// fills it, so what it captures must be held by value and outlive this call.
void RegisterTemplates() {
    // The reward tiles are the item screens' own.
    ItemTemplates::Register();
    Platform::Prefabs::Register(K_SKILL_BUTTON, [](GameObject& root) {
        Platform::RectTransform::Require(root)->SetSizeDelta({150, 150});
        auto image = root.AddComponent<Platform::Image>();
        auto button = root.AddComponent<Platform::Button>();
        auto cooldown =
            UIFactory::CreateImage("Cooldown", Self(root), "GUI/SkillCooldown", {150, 150});
        // The cooldown image covers the whole button, so it must let taps through to it.
        cooldown->SetRaycastTarget(false);
        // Over the button while no special attack is bound; a tap on it tells why.
        auto locked = UIFactory::CreateImage("Locked", Self(root), "GUI/SkillLocked", {150, 150});
        // The lock has a button of its own: it takes the tap in place of the skill button beneath
        // it.
        auto lockedButton = locked->GetGameObject().AddComponent<Platform::Button>();
        auto arrow =
            UIFactory::CreateImage("TutorialArrow", Self(root), "GUI/TutorialArrow", {80, 80});
        arrow->SetRaycastTarget(false);
        // The button reaches 75 above its middle and the arrow 40 below its own, so at 120 the
        // arrow's lower edge is at 80, clear of the button by 5.
        arrow->GetTransform().SetLocalPosition({0, 120, 0});
        arrow->GetGameObject().SetActive(false);
        // Over the button while the lesson keeps it out of reach.
        auto block = UIFactory::CreateImage("InvisibleBlock", Self(root), "", {150, 150});
        // Off at first; while on, it lies over the button and the lock, since it is created after
        // both.
        block->GetGameObject().SetActive(false);
        auto skill = root.AddComponent<SkillButton>();
        // Frame and picture are the same image on the root, so a change made through one shows in
        // the other.
        skill->m_imageFrame = image;
        skill->m_tutorialArrow = Ref<GameObject>(arrow->GetGameObject());
        skill->m_invisibleBlock = Ref<GameObject>(block->GetGameObject());
        skill->m_image = image;
        skill->m_button = button;
        skill->m_cooldownImage = cooldown;
        skill->m_lockedImage = Ref<GameObject>(locked->GetGameObject());
        skill->m_lockedButton = lockedButton;
        const Ref<SkillButton> handle = skill;
        // The listener is tied to the skill component and also checks a handle to it, so a press
        // after the component has gone does nothing.
        lockedButton->onClick.AddPersistentListener(*skill, [handle] {
            if (SkillButton* b = handle.Get())
                b->OnLockedButtonPress();
        });
    });
    const std::pair<const char*, Platform::Color> texts[] = {
        {K_TEXT_ENERGY, {0.3f, 0.6f, 1, 1}},        {K_TEXT_BLOCK, {0.8f, 0.8f, 0.8f, 1}},
        {K_TEXT_DAMAGE_PLAYER, {1, 0.3f, 0.3f, 1}}, {K_TEXT_DAMAGE_PLAYER_CRIT, {1, 0.1f, 0.1f, 1}},
        {K_TEXT_DAMAGE_ENEMY, {1, 1, 1, 1}},        {K_TEXT_DAMAGE_ENEMY_CRIT, {1, 0.8f, 0.2f, 1}},
    };
    for (const auto& [key, colour] : texts) {
        // A structured binding cannot be captured by a lambda before C++20, so the colour is
        // copied into a plain variable. The copy also lets the lambda outlive the table.
        const Platform::Color c = colour;
        Platform::Prefabs::Register(key, [c](GameObject& root) { FloatingText(root, c); });
    }
    Platform::Prefabs::Register(K_BUFF_ICON, [](GameObject& root) {
        Platform::RectTransform::Require(root)->SetSizeDelta({60, 60});
        auto sprite = root.AddComponent<Platform::Image>();
        sprite->SetRaycastTarget(false);
        auto overlay = UIFactory::CreateImage("Overlay", Self(root), "GUI/BuffOverlay", {60, 60});
        overlay->SetRaycastTarget(false);
        // The filled type allows a part of the overlay to be drawn, which a plain image of fixed
        // size could not show.
        overlay->SetType(Platform::Image::Type::Filled);
        auto icon = root.AddComponent<CombatBuffUI>();
        icon->m_sprite = sprite;
        icon->m_overlay = overlay;
    });
}

// Puts the fight's interface together in an order that matters: templates, banner, HUD, pop-up,
// results, question, then the CombatUI that refers to them, and the translation of labels last.
void Build(const CombatScene::Objects& scene) {
    RegisterTemplates();
    // The results screen's back key reads the scene's screen stack.
    GameObject::Create("ScreenController")->AddComponent<ScreenControllerUI>();

    // The banner has its own canvas, so it can be shown or hidden without touching the HUD.
    auto startCanvas = UIFactory::CreateCanvas("StartCombatCanvas", K_HUD_ORDER);
    auto start = startCanvas->GetGameObject().AddComponent<CombatStartUI>();
    start->ownCanvas = startCanvas;
    auto towerEvent =
        UIFactory::CreateRect("TowerEvent", Self(startCanvas->GetGameObject()), {800, 300});
    start->towerEvent = towerEvent;
    start->towerEventRoomOwner = UIFactory::CreateText("RoomOwner", towerEvent, "", 40);
    start->towerEventFloor = UIFactory::CreateText("Floor", towerEvent, "", 40);
    start->towerEventPoints = UIFactory::CreateText("Points", towerEvent, "", 40);
    // Switched off before the entrance is added below, so that the entrance cannot start while its
    // canvas group and lines are still unset.
    towerEvent->SetActive(false);
    // The tower's lines flicker in and fade up each time the banner shows them;
    // the banner takes no taps, so nothing waits on the entrance.
    auto entrance = towerEvent->AddComponent<ActivateAndBlendIn>();
    entrance->canvasGroup = towerEvent->AddComponent<Platform::CanvasGroup>();
    for (const Ref<Platform::Text>& line :
         {start->towerEventRoomOwner, start->towerEventFloor, start->towerEventPoints})
        entrance->gameObjects.emplace_back(line->GetGameObject());
    // A child of the canvas and not of the tower block, so hiding the tower's lines does not take
    // the skip button away.
    auto skip = UIFactory::CreateButton("SkipButton", Self(startCanvas->GetGameObject()),
                                        "GUI/ButtonGrey", "#SKIP", {200, 80});
    skip->GetTransform().SetLocalPosition({820, -460, 0});
    skip->onClick.AddPersistentListener([] {
        if (CombatController* combat = CombatController::GetInstance())
            combat->OnSkipEntryButtonPressed();
    });

    auto combatCanvas = UIFactory::CreateCanvas("CombatCanvas", K_HUD_ORDER);
    const Ref<GameObject> hudRoot(combatCanvas->GetGameObject());
    // The panels mirror each other at -560 and 560. At 700 wide they cover -910 to -210 and 210 to
    // 910, leaving 420 free in the middle.
    auto playerPanel = Panel("PlayerInfo", hudRoot, 0, scene.player, -560);
    auto enemyPanel = Panel("EnemyInfo", hudRoot, 1, scene.enemy, 560);
    auto bar = UIFactory::CreateRect("SkillBar", hudRoot, {600, 200});
    bar->GetTransform().SetLocalPosition({820, -300, 0});
    auto buffs = UIFactory::CreateRect("BuffIcons", hudRoot, {10, 10});
    auto buffManager = buffs->AddComponent<CombatBuffManagerUI>();
    // A template name, registered by RegisterTemplates above; the fields that follow name the
    // pictures for the separate effects.
    buffManager->m_buffTemplate = K_BUFF_ICON;
    buffManager->m_increaseDamage_BlindRage = "GUI/Buffs/BlindRage";
    buffManager->m_stun_Tremor = "GUI/Buffs/Tremor";
    buffManager->m_reduceDamage_DemoralizingHowl = "GUI/Buffs/DemoralizingHowl";
    buffManager->m_bleed = "GUI/Buffs/Bleed";
    buffManager->m_roll = "GUI/Buffs/Roll";
    BuildInGameControls(scene, hudRoot);

    auto popup = BuildLevelUpPopup();
    auto endCanvas = UIFactory::CreateCanvas("EndCombatCanvas", K_END_ORDER);
    auto results = BuildResults(scene, Self(endCanvas->GetGameObject()), popup);
    // The question needs the finished results screen: it keeps a handle to it and stores itself
    // there, so it can only be built afterwards.
    BuildAutoCombatQuestion(*results);

    auto hud = GameObject::Create("CombatUI")->AddComponent<CombatUI>();
    // Without a player in the scene the HUD is still built, and its fighter reference stays unset.
    if (scene.player)
        hud->m_fightChar = Ref<FightCharacter>(*scene.player);
    hud->m_combatCanvas = combatCanvas;
    hud->m_endCombatCanvas = endCanvas;
    hud->m_startCombatUI = start;
    hud->m_endCombatUI = results;
    hud->m_playerInfoUI = playerPanel;
    hud->m_enemyInfoUI = enemyPanel;
    // This and the text templates below are names, not objects; each matches a key registered at
    // the start of Build.
    hud->m_skillButtonTemplate = K_SKILL_BUTTON;
    hud->m_skillButtonParent = bar;
    hud->m_UITextEnergyTemplate = K_TEXT_ENERGY;
    hud->m_UITextBlockTemplate = K_TEXT_BLOCK;
    hud->m_UITextDamagePlayerTemplate = K_TEXT_DAMAGE_PLAYER;
    hud->m_UITextDamagePlayerCritTemplate = K_TEXT_DAMAGE_PLAYER_CRIT;
    hud->m_UITextDamageEnemyTemplate = K_TEXT_DAMAGE_ENEMY;
    hud->m_UITextDamageEnemyCritTemplate = K_TEXT_DAMAGE_ENEMY_CRIT;
    hud->m_popupLvlUpUI = popup;
    // The fight's in-game notices: a locked special attack, the server's.
    InternalNotificationUI::Create();
    // The walk comes last so that it meets each label of these canvases. The pop-up component sits
    // on its panel, so the panel's parent is the canvas; with no parent, the panel itself is
    // walked.
    for (auto* canvas :
         {&startCanvas->GetGameObject(), &combatCanvas->GetGameObject(),
          &endCanvas->GetGameObject(),
          popup->GetTransform().GetParent() ? &popup->GetTransform().GetParent()->GetGameObject()
                                            : &popup->GetGameObject()})
        LocalizeLabels(*canvas);
}

}  // namespace Korvane::CombatHud
