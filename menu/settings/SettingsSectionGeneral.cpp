/*
 * Runs the General tab's switches and its two confirmed server requests. OnEnable fills the boxes
 * from GameState and registers two listeners on CoreManager's events, which OnDisable removes. A
 * pressed box flips, and the states of all three boxes go to the server in one call. Unblocking
 * and cancelling share one pattern: a yes/no box, a request on yes, and later an event whose
 * listener updates the page. The callbacks hold a Ref and act only if it still yields the page.
 */
#include "menu/settings/SettingsSectionGeneral.h"

#include <string>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/CheckboxItem.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "SettingsSectionGeneral";
constexpr std::string_view K_WEB_STORE = "xsolla";

// Callers that send options pass the stored value as fallback, so an absent box sends the current
// setting back unchanged.
bool Ticked(const Platform::Ref<CheckboxItem>& box, bool fallback) {
    const CheckboxItem* b = box.Get();
    return b ? b->IsChecked() : fallback;
}

// The player's choice, asked on the scene's yes/no box.
void Ask(std::string_view question, std::function<void()> yes) {
    SceneReferences* refs = SceneReferences::Instance();
    // Without scene references or a box the question is dropped and yes never runs; a missing box
    // does not count as consent.
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(K_TAG, "no yes/no box to ask with");
        return;
    }
    box->Show(Localized("#notice"), Localized(question), std::move(yes), [] {});
}

}  // namespace

bool SettingsSectionGeneral::IsWebMembershipActive() {
    // All three conditions must hold, so a subscription flag under another store gives false.
    // OnEnable uses this to show the section, UpdateSubscriptionState to tell that a membership
    // has ended.
    const CharacterData& player = CharacterManager::Player;
    return GlobalInfo::GetInstance().StoreToUse == K_WEB_STORE && player.IsUserMember() &&
           player.WebSubscriptionActive;
}

void SettingsSectionGeneral::OnEnable() {
    const bool chat = GlobalInfo::GetInstance().ChatEnabled;
    SetShown(chatSectionGO, chat);
    if (CheckboxItem* box = chatNotificationsCheck.Get()) {
        // The box is initialized even when chat is off and it is hidden, because OnCheckChanged
        // still reads and sends its state.
        box->GetGameObject().SetActive(chat);
        box->Initialize(GameState::GetChatNotifications(), true, "");
    }
    if (CheckboxItem* box = arenaNotificationsCheck.Get())
        box->Initialize(GameState::GetArenaNotifications(), true, "");
    if (CheckboxItem* box = showChatCheck.Get())
        box->Initialize(GameState::GetShowChat(), true, "");
    SetShown(subscriptionSectionGO, IsWebMembershipActive());
    // Undoes what CancelXsollaSubscription may have left from an earlier visit: a disabled button
    // and a running loading mark.
    if (Platform::Button* cancel = cancelSubscriptionButton.Get())
        cancel->SetInteractable(true);
    SetShown(cancelSubscriptionLoading, false);
    SetShown(cancelSubscriptionSuccessText, false);

    const Platform::Ref<SettingsSectionGeneral> self(*this);
    m_unblockListener = CoreManager::OnUnblockAllBlockedCharacters.Add([self] {
        if (SettingsSectionGeneral* page = self.Get())
            page->ShowSuccessText();
    });
    m_xsollaListener = CoreManager::OnXsollaInfoReceived.Add([self] {
        if (SettingsSectionGeneral* page = self.Get())
            page->UpdateSubscriptionState();
    });
}

void SettingsSectionGeneral::OnDisable() {
    CoreManager::OnUnblockAllBlockedCharacters.Remove(m_unblockListener);
    CoreManager::OnXsollaInfoReceived.Remove(m_xsollaListener);
    m_unblockListener = 0;
    m_xsollaListener = 0;
    SetShown(successUnblockText, false);
}

void SettingsSectionGeneral::OnCheckboxPressed(CheckboxItem& box) {
    // The flip has to come first, since both calls below read the box's new state.
    box.OnCheckboxButtonClick();
    if (&box == showChatCheck.Get())
        OnShowChatPress();
    OnCheckChanged();
}

void SettingsSectionGeneral::OnCheckChanged() {
    CoreManager* core = ExistingCoreManager();
    if (!core) {
        Platform::Log::Warning(K_TAG, "no protocol hub; the options were not sent");
        return;
    }
    core->C_UpdateUserOptions(Ticked(chatNotificationsCheck, GameState::GetChatNotifications()),
                              Ticked(arenaNotificationsCheck, GameState::GetArenaNotifications()),
                              Ticked(showChatCheck, GameState::GetShowChat()));
}

void SettingsSectionGeneral::OnShowChatPress() {
    // With no box wired, the chat button and preview are shown.
    const bool shown = Ticked(showChatCheck, true);
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu)
        return;
    if (DownMenuUI* down = menu->m_downMenuUI.Get())
        SetShown(down->m_chatButton, shown);
    if (DropDownMenuUI* top = menu->m_dropDownMenuUI.Get())
        SetShown(top->m_chatPreviewGO, shown);
}

void SettingsSectionGeneral::UnblockAllCharacters() {
    const Platform::Ref<SettingsSectionGeneral> self(*this);
    Ask("#unblock_all_characters_confirmation", [self] {
        if (SettingsSectionGeneral* page = self.Get())
            page->ConfirmUnblockAllCharacters();
    });
}

void SettingsSectionGeneral::ConfirmUnblockAllCharacters() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_UnblockAllBlockedCharacters();
}

void SettingsSectionGeneral::ShowSuccessText() {
    SetShown(successUnblockText, true);
}

void SettingsSectionGeneral::TryCancelXsollaSubscription() {
    const Platform::Ref<SettingsSectionGeneral> self(*this);
    Ask("#try_cancel_subscription", [self] {
        if (SettingsSectionGeneral* page = self.Get())
            page->CancelXsollaSubscription();
    });
}

void SettingsSectionGeneral::CancelXsollaSubscription() {
    // The hub is checked before the display changes, so the loading mark appears only once a
    // request has gone out.
    CoreManager* core = ExistingCoreManager();
    if (!core)
        return;
    core->C_CancelXsollaSubscription();
    // Disabled so that a second press cannot send another request while this one is pending.
    if (Platform::Button* cancel = cancelSubscriptionButton.Get())
        cancel->SetInteractable(false);
    SetShown(cancelSubscriptionLoading, true);
}

void SettingsSectionGeneral::UpdateSubscriptionState() {
    // The event can arrive while the membership is still active; then nothing changes and the
    // loading mark stays until a later one finds it ended.
    if (IsWebMembershipActive())
        return;
    if (Platform::Button* cancel = cancelSubscriptionButton.Get())
        cancel->GetGameObject().SetActive(false);
    SetShown(cancelSubscriptionLoading, false);
    SetShown(cancelSubscriptionSuccessText, true);
}

}  // namespace Korvane
