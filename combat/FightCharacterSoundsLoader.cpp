/*
 * Works out which sound labels a fighter can need from its armour, held objects, combat mode and
 * special attacks, and has the sound manager load them. The label rules are the static functions
 * of FightCharacterSoundsPlayer, so the names loaded match the names played. Combat loads all
 * start at once and are awaited together, while menu loads run one after another. Labels are read
 * from the fighter at the moment of the call, so it must already be equipped.
 */
#include "combat/FightCharacterSoundsLoader.h"

#include "combat/SkillNames.h"

#include <exception>
#include <utility>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/data/CombatData.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightCharacterSoundsLoader";
using Platform::Task;

// One label's load with its fault logged, owned by the sound manager.
Task<void> LoadLogged(SoundManager& sound, std::string label) {
    // The label is a by-value parameter, so the coroutine owns its text across the wait. Catching
    // here keeps one failed label from ending the wait for the others.
    try {
        co_await sound.LoadSound(label);
    } catch (const std::exception& e) {
        Platform::Log::Warning(K_TAG, "loading " + label + ": " + e.what());
    }
}

// Never faults: a canceled load (the sound manager went) only ends it.
Task<void> AllOf(std::vector<Task<void>> tasks) {
    try {
        co_await Platform::Tasks::WhenAll(std::move(tasks));
    } catch (const std::exception& e) {
        Platform::Log::Warning(K_TAG, std::string("combat sounds: ") + e.what());
    }
}

Task<void> InTurn(std::vector<std::string> labels) {
    for (auto& label : labels) {
        // Looked up again for each label, because the manager may disappear during the previous
        // load; the remaining labels are then skipped.
        SoundManager* sound = SoundManager::Instance();
        if (!sound)
            co_return;
        co_await LoadLogged(*sound, std::move(label));
    }
}

struct SkillSounds {
    ESkillName skill;
    std::vector<const char*> labels;
};

const std::vector<SkillSounds>& SkillSoundTable() {
    // Built on the first call and shared afterwards. Attacks may share labels: a fighter with both
    // INTERCEPT and DEVASTATING_ATTACK gets SLOW_MOTION_IN_FX twice in its list.
    static const std::vector<SkillSounds> table = {
        {ESkillName::TREMOR, {"TREMOR_EFFORT", "TREMOR_GROUND_HIT"}},
        {ESkillName::INTERCEPT, {"INTERCEPT_EFFORT", "SLOW_MOTION_IN_FX", "SLOW_MOTION_OUT_FX"}},
        {ESkillName::DEVASTATING_ATTACK,
         {"DEVASTATING_ATTACK_EFFORT", "SLOW_MOTION_IN_FX", "SLOW_MOTION_OUT_FX"}},
        {ESkillName::DEMORALIZING_HOWL, {"DEMORALIZING_HOWL", "UNDEAD_DEMORALIZING_HOWL"}},
        {ESkillName::BLIND_RAGE, {"BLIND_RAGE_EFFORT"}},
        {ESkillName::HEMORRHAGE, {"HIT_CLOSE_COMBAT"}},
        {ESkillName::BLEEDING_STRIKE,
         {"HIT_CLOSE_COMBAT", "SLOW_MOTION_IN_FX", "SLOW_MOTION_OUT_FX"}},
    };
    return table;
}

// The shield's label when the fighter has one; a shield the left hand does
// not hold (an equipped item the inventory lacked) loads nothing.
const char* ShieldLabelOf(const FightCharacter& fighter) {
    using Sounds = FightCharacterSoundsPlayer;
    if (!Sounds::HasShield(fighter))
        return nullptr;
    const auto left = Sounds::LeftHeld(fighter);
    if (!left) {
        Platform::Log::Warning(K_TAG, fighter.GetGameObject().GetName() +
                                          ": has a shield but holds nothing in the left hand");
        return nullptr;
    }
    // The material alone picks the label; the type of the held object is not checked.
    return Sounds::ShieldLabel(left->material);
}

}  // namespace

bool FightCharacterSoundsLoader::CanUseSkill(const FightCharacter& fighter, ESkillName skill) {
    return fighter.GetCombatData().ExistsDataInDictionary(SkillNames::SettingsOf(skill));
}

std::vector<std::string> FightCharacterSoundsLoader::CombatSoundLabels(
    const FightCharacter& fighter) {
    using Sounds = FightCharacterSoundsPlayer;
    const auto torso = fighter.CurrentTorsoWeight;
    const auto legs = fighter.CurrentLegsWeight;
    // A METAL torso with LEATHER legs gives STEP_METAL, HIT_METAL_WEAPON and BODY_FALL_PLATE,
    // since one metal piece is enough for the step and the fall.
    std::vector<std::string> labels = {Sounds::StepLabel(torso, legs), Sounds::BodyHitLabel(torso),
                                       Sounds::BodyFallLabel(torso, legs)};
    if (const auto right = Sounds::RightHeld(fighter)) {
        // A type without a swing sound, such as a shield, returns null and adds no label.
        if (const char* swing = Sounds::SwingLabel(right->type))
            labels.emplace_back(swing);
    }
    if (const char* shield = ShieldLabelOf(fighter))
        labels.emplace_back(shield);
    for (const char* label : {"EVADE", "MALE_EFFORT", "MALE_HURT", "MALE_DEATH", "DROP_SWORD",
                              "HIT_WEAPON_VS_WEAPON", "SHOUT"})
        labels.emplace_back(label);
    // Only the mode is checked, not the side, so the player's list gets the undead labels too. The
    // male ones above stay needed, because the player keeps that voice in a tower event.
    if (GameState::GetLastCombatMode() == ECombatMode::TOWER_EVENT) {
        for (const char* label : {"UNDEAD_HURT", "UNDEAD_SHOUT", "UNDEAD_DEATH", "UNDEAD_EFFORT"})
            labels.emplace_back(label);
    }
    return labels;
}

std::vector<std::string> FightCharacterSoundsLoader::CombatSkillsSoundLabels(
    const FightCharacter& fighter) {
    std::vector<std::string> labels;
    for (const auto& entry : SkillSoundTable()) {
        if (!CanUseSkill(fighter, entry.skill))
            continue;
        for (const char* label : entry.labels) labels.emplace_back(label);
    }
    return labels;
}

std::vector<std::string> FightCharacterSoundsLoader::MenuSoundLabels(
    const FightCharacter& fighter) {
    using Sounds = FightCharacterSoundsPlayer;
    std::vector<std::string> labels = {"SHOUT"};
    if (const char* shield = ShieldLabelOf(fighter))
        labels.emplace_back(shield);
    labels.emplace_back(Sounds::StepLabel(fighter.CurrentTorsoWeight, fighter.CurrentLegsWeight));
    return labels;
}

void FightCharacterSoundsLoader::StartLoads(const std::vector<std::string>& labels) {
    // Without a sound manager no task is added, and the combat load then has nothing to wait for.
    SoundManager* sound = SoundManager::GetInstance();
    if (!sound)
        return;
    for (const auto& label : labels) soundLoadingTasks.push_back(LoadLogged(*sound, label));
}

Platform::Task<void> FightCharacterSoundsLoader::LoadCombatSounds(FightCharacter& fighter) {
    // Set before the loads start, because LoadCombatSkillsSounds takes the fighter from here.
    Character = Platform::Ref<FightCharacter>(&fighter);
    // Tasks of an earlier load must not be awaited with this one.
    soundLoadingTasks.clear();
    StartLoads(CombatSoundLabels(fighter));
    LoadCombatSkillsSounds();
    // The vector is copied into the returned task, which is why the task can outlive the loader.
    // Loads added to the member later are not part of that wait.
    return AllOf(soundLoadingTasks);
}

void FightCharacterSoundsLoader::LoadCombatSkillsSounds() {
    // Does nothing before LoadCombatSounds or LoadMenuSounds has set the fighter, or once the
    // fighter is gone.
    if (const FightCharacter* fighter = Character.Get())
        StartLoads(CombatSkillsSoundLabels(*fighter));
}

Platform::Task<void> FightCharacterSoundsLoader::LoadMenuSounds(FightCharacter& fighter) {
    Character = Platform::Ref<FightCharacter>(&fighter);
    if (!SoundManager::GetInstance())
        return Platform::Tasks::FromResult();
    // The labels are collected now, so the returned task no longer needs the fighter.
    return InTurn(MenuSoundLabels(fighter));
}

}  // namespace Korvane
