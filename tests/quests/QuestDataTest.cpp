// The quest map parser and the ad allowance: what the server's map turns
// into, which maps are refused (and said once), and the allowance's
// arithmetic at its edges.

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "progression/data/QuestData.h"
#include "tests/quests/QuestsFixture.h"

namespace QuestsTest {
namespace {

using Korvane::Currency;
using Korvane::QuestAdsAllowance;
using Korvane::QuestData;
using Keys = QuestData::EKeys;

// A fixed moment handed to the parser, so end times can be compared exactly without reading the
// clock.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));

// The map carries both durations, 5400 and 2700 seconds, and the member flag picks one. The end
// arrives as seconds from now and is stored as a point in time, here 600 seconds after kNow.
TEST(QuestDataParse, ReadsEveryFieldAndTheMembersDurationOnlyForAMember) {
    Json map = Active(7, 3, 600);
    map["level_needed"] = "12";  // numbers arrive as text too
    map["risk"] = 0.07;
    map["reward_currency_id"] = 9;
    for (const bool member : {false, true}) {
        const auto quest = QuestData::Parse(map, Keys::ACTIVE, member, kNow);
        ASSERT_TRUE(quest);
        EXPECT_EQ(quest->id, 7);
        EXPECT_EQ(quest->levelNeeded, 12);
        EXPECT_EQ(quest->duration, member ? 2700 : 5400);
        EXPECT_DOUBLE_EQ(quest->risk, 0.07);
        EXPECT_EQ(quest->rewardCurrency, Currency::EnergyPack2);
        EXPECT_EQ(quest->rewardQuantity, 250);
        EXPECT_EQ(quest->endTime, kNow + std::chrono::seconds(600));
        EXPECT_EQ(quest->slot, 3);
        EXPECT_EQ(quest->numAdsViewed, 0);
    }
}

// The map holds slot 600 and four watched ads, yet both come out as 0, because those two values
// are kept for the active quest alone. A one-slot update must still carry the slot key, as the
// refusal cases below show.
TEST(QuestDataParse, AnOfferHasSlotZeroAndNoAdsWhateverTheMapSays) {
    Json map = Active(7, 600, 2);
    map["num_ads_viewed"] = 4;
    for (const Keys keys : {Keys::OFFER, Keys::ONE_SLOT}) {
        const auto quest = QuestData::Parse(map, keys, false, kNow);
        ASSERT_TRUE(quest);
        EXPECT_EQ(quest->slot, 0);
        EXPECT_EQ(quest->numAdsViewed, 0);
    }
}

// The empty record uses -1 for its slot, which keeps it apart from an offer, whose slot is 0.
TEST(QuestDataParse, TheEmptyRecord) {
    const QuestData empty = QuestData::Empty();
    EXPECT_EQ(empty.id, -1);
    EXPECT_EQ(empty.slot, -1);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.duration, 0);
    EXPECT_EQ(empty.endTime, QuestData::DateTime{});
}

struct Refused {
    const char* name;
    Keys keys;
    const char* key;
    Json value;  // null: the key removed
    // This flag decides the removal, not a null value: the "currency null" case keeps its key and
    // sends null under it.
    bool remove;
};

// Which keys are required depends on the kind of map: the slot matters for one-slot and active
// maps, the ads count for the active quest. One broken key gives one error line that names it.
TEST(QuestDataParse, AMissingKeyOrANonNumberRefusesTheMapWithOneLogLine) {
    const Refused cases[] = {
        {"no id", Keys::OFFER, "id", nullptr, true},
        {"no level", Keys::OFFER, "level_needed", nullptr, true},
        {"no duration", Keys::OFFER, "quest_duration", nullptr, true},
        {"no risk", Keys::OFFER, "risk", nullptr, true},
        {"no reward", Keys::OFFER, "reward_quantity", nullptr, true},
        {"no end", Keys::OFFER, "seconds_to_end_date", nullptr, true},
        {"no slot in a one-slot update", Keys::ONE_SLOT, "slot", nullptr, true},
        {"no ads count in the active quest", Keys::ACTIVE, "num_ads_viewed", nullptr, true},
        {"id as a word", Keys::OFFER, "id", "seven", false},
        {"id fractional", Keys::OFFER, "id", 7.5, false},
        {"id beyond 32 bits", Keys::OFFER, "id", int64_t{1} << 40, false},
        {"risk not a number", Keys::OFFER, "risk", "NaN", false},
        {"risk a map", Keys::OFFER, "risk", Json::object(), false},
        {"currency null", Keys::OFFER, "reward_currency_id", nullptr, false},
        {"end a list", Keys::OFFER, "seconds_to_end_date", Json::array({1}), false},
        {"slot a word", Keys::ACTIVE, "slot", "first", false},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        Json map = Active(7, 600, 1);
        if (c.remove)
            map.erase(c.key);
        else
            map[c.key] = c.value;
        // A new capture for each case, so the count of one belongs to this map.
        Platform::LogCapture log;
        EXPECT_FALSE(QuestData::Parse(map, c.keys, false, kNow));
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.key));
    }
    // A value that is not a map is refused before any key is looked up, again with one line per
    // call, hence two.
    Platform::LogCapture log;
    EXPECT_FALSE(QuestData::Parse(Json::array({1, 2}), Keys::OFFER, false, kNow));
    EXPECT_FALSE(QuestData::Parse(Json("quest"), Keys::OFFER, false, kNow));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
}

TEST(QuestDataParse, TheOtherMembershipsDurationIsNotNeeded) {
    Json map = Quest(3);
    map.erase("quest_duration_subs");
    EXPECT_TRUE(QuestData::Parse(map, Keys::OFFER, false, kNow));
    EXPECT_FALSE(QuestData::Parse(map, Keys::OFFER, true, kNow));
}

// Unlike an id, which is refused beyond 32 bits, the seconds to the end are limited to the nearest
// bound and the quest is kept. A fraction is cut off, so the text "12.9" gives 12.
TEST(QuestDataParse, HugeSecondsAreClampedToThe32BitRange) {
    struct Case {
        Json seconds;
        int64_t expected;
    } cases[] = {
        {1e300, std::numeric_limits<int32_t>::max()},
        {"-99999999999999", std::numeric_limits<int32_t>::min()},
        {"12.9", 12},
    };
    for (const Case& c : cases) {
        Json map = Quest(3);
        map["seconds_to_end_date"] = c.seconds;
        const auto quest = QuestData::Parse(map, Keys::OFFER, false, kNow);
        ASSERT_TRUE(quest) << c.seconds.dump();
        EXPECT_EQ(quest->endTime - kNow, std::chrono::seconds(c.expected)) << c.seconds.dump();
    }
}

struct AllowanceCase {
    const char* name;
    int duration;
    int64_t secondsToEnd;
    int ads;
    int saved;
    int ratio;
    int perRatio;
    // Goes below zero when more ads were watched than the periods so far allow.
    int available;
    int64_t unlock;
};

// Elapsed time is the duration minus the seconds to the end minus the time saved by watched ads.
// The period number n is elapsed / ratio + 1, the ads left are perRatio x n - ads, and the unlock
// comes after ratio x n - elapsed seconds. In the first case 18000 - 2700 - 900 = 14400, so n is
// 2, 3 x 2 - 1 = 5 ads are left and 21600 - 14400 = 7200 seconds remain. A ratio of 0 skips the
// division and uses n = 1.
TEST(QuestAdsAllowanceTest, Cases) {
    constexpr int64_t now = 1'700'000'000;
    const AllowanceCase cases[] = {
        // 5 h launched 4 h ago, one ad: ends in 18000 - 14400 - 900.
        {"the defaults' example", 18000, 2700, 1, 900, 10800, 3, 5, 7200},
        // Just launched, 2 ads of 900 s saved more than ran: elapsed -1800.
        {"more saved than spent", 3600, 3600, 2, 900, 10800, 3, 1, 12600},
        // elapsed -12000: toward zero n is 1 - 1 = 0, not -1.
        {"a quotient below zero truncates toward zero", 3600, 15600, 0, 900, 10800, 3, 0, 12000},
        // elapsed exactly R: the second period has begun.
        {"on a period's boundary", 18000, 7200, 0, 900, 10800, 3, 6, 10800},
        {"no period: one", 18000, 7200, 4, 900, 0, 3, -1, -7200},
        {"all allowed ads watched", 18000, 15200, 3, 900, 10800, 3, 0, 10700},
        // elapsed 4e9 and P x n 6e9 wrap 32 bits: n 3, the ads saturate.
        {"beyond 32 bits", 2'000'000'000, -2'000'000'000, 0, 900, 2'000'000'000, 2'000'000'000,
         std::numeric_limits<int>::max(), 2'000'000'000},
    };
    for (const AllowanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The end is passed as an absolute time next to the same now, so the result depends on
        // their difference and not on the real clock.
        const QuestAdsAllowance a = QuestAdsAllowance::Compute(
            c.duration, now + c.secondsToEnd, c.ads, now, c.saved, c.ratio, c.perRatio);
        EXPECT_EQ(a.availableAds, c.available);
        EXPECT_EQ(a.secondsToUnlock, c.unlock);
    }
}

}  // namespace
}  // namespace QuestsTest
