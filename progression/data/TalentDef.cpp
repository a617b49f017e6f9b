#include "progression/data/TalentDef.h"

#include <utility>

#include "progression/data/TalentUpgradeDef.h"

namespace Korvane {

TalentDef::TalentDef(bool isEmpty) : m_isEmpty(isEmpty) {}

TalentDef::TalentDef(std::string id, int excelId, int minTotalInvestment, int talentIdRequirement,
                     int talentClass)
    : m_id(std::move(id)),
      m_excelId(excelId),
      m_minTotalInvestment(minTotalInvestment),
      m_talentIdRequirement(talentIdRequirement),
      m_class(talentClass) {}

void TalentDef::AddUpgrade(std::shared_ptr<TalentUpgradeDef> upgrade) {
    m_upgradesList.push_back(std::move(upgrade));
}

std::shared_ptr<const TalentUpgradeDef> TalentDef::GetCurrentUpgradeDef() const {
    return GetUpgradeDef(true);
}

std::shared_ptr<const TalentUpgradeDef> TalentDef::GetNextUpgradeDef() const {
    return GetUpgradeDef(false);
}

std::shared_ptr<const TalentUpgradeDef> TalentDef::GetUpgradeDef(bool current) const {
    // The list holds exactly this talent's upgrades in arrival order, the same
    // order the upgrade table was filled in, so the first match is the same.
    // Level 0 is "not learned": it never has a current upgrade.
    if (!(current && m_currentUpgrade == 0)) {
        const int wanted = current ? m_currentUpgrade : m_currentUpgrade + 1;
        for (const auto& upgrade : m_upgradesList)
            if (upgrade->Upgrade() == wanted)
                return upgrade;
    }
    return std::make_shared<const TalentUpgradeDef>(true);
}

}  // namespace Korvane
