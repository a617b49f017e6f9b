// Senders of the talent tree: one upgrade, or a reset of every talent.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::S_TalentUpgradePetition(std::string_view talentNodeId) {
    Json& data = BeginCommand();
    data["node_id"] = std::string(talentNodeId);
    SendCommandToServer("c_talent_upgrade_petition", data, true);
}

void CoreManager::S_TalentsResetPetition() {
    SendCommandToServer("c_talents_reset_petition", BeginCommand(), true);
}

}  // namespace Korvane
