#pragma once
// Two fighters facing each other 2 apart along z in a running fight, on the
// manual clock, each with an animator on a small controller (an "Idle"
// state, an "attack"-tagged "Swing" and an "Intercept"), the motion driver,
// sounds, particles and a composer that records the hand objects; the fight
// controller settles their blows. Fight data per side and the common map as
// JSON; every side reaches 2.5 with every attack type unless a test says so.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatSkillsController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/ICharacterComposer.h"
#include "combat/ICombatBuffManagerUI.h"
#include "combat/ICombatUI.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/Skill.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FightPairTest.h"

namespace Korvane::Testing {

using Json = nlohmann::ordered_json;

inline Json BlowSide(const Json& overrides = Json::object()) {
    Json side = {
        {"normal_damage", {10}},
        {"blocked_damage", {4}},
        {"reflected_damage_chance_rolls", {0}},
        {"critical_chance_rolls", {0}},
        {"bleeding_chance_rolls", {0}},
        {"miss_chance_rolls", {0}},
        {"hitpoints", 100},
        {"init_hitpoints", 100},
        {"above_hp_threshold_value", 100},
        {"above_hp_damage_multiplier_value", 0},
        {"below_hp_threshold_value", 0},
        {"below_hp_damage_multiplier_value", 0},
        {"reflected_damage_multiplier", 0.5},
        {"critical_damage_multiplier", 1.5},
        {"roll_cooldown", 3},
        {"normal_hit_value", 1},
        {"blocked_hit_value", 0.5},
        {"center", 2.5},
        {"up_left", 2.5},
        {"up_right", 2.5},
        {"down_left", 2.5},
        {"down_right", 2.5},
        {"loaded", 2.5},
    };
    for (const auto& [key, value] : overrides.items()) {
        if (value.is_null())
            side.erase(key);
        else
            side[key] = value;
    }
    return side;
}

inline const char* kBlowController =
    R"({"layers":[{"name":"Base","states":[
    {"name":"Idle","length":1,"loop":true},
    {"name":"Swing","tag":"attack","length":1,"loop":true},
    {"name":"Intercept","length":1,"loop":true}]}]})";

// The hand objects in order, with the attack events between them.
class RecordingComposer : public ICharacterComposer {
public:
    void SetBloodDecals(float) override {}
    glm::vec3 GetHeadBonePosition() const override { return {0, 1.8f, 0}; }
    void SetPickableObjectInUse(bool rightHand, bool inUse, bool isAttack,
                                bool isLastBlow) override {
        std::string call = rightHand ? "right " : "left ";
        call += inUse ? (isAttack ? "attack" : "defense") : "off";
        if (isLastBlow)
            call += " last";
        (*calls).push_back(call);
    }
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

class FakeAI : public IFightCharacterInputAI {
public:
    void ForceCounterAttack() override { ++counterAttacks; }
    int counterAttacks = 0;
};

class Texts : public ICombatUI, public ICombatPlayerInfoUI, public ICombatBuffManagerUI {
public:
    Texts() {
        ICombatUI::SetInstance(this);
        ICombatBuffManagerUI::SetInstance(this);
    }
    ~Texts() {
        ICombatUI::SetInstance(nullptr);
        ICombatBuffManagerUI::SetInstance(nullptr);
    }
    ICombatPlayerInfoUI* GetPlayerInfo(int) override { return this; }
    void SpawnUIText(int index, glm::vec3, int value, bool, EUIInfoTextType,
                     const std::string& message) override {
        shown.push_back(std::to_string(index) + " " +
                        (message.empty() ? std::to_string(value) : message));
    }
    void ShowBuff(EType, int, ECondition, float) override {}
    void HideBuff(ECondition, int) override {}
    std::vector<std::string> shown;
};

class BlowsTest : public FightPairTest {
protected:
    // Both sides and the common map; the fighters initialised and the
    // controller listening to them, as the fight's start leaves them.
    void SetSides(const Json& playerSide, const Json& enemySide,
                  const Json& common = Json{{"max_fov_angle", 60}}) {
        Json message = {
            {"data", {{"player", playerSide}, {"enemy", enemySide}, {"common", common}}}};
        ASSERT_TRUE(CombatDataManager::GetInstance()->SetData(message));
        player->Init(true);
        enemy->Init(true);
        combat->SubscribeFighterEvents();
    }

    FightCharacter* MakeFighter(const std::string& name, int index,
                                CharacterData& record) override {
        auto object = Platform::GameObject::Create(name);
        object->AddComponent<Platform::Anim::Animator>(
            Platform::Anim::AnimatorController::Parse(kBlowController, "blows"));
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        object->AddComponent<FightCharacterController>();
        object->AddComponent<FightCharacterSoundsPlayer>();
        object->AddComponent<FightCharacterParticlesController>();
        object->AddComponent<RecordingComposer>();
        object->AddComponent<FakeAI>();
        fighter->m_characterIndex = index;
        fighter->SetCharacterData(&record);
        return fighter;
    }

    // An owned special attack with a full charge of 10, a reach and a raise
    // or cut of 0.5 for the blind rage and the howl.
    static Skill& GiveSkill(FightCharacter* fighter, ESkillName name, float reach) {
        auto skill = std::make_shared<Skill>(name, 10.0f);
        skill->m_minSqrDistanceNeeded = reach * reach;
        skill->SetCurrentCharge(10);
        if (name == ESkillName::BLIND_RAGE || name == ESkillName::DEMORALIZING_HOWL)
            skill->m_statModifications = {{Skill::EStat::DAMAGE_DONE, 0.5f}};
        CombatSkillsController::SetSkillActive(fighter->Talents(), name);
        fighter->Talents().SkillsDictionary[name] = skill;
        return *skill;
    }

    static Platform::Anim::Animator& AnimatorOf(FightCharacter* f) {
        return *f->GetComponent<Platform::Anim::Animator>();
    }
    static FightCharacterController& ControllerOf(FightCharacter* f) {
        return *f->GetComponent<FightCharacterController>();
    }
    static std::vector<std::string>& HandsOf(FightCharacter* f) {
        return *f->GetComponent<RecordingComposer>()->calls;
    }
    static FakeAI& AIOf(FightCharacter* f) { return *f->GetComponent<FakeAI>(); }
    static int ListIndex(FightCharacter* f, EListType type) {
        const TValuesList* list = f->GetCombatData().GetDataFromDictionary(type);
        return list ? list->GetIndex() : -1;
    }
    static Json& Log() { return CombatActionsLogger::GetInstance()->GetLogsList(); }
    static std::vector<std::string> LogTypes() {
        std::vector<std::string> types;
        for (const auto& entry : Log()) types.push_back(entry.value("type", ""));
        return types;
    }
    // A swing's hit moment inside the attack state.
    static void Strike(FightCharacter* attacker, const std::string& skill = "") {
        AnimatorOf(attacker).Play("Swing", 0);
        attacker->SetRightHandObjectInUseAttackOn(skill);
        attacker->SetRightHandObjectInUseOff("");
    }
};

}  // namespace Korvane::Testing
