/*
 * Keeps the talents, their upgrades and the character's current ranks, filled by three server
 * messages that build on one another: talent definitions, then upgrade definitions, then saved
 * talents. Each parser reads and checks its whole list through RecordReader before changing the
 * tables, so a rejected message leaves them untouched. The tables and the talents share the
 * upgrade objects through shared pointers. CheckTalentRequirement then decides from the current
 * and maximum ranks those messages left behind.
 */
#include "progression/data/TalentDatabase.h"

#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/data/RecordReader.h"

namespace Korvane {

namespace Loose = Platform::Loose;
namespace Log = Platform::Log;

namespace {

constexpr std::string_view K_TAG = "TalentDatabase";

void LogRejected(std::string_view message, std::string_view reason) {
    Log::Error(K_TAG, std::string(message) +
                          " rejected, the talents stay as they were: " + std::string(reason));
}

// The list under key; null with a reason when the value is there but no list.
const Loose::Json* ListOrFail(const Loose::Json& map, std::string_view key, std::string& reason) {
    // There are three outcomes: the list, null with no reason when the key is absent, and null
    // with a reason when the value has the wrong type. Callers therefore test the reason before
    // the pointer.
    const Loose::Json* list = Loose::Find(map, key);
    if (list != nullptr && !list->is_array()) {
        reason = "\"" + std::string(key) + "\" is not a list";
        return nullptr;
    }
    return list;
}

}  // namespace

std::unique_ptr<TalentDatabase> TalentDatabase::m_instance;

TalentDatabase& TalentDatabase::GetInstance() {
    if (!m_instance)
        m_instance = std::make_unique<TalentDatabase>();
    return *m_instance;
}

void TalentDatabase::ResetInstance() {
    // References obtained from GetInstance() dangle after this; the next call to it creates a new
    // database.
    m_instance.reset();
}

std::shared_ptr<TalentDef> TalentDatabase::FindTalent(int excelId) const {
    auto it = m_talents.find(excelId);
    return it == m_talents.end() ? nullptr : it->second;
}

bool TalentDatabase::ParseTalentDefinitions(const Json& dataDic) {
    std::string reason;
    const Json* list = ListOrFail(dataDic, "talent_definitions", reason);
    if (!reason.empty()) {
        LogRejected("s_update_talent_definitions", reason);
        return false;
    }

    // An absent list leaves this table empty, and the swap at the end then removes every talent.
    // The other two messages treat an absent list as no change.
    TalentTable talents;
    if (list != nullptr) {
        for (size_t i = 0; i < list->size(); ++i) {
            RecordReader entry((*list)[i], "talent_definitions", i);
            std::string id = entry.Text("_id");
            const int excelId = entry.Int("excel_id");
            const int minTotalInvestment = entry.Int("min_total_investment");
            const int talentIdRequirement = entry.Int("talent_id_requirement");
            const int talentClass = entry.Int("class");
            // Ids are compared within this message only, as the loaded table is about to be
            // replaced. Without the check, emplace would silently drop the later entry.
            if (entry.Ok() && talents.count(excelId) != 0)
                entry.Fail("excel id " + std::to_string(excelId) + " is repeated");
            if (!entry.Ok()) {
                LogRejected("s_update_talent_definitions", entry.Error());
                return false;
            }
            talents.emplace(excelId,
                            std::make_shared<TalentDef>(std::move(id), excelId, minTotalInvestment,
                                                        talentIdRequirement, talentClass));
        }
    }

    // The upgrades belonged to the talents just replaced; they come again next.
    m_talents = std::move(talents);
    m_upgrades.clear();
    m_upgradesById.clear();
    return true;
}

// Adds to the loaded upgrades instead of replacing them, so an excel id must be new to the table
// as well as to the message. Repeating a message that was accepted is refused at its first entry,
// unless talent definitions arrived in between and cleared the upgrades.
bool TalentDatabase::ParseTalentUpgradeDefinitions(const Json& dataDic) {
    std::string reason;
    const Json* list = ListOrFail(dataDic, "talent_upgrade_definitions", reason);
    if (!reason.empty()) {
        LogRejected("s_update_talent_upgrade_definitions", reason);
        return false;
    }
    if (list == nullptr)
        return true;

    // Everything is read and checked first, so that a bad entry anywhere
    // leaves the talents exactly as they were.
    std::vector<std::pair<TalentUpgradeDef::Fields, std::shared_ptr<TalentDef>>> accepted;
    // Ids taken by earlier entries of this message, which m_upgrades does not hold yet.
    std::set<int> newIds;
    for (size_t i = 0; i < list->size(); ++i) {
        RecordReader entry((*list)[i], "talent_upgrade_definitions", i);
        TalentUpgradeDef::Fields fields;
        fields.id = entry.Text("_id");
        fields.excelId = entry.Int("excel_id");
        fields.talentDefinitionExcelId = entry.Int("talent_definition_excel_id");
        fields.upgrade = entry.Int("upgrade");
        fields.requirement = entry.Text("requirement");
        fields.effect = entry.Text("effect");
        fields.value1 = entry.Float("value_1");
        fields.value2 = entry.Float("value_2");
        // Cooldown and duration are read as integers and then widened to float, so a value that is
        // no integer rejects the message.
        fields.cooldown = static_cast<float>(entry.Int("cooldown"));
        fields.duration = static_cast<float>(entry.Int("duration"));
        fields.initialCharge = entry.Float("initial_charge");
        // insert both tests and records the id: its second is false when an earlier entry used it.
        // It runs only after a good read, so the 0 from a failed read never enters the set.
        if (entry.Ok() &&
            (m_upgrades.count(fields.excelId) != 0 || !newIds.insert(fields.excelId).second))
            entry.Fail("excel id " + std::to_string(fields.excelId) + " is repeated");
        if (!entry.Ok()) {
            LogRejected("s_update_talent_upgrade_definitions", entry.Error());
            return false;
        }
        auto talent = FindTalent(fields.talentDefinitionExcelId);
        if (!talent) {
            // Every upgrade must belong to a loaded talent, or the maxima would
            // be wrong; the whole message is refused.
            LogRejected("s_update_talent_upgrade_definitions",
                        "upgrade " + std::to_string(fields.excelId) + " names talent " +
                            std::to_string(fields.talentDefinitionExcelId) +
                            ", which is not loaded");
            return false;
        }
        accepted.emplace_back(std::move(fields), std::move(talent));
    }

    for (auto& [fields, talent] : accepted) {
        auto upgrade = std::make_shared<TalentUpgradeDef>(fields, talent);
        m_upgrades.emplace(upgrade->ExcelId(), upgrade);
        m_upgradesById.emplace(upgrade->Id(), upgrade);
        // The maximum grows by one for each upgrade added, whatever rank number the upgrade
        // carries: three upgrades raise it by 3.
        talent->SetMaxUpgrade(talent->MaxUpgrade() + 1);
        // The pointer is moved last because the lines above still need it.
        talent->AddUpgrade(std::move(upgrade));
    }
    return true;
}

// Needs both definition tables loaded first, since ids are resolved through them. An empty list
// sets all ranks to 0, while a filled one changes only the talents it names and leaves the others
// at their current rank.
bool TalentDatabase::LoadCharacterTalentsFromServer(const Json& inputDic) {
    std::string reason;
    const Json* list = ListOrFail(inputDic, "saved_talents", reason);
    if (!reason.empty()) {
        LogRejected("s_update_saved_character_talents", reason);
        return false;
    }
    if (list == nullptr)
        return true;
    if (list->empty()) {
        ResetCurrentUpgrades();
        return true;
    }

    std::vector<std::string> upgradeIds;
    upgradeIds.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        RecordReader entry((*list)[i], "saved_talents", i);
        std::string id = entry.Text("talent_upgrade_id");
        if (!entry.Ok()) {
            LogRejected("s_update_saved_character_talents", entry.Error());
            return false;
        }
        upgradeIds.push_back(std::move(id));
    }
    // In list order: a later entry for the same talent overrides an earlier one.
    for (const auto& id : upgradeIds) UpdateTalentDataByUpgradeNodeId(id);
    return true;
}

// The argument is an upgrade's text id, not a talent's. The upgrade found gives both the talent
// and the rank, so an upgrade of rank 3 sets the talent straight to 3, whatever it had before. An
// unknown id is skipped with a warning, and the rest of a saved list still applies.
void TalentDatabase::UpdateTalentDataByUpgradeNodeId(std::string_view talentId) {
    auto it = m_upgradesById.find(std::string(talentId));
    if (it == m_upgradesById.end()) {
        Log::Warning(K_TAG, "learned upgrade '" + RecordReader::Excerpt(Json(talentId)) +
                                "' is not in the upgrade table; ignored");
        return;
    }
    const auto& upgrade = it->second;
    if (auto talent = FindTalent(upgrade->TalentDefinitionExcelId()))
        talent->SetCurrentUpgrade(upgrade->Upgrade());
}

// Only the current ranks go back to 0; the maxima stay, as they follow from the loaded upgrades.
void TalentDatabase::ResetCurrentUpgrades() {
    for (auto& [excelId, talent] : m_talents) talent->SetCurrentUpgrade(0);
}

bool TalentDatabase::CheckTalentRequirement(int excelId) const {
    return CheckTalentRequirement(excelId, CharacterManager::Player.TotalSpentTalentPoints);
}

// Tells whether one more rank can be bought. Say a talent needs 10 points in total and talent 4
// completed, and stands at 1 of 2: with 9 points the answer is false, with 10 and talent 4 at 3 of
// 3 it is true, and at 2 of 2 it is false again.
bool TalentDatabase::CheckTalentRequirement(int excelId, int totalSpentTalentPoints) const {
    auto talent = FindTalent(excelId);
    if (!talent) {
        Log::Warning(K_TAG, "requirement asked for unknown talent " + std::to_string(excelId));
        return false;
    }
    if (totalSpentTalentPoints < talent->MinTotalInvestment())
        return false;
    // -1 means no prerequisite. Otherwise the required talent must be at its maximum, and one that
    // is not loaded counts as unmet.
    if (talent->TalentIdRequirement() != -1) {
        auto required = FindTalent(talent->TalentIdRequirement());
        if (!required || required->CurrentUpgrade() != required->MaxUpgrade())
            return false;
    }
    // Equal ranks mean nothing is left to buy, which also covers a talent at 0 of 0.
    return talent->CurrentUpgrade() != talent->MaxUpgrade();
}

}  // namespace Korvane
