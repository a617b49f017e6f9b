/*
 * Builds upgrade records and finds the talent they belong to, either through the weak link stored
 * at construction or by a new look-up in the talent table. Both ways answer with an empty talent
 * instead of null.
 */
#include "progression/data/TalentUpgradeDef.h"

#include "progression/data/TalentDatabase.h"
#include "progression/data/TalentDef.h"

namespace Korvane {

TalentUpgradeDef::TalentUpgradeDef(bool isEmpty) : m_isEmpty(isEmpty) {}

TalentUpgradeDef::TalentUpgradeDef(const Fields& fields,
                                   const std::shared_ptr<TalentDef>& associatedTalent)
    : m_id(fields.id),
      m_excelId(fields.excelId),
      m_talentDefinitionExcelId(fields.talentDefinitionExcelId),
      m_upgrade(fields.upgrade),
      m_requirement(fields.requirement),
      m_effect(fields.effect),
      m_value1(fields.value1),
      m_value2(fields.value2),
      m_cooldown(fields.cooldown),
      m_duration(fields.duration),
      m_initialCharge(fields.initialCharge),
      m_associatedTalent(associatedTalent) {}

std::shared_ptr<TalentDef> TalentUpgradeDef::AssociatedTalent() const {
    // Locking takes shared ownership, so the talent outlives a table replacement while the caller
    // holds it.
    if (auto talent = m_associatedTalent.lock())
        return talent;
    return std::make_shared<TalentDef>(true);
}

std::shared_ptr<TalentDef> TalentUpgradeDef::GetTalentDefinitionAssociated(int talentExcelId,
                                                                           int /*upgradeExcelId*/) {
    // Reads the table as it stands now, so it can find a reloaded talent that an older upgrade's
    // link no longer reaches.
    if (auto talent = TalentDatabase::GetInstance().FindTalent(talentExcelId))
        return talent;
    return std::make_shared<TalentDef>(true);
}

}  // namespace Korvane
