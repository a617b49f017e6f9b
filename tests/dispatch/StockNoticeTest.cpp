// The "stock full" notices of the three regenerating stocks: scheduled for
// the moment the server says the stock is full, replaced by the next update,
// cancelled once it is full (and, for Energy, during the tutorial).

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/GlobalInfo.h"
#include "platform/core/Time.h"
#include "platform/services/NotificationService.h"
#include "tests/dispatch/DispatchFixture.h"

namespace DispatchTest {
namespace {

using std::chrono::seconds;

// Only the time to full varies between tests. It is a double because the server's value may carry
// a fraction of a second.
Json Energy(double secondsToFull) {
    return {{"seconds_to_full_energy", secondsToFull},
            {"energy", 3},
            {"max_energy", 30},
            {"seconds_to_recover_one_energy_unit", 60},
            {"instant_client_update", false}};
}
Json Mana(double secondsToFull) {
    return {{"mana", 1},
            {"seconds_to_full_mana", secondsToFull},
            {"max_mana", 10},
            {"seconds_to_recover_one_mana_unit", 300}};
}
Json Tharnite(double secondsToFull) {
    return {{"village_tharnite", 5}, {"seconds_to_full_village_tharnite", secondsToFull}};
}

class StockNoticeTest : public DispatchFixture {
protected:
    // Reads the notification service itself, so the tests see what is really pending and not what
    // the handlers meant to schedule.
    static std::vector<Platform::LocalNotification> Scheduled() {
        return Platform::Notifications::Instance().Scheduled();
    }
    // The pending notice of that id; fails the test when there is none.
    static Platform::LocalNotification Notice(int id) {
        for (const auto& n : Scheduled()) {
            if (n.id == id)
                return n;
        }
        // Marks the test failed without leaving it, so the caller goes on with the empty notice
        // returned below and its own checks fail too.
        ADD_FAILURE() << "no notification " << id;
        return {};
    }
};

TEST_F(StockNoticeTest, EachStockSchedulesItsNoticeForWhenItIsFull) {
    // Read before the delivery. The exact comparisons below need the wall clock to stand still
    // while the subcommands are handled.
    const auto now = Platform::Time::WallClock();
    // The fraction is cut off, not rounded: 120.9 seconds give a notice 120 seconds from now, not
    // 121.
    DeliverSubcommands(Json::array({Sub("s_update_energy_data", Energy(120.9)),
                                    Sub("s_update_mana_data", Mana(600)),
                                    Sub("s_update_village_tharnite_data", Tharnite(90))}));
    EXPECT_EQ(Scheduled().size(), 3u);
    const Korvane::LocalNotifications& ids = *Korvane::LocalNotifications::GetInstance();
    const auto energy = Notice(ids.fullPveEnergyId);
    EXPECT_EQ(energy.fireTime, now + seconds(120));
    EXPECT_EQ(energy.channelId, "energy_channel");
    // Energy and mana share a channel but have separate ids, so one never replaces the other.
    const auto mana = Notice(ids.fullPvpEnergytId);
    EXPECT_EQ(mana.fireTime, now + seconds(600));
    EXPECT_EQ(mana.channelId, "energy_channel");
    const auto tharnite = Notice(ids.fullVillageTharniteId);
    EXPECT_EQ(tharnite.fireTime, now + seconds(90));
    EXPECT_EQ(tharnite.channelId, "village_channel");
}

TEST_F(StockNoticeTest, ALaterUpdateReplacesOrCancelsTheNotice) {
    // Both stocks get a pending notice first, so the second delivery has something to replace and
    // something to cancel.
    DeliverSubcommands(Json::array(
        {Sub("s_update_energy_data", Energy(300)), Sub("s_update_mana_data", Mana(300))}));
    const auto now = Platform::Time::WallClock();
    // Energy moves from 300 to 60 seconds, and mana reports 0, which means full. One notice must
    // remain: two would mean that mana was not cancelled or that energy was added beside the old
    // one.
    DeliverSubcommands(
        Json::array({Sub("s_update_energy_data", Energy(60)), Sub("s_update_mana_data", Mana(0))}));
    const auto scheduled = Scheduled();
    // Fatal on purpose, because the next lines index the list.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, Korvane::LocalNotifications::GetInstance()->fullPveEnergyId);
    EXPECT_EQ(scheduled[0].fireTime, now + seconds(60));
}

TEST_F(StockNoticeTest, TheTutorialsEnergyAnnouncesNothing) {
    DeliverSubcommands(Json::array({Sub("s_update_energy_data", Energy(300))}));
    Korvane::GlobalInfo::GetInstance().IsTutorialInProcess = true;
    // The first update left a notice pending. The empty list therefore shows that an update during
    // the tutorial also cancels the old notice, besides scheduling none.
    DeliverSubcommands(Json::array({Sub("s_update_energy_data", Energy(200))}));
    EXPECT_TRUE(Scheduled().empty());
}

}  // namespace
}  // namespace DispatchTest
