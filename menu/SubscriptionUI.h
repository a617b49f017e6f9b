#pragma once
// The membership offer ("subs_monthly"): the month button or the member's
// badge, the price and free-trial wording of the road in force (the platform
// store, or the web road when the server names it), the legal text, and the
// buy button, the terms and privacy pages, and the 3D chest dressed as the
// member chest of the menu. It closes itself when the membership changes.
//
// SubscriptionUiRewardAd is the forced wait shown over the offer instead of
// a rewarded ad that could not be shown: a filling bar and a seconds count,
// then the close button. A wait enabled again before its end goes on from
// the same end.

#include <chrono>
#include <string>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
class Text;
namespace Anim {
class Animator;
}
}  // namespace Platform

namespace Korvane {

class ConfigurableChest;

class SubscriptionUI : public Platform::Component {
public:
    static constexpr std::string_view K_PLATFORM_NAME = "Google Play";

    // Shown by Show; the component's own object when unset.
    Platform::Ref<Platform::GameObject> rootObject;
    Platform::Ref<Platform::GameObject> moreInfoWindow;
    Platform::Ref<Platform::GameObject> closeButton;
    Platform::Ref<Platform::GameObject> monthButtonGO;
    Platform::Ref<Platform::GameObject> alreadyMemberButtonGO;
    Platform::Ref<Platform::Text> legalInfoText;
    Platform::Ref<Platform::Text> monthPrice;
    Platform::Ref<Platform::Text> monthTitle;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<Platform::Anim::Animator> chestAnimator;
    Platform::Ref<ConfigurableChest> configurableChest;
    std::string platform;

    // The offer on its own canvas, as the menu scene has it, with its
    // forced wait (disabled) on the same object; hidden until shown.
    //   "SubscriptionCanvas/MonthButton"     buys (or opens the payment page)
    //   "SubscriptionCanvas/CloseButton"     closes; hidden during a forced wait
    //   "SubscriptionCanvas/TermsButton", "SubscriptionCanvas/PrivacyButton"
    //   "SubscriptionCanvas/MoreInfoButton"  opens "MoreInfoWindow" (its "CloseButton")
    static Platform::Ref<SubscriptionUI> Create(int order);

    void Show();
    void Close();
    void OnBuySubscriptionButtonPress();
    void ShowMoreInfoWindow();
    void CloseMoreInfoWindow();
    void OnTermsOfUseButtonPress();
    void OnPrivacyPolicyButtonPress();
    void CheckSubscriptionStatus();
    void SetLegalInfoText();
    int ShownCount() const { return m_shown; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int m_shown = 0;
    int m_subscriptionListener = 0;
};

class SubscriptionUiRewardAd : public Platform::Component {
public:
    using DateTime = std::chrono::system_clock::time_point;

    Platform::Ref<Platform::Image> _loadingImage;
    Platform::Ref<Platform::Button> _closeButton;
    Platform::Ref<Platform::Text> _timeLeftText;
    float _secondsToWait = 5.0f;
    DateTime _endTime;

    SubscriptionUiRewardAd();
    int EnabledCount() const { return m_enabled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine WaitForSeconds();

    Platform::RoutineHandle m_wait;
    int m_enabled = 0;
};

}  // namespace Korvane
