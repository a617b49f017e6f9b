// The quest map parser: the first byte picks the keys (offer, one-slot
// update, active quest) and the membership, the rest is the quest map or a
// "current_slots" list of them; each quest taken is run through the ad
// allowance with the server's quest-ad settings as the map gives them.

#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Loose.h"
#include "progression/data/QuestData.h"

using Korvane::QuestAdsAllowance;
using Korvane::QuestData;

namespace {

void Take(const nlohmann::ordered_json& map, QuestData::EKeys keys, bool member) {
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    const std::optional<QuestData> quest = QuestData::Parse(map, keys, member, now);
    (void)QuestData::ReadSlot(map);
    if (!quest)
        return;
    const int64_t end =
        std::chrono::duration_cast<std::chrono::seconds>(quest->endTime.time_since_epoch()).count();
    (void)QuestAdsAllowance::Compute(quest->duration, end, quest->numAdsViewed, 1'800'000'000,
                                     Platform::Loose::GetInt(map, "time_saved_per_ad", 900),
                                     Platform::Loose::GetInt(map, "time_ratio", 10800),
                                     Platform::Loose::GetInt(map, "ads_per_time_ratio", 3));
}

}  // namespace

KORVANE_FUZZ_TARGET(quest_data) {
    if (size == 0)
        return 0;
    Korvane::Fuzz::Client& client = Korvane::Fuzz::Client::Get();
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data + 1, size - 1))) {
        const auto keys = static_cast<QuestData::EKeys>(data[0] % 3);
        const bool member = (data[0] / 3) % 2 == 1;
        if (Platform::Loose::IsList(*value)) {
            for (const auto& element : *value) Take(element, keys, member);
        } else {
            Take(*value, keys, member);
        }
    }
    client.Reset();
    return 0;
}
