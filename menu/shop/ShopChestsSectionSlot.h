#pragma once
// One chest of the shop's chests tab: its texts, background picture, a
// cross-fade of items it may hold, a countdown to its refresh and its price
// button. A free chest asks a player who is not a member to watch a rewarded
// ad first (when ads are on and no tutorial runs). Buying sends "c_buy_chest"
// and schedules the notice of the next free chest; the opening is the chest
// show's (items/OpenChestScreen), which also hides the waiting overlay.
//
// The record is server data: a missing key or a number that does not read
// stops the fill at that key; what was set before it stays.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "items/data/ChestContent.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace Platform

namespace Korvane {

class BuyButton;
class Countdown;
class ItemPreview;
class ShopChestsSectionContent;

class ShopChestsSectionSlot : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    static constexpr float K_FULL_SHOW_SECONDS = 2.0f;
    // The scene tag by which the tutorial finds a slot.
    static constexpr const char* K_TAG = "ShopChestsSectionSlot";

    Platform::Ref<Platform::Text> text1;
    Platform::Ref<Platform::Text> text2;
    Platform::Ref<Platform::Text> text3And4;
    Platform::Ref<Platform::Image> backgroudImage;
    Platform::Ref<Countdown> countdown;
    Platform::Ref<BuyButton> buyButton;
    Platform::Ref<Platform::Button> rewardVideoButton;
    Platform::Ref<ItemPreview> itemPreviewBackground;
    Platform::Ref<ItemPreview> itemPreviewForeground;
    Platform::Ref<Platform::GameObject> tutorialArrow;
    Platform::Ref<Platform::RectTransform> buyButtonRect;

    std::string chestInstanceId;
    std::string excel_id;
    std::string slot;
    int numItems = 0;
    int itemsType = 0;
    int maxPurchases = 0;
    int currentUserPurchases = 0;
    int remainingSeconds = 0;
    int chestSpriteIndex = -1;
    std::unique_ptr<ChestContent> chestContent;

    Platform::Ref<ShopChestsSectionContent> sectionContent;
    float blendTime = 0.3f;

    // Fills the slot; returns at once, the picture completes the fill later
    // (the record is copied: the fill outlives the caller's list).
    Platform::Task<void> SetValues(ShopChestsSectionContent* owner, Json record);
    void UpdateBuyButtonDependingOnNumOfPurchases(int current, int max);
    void UpdateBuyButtonAfterSubscription();
    void SlotTimedOut();
    void OnMoreInfoButtonPress();
    void OnRewardVideoPress();
    void HideRewardVideoButton();
    void RewardVideoFail();
    void OnBuyButtonPress();
    void ContinueWithBuyAfterConfirmation();

    // The two bullet lines: "· " + line 3, and line 4 below it unless it is "".
    static std::string BulletLines(const std::string& line3, const std::string& line4);
    // A slot with its parts below parent, inactive.
    static Platform::Ref<ShopChestsSectionSlot> Create(
        const Platform::Ref<Platform::GameObject>& parent, const std::string& name);

    // Whether the cross-fade shows the background layer next (for tests).
    bool Alternation() const { return m_alternation; }
    // Ends with the fill in progress (the picture awaited), for tests.
    bool IsFilling() const { return m_filling; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine CRBlendItemPreviews();
    void PreviewRandomItem(ItemPreview* preview) const;

    Platform::RoutineHandle itemsPreviewBlend;
    bool m_alternation = false;
    bool m_filling = false;
    int m_fill = 0;
    int m_subscriptionListener = 0;
};

}  // namespace Korvane
