#pragma once
// The tile of one currency or consumable stack: its icon, the quantity and,
// for a pack, what it holds. A tap explains the currency, asks whether to
// open a pack ("c_unpack_currency_pack"; the server's "s_currency_unpacked"
// ends the wait) or opens the screen a scroll is used on. In the fight
// rewards it can offer a rewarded video instead
// ("c_campaign_reward_video_success").

#include <optional>
#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class CurrencyAmount;

class StackableItemButton : public Platform::Component {
public:
    static constexpr const char* K_VIDEO_PLACEMENT = "Campaign";
    static constexpr double K_VIDEO_REWARD_DELAY_MS = 750;

    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Text> quatityText;
    // Icons by Currency value.
    std::vector<std::string> possibleImages;
    Platform::Ref<CurrencyAmount> packOtherCurrencyInfo;
    Platform::Ref<Platform::Button> infoButton;
    Platform::Ref<Platform::Button> videoRewardButton;
    Platform::Ref<Platform::GameObject> smallVideoIcon;
    int currencyQuantity = 0;
    std::optional<std::vector<std::string>> videoRewardIdList;
    bool CanBeBoughtMessage = false;
    Korvane::Currency Currency = Korvane::Currency::None;

    Korvane::Currency CurrencyPacked() const;

    void SetValues(Korvane::Currency currency, int quantity, bool canBeBoughtMessage,
                   bool showVideoReward, std::optional<std::vector<std::string>> rewardIdList,
                   bool showSmallIcon);
    void OnButtonPressed();
    void Unpack();

    void OnRewardVideoPress();
    void RewardVideoSuccess();
    void RewardVideoFail();
    void RewardVideoUnavailable();
    void UpdateGoldAndHideVideoReward();

protected:
    void OnDestroy() override;

private:
    void LoadIcon();
    void ShowInfo(const std::string& key) const;
    void AskToUnpack(const std::string& key);
    std::string PackAmountText() const;
    Platform::Task<void> ShowVideoRewardTaken();

    int m_videoListener = 0;
};

}  // namespace Korvane
