/*
 * Assembles the quests screen, the card template and the home widget in code, then hands each
 * component the objects it works with. Build is the entry point: it registers the card template,
 * makes the shared pop-ups, lays out the canvas, wires the model and the manager, and finishes
 * with BuildHome, which needs both. BuildCard runs later, when a card is instantiated from the
 * template. The small helpers in the anonymous namespace place an object and connect its parts.
 * Which button or label shows at a given moment is left to the components; only the starting state
 * is set here.
 */
#include "progression/quests/QuestsScreen.h"

#include <string>
#include <vector>

#include "connection/handlers/IObtainedPopUps.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/AdjustWidthOfHorizontalLayout.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/ProgressBarUpdater.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "items/ItemTemplates.h"
#include "menu/AdsManager.h"
#include "menu/SubscriptionUI.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/quests/QuestCardUI.h"
#include "progression/quests/QuestReward.h"
#include "progression/quests/QuestsHomeUI.h"
#include "progression/quests/QuestsManager.h"
#include "progression/quests/QuestsSlotsData.h"

namespace Korvane {
namespace {

using namespace Platform;

// The other canvases are placed relative to this: the membership offer at 30 lies over the quests
// screen at 20, and the fallback home canvas at 10 lies under it. Keep that order when changing
// the number.
constexpr int kScreenOrder = 20;

// One sprite per currency number, for reward icons.
std::vector<std::string> CurrencySprites() {
    // The position in the list is the currency number, so entry 3 is "GUI/Currencies/currency_3".
    // The loop includes CloneTool itself; a currency numbered above it would get no sprite until
    // the bound is moved.
    std::vector<std::string> sprites;
    for (int i = 0; i <= static_cast<int>(Currency::CloneTool); ++i)
        sprites.push_back("GUI/Currencies/currency_" + std::to_string(i));
    return sprites;
}

using UIFactory::ObjectOf;
using UIFactory::Place;

// Starts with empty text, since the owner of the label fills it in. The defaults suit one line of
// a card; longer texts pass their own size.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                glm::vec2 size = {380, 44}, int fontSize = 28) {
    return UIFactory::CreateLabel(name, parent, "", at, size, fontSize);
}

// Makes a 300 by 80 button. A label starting with '#' is a localization key and is replaced by its
// translation; others, such as "i", "?" or the empty string, stay as given. When wheel is passed,
// a hidden loading wheel is added as a child of the button and returned through it, so the wheel
// also disappears whenever the button is hidden.
Ref<Button> ActionButton(const char* name, const Ref<GameObject>& parent, const char* sprite,
                         const char* label, glm::vec2 at, Ref<GameObject>* wheel = nullptr) {
    auto button = UIFactory::CreateButton(name, parent, sprite, label, {300, 80});
    Place(ObjectOf(*button), at);
    if (auto text = button->GetGameObject().GetComponentInChildren<Text>(true))
        if (label[0] == '#')
            text->SetText(Localization::LocalizationManager::GetLocalizedValue(label));
    if (wheel) {
        auto image = UIFactory::CreateImage("LoadingWheel", ObjectOf(*button),
                                            "GUIUtils/LoadingWheel", {60, 60});
        // Without this the wheel would lie over the middle of its button and catch the touches
        // there.
        image->SetRaycastTarget(false);
        *wheel = ObjectOf(*image);
        (*wheel)->SetActive(false);
    }
    return button;
}

// The Countdown sits on the label's own object and writes into that label, so hiding the
// countdown's object hides the text with it.
Ref<Countdown> MakeCountdown(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto text = Label(name, parent, at);
    auto countdown = text->GetGameObject().AddComponent<Countdown>();
    countdown->countdownText = text;
    return countdown;
}

Ref<QuestReward> MakeReward(const Ref<GameObject>& parent, glm::vec2 at) {
    auto root = UIFactory::CreateRect("Reward", parent, {160, 60});
    Place(root, at);
    auto reward = root->AddComponent<QuestReward>();
    auto icon = UIFactory::CreateImage("Icon", root, "", {50, 50});
    icon->SetRaycastTarget(false);
    Place(ObjectOf(*icon), {-50, 0});
    auto amount = Label("Amount", root, {30, 0}, {110, 44});
    auto currency = root->AddComponent<CurrencyAmount>();
    currency->amountText = amount;
    currency->currencyImage = icon;
    currency->currencySprites = CurrencySprites();
    // The QuestReward and the CurrencyAmount share this one icon and each hold their own copy of
    // the same sprite list. Both lists must stay in currency order, or the icon would depend on
    // which of the two set it last.
    reward->_image = icon;
    reward->_possibleImages = CurrencySprites();
    reward->_currencyAmount = currency;
    return reward;
}

Ref<ProgressBar> MakeProgressBar(const Ref<GameObject>& parent, glm::vec2 at, glm::vec2 size) {
    auto back = UIFactory::CreateImage("ProgressBar", parent, "GUI/ProgressBack", size);
    back->SetRaycastTarget(false);
    Place(ObjectOf(*back), at);
    auto fill = UIFactory::CreateImage("Fill", ObjectOf(*back), "GUI/ProgressFill", {0, 0});
    fill->SetRaycastTarget(false);
    auto bar = back->GetGameObject().AddComponent<ProgressBar>();
    bar->fillRectTransform = Ref<RectTransform>(*fill->GetRectTransform());
    // The limits follow the width of the back image: 0 to 400 on a card, 0 to 520 on the home
    // widget. The fill starts at width 0, so a bar nobody has updated yet looks empty.
    bar->fillLimits = {0.0f, size.x};
    return bar;
}

// Template builder for one card, called with a bare root object. It fills every reference the
// QuestCardUI gets here, but sets no quest data and connects no button clicks; only the two
// countdowns are wired. A new child goes before the "Blocked" image, because later siblings are
// drawn over earlier ones.
void BuildCard(GameObject& root) {
    const Ref<GameObject> card(root);
    if (RectTransform* rect = RectTransform::Require(root))
        rect->SetSizeDelta({440, 760});
    root.AddComponent<Image>()->SetSprite("GUI/Quests/CardBackground");
    auto view = root.AddComponent<QuestCardUI>();
    Ref<QuestCardUI> self = view;

    auto picture = UIFactory::CreateImage("Image", card, "", {400, 260});
    picture->SetRaycastTarget(false);
    Place(ObjectOf(*picture), {0, 230});
    view->_image = picture;
    view->_questNameText = Label("Name", card, {0, 70}, {400, 50}, 34);
    view->_descriptionText = Label("Description", card, {0, 10}, {400, 70}, 24);
    view->_durationText = Label("Duration", card, {-110, -50}, {200, 44});
    view->_riskText = Label("Risk", card, {90, -50}, {160, 44});
    auto risk = UIFactory::CreateImage("RiskImage", card, "", {40, 40});
    risk->SetRaycastTarget(false);
    Place(ObjectOf(*risk), {190, -50});
    view->_riskImage = risk;
    // Ordered from low to high risk, so the position in the list carries the meaning.
    view->_riskSprites = {"GUI/Quests/risk_low", "GUI/Quests/risk_middle", "GUI/Quests/risk_high"};
    view->_levelNeededText = Label("LevelNeeded", card, {-170, -100}, {80, 44});
    view->_countdownText = Label("Status", card, {40, -100}, {300, 44});
    view->_countdown = MakeCountdown("Countdown", card, {0, -145});
    // The listener holds a Ref and tests it before the call, since the countdown can end after the
    // card is gone. The same pattern is used for the other listeners in these builders.
    view->_countdown->OnEndCountdown.AddPersistentListener(*view, [self] {
        if (self)
            self->CountdownEnded();
    });
    // Shares its place with the countdown above, so only one of the two should be visible at a
    // time; this one starts hidden. When it runs out, the card switches to its collect layout
    // without waiting for a server reply.
    view->_countdownToCompleteQuest = MakeCountdown("CompleteCountdown", card, {0, -145});
    view->_countdownToCompleteQuestText = view->_countdownToCompleteQuest->countdownText;
    view->_countdownToCompleteQuest->GetGameObject().SetActive(false);
    view->_countdownToCompleteQuest->OnEndCountdown.AddPersistentListener(*view, [self] {
        if (self)
            self->SetLayoutCollectReward();
    });
    view->_reward = MakeReward(card, {-110, -195});
    view->_currencyAmountText = Label("PackAmount", card, {20, -195}, {100, 44});
    view->infoButton = ActionButton("InfoButton", card, "GUI/InfoButton", "i", {160, -195});
    // ActionButton gives every button the same wide size, so the round info button is shrunk to 70
    // by 70 afterwards.
    if (RectTransform* rect = UIFactory::RectOf(ObjectOf(*view->infoButton)))
        rect->SetSizeDelta({70, 70});
    view->_progressBar = MakeProgressBar(card, {0, -245}, {400, 20});
    auto updater = root.AddComponent<ProgressBarUpdater>();
    updater->_progressBar = view->_progressBar;
    updater->_countdown = view->_countdownToCompleteQuest;
    // Starts disabled, like the hidden completion countdown it reads from, so the bar is not
    // driven while no quest is running on this card.
    updater->SetEnabled(false);
    view->_progressBarUpdater = updater;

    // All action buttons and the ad wait text are stacked on this one spot, and the card swaps
    // them by switching objects on and off. The local wheel is overwritten by each ActionButton
    // call that receives it, so it has to be copied into the view before the next button is made.
    const glm::vec2 actions{0, -315};
    Ref<GameObject> wheel;
    view->launchButton =
        ActionButton("LaunchButton", card, "GUIUtils/ButtonGreen", "#launch", actions, &wheel);
    view->_launchButtonLoadingWheel = wheel;
    view->launchButtonNoSubs = ActionButton("LaunchButtonNoSubs", card, "GUIUtils/ButtonGreen",
                                            "#launch", actions, &wheel);
    view->_launchButtonNoSubsLoadingWheel = wheel;
    view->launchButtonInactive =
        ActionButton("LaunchButtonInactive", card, "GUIUtils/ButtonGrey", "#launch", actions);
    // This grey variant only shows that launching is not possible now. It takes no presses and
    // therefore has no loading wheel.
    view->launchButtonInactive->SetInteractable(false);
    view->cancelButton =
        ActionButton("CancelButton", card, "GUIUtils/ButtonRed", "#cancel", actions, &wheel);
    view->_cancelButtonLoadingWheel = wheel;
    view->seeAdButton =
        ActionButton("SeeAdButton", card, "GUIUtils/ButtonYellow", "", actions, &wheel);
    view->_seeAdButtonLoadingWheel = wheel;
    view->collectRewardButton = ActionButton("CollectRewardButton", card, "GUIUtils/ButtonGreen",
                                             "#collect", actions, &wheel);
    view->_collectRewardButtonLoadingWheel = wheel;
    view->collectRewardNoSubsButton = ActionButton(
        "CollectRewardNoSubsButton", card, "GUIUtils/ButtonGreen", "#collect", actions, &wheel);
    view->_collectRewardNoSubsButtonLoadingWheel = wheel;
    // Hides five of the seven stacked buttons. The two launch buttons stay active, so a fresh card
    // starts in its launch state until its layout is set.
    for (const auto* button : {&view->launchButtonInactive, &view->cancelButton, &view->seeAdButton,
                               &view->collectRewardButton, &view->collectRewardNoSubsButton})
        (*button)->GetGameObject().SetActive(false);

    auto wait = UIFactory::CreateRect("WaitForAd", card, {300, 80});
    Place(wait, actions);
    view->_waitForSeeAdText = Label("Seconds", wait, {0, 0}, {300, 80}, 40);
    wait->SetActive(false);

    auto frame = UIFactory::CreateImage("FrameActive", card, "GUI/Quests/FrameActive", {0, 0});
    frame->GetRectTransform()->Stretch();
    frame->SetRaycastTarget(false);
    view->_frameActive = ObjectOf(*frame);
    view->_frameActive->SetActive(false);
    // Last: over the card, it takes the touches meant for its buttons.
    auto blocked = UIFactory::CreateImage("Blocked", card, "GUI/Quests/Blocked", {0, 0});
    blocked->GetRectTransform()->Stretch();
    view->_blockedQuest = ObjectOf(*blocked);
    view->_blockedQuest->SetActive(false);
}

// Expects screen to hold its manager and model already, since both are copied into the widget
// here. The subscription may be null, in which case the ad offer reference stays empty. Nothing is
// hidden except the ad wait text; the widget picks among its three stacked buttons itself.
Ref<QuestsHomeUI> BuildHome(const Ref<GameObject>& parent, const QuestsScreen::Objects& screen,
                            const Ref<GameObject>& player) {
    auto root = UIFactory::CreateRect("QuestsHome", parent, {600, 300});
    auto background = root->AddComponent<Image>();
    background->SetSprite("GUI/Quests/HomeDefault");
    auto home = root->AddComponent<QuestsHomeUI>();
    Ref<QuestsHomeUI> self = home;
    home->_backgroundImage = background;
    home->_defaultBackground = "GUI/Quests/HomeDefault";
    home->_questsManager = screen.manager;
    home->_questsData = screen.model;
    home->_player = player;
    home->_subscriptionScreen = screen.subscription;
    if (screen.subscription)
        home->_subscriptionUiRewardAd = screen.subscription->GetComponent<SubscriptionUiRewardAd>();
    home->_titleText = Label("Title", root, {0, 110}, {560, 50}, 34);

    auto progress = UIFactory::CreateRect("Progress", root, {560, 80});
    Place(progress, {0, 30});
    home->_progressObject = progress;
    home->_countdownToCompleteQuest = MakeCountdown("Countdown", progress, {0, 20});
    home->_countdownToCompleteQuest->OnEndCountdown.AddPersistentListener(*home, [self] {
        if (self)
            self->OnQuestRedeemable();
    });
    auto bar = MakeProgressBar(progress, {0, -20}, {520, 20});
    auto updater = progress->AddComponent<ProgressBarUpdater>();
    updater->_progressBar = bar;
    updater->_countdown = home->_countdownToCompleteQuest;
    home->_questReward = MakeReward(root, {200, 110});

    home->_countdownToUnlockAds = MakeCountdown("UnlockAdsCountdown", root, {200, -130});
    // When the ad allowance opens again the widget works out its ad state anew, so the button can
    // return without the player reopening the page.
    home->_countdownToUnlockAds->OnEndCountdown.AddPersistentListener(*home, [self] {
        if (self)
            self->ChangeStateDependingOnAvailableAds(true);
    });

    const glm::vec2 actions{0, -70};
    auto seeQuests =
        ActionButton("SeeQuestsButton", root, "GUIUtils/ButtonBlue", "#quests", actions);
    seeQuests->onClick.AddPersistentListener(*home, [self] {
        if (self)
            self->OpenQuests();
    });
    home->_seeQuestsButton = seeQuests;
    auto seeAd = ActionButton("SeeAdButton", root, "GUIUtils/ButtonYellow", "", actions);
    seeAd->onClick.AddPersistentListener(*home, [self] {
        if (self)
            self->OnSeeAdd();
    });
    home->_seeAdButton = seeAd;
    home->_adText = seeAd->GetGameObject().GetComponentInChildren<Text>(true);
    auto collect =
        ActionButton("CollectRewardButton", root, "GUIUtils/ButtonGreen", "#collect", actions);
    // Collecting is not done from the widget: this button opens the quests screen just as the "see
    // quests" button does, and the reward is taken on the card.
    collect->onClick.AddPersistentListener(*home, [self] {
        if (self)
            self->OpenQuests();
    });
    home->_collectRewardButton = collect;
    auto wait = UIFactory::CreateRect("WaitForAd", root, {300, 80});
    Place(wait, actions);
    home->_waitForSeeAdText = Label("Seconds", wait, {0, 0}, {300, 80}, 40);
    wait->SetActive(false);
    return home;
}

}  // namespace

void QuestsScreen::RegisterTemplates() {
    Prefabs::Register(QuestsManager::K_CARD_TEMPLATE, BuildCard);
}

QuestsScreen::Objects QuestsScreen::Build(SceneReferences& refs, Ref<GameObject> homeParent,
                                          Ref<GameObject> player) {
    RegisterTemplates();
    // Complete before any Awake, as a scene's objects are.
    ConstructionScope scope;
    AdsManager::Create();
    Objects out;

    if (!ICurrencyObtained::GetInstance()) {
        // The template has to be registered before Instantiate can find it by name. Both are
        // skipped when an instance exists, so a second pop-up is not created.
        ItemTemplates::Register();
        Prefabs::Instantiate(ItemTemplates::K_CURRENCY_OBTAINED);
    }
    out.subscription = SubscriptionUI::Create(kScreenOrder + 10);
    auto rewardAd = out.subscription->GetComponent<SubscriptionUiRewardAd>();

    out.canvas = UIFactory::CreateCanvas("QuestsCanvas", kScreenOrder);
    const Ref<GameObject> screen = ObjectOf(*out.canvas);
    auto info = screen->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    UIFactory::CreateImage("Background", screen, "GUI/Quests/Background", {0, 0})
        ->GetRectTransform()
        ->Stretch();
    auto title = Label("Title", screen, {0, 470}, {800, 70}, 48);
    title->SetText(Localization::LocalizationManager::GetLocalizedValue("#quests"));

    auto scroll = UIFactory::CreateRect("Scroll", screen, {1800, 800});
    Place(scroll, {0, -40});
    auto scrollRect = scroll->AddComponent<ScrollRect>();
    scrollRect->SetHorizontal(true);
    scrollRect->SetVertical(false);
    auto viewport = UIFactory::CreateStretched("Viewport", scroll);
    // The content starts with width 0 and gets its real width from AdjustWidthOfHorizontalLayout
    // once cards are in it. Cards are 440 wide, so four take 1760 before spacing and fit the 1800
    // of the scroll area, while five take 2200 and need scrolling. The height of 780 leaves 20
    // over the 760 of a card.
    auto content = UIFactory::CreateRect("Content", viewport, {0, 780});
    content->AddComponent<HorizontalLayoutGroup>();
    auto width = content->AddComponent<AdjustWidthOfHorizontalLayout>();
    width->transform = Ref<RectTransform>(*UIFactory::RectOf(content));
    scrollRect->SetViewport(UIFactory::RectOf(viewport));
    scrollRect->SetContent(UIFactory::RectOf(content));
    auto loading = UIFactory::CreateImage("Loading", screen, "GUIUtils/LoadingWheel", {100, 100});
    auto pool = UIFactory::CreateRect("Pool", screen);
    // Cards parked under this inactive object are neither drawn nor touchable, whatever their own
    // active state is.
    pool->SetActive(false);
    auto unlock = MakeCountdown("UnlockAdsCountdown", screen, {700, 470});
    auto tutorial = ActionButton("TutorialButton", screen, "GUI/HelpButton", "?", {860, 470});
    if (RectTransform* rect = UIFactory::RectOf(ObjectOf(*tutorial)))
        rect->SetSizeDelta({80, 80});

    auto slots = UIFactory::CreateRect("Slots", screen);
    out.model = slots->AddComponent<QuestsSlotsData>();
    out.model->loading = ObjectOf(*loading);
    out.model->info = scroll;
    // The model subscribes to the core events when enabled, so it hears no replies until this
    // object and the screen above it are both active.
    slots->SetActive(false);

    out.manager = screen->AddComponent<QuestsManager>();
    out.manager->_questsData = out.model;
    out.manager->_questsPoolTransform = pool;
    out.manager->_contentTransform = content;
    out.manager->_adjustWidthOfHorizontalLayout = width;
    out.manager->_countdownToUnlockAds = unlock;
    out.manager->_scrollRect = scrollRect;
    out.manager->_screenInfo = info;
    out.manager->_subscriptionScreen = out.subscription;
    out.manager->_subscriptionUiRewardAd = rewardAd;
    Ref<QuestsManager> manager = out.manager;
    tutorial->onClick.AddPersistentListener(*out.manager, [manager] {
        if (manager)
            manager->OnTutorialButtonPressed();
    });
    // Done inside the construction scope and after all wiring, so the screen is not shown for a
    // moment while the scene is being built.
    screen->SetActive(false);
    refs.questsCanvas = out.canvas;

    Ref<GameObject> homeRoot = homeParent;
    if (!homeRoot)
        homeRoot = ObjectOf(*UIFactory::CreateCanvas("HomeQuestsCanvas", kScreenOrder - 10));
    // Comes last because the widget copies the manager, model and subscription out of the
    // half-filled result. The link back from the model can only be set once the widget exists.
    out.home = BuildHome(homeRoot, out, player);
    out.model->_questsHomeUI = out.home;
    return out;
}

}  // namespace Korvane
