#include "menu/SubscriptionUI.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/util/TextCase.h"
#include "menu/shop/IAPManager.h"
#include "menu/shop/XsollaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

bool OnWebRoad() {
    return GlobalInfo::GetInstance().StoreToUse == IAPManager::K_WEB_STORE;
}

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.Get())
        o->SetActive(active);
}

}  // namespace

void SubscriptionUI::Show() {
    Platform::GameObject* root = rootObject ? rootObject.Get() : &GetGameObject();
    root->SetActive(true);
    ++m_shown;
    Platform::Log::Info("Subscription", "membership offer shown");
    Platform::Trace::Emit("membership_offer", {{"step", "shown"}});
    CheckSubscriptionStatus();
    SetLegalInfoText();
}

void SubscriptionUI::Close() {
    ScreenContract::RequestClose();
}

void SubscriptionUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    // A membership bought (or ended) meanwhile closes the offer.
    m_subscriptionListener =
        CoreManager::OnUserSubscriptionUpdated.Add([self = Platform::Ref<SubscriptionUI>(*this)] {
            if (self)
                self->Close();
        });
}

void SubscriptionUI::OnDisable() {
    CoreManager::OnUserSubscriptionUpdated.Remove(m_subscriptionListener);
    m_subscriptionListener = 0;
}

void SubscriptionUI::OnDestroy() {
    OnDisable();
}

void SubscriptionUI::CheckSubscriptionStatus() {
    const bool member = CharacterManager::Player.IsUserMember();
    SetActive(monthButtonGO, !member);
    SetActive(alreadyMemberButtonGO, member);
    bool trial = false;
    std::string price;
    if (OnWebRoad()) {
        trial = !CharacterManager::Player.HasBoughtAnySubscription;
        if (XsollaManager* web = XsollaManager::GetInstance())
            price = web->GetLocalizedPriceByIAPId(IAPManager::K_SUBSCRIPTION_ID);
    } else {
        trial = GlobalInfo::GetInstance().AvailableSubscriptionTrial;
        if (IAPManager* store = IAPManager::GetInstance())
            price = store->GetLocalizedPriceByIAPId(IAPManager::K_SUBSCRIPTION_ID);
    }
    if (Platform::Text* title = monthTitle.Get())
        title->SetText(TextCase::ToUpperInvariant(LocalizationManager::GetLocalizedValue(
            trial ? "#month_subscription_title_free_trial" : "#month_subscription_title")));
    if (Platform::Text* text = monthPrice.Get()) {
        std::string line = LocalizationManager::GetLocalizedValue(
            trial ? "#month_subscription_price_free_trial" : "#month_subscription_price");
        if (auto at = line.find("@1"); at != std::string::npos)
            line.replace(at, 2, price);
        text->SetText(line);
    }
}

void SubscriptionUI::SetLegalInfoText() {
    platform = std::string(K_PLATFORM_NAME);
    std::string payment = LocalizationManager::GetLocalizedValue("#payment_subscription");
    if (auto at = payment.find('@'); at != std::string::npos)
        payment.replace(at, 1, platform);
    if (Platform::Text* text = legalInfoText.Get())
        text->SetText(LocalizationManager::GetLocalizedValue("#length_of_subscription") + " " +
                      payment + " " +
                      LocalizationManager::GetLocalizedValue("#auto_renewable_subscription"));
}

void SubscriptionUI::OnBuySubscriptionButtonPress() {
    if (OnWebRoad()) {
        if (XsollaManager* web = XsollaManager::GetInstance())
            web->OpenSubscriptionPaymentUrl();
        return;
    }
    if (IAPManager* store = IAPManager::GetInstance())
        store->BuyInAppPurchase(IAPManager::K_SUBSCRIPTION_ID);
}

void SubscriptionUI::ShowMoreInfoWindow() {
    SetActive(moreInfoWindow, true);
    SetActive(closeButton, false);
}

void SubscriptionUI::CloseMoreInfoWindow() {
    SetActive(moreInfoWindow, false);
    SetActive(closeButton, true);
}

SubscriptionUiRewardAd::SubscriptionUiRewardAd() : _endTime(Platform::Time::WallClock()) {}

void SubscriptionUiRewardAd::OnEnable() {
    ++m_enabled;
    Platform::Trace::Emit("membership_offer", {{"step", "reward_ad_wait"}});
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
    m_wait = StartRoutine(WaitForSeconds());
}

void SubscriptionUiRewardAd::OnDisable() {
    StopRoutine(m_wait);
}

Platform::Routine SubscriptionUiRewardAd::WaitForSeconds() {
    while (true) {
        const double left =
            std::chrono::duration<double>(_endTime - Platform::Time::WallClock()).count();
        if (left <= 0.0 || _secondsToWait <= 0.0f) {
            if (Platform::Image* image = _loadingImage.Get())
                image->GetGameObject().SetActive(false);
            if (Platform::Button* close = _closeButton.Get())
                close->GetGameObject().SetActive(true);
            // Ends itself: the next enable starts a new wait.
            m_wait = {};
            SetEnabled(false);
            co_return;
        }
        if (Platform::Text* text = _timeLeftText.Get())
            text->SetText(std::to_string(static_cast<long long>(std::trunc(left))));
        if (Platform::Image* image = _loadingImage.Get())
            image->SetFillAmount(1.0f - static_cast<float>(left / _secondsToWait));
        co_await Platform::NextFrame{};
    }
}

}  // namespace Korvane
