/*
 * Turns a server record into a filled chest slot, then handles its buy, video and info presses and
 * the cross-fade of item previews. SetValues stores the ids, counts and contents that the press
 * handlers later read, so a press works with whatever the latest fill got as far as setting. A buy
 * press passes the currency and space checks, then a question unless the chest is free, and ends
 * in ContinueWithBuyAfterConfirmation, which sends the purchase. The preview routine runs between
 * OnEnable and OnDisable and waits until a fill has supplied chestContent. Callbacks that may come
 * later hold a weak reference to the slot and test it first.
 */
#include "menu/shop/ShopChestsSectionSlot.h"

#include <chrono>
#include <optional>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextReplace.h"
#include "foundation/util/Utils.h"
#include "items/FusionScreen.h"
#include "items/ItemPictures.h"
#include "items/ItemPreview.h"
#include "items/ItemTemplates.h"
#include "menu/AdsManager.h"
#include "menu/shop/BuyButton.h"
#include "menu/shop/ChestLook.h"
#include "menu/shop/ChestRecord.h"
#include "menu/shop/ShopSectionChests.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ShopChestsSectionSlot";
using Localization::LocalizationManager;

// A part without a RectTransform is left where it is.
void Place(const Platform::Component& part, glm::vec2 at) {
    if (auto* rect = part.GetGameObject().GetComponent<Platform::RectTransform>().Get())
        rect->SetAnchoredPosition(at);
}

}  // namespace

// The first bullet is written even when line3 is empty, while an empty line4 adds neither a line
// break nor a second bullet.
std::string ShopChestsSectionSlot::BulletLines(const std::string& line3, const std::string& line4) {
    std::string text = "· " + Utils::SetRarityColorToText(line3);
    if (!line4.empty())
        text += "\n· " + Utils::SetRarityColorToText(line4);
    return text;
}

// The keys are read in a fixed order and written straight to the members and widgets. The code up
// to the picture load runs without suspending; the item type and the contents come after it.
Platform::Task<void> ShopChestsSectionSlot::SetValues(ShopChestsSectionContent* owner,
                                                      Json record) {
    // Numbers this fill. After the picture load the number is compared with m_fill to find out
    // whether another SetValues call has started meanwhile.
    const int fill = ++m_fill;
    m_filling = true;
    sectionContent = Platform::Ref<ShopChestsSectionContent>(owner);
    // Ends the fill flag on every way out of this fill.
    struct Done {
        ShopChestsSectionSlot* self;
        int fill;
        ~Done() {
            // Only the latest fill may clear the flag. If fill 1 still waits for its picture when
            // fill 2 starts, m_fill is 2, so the end of fill 1 leaves m_filling true for fill 2.
            if (self->m_fill == fill)
                self->m_filling = false;
        }
    } done{this, fill};
    if (!Platform::Loose::IsMap(record)) {
        Platform::Log::Warning(kTag, "a slot record that is not a map; nothing set");
        co_return;
    }

    if (!ChestRecord::Read(record, "id", kTag, chestInstanceId))
        co_return;
    if (!ChestRecord::Read(record, "excel_id", kTag, excel_id))
        co_return;
    if (!ChestRecord::Read(record, "slot", kTag, slot))
        co_return;
    if (!ChestLook::FillTitles(record, kTag, text1.Get(), text2.Get(), numItems))
        co_return;

    auto key3 = ChestRecord::Text(record, "text_3", kTag);
    if (!key3)
        co_return;
    auto key4 = ChestRecord::Text(record, "text_4", kTag);
    if (!key4)
        co_return;
    // Set only after both keys have been read, so a record lacking text_4 keeps the old pair of
    // lines instead of showing a half-new one.
    if (text3And4)
        text3And4->SetText(
            BulletLines(ChestRecord::UpperLocalized(*key3), ChestRecord::UpperLocalized(*key4)));

    auto price = ChestRecord::Int(record, "price", kTag);
    if (!price)
        co_return;
    auto currency = ChestRecord::Int(record, "currency_id", kTag);
    if (!currency)
        co_return;
    // Puts the two buttons back to the plain state first, because an earlier fill may have left
    // the video button showing. The ad check below may swap them again.
    SetShown(buyButton.Get(), true);
    if (buyButton)
        buyButton->SetPrice(*price, static_cast<Currency>(*currency));
    SetShown(rewardVideoButton.Get(), false);

    if (!ChestRecord::Read(record, "max_purchases", kTag, maxPurchases))
        co_return;
    if (!ChestRecord::Read(record, "current_user_purchases", kTag, currentUserPurchases))
        co_return;
    // Has to come before the ad check, which reads the button's isEnabled: a chest with no
    // purchases left keeps its disabled buy button and offers no video.
    UpdateBuyButtonDependingOnNumOfPurchases(currentUserPurchases, maxPurchases);

    const GlobalInfo& info = GlobalInfo::GetInstance();
    if (!info.IsTutorialInProcess && !CharacterManager::Player.IsUserMember() && buyButton &&
        buyButton->isEnabled && info.VideoAdsEnabled) {
        // Exactly one of the two buttons is shown, by price: at 0 the video button replaces the
        // buy button, at 50 the buy button stays.
        SetShown(buyButton.Get(), *price > 0);
        SetShown(rewardVideoButton.Get(), *price <= 0);
    }

    if (!ChestRecord::Read(record, "remaining_seconds", kTag, remainingSeconds))
        co_return;
    // The server sends a duration, not a moment, so the end is counted from the local clock: 3600
    // gives an end one hour from now.
    if (countdown)
        countdown->SetEndDateTime(Platform::Time::WallClock() +
                                  std::chrono::seconds(remainingSeconds));

    // "image" may not read: the fill goes on without a picture.
    const auto* imageValue = Platform::Loose::Find(record, "image");
    const auto image = imageValue ? Platform::Loose::ParseInt(Platform::Loose::ToText(*imageValue))
                                  : std::optional<int>();
    if (image) {
        // The record counts pictures from 1 and the index from 0, so image 3 gives index 2, which
        // the info press hands to ShowContents. The index is stored even when the number lies
        // outside 1 to 5 and no picture is loaded.
        chestSpriteIndex = *image - 1;
        if (*image >= 1 && *image <= 5) {
            const std::string key =
                "GUI Previews/gui_chest_slot_bg_" + std::to_string(*image) + ".png";
            // The fill can suspend here, and other code, including another SetValues on this slot,
            // can run before it continues. Members read after this point may therefore belong to a
            // newer record.
            std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
            // A newer fill of this pooled slot owns it now.
            if (m_fill != fill)
                co_return;
            // A picture that fails to load leaves the previous one in place, and the fill still
            // goes on to the contents.
            if (sprite && backgroudImage)
                backgroudImage->SetSprite(*sprite);
        }
    }

    if (!ChestRecord::Read(record, "items_type", kTag, itemsType))
        co_return;
    // Comes last, so on a first fill the preview routine starts its fade only after the other
    // fields have been set.
    ChestLook::FillContent(record, chestContent);
}

// A negative max means no limit. With max 3, a current of 2 leaves the button enabled and 3
// disables it; a max of 0 disables it from the start.
void ShopChestsSectionSlot::UpdateBuyButtonDependingOnNumOfPurchases(int current, int max) {
    if (BuyButton* button = buyButton.Get())
        button->SetEnabled(current < max || max < 0);
}

// Runs when the subscription changes while the slot is enabled. A member gets the buy button in
// place of the video; for anyone else the buttons stay as the last fill chose them.
void ShopChestsSectionSlot::UpdateBuyButtonAfterSubscription() {
    if (!CharacterManager::Player.IsUserMember())
        return;
    SetShown(buyButton.Get(), true);
    SetShown(rewardVideoButton.Get(), false);
}

// The end of one slot's countdown resets the whole chests tab, reached through the section that
// filled this slot. If either link is gone, nothing happens.
void ShopChestsSectionSlot::SlotTimedOut() {
    ShopChestsSectionContent* content = sectionContent.Get();
    if (ShopSectionChests* tab = content ? content->shopSectionChests.Get() : nullptr)
        tab->ResetAndShow();
}

void ShopChestsSectionSlot::OnMoreInfoButtonPress() {
    ChestLook::ShowContents(text1.Get(), text2.Get(), chestSpriteIndex, chestContent.get());
}

void ShopChestsSectionSlot::OnRewardVideoPress() {
    // Checked before the ad, so that a player without room for the items is stopped before
    // watching one.
    if (!Utils::HandleEnoughEquipInventorySpace(CharacterManager::Player, numItems,
                                                static_cast<EItemType>(itemsType)))
        return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->RewardedAdLoaded()) {
        // With no ad ready the buy button takes the video's place, so the free chest can still be
        // taken with a second press.
        HideRewardVideoButton();
        return;
    }
    const Platform::Ref<ShopChestsSectionSlot> self(*this);
    // Neither callback sends a purchase. The first brings back the buy button, whose press then
    // does that; the second shows the failure message and leaves the video button up for another
    // try.
    ads->ShowRewardedAd(
        "Chest",
        [self] {
            if (self)
                self->HideRewardVideoButton();
        },
        [self] {
            if (self)
                self->RewardVideoFail();
        });
}

void ShopChestsSectionSlot::HideRewardVideoButton() {
    SetShown(buyButton.Get(), true);
    SetShown(rewardVideoButton.Get(), false);
}

void ShopChestsSectionSlot::RewardVideoFail() {
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#reward_video_fail"),
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
}

// The checks run from currency to inventory space, and both must pass before the question appears
// or a free chest is requested.
void ShopChestsSectionSlot::OnBuyButtonPress() {
    BuyButton* button = buyButton.Get();
    if (!button || !button->HandleEnoughCurrency(CharacterManager::Player))
        return;
    if (!Utils::HandleEnoughEquipInventorySpace(CharacterManager::Player, numItems,
                                                static_cast<EItemType>(itemsType)))
        return;
    // A free chest costs nothing to confirm, so it skips the question and is sent at once.
    if (button->IsFree()) {
        ContinueWithBuyAfterConfirmation();
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(kTag, "no question box; nothing bought");
        return;
    }
    std::string question = LocalizationManager::GetLocalizedValue("#buy_selected_item");
    // Puts the title as shown on the slot in place of the first "@" of the localized question;
    // without a title label the "@" is simply removed.
    ReplaceFirst(question, "@", text1 ? text1->GetText() : std::string());
    // The answer may come after the slot has been destroyed, so the callback checks its reference
    // first. The last argument is null: a refusal needs no action here.
    box->Show(
        LocalizationManager::GetLocalizedValue("#notice"), question,
        [self = Platform::Ref<ShopChestsSectionSlot>(*this)] {
            if (self)
                self->ContinueWithBuyAfterConfirmation();
        },
        nullptr);
}

void ShopChestsSectionSlot::ContinueWithBuyAfterConfirmation() {
    FusionScreen::ResetReadyValues();
    CoreManager* core = ExistingCoreManager();
    if (!core) {
        Platform::Log::Warning(kTag, "no connection; nothing bought");
    } else {
        if (WaitingUI* overlay = WaitingUI::GetInstance())
            overlay->ShowWaitingUI(true);
        core->C_BuyChest(chestInstanceId);
        // Counted here without waiting for the server's answer, so the button reacts at once: with
        // 0 of 1 bought, the count becomes 1 and the button is disabled. The next fill overwrites
        // it with the server's number.
        ++currentUserPurchases;
        UpdateBuyButtonDependingOnNumOfPurchases(currentUserPurchases, maxPurchases);

        LocalNotifications* notifications = LocalNotifications::GetInstance();
        // The notice is timed by what is left on this slot's countdown, in whole seconds, or 0
        // when the slot has no countdown.
        const int seconds = countdown ? static_cast<int>(countdown->GetTimeSpan()) : 0;
        // Ids 1 to 4 and 5 to 8 use different notification ids and texts, so the two groups have
        // separate notices. Chests with other ids schedule none.
        if (excel_id == "1" || excel_id == "2" || excel_id == "3" || excel_id == "4")
            notifications->SetLocalNotification("#notice", "#free_chest_available", seconds,
                                                notifications->freeChestId, "chest_channel");
        else if (excel_id == "5" || excel_id == "6" || excel_id == "7" || excel_id == "8")
            notifications->SetLocalNotification("#notice", "#free_daily_chest_available", seconds,
                                                notifications->freeDailyChestId, "chest_channel");
    }
    // Fired on both branches, whether or not there was a connection to send the purchase on.
    SignalBus<SignalTutorialClick>::Fire({});
}

// Pairs with OnDisable: the listener and the routine last only while the slot is enabled, and each
// enabling starts the fade sequence from its beginning.
void ShopChestsSectionSlot::OnEnable() {
    m_subscriptionListener = CoreManager::OnUserSubscriptionUpdated.Add(
        [self = Platform::Ref<ShopChestsSectionSlot>(*this)] {
            if (self)
                self->UpdateBuyButtonAfterSubscription();
        });
    itemsPreviewBlend = StartRoutine(CRBlendItemPreviews());
}

void ShopChestsSectionSlot::OnDisable() {
    CoreManager::OnUserSubscriptionUpdated.Remove(m_subscriptionListener);
    m_subscriptionListener = 0;
    StopRoutine(itemsPreviewBlend);
}

// Leaves the preview unchanged when there is no content, when the pick is -1, or when the picked
// evolution is not in the database.
void ShopChestsSectionSlot::PreviewRandomItem(ItemPreview* preview) const {
    if (!preview || !chestContent)
        return;
    const int pick = chestContent->GetRandomItemEvolution();
    if (pick == -1)
        return;
    if (const ItemEvolution* evolution = ItemEvolutionsDatabase::Find(pick))
        preview->PreviewItem(evolution->definitionExcelId, evolution->fusionLevel);
}

// Only the foreground's alpha moves; the background stays opaque beneath it. Each new item goes
// into the layer that is hidden at that moment, so the change of picture is not seen.
Platform::Routine ShopChestsSectionSlot::CRBlendItemPreviews() {
    while (!chestContent) co_await Platform::NextFrame{};
    PreviewRandomItem(itemPreviewBackground.Get());
    if (ItemPreview* back = itemPreviewBackground.Get())
        back->SetAlpha(1.0f);
    if (ItemPreview* front = itemPreviewForeground.Get())
        front->SetAlpha(0.0f);
    // The foreground is transparent now, so false makes the first round load its item there and
    // fade it in.
    m_alternation = false;
    co_await Platform::WaitForSeconds(K_FULL_SHOW_SECONDS);
    while (true) {
        // False loads the foreground, which then fades in over the background; true loads the
        // background while the foreground covers it, then fades the foreground out.
        PreviewRandomItem(m_alternation ? itemPreviewBackground.Get()
                                        : itemPreviewForeground.Get());
        float left = blendTime;
        while (left > 0.0f) {
            // t falls from 1 towards 0: with blendTime 0.3 and 0.15 left it is 0.5. The test
            // guards the division in case blendTime is set to 0 during a fade.
            const float t = blendTime > 0.0f ? left / blendTime : 0.0f;
            if (ItemPreview* front = itemPreviewForeground.Get())
                front->SetAlpha(m_alternation ? t : 1.0f - t);
            co_await Platform::NextFrame{};
            // Unscaled time keeps the fade at its normal speed when the game's time scale changes.
            left -= Platform::Time::UnscaledDeltaTime();
        }
        // The loop stops before writing t = 0, so the final alpha is set here. It also covers a
        // blendTime of 0, where the loop never runs and the items switch at once.
        if (ItemPreview* front = itemPreviewForeground.Get())
            front->SetAlpha(m_alternation ? 0.0f : 1.0f);
        m_alternation = !m_alternation;
        co_await Platform::WaitForSeconds(K_FULL_SHOW_SECONDS);
    }
}

Platform::Ref<ShopChestsSectionSlot> ShopChestsSectionSlot::Create(
    const Platform::Ref<Platform::GameObject>& parent, const std::string& name) {
    using namespace Platform;
    auto root = UIFactory::CreateRect(name, parent, {320, 520});
    root->SetTag(K_TAG);
    auto slot = root->AddComponent<ShopChestsSectionSlot>();
    slot->backgroudImage = UIFactory::CreateImage("Background", root, "", {320, 520});
    slot->backgroudImage->SetRaycastTarget(false);
    slot->text1 = UIFactory::CreateText("Title", root, "", 32, {300, 40});
    Place(*slot->text1, {0, 230});
    slot->text2 = UIFactory::CreateText("Subtitle", root, "", 26, {300, 36});
    Place(*slot->text2, {0, 190});
    slot->text3And4 = UIFactory::CreateText("Lines", root, "", 22, {300, 60});
    Place(*slot->text3And4, {0, 130});
    for (const char* layer : {"PreviewBackground", "PreviewForeground"}) {
        auto object = Prefabs::Instantiate(ItemTemplates::K_ITEM_PREVIEW, &root->GetTransform());
        // A layer whose prefab cannot be made is left out; its reference stays null, which the
        // preview code checks at each use.
        if (!object)
            continue;
        object->SetName(layer);
        (std::string_view(layer) == "PreviewBackground" ? slot->itemPreviewBackground
                                                        : slot->itemPreviewForeground) =
            object->GetComponent<ItemPreview>();
    }
    auto countdownText = UIFactory::CreateText("Countdown", root, "", 24, {300, 30});
    Place(*countdownText, {0, -140});
    slot->countdown = countdownText->GetGameObject().AddComponent<Countdown>();
    slot->countdown->countdownText = countdownText;
    const Ref<ShopChestsSectionSlot> self(*slot);
    slot->countdown->OnEndCountdown.AddPersistentListener(*slot, [self] {
        if (self)
            self->SlotTimedOut();
    });
    slot->buyButton = BuyButton::Create(root);
    Place(*slot->buyButton, {0, -210});
    slot->buyButtonRect = slot->buyButton->GetGameObject().GetComponent<RectTransform>();
    slot->buyButton->ownButton->onClick.AddPersistentListener([self] {
        if (self)
            self->OnBuyButtonPress();
    });
    slot->rewardVideoButton =
        UIFactory::CreateButton("RewardVideoButton", root, "GUI/Items/video", "", {260, 90});
    slot->rewardVideoButton->onClick.AddPersistentListener([self] {
        if (self)
            self->OnRewardVideoPress();
    });
    // Shares the buy button's position, since the two replace each other. It starts hidden, and
    // SetValues decides which one is shown.
    Place(*slot->rewardVideoButton, {0, -210});
    slot->rewardVideoButton->GetGameObject().SetActive(false);
    auto info = UIFactory::CreateButton("MoreInfoButton", root, "GUI/ButtonInfo", "", {60, 60});
    Place(*info, {125, 225});
    info->onClick.AddPersistentListener([self] {
        if (self)
            self->OnMoreInfoButtonPress();
    });
    auto arrow = UIFactory::CreateImage("TutorialArrow", root, "GUI/TutorialArrow", {80, 80});
    slot->tutorialArrow = Ref<GameObject>(arrow->GetGameObject());
    slot->tutorialArrow->SetActive(false);
    root->SetActive(false);
    return slot;
}

}  // namespace Korvane
