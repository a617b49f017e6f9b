#pragma once
// One timed quest as the server describes it: an offer in a quest slot, or
// the character's running quest. A value record, copied everywhere.
//
//   std::optional<QuestData> quest =
//       QuestData::Parse(map, QuestData::EKeys::ACTIVE, isMember, Platform::Time::WallClock());
//
// The server's map is untrusted: every key is read through its text form; a
// missing key or a value that is no number refuses the whole map (logged
// once, with the key), so callers keep what they had. Seconds to the end are
// clamped to the 32-bit range, so a huge value gives a far moment instead of
// a clock overflow.
//
// The ad allowance is the arithmetic the quests screen and the home widget
// share: how many rewarded ads may shorten the running quest now, and when
// more are allowed. It is computed in 64 bits with saturation; a sum of
// 32-bit server values overflows 32 bits.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"

namespace Korvane {

struct QuestData {
    using DateTime = std::chrono::system_clock::time_point;

    // Which keys a map must hold besides the offer's own.
    enum class EKeys { OFFER, ONE_SLOT, ACTIVE };

    int id = -1;
    int levelNeeded = 0;
    // Seconds; the member duration when the player was a member at parse time.
    int duration = 0;
    // Chance of failure as a fraction (0.05 is 5 %).
    double risk = 0.0;
    Currency rewardCurrency = static_cast<Currency>(0);
    int rewardQuantity = 0;
    // Offer: when it is replaced. Active quest: when it completes.
    DateTime endTime{};
    // The active quest's slot; 0 for offers; -1 in the empty record.
    int slot = -1;
    int numAdsViewed = 0;

    // id -1, slot -1, everything else zero.
    static QuestData Empty() { return QuestData{}; }
    bool IsEmpty() const { return id == -1; }

    // ONE_SLOT also reads "slot" (the target index), ACTIVE "slot" and
    // "num_ads_viewed"; an offer's slot is 0. Nothing when refused.
    static std::optional<QuestData> Parse(const nlohmann::ordered_json& map, EKeys keys,
                                          bool isMember, DateTime now);
    // The slot a one-slot update names; nothing (logged) when absent or no integer.
    static std::optional<int> ReadSlot(const nlohmann::ordered_json& map);

    bool operator==(const QuestData&) const = default;
};

struct QuestAdsAllowance {
    // May be 0 or negative: no ad now.
    int availableAds = 0;
    // Seconds from now until more ads unlock.
    int64_t secondsToUnlock = 0;

    // duration D, endUnix E, numAdsViewed A, nowUnix; from the server's
    // settings timeSavedPerAd S, timeRatio R, adsPerTimeRatio P:
    // elapsed = D + (now - E) - A*S; n = elapsed / R (toward zero) + 1, or 1
    // for R 0; available = P*n - A; unlock in R*n - elapsed.
    static QuestAdsAllowance Compute(int duration, int64_t endUnix, int numAdsViewed,
                                     int64_t nowUnix, int timeSavedPerAd, int timeRatio,
                                     int adsPerTimeRatio);
};

}  // namespace Korvane
