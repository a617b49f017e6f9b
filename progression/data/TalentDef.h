#pragma once
// One talent of the talent catalogue and the player's level in it.
//
// The definition comes from "s_update_talent_definitions"; its upgrade levels
// are attached by "s_update_talent_upgrade_definitions" and the player's level
// is moved by "s_update_saved_character_talents" (all through TalentDatabase).
// The fighter reads the level to unlock equipment; the talents screen reads
// the current and the next upgrade.

#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class TalentUpgradeDef;

class TalentDef {
public:
    // The empty marker returned when no talent is found.
    explicit TalentDef(bool isEmpty);
    TalentDef(std::string id, int excelId, int minTotalInvestment, int talentIdRequirement,
              int talentClass);

    bool IsEmpty() const { return m_isEmpty; }
    // The server's identity of the talent, sent in the upgrade petition.
    const std::string& Id() const { return m_id; }
    int ExcelId() const { return m_excelId; }
    int MinTotalInvestment() const { return m_minTotalInvestment; }
    // Excel id of the talent that must be maxed first; -1 for none.
    int TalentIdRequirement() const { return m_talentIdRequirement; }
    int Class() const { return m_class; }

    int CurrentUpgrade() const { return m_currentUpgrade; }
    void SetCurrentUpgrade(int value) { m_currentUpgrade = value; }
    int MaxUpgrade() const { return m_maxUpgrade; }
    void SetMaxUpgrade(int value) { m_maxUpgrade = value; }

    // Upgrade levels in arrival order.
    const std::vector<std::shared_ptr<TalentUpgradeDef>>& UpgradesList() const {
        return m_upgradesList;
    }
    void AddUpgrade(std::shared_ptr<TalentUpgradeDef> upgrade);

    // The upgrade at the current level; the empty marker at level 0.
    std::shared_ptr<const TalentUpgradeDef> GetCurrentUpgradeDef() const;
    // The upgrade one level up; the empty marker at the maximum.
    std::shared_ptr<const TalentUpgradeDef> GetNextUpgradeDef() const;
    std::shared_ptr<const TalentUpgradeDef> GetUpgradeDef(bool current) const;

private:
    bool m_isEmpty = false;
    std::string m_id;
    int m_excelId = -1;
    int m_minTotalInvestment = 0;
    int m_talentIdRequirement = -1;
    int m_class = -1;
    int m_currentUpgrade = 0;
    int m_maxUpgrade = 0;
    std::vector<std::shared_ptr<TalentUpgradeDef>> m_upgradesList;
};

}  // namespace Korvane
