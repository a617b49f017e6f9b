/*
 * Checks the tutorial fight reply and hands out pointers into it without copying, so a caller must
 * copy what it keeps.
 */
#include "fight/data/TutorialFightData.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

std::optional<TutorialFightData> TutorialFightData::Read(const Json& reply) {
    const Json* player = Platform::Loose::Find(reply, "player_data");
    const Json* enemy = Platform::Loose::Find(reply, "enemy_data");
    // Both or nothing: a good player map beside a null enemy_data is refused too.
    if (!player || !player->is_object() || !enemy || !enemy->is_object()) {
        Platform::Log::Warning("TutorialFightData",
                               "tutorial fight reply without both character maps; ignored");
        return std::nullopt;
    }
    return TutorialFightData{player, enemy};
}

}  // namespace Korvane
