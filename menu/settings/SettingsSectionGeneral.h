#pragma once
// The General tab: the chat and arena notification switches, the show-chat
// switch, unblocking every blocked player, and cancelling a web-payment
// membership. The switches change nothing stored here: they send the three
// states and the stored copies change when the server answers; only the
// chat's visibility follows the show-chat box at once.

#include "menu/settings/SettingsSection.h"

namespace Platform {
class Button;
}

namespace Korvane {

class CheckboxItem;

class SettingsSectionGeneral : public SettingsSection {
public:
    Platform::Ref<Platform::GameObject> chatSectionGO;
    Platform::Ref<Platform::GameObject> subscriptionSectionGO;
    Platform::Ref<CheckboxItem> chatNotificationsCheck;
    Platform::Ref<CheckboxItem> arenaNotificationsCheck;
    Platform::Ref<CheckboxItem> showChatCheck;
    Platform::Ref<Platform::GameObject> successUnblockText;
    Platform::Ref<Platform::GameObject> notificationsMoreInfoWindow;
    Platform::Ref<Platform::GameObject> cancelSubscriptionLoading;
    Platform::Ref<Platform::GameObject> cancelSubscriptionSuccessText;
    Platform::Ref<Platform::Button> cancelSubscriptionButton;

    // A box pressed: it flips, then the three states are sent.
    void OnCheckboxPressed(CheckboxItem& box);
    void OnCheckChanged();
    void OnShowChatPress();
    void UnblockAllCharacters();
    void ConfirmUnblockAllCharacters();
    void ShowSuccessText();
    void TryCancelXsollaSubscription();
    void CancelXsollaSubscription();
    void UpdateSubscriptionState();

    // A member of the "xsolla" store whose web membership is active.
    static bool IsWebMembershipActive();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_unblockListener = 0;
    int m_xsollaListener = 0;
};

}  // namespace Korvane
