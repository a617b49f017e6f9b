/*
 * Drives one currency tile: SetValues fills it, and a tap is then dispatched on the stored
 * currency to an explanation, an unpack question or a scroll's screen. Unpacking and the video
 * reward both end in a request through the existing CoreManager. The video path runs from the
 * button press through the ad's callbacks to that request, and the tile changes its buttons only
 * when the reward event comes back. m_videoListener ties these steps together: it holds the event
 * registration from the first press until the reward arrives or the tile is destroyed.
 */
#include "items/StackableItemButton.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "creation/ResetClassUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextReplace.h"
#include "items/IRewardedVideo.h"
#include "menu/settings/ChangeNameUI.h"
#include "platform/core/Log.h"
#include "progression/talents/ResetTalentsUI.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "StackableItemButton";

using Localization::ChangeCase;
using Localization::LocalizationManager;

}  // namespace

Currency StackableItemButton::CurrencyPacked() const {
    return packOtherCurrencyInfo ? packOtherCurrencyInfo->GetCurrency() : Korvane::Currency::None;
}

void StackableItemButton::SetValues(Korvane::Currency currency, int quantity,
                                    bool canBeBoughtMessage, bool showVideoReward,
                                    std::optional<std::vector<std::string>> rewardIdList,
                                    bool showSmallIcon) {
    CanBeBoughtMessage = canBeBoughtMessage;
    // Must be stored before LoadIcon, which takes its index from this member and not from a
    // parameter.
    Currency = currency;
    LoadIcon();
    if (quatityText)
        quatityText->SetText(
            LocalizationManager::CurrentCultureInfo().FormatN0(static_cast<int64_t>(quantity)));
    currencyQuantity = quantity;
    const CurrencyData* data = CurrenciesDatabase::GetCurrencyData(currency);
    if (packOtherCurrencyInfo) {
        // The pack line shows only for a currency with known data and a positive packQuantity; an
        // ordinary currency hides it.
        packOtherCurrencyInfo->GetGameObject().SetActive(data && data->packQuantity > 0);
        // A negative packOtherCurrency means there is nothing to name as content, so the amount
        // display keeps its earlier value.
        if (data && static_cast<int>(data->packOtherCurrency) >= 0)
            packOtherCurrencyInfo->SetValue(data->packQuantity, data->packOtherCurrency, false, "");
    }
    // The info and video buttons exclude each other: exactly one of the two is asked to show.
    SetShown(infoButton, !showVideoReward);
    SetShown(videoRewardButton, showVideoReward);
    // An absent list is kept distinct from an empty one: RewardVideoSuccess treats absent as a
    // failure but sends an empty list.
    videoRewardIdList = std::move(rewardIdList);
    if (smallVideoIcon)
        smallVideoIcon->SetActive(showSmallIcon);
}

void StackableItemButton::LoadIcon() {
    const int index = static_cast<int>(Currency);
    if (!image)
        return;
    // The enum value is the index, so possibleImages must follow the order of Currency. With 10
    // images, values 0 to 9 load an icon; -1 or 10 logs a warning and leaves the previous sprite.
    if (index < 0 || static_cast<size_t>(index) >= possibleImages.size()) {
        Platform::Log::Warning(kTag, "no icon for currency " + std::to_string(index));
        return;
    }
    image->SetSprite(possibleImages[static_cast<size_t>(index)]);
}

std::string StackableItemButton::PackAmountText() const {
    // The amount is read back from the pack display, so it is what SetValues last put there, or 0
    // when the tile has no such display.
    const int amount = packOtherCurrencyInfo ? packOtherCurrencyInfo->GetAmount() : 0;
    return LocalizationManager::CurrentCultureInfo().FormatN0(static_cast<int64_t>(amount));
}

void StackableItemButton::ShowInfo(const std::string& key) const {
    MessageBox::ShowMessageBox(Localized("#information", ChangeCase::Uppercase), Localized(key),
                               Localized("#OK", ChangeCase::Uppercase), EColor::BLUE);
}

void StackableItemButton::AskToUnpack(const std::string& key) {
    SceneReferences* references = SceneReferences::Instance();
    YesNoBoxUI* box = references ? references->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(kTag, "no question box in this scene");
        return;
    }
    // The answer comes later, so the callback holds a Ref and looks the tile up again; if the tile
    // is gone by then, a yes does nothing.
    Platform::Ref<StackableItemButton> self(*this);
    box->Show(
        Localized("#information", ChangeCase::Uppercase),
        Replaced(Localized(key), "@", PackAmountText()),
        [self] {
            if (StackableItemButton* tile = self.Get())
                tile->Unpack();
        },
        nullptr);
}

void StackableItemButton::OnButtonPressed() {
    using C = Korvane::Currency;
    switch (Currency) {
        case C::Gold:
            return ShowInfo("#lore_gold");
        case C::Gems:
            return ShowInfo("#lore_gems");
        case C::Keys:
            return ShowInfo("#lore_keys");
        case C::Medals:
            return ShowInfo("#lore_medals");
        case C::Energy:
            return ShowInfo("#lore_energy");
        case C::Mana:
            return ShowInfo("#lore_mana");
        case C::Tharnite:
            return ShowInfo("#lore_tharnite");
        case C::EnergyPack1:
        case C::EnergyPack2:
        case C::EnergyPack3:
            // Energy packs can be shown purely as information: without CanBeBoughtMessage the text
            // names the content but offers no unpacking. Mana packs ask in either case.
            if (CanBeBoughtMessage)
                return AskToUnpack("#lore_energy_pack_and_question");
            MessageBox::ShowMessageBox(
                Localized("#information", ChangeCase::Uppercase),
                Replaced(Localized("#lore_energy_pack"), "@", PackAmountText()),
                Localized("#OK", ChangeCase::Uppercase), EColor::BLUE);
            return;
        case C::ManaPack1:
        case C::ManaPack2:
        case C::ManaPack3:
            return AskToUnpack("#lore_mana_pack_and_question");
        case C::ProtectionHour:
            return ShowInfo("#lore_protection");
        case C::ProtectionTime1:
        case C::ProtectionTime2:
        case C::ProtectionTime3:
            // Checked at the tap, before the question is shown, so a player under arena attack
            // gets a notice and no unpack request is sent from here.
            if (CharacterManager::Player.IsBeingAttackedInArena) {
                MessageBox::ShowMessageBox(Localized("#notice"),
                                           Localized("#unable_to_use_protection_time"),
                                           Localized("#OK"), EColor::BLUE);
                return;
            }
            return AskToUnpack("#lore_protection_pack_and_question");
        case C::ScrollName: {
            SceneReferences* references = SceneReferences::Instance();
            if (ChangeNameUI* change = references ? references->changeNameUI.Get() : nullptr)
                change->Show();
            else
                Platform::Log::Warning(kTag, "no name-change screen in this scene");
            return;
        }
        case C::ScrollTalent: {
            SceneReferences* references = SceneReferences::Instance();
            if (ResetTalentsUI* reset = references ? references->resetTalentsUI.Get() : nullptr)
                reset->Show();
            else
                Platform::Log::Warning(kTag, "no talent-reset screen in this scene");
            return;
        }
        case C::ScrollClass: {
            SceneReferences* references = SceneReferences::Instance();
            if (ResetClassUI* reset = references ? references->resetClassUI.Get() : nullptr)
                reset->Show();
            else
                Platform::Log::Warning(kTag, "no class-reset screen in this scene");
            return;
        }
        case C::Runes:
            return ShowInfo("#lore_runes");
        case C::CloneTool:
            return ShowInfo("#how_to_use_clone_tool");
        // Currencies without a case, None among them, ignore the tap.
        default:
            return;
    }
}

void StackableItemButton::Unpack() {
    // The waiting display goes up before the request is sent, so it already covers the screen when
    // the reply ends the wait.
    if (WaitingUI* waiting = WaitingUI::GetInstance())
        waiting->ShowWaitingUI(true);
    if (CoreManager* core = ExistingCoreManager())
        core->C_UnpackCurrencyPack(static_cast<int>(Currency));
    else
        Platform::Log::Error(kTag, "no connection; pack not opened");
}

void StackableItemButton::OnRewardVideoPress() {
    // Zero means not registered. A failed or unavailable video leaves the listener in place, so
    // this test keeps a retry from adding a second one, which would run the handler twice for one
    // reward.
    if (m_videoListener == 0) {
        Platform::Ref<StackableItemButton> self(*this);
        m_videoListener = CoreManager::OnCampaignRewardVideoReceived.Add([self] {
            if (StackableItemButton* tile = self.Get())
                tile->UpdateGoldAndHideVideoReward();
        });
    }
    // Blocks a second tap while the ad is being requested or played; the unavailable and fail
    // paths turn the button back on, and so does ShowVideoRewardTaken.
    if (videoRewardButton)
        videoRewardButton->SetInteractable(false);
    IRewardedVideo* ads = IRewardedVideo::GetInstance();
    // Covers both a missing ad service and an ad that has not loaded yet; the player may simply
    // tap again later.
    if (!ads || !ads->RewardedAdLoaded()) {
        RewardVideoUnavailable();
        return;
    }
    Platform::Ref<StackableItemButton> self(*this);
    ads->ShowRewardedAd(
        K_VIDEO_PLACEMENT,
        [self] {
            if (StackableItemButton* tile = self.Get())
                tile->RewardVideoSuccess();
        },
        [self] {
            if (StackableItemButton* tile = self.Get())
                tile->RewardVideoFail();
        });
}

void StackableItemButton::RewardVideoUnavailable() {
    if (videoRewardButton)
        videoRewardButton->SetInteractable(true);
    MessageBox::ShowMessageBox(Localized("#notice"), Localized("#reward_video_unavailable"),
                               Localized("#OK"), EColor::BLUE);
}

void StackableItemButton::RewardVideoSuccess() {
    // Without a reward list there is nothing to claim, so a watched video is reported as failed
    // and the button becomes usable again.
    if (!videoRewardIdList) {
        RewardVideoFail();
        return;
    }
    // Sends only the claim. The tile's look stays as it is until OnCampaignRewardVideoReceived
    // fires.
    if (CoreManager* core = ExistingCoreManager())
        core->C_CampaignRewardVideoSuccess(*videoRewardIdList);
}

void StackableItemButton::RewardVideoFail() {
    if (videoRewardButton)
        videoRewardButton->SetInteractable(true);
    MessageBox::ShowMessageBox(Localized("#notice"), Localized("#reward_video_fail"),
                               Localized("#OK"), EColor::BLUE);
}

void StackableItemButton::UpdateGoldAndHideVideoReward() {
    // One registration serves one reward. Resetting the id to 0 lets a later press register again,
    // and keeps OnDestroy from removing an old id.
    CoreManager::OnCampaignRewardVideoReceived.Remove(m_videoListener);
    m_videoListener = 0;
    (void)ShowVideoRewardTaken();
}

Platform::Task<void> StackableItemButton::ShowVideoRewardTaken() {
    // The coroutine is started without being awaited, so the event handler returns while the tile
    // still shows the video button; the swap follows 750 ms later.
    co_await Platform::Tasks::Delay(K_VIDEO_REWARD_DELAY_MS);
    SetShown(infoButton, true);
    SetShown(videoRewardButton, false);
    // The button is hidden now but was disabled at the press. SetValues does not restore that, so
    // without this line a reused tile would show a dead video button.
    if (videoRewardButton)
        videoRewardButton->SetInteractable(true);
    if (smallVideoIcon)
        smallVideoIcon->SetActive(true);
    SceneReferences* references = SceneReferences::Instance();
    // Only the gold entry of the currency bar is refreshed, and only if the scene has a bar.
    if (CurrenciesUI* bar = references ? references->currenciesUI.Get() : nullptr)
        bar->UpdateCurrency(Korvane::Currency::Gold);
}

void StackableItemButton::OnDestroy() {
    // The event is static and outlives the tile, so a registration still pending, for instance
    // after a failed video, has to be dropped here.
    CoreManager::OnCampaignRewardVideoReceived.Remove(m_videoListener);
    m_videoListener = 0;
}

}  // namespace Korvane
