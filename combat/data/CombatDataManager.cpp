/*
 * Keeps the player's, the opponent's and the common fight data in one process-wide instance and
 * replaces all three from a server message. SetData empties everything first, parses the three
 * sides into temporaries and moves them in only when all have passed, so afterwards the records
 * are either all new or all empty. The outcome of the last fight is kept beside them and is wiped
 * by the same clearing, so it has to be read before the next message is handled.
 */
#include "combat/data/CombatDataManager.h"

#include <array>

#include <nlohmann/json.hpp>

#include "foundation/data/DataMath.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

using Json = CombatDataManager::Json;

constexpr const char* K_TAG = "CombatDataManager";

// One side on the trace: each list's length, every value, the special
// attacks present.
Json TraceSummary(const CombatData& record) {
    Json lists = Json::object();
    Json values = Json::object();
    Json skills = Json::array();
    const Json described = record.Describe();
    // Sorts entries by JSON type alone, which works because Describe writes lists as arrays,
    // special attacks as maps and values as plain numbers.
    for (auto it = described.begin(); it != described.end(); ++it) {
        if (it->is_array())
            lists[it.key()] = it->size();
        else if (it->is_object())
            skills.push_back(it.key());
        else
            values[it.key()] = *it;
    }
    return {{"lists", lists}, {"values", values}, {"skills", skills}};
}

}  // namespace

CombatDataManager* CombatDataManager::GetInstance() {
    static CombatDataManager instance;
    return &instance;
}

bool CombatDataManager::SetData(const Json& message) {
    // Runs before any check, so a refused message also removes the previous fight's data. This
    // differs from CombatData::Init, which keeps the old contents on refusal.
    ClearData();
    auto refuse = [](const std::string& why) {
        Platform::Log::Warning(K_TAG, "fight data refused, nothing taken: " + why);
        if (Platform::Trace::Active())
            Platform::Trace::Emit("combat_data", {{"taken", false}, {"refused", why}});
        return false;
    };
    const Json* data = Platform::Loose::Find(message, "data");
    if (!data || !data->is_object())
        return refuse("no \"data\" map");
    // All three are parsed aside before any is taken: a fight never starts
    // with one side from the new data and the others empty or half filled.
    static constexpr std::array<const char*, 3> kSides = {"player", "enemy", "common"};
    // Slot i belongs to kSides[i], and the trace below casts the same index to ECombatDataType.
    // The order of the names therefore has to match the values of that enumeration.
    std::array<CombatData, 3> parsed;
    for (size_t i = 0; i < kSides.size(); ++i) {
        const Json* side = Platform::Loose::Find(*data, kSides[i]);
        if (!side || !side->is_object())
            return refuse(std::string("no \"") + kSides[i] + "\" map");
        std::string why;
        if (!parsed[i].Init(*side, &why))
            return refuse(std::string(kSides[i]) + ": " + why);
    }
    playerCombatData = std::move(parsed[0]);
    enemyCombatData = std::move(parsed[1]);
    commonCombatData = std::move(parsed[2]);
    if (Platform::Trace::Active()) {
        Json fields = {{"taken", true}};
        for (size_t i = 0; i < kSides.size(); ++i)
            fields[kSides[i]] = TraceSummary(GetCombatData(static_cast<ECombatDataType>(i)));
        fields["fight_id"] = LastFightId;
        Platform::Trace::Emit("combat_data", fields);
    }
    return true;
}

void CombatDataManager::ClearData() {
    playerCombatData.ClearData();
    enemyCombatData.ClearData();
    commonCombatData.ClearData();
    LastFightId.clear();
    LastFightWinner = ECharacterType::NONE;
    EndCombatEnemyHP = 0;
}

void CombatDataManager::SetEndCombatEnemyHP(float hitPoints) {
    EndCombatEnemyHP = DataMath::ClampToInt(static_cast<double>(hitPoints));
}

// Returns the live record, not a copy, so advancing a list through it affects later readers. The
// reference itself stays good between fights because only the contents are replaced. COMMON leaves
// the switch for the final return, which also catches a value outside the enumeration.
CombatData& CombatDataManager::GetCombatData(ECombatDataType type) {
    switch (type) {
        case ECombatDataType::PLAYER:
            return playerCombatData;
        case ECombatDataType::ENEMY:
            return enemyCombatData;
        case ECombatDataType::COMMON:
            break;
    }
    return commonCombatData;
}

}  // namespace Korvane
