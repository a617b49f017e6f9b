/*
 * Puts the membership offer on screen, fills in its price and wording, and sends a purchase to the
 * store in force. Create builds the hierarchy hidden and binds each button to a method; Show then
 * activates the root and refreshes the texts. While enabled, the offer listens for subscription
 * updates and asks to be closed on one, and disabling it removes that listener. The second
 * component is a timer on the same object: enabling it swaps the close button for a wheel, and its
 * routine counts down frame by frame, swaps them back and disables the timer.
 */
#include "menu/SubscriptionUI.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "items/ChestScreens.h"
#include "items/ConfigurableChest.h"
#include "menu/MainMenuUI.h"
#include "menu/MemberChestUI.h"
#include "menu/shop/IAPManager.h"
#include "menu/shop/XsollaManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;
namespace UI = Platform::UIFactory;

// Opened in the system browser: only ever https pages.
static_assert(Constants::TERMS_OF_USE_LINK.starts_with("https://"));
static_assert(Constants::PRIVACY_POLICY_LINK.starts_with("https://"));

// Read afresh at each call. The price lookup, the trial rule and the purchase all branch on this,
// so the price on the button belongs to the store that a press will open.
bool OnWebRoad() {
    return GlobalInfo::GetInstance().StoreToUse == IAPManager::K_WEB_STORE;
}

}  // namespace

// The texts are filled on every call, even when the root is already active, so a price, trial
// right or language that changed since the last showing is picked up.
void SubscriptionUI::Show() {
    Platform::GameObject* root = rootObject ? rootObject.Get() : &GetGameObject();
    root->SetActive(true);
    ++m_shown;
    Platform::Log::Info("Subscription", "membership offer shown");
    Platform::Trace::Emit("membership_offer", {{"step", "shown"}});
    CheckSubscriptionStatus();
    SetLegalInfoText();
}

// Leaves the root alone and hands the request to the screen contract, which OnEnable told about
// this screen.
void SubscriptionUI::Close() {
    ScreenContract::RequestClose();
}

void SubscriptionUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (Platform::Anim::Animator* animator = chestAnimator.Get())
        animator->SetTrigger("SubscriptionReset");
    // The chest on offer looks like the member chest of the menu.
    if (ConfigurableChest* chest = configurableChest.Get()) {
        // The menu or its member chest may be absent; the chest then keeps the look it has. The
        // index starts at -1 in MemberChestUI and is handed over as it stands.
        MainMenuUI* menu = MainMenuUI::GetInstance();
        if (MemberChestUI* memberChest = menu ? menu->m_memberChestUI.Get() : nullptr)
            chest->SetAsChest(memberChest->chestSpriteIndex);
    }
    // A membership bought (or ended) meanwhile closes the offer.
    m_subscriptionListener =
        CoreManager::OnUserSubscriptionUpdated.Add([self = Platform::Ref<SubscriptionUI>(*this)] {
            // The event outlives this component, so the handler holds a Ref and tests it before
            // calling Close.
            if (self)
                self->Close();
        });
}

// Pairs with the registration in OnEnable; without it each showing would add one more handler.
// OnDestroy runs it again, and after a normal disable the handle is then 0, the value it has
// before the first enable.
void SubscriptionUI::OnDisable() {
    CoreManager::OnUserSubscriptionUpdated.Remove(m_subscriptionListener);
    m_subscriptionListener = 0;
}

void SubscriptionUI::OnDestroy() {
    OnDisable();
}

// Shows either the month button or the badge, never both. The title and price are written for a
// member too, but they sit on the hidden button.
void SubscriptionUI::CheckSubscriptionStatus() {
    const bool member = CharacterManager::Player.IsUserMember();
    SetShown(monthButtonGO, !member);
    SetShown(alreadyMemberButtonGO, member);
    bool trial = false;
    std::string price;
    if (OnWebRoad()) {
        // On the web road the trial goes to a player who has never bought a subscription; on the
        // platform store it follows a global flag. If the manager is absent, the price stays
        // empty.
        trial = !CharacterManager::Player.HasBoughtAnySubscription;
        if (XsollaManager* web = XsollaManager::GetInstance())
            price = web->GetLocalizedPriceByIAPId(IAPManager::K_SUBSCRIPTION_ID);
    } else {
        trial = GlobalInfo::GetInstance().AvailableSubscriptionTrial;
        if (IAPManager* store = IAPManager::GetInstance())
            price = store->GetLocalizedPriceByIAPId(IAPManager::K_SUBSCRIPTION_ID);
    }
    // Upper case is applied to the translated text, not to the key, which must reach the lookup
    // unchanged.
    if (Platform::Text* title = monthTitle.Get())
        title->SetText(TextCase::ToUpperInvariant(LocalizationManager::GetLocalizedValue(
            trial ? "#month_subscription_title_free_trial" : "#month_subscription_title")));
    if (Platform::Text* text = monthPrice.Get()) {
        std::string line = LocalizationManager::GetLocalizedValue(
            trial ? "#month_subscription_price_free_trial" : "#month_subscription_price");
        // A line such as "@1 a month" with the price "4.99" becomes "4.99 a month"; an empty price
        // just takes the marker out.
        ReplaceFirst(line, "@1", price);
        text->SetText(line);
    }
}

void SubscriptionUI::SetLegalInfoText() {
    platform = std::string(K_PLATFORM_NAME);
    std::string payment = LocalizationManager::GetLocalizedValue("#payment_subscription");
    // Replaced before the three texts are joined, so an "@" in either of the other two is left as
    // it is.
    ReplaceFirst(payment, "@", platform);
    if (Platform::Text* text = legalInfoText.Get())
        text->SetText(LocalizationManager::GetLocalizedValue("#length_of_subscription") + " " +
                      payment + " " +
                      LocalizationManager::GetLocalizedValue("#auto_renewable_subscription"));
}

// The web branch returns even when its manager is absent, so a player on the web road is never
// sent to the platform store instead.
void SubscriptionUI::OnBuySubscriptionButtonPress() {
    if (OnWebRoad()) {
        if (XsollaManager* web = XsollaManager::GetInstance())
            web->OpenSubscriptionPaymentUrl();
        return;
    }
    // Nothing waits for the result here: the offer stays open until the subscription update
    // reaches the listener set in OnEnable.
    if (IAPManager* store = IAPManager::GetInstance())
        store->BuyInAppPurchase(IAPManager::K_SUBSCRIPTION_ID);
}

// Hides the offer's own close button while the window is up, which leaves the window's button as
// the way back.
void SubscriptionUI::ShowMoreInfoWindow() {
    SetShown(moreInfoWindow, true);
    SetShown(closeButton, false);
}

void SubscriptionUI::CloseMoreInfoWindow() {
    SetShown(moreInfoWindow, false);
    SetShown(closeButton, true);
}

void SubscriptionUI::OnTermsOfUseButtonPress() {
    Platform::Application::OpenUrl(Constants::TERMS_OF_USE_LINK);
}

void SubscriptionUI::OnPrivacyPolicyButtonPress() {
    Platform::Application::OpenUrl(Constants::PRIVACY_POLICY_LINK);
}

Platform::Ref<SubscriptionUI> SubscriptionUI::Create(int order) {
    auto canvas = UI::CreateCanvas("SubscriptionCanvas", order);
    const Platform::Ref<Platform::GameObject> root = UI::ObjectOf(*canvas);
    // Deactivated before the components are added, so they are wired up while hidden and Show is
    // what first brings them on.
    root->SetActive(false);
    auto offer = root->AddComponent<SubscriptionUI>();
    auto wait = root->AddComponent<SubscriptionUiRewardAd>();
    // Kept off so that showing the offer does not start a forced wait; it begins when this
    // component is enabled.
    wait->SetEnabled(false);
    const Platform::Ref<SubscriptionUI> self = offer;
    // Turns a method pointer into a press handler. It copies the Ref and the pointer, so it stays
    // valid after Create returns, and a press after the offer is gone does nothing.
    auto call = [self](void (SubscriptionUI::*press)()) {
        return [self, press] {
            if (SubscriptionUI* s = self.Get())
                (s->*press)();
        };
    };
    // Must be set before the first Show, because OnEnable announces the screen with it.
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    offer->screenInfo = info;
    offer->rootObject = root;
    // Takes every press the offer's controls do not.
    UI::CreateStretched("Background", root)
        ->AddComponent<Platform::Image>()
        ->SetColor({0.04f, 0.05f, 0.09f, 0.96f});

    // OnEnable dresses this model and resets its animator through the two references kept here.
    const ChestScreens::ChestModel chest = ChestScreens::BuildChestModel(root->GetTransform());
    chest.object->GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    offer->configurableChest = chest.chest;
    offer->chestAnimator = chest.animator;

    // Made without a text of its own: the title and price labels are its children, 35 above and
    // below its centre, so hiding the button hides them as well.
    auto month =
        UI::CreateAction("MonthButton", root, "GUIUtils/ButtonGreen", "", {0, -110}, {520, 170},
                         *offer, call(&SubscriptionUI::OnBuySubscriptionButtonPress));
    offer->monthButtonGO = UI::ObjectOf(*month);
    offer->monthTitle =
        UI::CreateLabel("MonthTitle", offer->monthButtonGO, "", {0, 35}, {500, 60}, 40);
    offer->monthPrice =
        UI::CreateLabel("MonthPrice", offer->monthButtonGO, "", {0, -35}, {500, 50}, 30);
    // Has the same place and size as the month button, since CheckSubscriptionStatus shows one or
    // the other.
    auto member =
        UI::CreatePicture("AlreadyMember", root, "GUI/MemberBadge", {0, -110}, {520, 170});
    offer->alreadyMemberButtonGO = UI::ObjectOf(*member);
    offer->alreadyMemberButtonGO->SetActive(false);
    offer->legalInfoText = UI::CreateLabel("LegalInfo", root, "", {0, -270}, {1400, 90}, 24);

    UI::CreateAction("MoreInfoButton", root, "GUIUtils/ButtonBlue",
                     LocalizationManager::GetLocalizedValue("#information"), {760, -270}, {260, 80},
                     *offer, call(&SubscriptionUI::ShowMoreInfoWindow));
    UI::CreateAction("TermsButton", root, "GUIUtils/ButtonBlue",
                     LocalizationManager::GetLocalizedValue("#TERMS_OF_USE"), {-220, -400},
                     {360, 80}, *offer, call(&SubscriptionUI::OnTermsOfUseButtonPress));
    UI::CreateAction("PrivacyButton", root, "GUIUtils/ButtonBlue",
                     LocalizationManager::GetLocalizedValue("#PRIVACY_POLICY"), {220, -400},
                     {360, 80}, *offer, call(&SubscriptionUI::OnPrivacyPolicyButtonPress));
    auto close = UI::CreateAction("CloseButton", root, "GUI/ButtonClose", "X", {860, 460}, {90, 90},
                                  *offer, call(&SubscriptionUI::Close));
    offer->closeButton = UI::ObjectOf(*close);

    auto window = UI::CreatePicture("MoreInfoWindow", root, "GUI/Panel", {0, 0}, {1200, 700});
    offer->moreInfoWindow = UI::ObjectOf(*window);
    // Lets the panel itself take presses, so they do not go through to what lies behind it.
    window->SetRaycastTarget(true);
    UI::CreateLabel("Text", offer->moreInfoWindow,
                    LocalizationManager::GetLocalizedValue("#tip_22"), {0, 100}, {1100, 300}, 32);
    UI::CreateAction("CloseButton", offer->moreInfoWindow, "GUIUtils/ButtonBlue",
                     LocalizationManager::GetLocalizedValue("#OK"), {0, -270}, {260, 80}, *offer,
                     call(&SubscriptionUI::CloseMoreInfoWindow));
    offer->moreInfoWindow->SetActive(false);

    // The forced wait stands where the close button is until it ends.
    wait->_closeButton = close;
    wait->_loadingImage =
        UI::CreatePicture("LoadingImage", root, "GUIUtils/LoadingWheel", {860, 460}, {90, 90});
    // A child of the wheel, so the count disappears with it and needs no switching of its own.
    wait->_timeLeftText =
        UI::CreateLabel("TimeLeft", UI::ObjectOf(*wait->_loadingImage), "", {0, 0}, {90, 90}, 30);
    UI::ObjectOf(*wait->_loadingImage)->SetActive(false);
    return offer;
}

// Starting at the present moment means the end has passed by the time of the first enable, which
// therefore begins a full wait.
SubscriptionUiRewardAd::SubscriptionUiRewardAd() : _endTime(Platform::Time::WallClock()) {}

void SubscriptionUiRewardAd::OnEnable() {
    ++m_enabled;
    Platform::Trace::Emit("membership_offer", {{"step", "reward_ad_wait"}});
    // Wall-clock time keeps running while the component is off. With a 5 s wait disabled after 2 s
    // and enabled 1 s later, 2 s are left; enabled 10 s later, it starts again at 5 s. A negative
    // wait counts as zero.
    const auto now = Platform::Time::WallClock();
    // An unfinished wait goes on; a finished one starts again.
    if (_endTime < now)
        _endTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double>(std::max(0.0f, _secondsToWait)));
    if (Platform::Image* image = _loadingImage.Get()) {
        image->SetFillAmount(0.0f);
        image->GetGameObject().SetActive(true);
    }
    if (Platform::Button* close = _closeButton.Get())
        close->GetGameObject().SetActive(false);
    // Started after the close button is hidden, because a wait of zero ends on the routine's first
    // pass, which shows that button again.
    m_wait = StartRoutine(WaitForSeconds());
}

// Stops the routine but keeps _endTime, from which the next enable works out whether to resume.
void SubscriptionUiRewardAd::OnDisable() {
    StopRoutine(m_wait);
}

Platform::Routine SubscriptionUiRewardAd::WaitForSeconds() {
    while (true) {
        const double left =
            std::chrono::duration<double>(_endTime - Platform::Time::WallClock()).count();
        // Testing _secondsToWait as well ends a wait whose length was set to zero midway, and
        // keeps the division below away from zero.
        if (left <= 0.0 || _secondsToWait <= 0.0f) {
            if (Platform::Image* image = _loadingImage.Get())
                image->GetGameObject().SetActive(false);
            if (Platform::Button* close = _closeButton.Get())
                close->GetGameObject().SetActive(true);
            // Ends itself: the next enable starts a new wait.
            m_wait = {};
            // The handle is cleared first because disabling leads to OnDisable, which would
            // otherwise stop the routine that is running this very line.
            SetEnabled(false);
            co_return;
        }
        // Cut down, not rounded: 4.9 s left shows 4, and the last second shows 0.
        if (Platform::Text* text = _timeLeftText.Get())
            text->SetText(std::to_string(static_cast<long long>(std::trunc(left))));
        // The wheel fills as time runs out: with 2 of 5 s left it stands at 0.6.
        if (Platform::Image* image = _loadingImage.Get())
            image->SetFillAmount(1.0f - static_cast<float>(left / _secondsToWait));
        co_await Platform::NextFrame{};
    }
}

}  // namespace Korvane
