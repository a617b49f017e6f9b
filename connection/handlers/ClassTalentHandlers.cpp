// Class, level, experience and talents: the player's progression values, the
// talent catalogue and the talents the player has learned.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/data/CombatStatus.h"
#include "connection/CoreManager.h"
#include "connection/handlers/HandlerServices.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/EClass.h"
#include "platform/core/Log.h"
#include "progression/data/TalentDatabase.h"

namespace Korvane {
namespace {

// One int of the player's record, then its event; nothing when it is unreadable.
template <class Event>
void StoreInt(const CoreManager::Json& inputDic, const char* key, int& field, const Event& event) {
    int value = 0;
    if (!SubcommandReader(inputDic).Int(key, value))
        return;
    field = value;
    event.Invoke();
}

}  // namespace

// By value name, exact letter case.
void CoreManager::r_UpdateClass(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    std::string name;
    if (!in.Text("class", name))
        return;
    const std::optional<EClass> characterClass = ParseEClass(name);
    if (!characterClass) {
        in.Reject("class", "is not a class name");
        return;
    }
    CharacterManager::Player.CharacterClass = *characterClass;
    OnClassUpdatedEvent.Invoke();
}

void CoreManager::S_SetClass(const Json& inputDic) {
    SetClassDone.Invoke(inputDic);
}

void CoreManager::r_UpdateResetClassPetition(const Json&) {
    HandlerServices::ShowWaitingOverlay(false);
    OnResetClassPetitionUpdated.Invoke();
}

void CoreManager::r_UpdateLevel(const Json& inputDic) {
    StoreInt(inputDic, "level", CharacterManager::Player.Level, OnLevelUpdatedEvent);
}

void CoreManager::r_UpdateExperience(const Json& inputDic) {
    StoreInt(inputDic, "experience", CharacterManager::Player.CurrentExperience,
             OnExperienceUpdatedEvent);
}

void CoreManager::r_UpdateExperienceToNextLevels(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    int first = 0;
    int second = 0;
    if (!in.Int("experience_to_first_next_level", first) ||
        !in.Int("experience_to_second_next_level", second))
        return;
    CharacterManager::Player.ExperienceToFirstNextLevel = first;
    CharacterManager::Player.ExperienceToSecondNextLevel = second;
    OnExperienceToNextLevelsUpdatedEvent.Invoke();
}

void CoreManager::r_UpdateAvailableTalentPoints(const Json& inputDic) {
    StoreInt(inputDic, "available_talent_points", CharacterManager::Player.AvailableTalentPoints,
             OnAvailableTalentPointsUpdatedEvent);
}

void CoreManager::r_UpdateSpentTalentPoints(const Json& inputDic) {
    StoreInt(inputDic, "spent_talent_points", CharacterManager::Player.TotalSpentTalentPoints,
             OnSpentTalentPointsUpdatedEvent);
}

void CoreManager::r_UpdateTotalTalentPoints(const Json& inputDic) {
    StoreInt(inputDic, "total_talent_points", CharacterManager::Player.TotalTalentPoints,
             OnTotalTalentPointsUpdatedEvent);
}

// A refused list leaves the learned talents as they were, so nothing changed
// that a screen would need to redraw.
void CoreManager::r_UpdateSavedTalents(const Json& inputDic) {
    if (!TalentDatabase::GetInstance().LoadCharacterTalentsFromServer(inputDic))
        return;
    OnUpdateSavedTalentsEvent.Invoke();
}

// The old whole-catalogue message: the definitions now come in their own two
// messages, so the value is read and dropped.
void CoreManager::r_UpdateTalentsDB(const Json& inputDic) {
    if (SubcommandReader(inputDic).Value("database"))
        Platform::Log::Debug("CoreManager", "s_update_talents_db: not used");
}

void CoreManager::r_UpdateTalentDefinitions(const Json& inputDic) {
    TalentDatabase::GetInstance().ParseTalentDefinitions(inputDic);
}

// The definitions must have come first (the server sends them in that order).
void CoreManager::r_UpdateTalentUpgradeDefinitions(const Json& inputDic) {
    TalentDatabase::GetInstance().ParseTalentUpgradeDefinitions(inputDic);
}

void CoreManager::r_TalentUpgradePetition(const Json& inputDic) {
    LogDictionary(inputDic, "r_TalentUpgradePetition");
}

// The main menu's fighter shows the player's own record, so its talent tree
// is the player's. A fight running meanwhile keeps its talents: the tree is
// rebuilt when the character is next loaded.
void CoreManager::r_TalentsResetPetition(const Json&) {
    if (!CombatStatus::IsCombatActive())
        CharacterManager::Player.Talents().ResetTree();
    else
        Platform::Log::Info("CoreManager", "talents reset during a fight; the fight keeps its own");
    HandlerServices::ShowWaitingOverlay(false);
    OnTalentsResetEvent.Invoke();
}

void CoreManager::r_TriggerCharacterHasLeveledUp(const Json&) {
    OnCharacterHasLeveledUp.Invoke();
}

}  // namespace Korvane
