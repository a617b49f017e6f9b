#pragma once
// One side's fight data for the coming fight (the player's, the opponent's)
// or the constants common to both, as the server sent them with
// "s_get_combat_data". Three records live for the whole run inside
// CombatDataManager; each fight's data empties and refills them.
//
// For now a record keeps its side map as received; the combat engine reads
// the value lists, named values and special-attack maps out of it when it
// takes this class over.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class CombatData {
public:
    using Json = nlohmann::ordered_json;

    CombatData();
    ~CombatData();
    CombatData(const CombatData&) = delete;
    CombatData& operator=(const CombatData&) = delete;

    // Takes one side map; the record is expected to be cleared first.
    void Init(const Json& side);
    // Empties the record.
    void ClearData();
    // Nothing taken since the last ClearData.
    bool IsEmpty() const;
    // The side map taken by Init; an empty map when cleared.
    const Json& GetData() const;

private:
    std::unique_ptr<Json> m_data;
};

}  // namespace Korvane
