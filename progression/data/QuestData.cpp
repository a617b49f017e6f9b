/*
 * Turns one quest map from the server into a QuestData record, and separately works out how many
 * ads may shorten a running quest. A QuestMapReader wraps the map for the length of one call,
 * fetches each value as text and converts it. Parse chains those reads and gives up at the first
 * failure. The ad arithmetic keeps no state: it works in 128 bits and narrows only when storing
 * its results.
 */
#include "progression/data/QuestData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "Quests";
constexpr size_t kLoggedTextLength = 64;

using Json = nlohmann::ordered_json;

// Reads the keys of one quest map; the first failure is logged and ends it.
class QuestMapReader {
public:
    explicit QuestMapReader(const Json& map) : m_map(map) {}

    // On failure out keeps its earlier value, so callers must test the result before using it.
    bool Int(std::string_view key, int& out) const {
        std::string text;
        if (!Raw(key, text))
            return false;
        if (const auto value = Platform::Loose::ParseInt(text)) {
            out = *value;
            return true;
        }
        return Fail(key, "is not a 32-bit integer", text);
    }

    bool Double(std::string_view key, double& out) const {
        std::string text;
        if (!Raw(key, text))
            return false;
        if (const auto value = Platform::Loose::ParseDouble(text)) {
            out = *value;
            return true;
        }
        return Fail(key, "is not a finite number", text);
    }

    // Whole seconds, clamped to the 32-bit range.
    bool Seconds(std::string_view key, int64_t& out) const {
        double seconds = 0.0;
        if (!Double(key, seconds))
            return false;
        constexpr double kMin = std::numeric_limits<int32_t>::min();
        constexpr double kMax = std::numeric_limits<int32_t>::max();
        if (seconds < kMin || seconds > kMax)
            Platform::Log::Warning(kTag,
                                   "quest \"" + std::string(key) + "\" out of range, clamped");
        // Clamping comes before the cast, since converting a double that does not fit the integer
        // type is undefined. 3000000000 becomes 2147483647, and 12.9 becomes 12.
        out = static_cast<int64_t>(std::trunc(std::clamp(seconds, kMin, kMax)));
        return true;
    }

private:
    bool Raw(std::string_view key, std::string& out) const {
        if (!Platform::Loose::IsMap(m_map))
            return Fail(key, "cannot be read: the quest is not a map");
        const Json* value = Platform::Loose::Find(m_map, key);
        if (value == nullptr)
            return Fail(key, "is missing");
        out = Platform::Loose::ToText(*value);
        return true;
    }

    bool Fail(std::string_view key, std::string_view reason, std::string_view text = {}) const {
        std::string message =
            "quest map refused: \"" + std::string(key) + "\" " + std::string(reason);
        if (!text.empty())
            message += " (\"" + std::string(text.substr(0, kLoggedTextLength)) + "\")";
        Platform::Log::Error(kTag, message);
        return false;
    }

    // Borrowed, not copied: the map must outlive the reader.
    const Json& m_map;
};

// Every product of 32-bit server values fits, nothing wraps.
__extension__ typedef __int128 Int128;

int64_t Saturate(Int128 value) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Both limits are tested before the cast, because narrowing a larger value would keep just its
    // low 64 bits.
    return value < kMin ? kMin : value > kMax ? kMax : static_cast<int64_t>(value);
}

}  // namespace

std::optional<QuestData> QuestData::Parse(const Json& map, EKeys keys, bool isMember,
                                          DateTime now) {
    const QuestMapReader in(map);
    QuestData quest;
    int currency = 0;
    int64_t secondsToEnd = 0;
    // The chain runs left to right and stops at the first false, so a map with several bad keys
    // logs one error. Only the duration key matching isMember is required; the other may be
    // absent.
    if (!in.Int("id", quest.id) || !in.Int("level_needed", quest.levelNeeded) ||
        !in.Int(isMember ? "quest_duration_subs" : "quest_duration", quest.duration) ||
        !in.Double("risk", quest.risk) || !in.Int("reward_currency_id", currency) ||
        !in.Int("reward_quantity", quest.rewardQuantity) ||
        !in.Seconds("seconds_to_end_date", secondsToEnd))
        return std::nullopt;
    quest.rewardCurrency = static_cast<Currency>(currency);
    quest.endTime = now + std::chrono::seconds(secondsToEnd);
    quest.slot = 0;
    quest.numAdsViewed = 0;
    // ONE_SLOT insists on a readable slot but the record still ends up with 0; the index itself
    // comes from ReadSlot. ACTIVE alone keeps the slot it read.
    if (keys != EKeys::OFFER && !in.Int("slot", quest.slot))
        return std::nullopt;
    if (keys != EKeys::ACTIVE)
        quest.slot = 0;
    else if (!in.Int("num_ads_viewed", quest.numAdsViewed))
        return std::nullopt;
    return quest;
}

std::optional<int> QuestData::ReadSlot(const Json& map) {
    int slot = 0;
    if (!QuestMapReader(map).Int("slot", slot))
        return std::nullopt;
    return slot;
}

QuestAdsAllowance QuestAdsAllowance::Compute(int duration, int64_t endUnix, int numAdsViewed,
                                             int64_t nowUnix, int timeSavedPerAd, int timeRatio,
                                             int adsPerTimeRatio) {
    // Example: duration 3600, end 1800 s away, 1 ad viewed, 300 s saved per ad, ratio 600, 2 ads
    // per ratio. elapsed = 3600 - 1800 - 300 = 1500, n = 1500 / 600 + 1 = 3, available = 2 * 3 - 1
    // = 5, and the next unlock is 600 * 3 - 1500 = 300 s away.
    const Int128 elapsed = static_cast<Int128>(duration) +
                           (static_cast<Int128>(nowUnix) - endUnix) -
                           static_cast<Int128>(numAdsViewed) * timeSavedPerAd;
    // The test for 0 prevents a division by zero. With ratio 0, the unlock time below becomes
    // -elapsed.
    const Int128 n = timeRatio == 0 ? 1 : elapsed / timeRatio + 1;
    const Int128 available = static_cast<Int128>(adsPerTimeRatio) * n - numAdsViewed;
    QuestAdsAllowance result;
    result.availableAds = static_cast<int>(std::clamp<Int128>(
        available, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    result.secondsToUnlock = Saturate(static_cast<Int128>(timeRatio) * n - elapsed);
    return result;
}

}  // namespace Korvane
