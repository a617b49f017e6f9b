#pragma once
// The talent catalogue and the player's learned talents.
//
// Three server messages fill it, always in this order: the definitions (which
// empty both tables), the upgrade levels of every talent, and the list of
// upgrades the player has learned (which may come again at any time). The
// talents screen reads everything here; the fighter reads talents by excel id
// to unlock equipment and sends a talent's `Id` to upgrade it. Nothing is spent
// or validated here: the server decides and answers with a new learned list.
//
// Each message is taken whole or not at all: a malformed one is logged and the
// tables stay as they were. The parsers report whether the message was taken.
//
// One instance for the whole run, made on first use; ResetInstance() drops it
// (tests, a full restart of the client).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "progression/data/TalentDef.h"
#include "progression/data/TalentUpgradeDef.h"

namespace Korvane {

class TalentDatabase {
public:
    using Json = nlohmann::ordered_json;
    using TalentTable = std::map<int, std::shared_ptr<TalentDef>>;
    using UpgradeTable = std::map<int, std::shared_ptr<TalentUpgradeDef>>;

    static TalentDatabase& GetInstance();
    static void ResetInstance();

    // "s_update_talent_definitions": replaces the talents by the map's
    // "talent_definitions" and empties the upgrades; without the key both
    // tables end empty.
    bool ParseTalentDefinitions(const Json& dataDic);
    // "s_update_talent_upgrade_definitions": adds the map's
    // "talent_upgrade_definitions" to the upgrade table and to their talents.
    // An upgrade of a talent that is not loaded makes the message malformed.
    bool ParseTalentUpgradeDefinitions(const Json& dataDic);
    // "s_update_saved_character_talents": applies the map's "saved_talents"
    // (upgrade ids the player owns) in order; an empty list sets every talent
    // to level 0; without the key nothing changes.
    bool LoadCharacterTalentsFromServer(const Json& inputDic);

    // Sets the level of the talent of the upgrade with that id to the
    // upgrade's level; an unknown id changes nothing.
    void UpdateTalentDataByUpgradeNodeId(std::string_view talentId);
    void ResetCurrentUpgrades();

    // Whether the player may learn the next upgrade of the talent: enough
    // points spent in total (the player's record), the required talent maxed,
    // and the talent itself not maxed. Available points are the screen's test.
    bool CheckTalentRequirement(int excelId) const;
    bool CheckTalentRequirement(int excelId, int totalSpentTalentPoints) const;

    const TalentTable& TalentsDictionary() const { return m_talents; }
    const UpgradeTable& TalentsUpgradeDictionary() const { return m_upgrades; }
    // The talent under excelId, or null.
    std::shared_ptr<TalentDef> FindTalent(int excelId) const;

private:
    static std::unique_ptr<TalentDatabase> m_instance;

    TalentTable m_talents;
    UpgradeTable m_upgrades;
    // Upgrade id to the first upgrade of the table with it, so that a learned
    // list costs one look-up per entry.
    std::unordered_map<std::string, std::shared_ptr<TalentUpgradeDef>> m_upgradesById;
};

}  // namespace Korvane
