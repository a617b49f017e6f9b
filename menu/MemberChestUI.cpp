/*
 * Builds the member chest's panel on the home page and keeps it in step with the record the server
 * sends. Starting asks for that record and subscribes to its updates; each update is stored field
 * by field, and only a fully readable one goes on to refresh the panels, the animation and the
 * local notification. A claim is sent under a wait that the same update event answers, so the
 * answer to a claim and a plain refresh take one path. Presses by players without a membership
 * lead through a message box to the subscription screen.
 */
#include "menu/MemberChestUI.h"

#include <chrono>
#include <optional>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/Utils.h"
#include "items/ItemPictures.h"
#include "menu/MainMenuUI.h"
#include "menu/SubscriptionUI.h"
#include "menu/shop/ChestLook.h"
#include "menu/shop/ChestRecord.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "MemberChestUI";
using Localization::LocalizationManager;
namespace Loose = Platform::Loose;

}  // namespace

// The root stays inactive until every part is wired, so the component isn't switched on with half
// of its fields empty. Labels start blank, because titles and contents come only with the first
// record.
Platform::Ref<MemberChestUI> MemberChestUI::Create(
    const Platform::Ref<Platform::GameObject>& parent, glm::vec2 at) {
    namespace UI = Platform::UIFactory;
    using Platform::Ref;
    auto root = UI::CreateRect("MemberChest", parent, {300, 330});
    root->SetActive(false);
    UI::Place(root, at);
    root->AddComponent<Platform::Image>()->SetSprite("GUI/Panel");
    auto chest = root->AddComponent<MemberChestUI>();
    const Ref<MemberChestUI> self = chest;
    // Turns a member function into a press handler that holds a Ref instead of a bare pointer;
    // once the component is gone, the press does nothing.
    auto call = [self](void (MemberChestUI::*press)()) {
        return [self, press] {
            if (MemberChestUI* c = self.Get())
                (c->*press)();
        };
    };
    chest->anim = root->AddComponent<Platform::Anim::Animator>(
        Platform::Anim::AnimatorController::Load(K_ANIMATOR));
    chest->text1 = UI::CreateLabel("Title", root, "", {0, 135}, {280, 40}, 28);
    chest->text2 = UI::CreateLabel("Subtitle", root, "", {0, 100}, {280, 30}, 22);
    chest->chestImage = UI::CreatePicture("ChestImage", root, "", {0, 20}, {200, 130});
    UI::CreateAction("MoreInfoButton", root, "GUIUtils/ButtonBlue", "?", {120, 20}, {56, 56},
                     *chest, call(&MemberChestUI::OnMoreInfoButtonPress));

    chest->noMemberInfo = UI::CreateRect("NoMemberInfo", root, {280, 60});
    UI::Place(chest->noMemberInfo, {0, -70});
    UI::CreateAction("BeMemberButton", chest->noMemberInfo, "GUIUtils/ButtonBlue",
                     LocalizationManager::GetLocalizedValue("#information"), {0, 0}, {260, 50},
                     *chest, call(&MemberChestUI::OnNoMemberButtonPress));
    chest->memberInfo = UI::CreateRect("MemberInfo", root, {280, 60});
    UI::Place(chest->memberInfo, {0, -70});
    chest->timeInfo = UI::CreateRect("TimeInfo", chest->memberInfo, {280, 50});
    auto left = UI::CreateLabel("Countdown", chest->timeInfo, "", {0, 0}, {280, 50}, 26);
    chest->timeCountdown = UI::ObjectOf(*left)->AddComponent<Countdown>();
    chest->timeCountdown->countdownText = left;
    chest->timeInfo->SetActive(false);

    const std::string collect = LocalizationManager::GetLocalizedValue("#collect");
    chest->memberAvailableButton =
        UI::CreateAction("ClaimButton", root, "GUIUtils/ButtonGreen", collect, {0, -130}, {260, 70},
                         *chest, call(&MemberChestUI::OnClaimButtonPress));
    // Claimable later: a look, not a control.
    auto locked =
        UI::CreatePicture("LockedButton", root, "GUIUtils/ButtonGrey", {0, -130}, {260, 70});
    UI::CreateLabel("Text", UI::ObjectOf(*locked), collect, {0, 0}, {260, 70}, 30);
    chest->memberLockedButton = UI::ObjectOf(*locked);
    // Until a record says the chest can be claimed, the grey look stands in the claim button's
    // place; both share the same position and size.
    chest->memberAvailableButton->GetGameObject().SetActive(false);
    root->SetActive(true);
    return chest;
}

void MemberChestUI::Start() {
    GetMemberChestInfo();
    // The wait is answered before the record is read, so a record that FillChestInfo gives up on
    // still ends a pending claim. The id kept in m_listener is what OnDestroy needs to
    // unsubscribe.
    m_listener = CoreManager::OnMemberChestInfoUpdated.Add(
        [self = Platform::Ref<MemberChestUI>(*this)](const Json& subcommand) {
            if (self) {
                self->m_claimWait.Answer();
                self->FillChestInfo(Loose::GetMap(subcommand, "member_chest_info"));
            }
        });
}

void MemberChestUI::OnDestroy() {
    CoreManager::OnMemberChestInfoUpdated.Remove(m_listener);
}

// Each showing makes the claim button pressable again and sends the trigger anew from the stored
// state, without asking the server.
void MemberChestUI::OnEnable() {
    if (Platform::Button* claim = memberAvailableButton.Get())
        claim->SetInteractable(true);
    UpdateAnimationState();
}

void MemberChestUI::GetMemberChestInfo() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetMemberChestInfo();
}

// Reads the fields in order and returns at the first required one that can't be read. Fields read
// before that keep their new values, but the panels, animation and notification stay as they were.
// The picture is the exception: without a readable "image" the earlier one remains and reading
// goes on.
void MemberChestUI::FillChestInfo(const Json& map) {
    if (!ChestRecord::Read(map, "id", kTag, chestInstanceId))
        return;
    if (!ChestRecord::Read(map, "excel_id", kTag, excel_id))
        return;
    if (!ChestLook::FillTitles(map, kTag, text1.Get(), text2.Get(), numItems))
        return;
    if (const auto* image = Loose::Find(map, "image")) {
        if (auto n = Loose::ParseInt(Loose::ToText(*image))) {
            // The record counts pictures from 1, the index from 0: "image" 3 is stored as 2, and
            // SetChestImage adds the 1 back for gui_store_chest_03.png. The load isn't awaited, so
            // the remaining fields don't wait for it.
            chestSpriteIndex = *n - 1;
            (void)SetChestImage(chestSpriteIndex);
        }
    }
    if (!ChestRecord::Read(map, "items_type", kTag, itemsType))
        return;
    const auto* first = Loose::Find(map, "first_time_member_chest");
    const auto firstValue = first ? Loose::ParseBool(Loose::ToText(*first)) : std::nullopt;
    if (!firstValue) {
        Platform::Log::Warning(kTag, "member chest without a readable \"first_time_member_chest\"");
        return;
    }
    firstTimeMemberChest = *firstValue;
    if (!ChestRecord::Read(map, "seconds_to_chest_available", kTag, secondsToChestAvailable))
        return;
    // The record gives a duration, the countdown wants an end: 3600 becomes one hour from now on
    // the wall clock.
    if (secondsToChestAvailable > 0 && timeCountdown)
        timeCountdown->SetEndDateTime(Platform::Time::WallClock() +
                                      std::chrono::seconds(secondsToChestAvailable));
    // Zero and negative seconds both mean claimable now.
    isAvailableToClaim = secondsToChestAvailable <= 0;
    const bool member = CharacterManager::Player.IsUserMember();
    // The countdown needs time left and the member panel visible; the second condition equals the
    // one UpdateUIInfo uses for memberInfo. With 3600 seconds left, a non-member before the first
    // chest sees no countdown.
    SetShown(timeInfo, secondsToChestAvailable > 0 && !(firstTimeMemberChest && !member));
    ChestLook::FillContent(map, chestContent);
    // These three read the fields stored above, and the notification also reads the countdown's
    // new end, so they come last.
    UpdateUIInfo();
    UpdateAnimationState();
    UpdateLocalNotification();
}

// Accepts 0 to 4, that is pictures 01 to 05. Another index or a failed load leaves the current
// picture in place.
Platform::Task<void> MemberChestUI::SetChestImage(int index) {
    if (index < 0 || index > 4)
        co_return;
    const std::string key = "GUI Previews/gui_store_chest_0" + std::to_string(index + 1) + ".png";
    std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
    if (sprite && chestImage)
        chestImage->SetSprite(*sprite);
}

// The two conditions are exact opposites, so one of the overlapping panels is shown at a time. A
// non-member past the first chest gets the member panel. The claim button ignores membership;
// OnClaimButtonPress checks it.
void MemberChestUI::UpdateUIInfo() {
    const bool member = CharacterManager::Player.IsUserMember();
    SetShown(noMemberInfo, !member && firstTimeMemberChest);
    SetShown(memberInfo, member || !firstTimeMemberChest);
    if (Platform::Button* claim = memberAvailableButton.Get())
        claim->GetGameObject().SetActive(isAvailableToClaim);
    SetShown(memberLockedButton, !isAvailableToClaim);
}

void MemberChestUI::SetTrigger(const char* name) {
    m_lastTrigger = name;
    if (Platform::Anim::Animator* animator = anim.Get())
        animator->SetTrigger(name);
}

// Membership is decided first: a non-member gets "beMember" even when the chest is claimable.
void MemberChestUI::UpdateAnimationState() {
    if (CharacterManager::Player.IsUserMember())
        SetTrigger(isAvailableToClaim ? "claim" : "wait");
    else
        SetTrigger("beMember");
}

// Setting and cancelling use the same id, so a chest that has become claimable cancels the notice
// set for it earlier.
void MemberChestUI::UpdateLocalNotification() {
    LocalNotifications* notifications = LocalNotifications::GetInstance();
    if (secondsToChestAvailable < 1) {
        notifications->CancelLocalNotification(notifications->memberChestId);
        return;
    }
    // The cast drops fractions: 0.6 seconds left becomes 0, and the record's own seconds are used
    // instead.
    const int seconds =
        timeCountdown ? static_cast<int>(timeCountdown->GetTimeSpan()) : secondsToChestAvailable;
    notifications->SetLocalNotification("#notice", "#member_chest_available",
                                        seconds > 0 ? seconds : secondsToChestAvailable,
                                        notifications->memberChestId, "chest_channel");
}

// Membership and inventory space are checked before the wait begins, so a refused press sends
// nothing and leaves no wait open.
void MemberChestUI::OnClaimButtonPress() {
    if (!CharacterManager::Player.IsUserMember()) {
        OnNoMemberButtonPress();
        return;
    }
    if (!Utils::HandleEnoughEquipInventorySpace(CharacterManager::Player, numItems,
                                                static_cast<EItemType>(itemsType)))
        return;
    m_claimWait.owner = Platform::Ref<Platform::Component>(*this);
    m_claimWait.buttons = {memberAvailableButton};
    // Returns whether a request went out; without a core manager there is none, and so no answer
    // to wait for. The listener added in Start ends the wait.
    m_claimWait.Begin([this] {
        CoreManager* core = ExistingCoreManager();
        if (core)
            core->C_ClaimMemberChest(excel_id);
        return core != nullptr;
    });
}

void MemberChestUI::OnNoMemberButtonPress() {
    SceneReferences* refs = SceneReferences::Instance();
    NewMessageBoxUI* box = refs ? refs->newMessageBox.Get() : nullptr;
    if (!box)
        return;
    // The box belongs to the scene, not to this panel, so its callback checks that the panel still
    // exists.
    box->Show(LocalizationManager::GetLocalizedValue("#notice"),
              LocalizationManager::GetLocalizedValue("#subscribe_to_unlock_member_chest"),
              [self = Platform::Ref<MemberChestUI>(*this)] {
                  if (self)
                      self->ShowSubscriptionScreen();
              });
}

void MemberChestUI::ShowSubscriptionScreen() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (SubscriptionUI* offer = menu->m_subscriptionScreen.Get())
            offer->Show();
}

// Shows what the last record left in the labels and contents; no new request is made.
void MemberChestUI::OnMoreInfoButtonPress() {
    ChestLook::ShowContents(text1.Get(), text2.Get(), chestSpriteIndex, chestContent.get());
}

}  // namespace Korvane
