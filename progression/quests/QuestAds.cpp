/*
 * Gathers the quest's times, the ads already viewed and the settings in GlobalInfo, leaves the
 * arithmetic to QuestAdsAllowance, and hands the result on as the return value and, when a
 * countdown is given, as its end date.
 */
#include "progression/quests/QuestAds.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/Countdown.h"
#include "platform/core/Time.h"
#include "progression/data/QuestData.h"

namespace Korvane::QuestAds {
namespace {

int64_t UnixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

int AvailableNow(const QuestData& active, Countdown* unlock) {
    // One clock reading serves both the allowance and the end date, so secondsToUnlock is added to
    // the same moment it was counted from.
    const auto now = Platform::Time::WallClock();
    const GlobalInfo& info = GlobalInfo::GetInstance();
    const QuestAdsAllowance allowance = QuestAdsAllowance::Compute(
        active.duration, UnixSeconds(active.endTime), active.numAdsViewed, UnixSeconds(now),
        info.TimeSavedPerQuestAd, info.QuestAdsTimeRatio, info.QuestAdsPerTimeRatio);
    if (unlock) {
        // A huge server number must not overflow the clock.
        constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
        unlock->SetEndDateTime(
            now + std::chrono::seconds(std::clamp(allowance.secondsToUnlock, -kLimit, kLimit)));
    }
    return allowance.availableAds;
}

}  // namespace Korvane::QuestAds
