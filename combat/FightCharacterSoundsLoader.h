#pragma once
// Loads every sound label a fighter may play, before a fight (both fighters
// together) or on the menu, because the sound manager plays only loaded
// labels. A plain object made by its user for one load:
//
//   FightCharacterSoundsLoader loader;
//   co_await loader.LoadCombatSounds(*fighter);
//
// The returned task never faults: a label that fails to load is logged and
// the others still load. It holds nothing of the loader, so the loader may go
// before the task ends.

#include <string>
#include <vector>

#include "combat/data/TalentTree.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace Korvane {

class FightCharacter;

class FightCharacterSoundsLoader {
public:
    // Starts every load of the combat set at once; done when all are.
    Platform::Task<void> LoadCombatSounds(FightCharacter& fighter);
    // Adds the special attacks' loads to the current combat load.
    void LoadCombatSkillsSounds();
    // "SHOUT", the shield label, the step label: each awaited before the next.
    Platform::Task<void> LoadMenuSounds(FightCharacter& fighter);

    // The labels of each load, in load order (a label may repeat).
    static std::vector<std::string> CombatSoundLabels(const FightCharacter& fighter);
    static std::vector<std::string> CombatSkillsSoundLabels(const FightCharacter& fighter);
    static std::vector<std::string> MenuSoundLabels(const FightCharacter& fighter);
    // The fighter's side data holds that special attack's settings.
    static bool CanUseSkill(const FightCharacter& fighter, ESkillName skill);

    Platform::Ref<FightCharacter> Character;
    std::vector<Platform::Task<void>> soundLoadingTasks;

private:
    void StartLoads(const std::vector<std::string>& labels);
};

}  // namespace Korvane
