#include "menu/SubscriptionUI.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Korvane {

void SubscriptionUI::Show() {
    Platform::GameObject* root = rootObject ? rootObject.Get() : &GetGameObject();
    root->SetActive(true);
    ++m_shown;
    Platform::Log::Info("Subscription", "membership offer shown");
    Platform::Trace::Emit("membership_offer", {{"step", "shown"}});
}

void SubscriptionUiRewardAd::OnEnable() {
    ++m_enabled;
    Platform::Trace::Emit("membership_offer", {{"step", "reward_ad_wait"}});
}

}  // namespace Korvane
