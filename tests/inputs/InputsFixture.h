/*
 * Builds the two-fighter scene that the input tests run in. MakeFighter gives both fighters the
 * same components and lets the index decide which input starts enabled. SetUp then loads combat
 * data, initialises both fighters and turns the AI inputs off, so a test moves a fighter only
 * through the input it drives itself. The static accessors reach into a fighter's components, and
 * the remaining helpers arrange a skill, the gap between the fighters or the latched attack and
 * dodge flags between steps.
 */
#pragma once
// Two fighters 2 apart in a running fight on a small animator controller,
// each with the motion driver and the three inputs (user, tutorial off, AI
// off); every attack type reaches 2.5. Pad input unless a test sets touch.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/AIValuesScriptableObject.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterInputAI.h"
#include "combat/FightCharacterInputTutorial.h"
#include "combat/FightCharacterInputUser.h"
#include "combat/Skill.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/GlobalInfo.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/support/FightPairTest.h"

namespace Korvane::Testing {

using Json = nlohmann::ordered_json;

// Both sides get the same values, so neither fighter has an edge. Braces around a single number
// make a one-element array: normal_damage is [10], while hitpoints stays a plain number.
inline Json InputSide() {
    return Json{{"normal_damage", {10}},
                {"blocked_damage", {4}},
                {"reflected_damage_chance_rolls", {0}},
                {"critical_chance_rolls", {0}},
                {"bleeding_chance_rolls", {0}},
                {"miss_chance_rolls", {0}},
                {"hitpoints", 100000},
                {"init_hitpoints", 100000},
                {"roll_cooldown", 3},
                {"normal_hit_value", 1},
                {"blocked_hit_value", 0.5},
                {"center", 2.5},
                {"up_left", 2.5},
                {"up_right", 2.5},
                {"down_left", 2.5},
                {"down_right", 2.5},
                {"loaded", 2.5},
                {"ai_aggressivity", 1},
                {"ai_intelligence", 1},
                {"ai_parry", 1}};
}

// Both states loop and no transitions are defined. Swing carries the attack tag and Idle has none.
inline const char* kInputsController =
    R"({"layers":[{"name":"Base","states":[
    {"name":"Idle","length":1,"loop":true},
    {"name":"Swing","tag":"attack","length":1,"loop":true}]}]})";

class InputsTest : public FightPairTest {
protected:
    // The combat data has to be accepted before the fighters are initialised. If SetData fails,
    // the assertion leaves SetUp there and neither Init runs.
    void SetUp() override {
        FightPairTest::SetUp();
        Json message = {
            {"data",
             {{"player", InputSide()}, {"enemy", InputSide()}, {"common", Json::object()}}}};
        ASSERT_TRUE(CombatDataManager::GetInstance()->SetData(message));
        player->Init(true);
        enemy->Init(true);
        // The controller's start enabled the opponent's AI; tests enable what they drive.
        AIOf(enemy).Enable(false);
        AIOf(player).Enable(false);
        Step();
    }
    // The time scale and GlobalInfo are global, so they are put back before the base class takes
    // the scene down; otherwise a changed value would carry over into the next test.
    void TearDown() override {
        GlobalInfo::ResetForTesting();
        Platform::Time::SetTimeScale(1);
        FightPairTest::TearDown();
    }

    // Index 0 gets PAD with its user input enabled and its AI off. Index 1 gets PAD2 with its user
    // input off and its AI on, until SetUp disables that too. The tutorial input starts disabled
    // on both.
    FightCharacter* MakeFighter(const std::string& name, int index,
                                CharacterData& record) override {
        auto object = Platform::GameObject::Create(name);
        object->AddComponent<Platform::Anim::Animator>(
            Platform::Anim::AnimatorController::Parse(kInputsController, "inputs"));
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        object->AddComponent<FightCharacterController>();
        fighter->m_characterIndex = index;
        fighter->SetCharacterData(&record);
        auto user = object->AddComponent<FightCharacterInputUser>();
        user->touchOrPad = index == 0 ? ETouchOrPad::PAD : ETouchOrPad::PAD2;
        user->SetEnabled(index == 0);
        object->AddComponent<FightCharacterInputTutorial>()->SetEnabled(false);
        auto ai = object->AddComponent<FightCharacterInputAI>();
        ai->SetEnabled(index == 1);
        return fighter;
    }

    // Like the three accessors below, this dereferences the component without a check, so the
    // fighter must carry it, as those from MakeFighter do.
    static FightCharacterController& ControllerOf(FightCharacter* f) {
        return *f->GetComponent<FightCharacterController>();
    }
    static FightCharacterInputUser& UserOf(FightCharacter* f) {
        return *f->GetComponent<FightCharacterInputUser>();
    }
    static FightCharacterInputAI& AIOf(FightCharacter* f) {
        return *f->GetComponent<FightCharacterInputAI>();
    }
    static FightCharacterInputTutorial& TutorialOf(FightCharacter* f) {
        return *f->GetComponent<FightCharacterInputTutorial>();
    }
    // The reach is stored squared: 2.5 becomes 6.25. The charge is set to 10, the same number the
    // skill is constructed with. A skill already held under this name is replaced.
    static Skill& GiveSkill(FightCharacter* fighter, ESkillName name, float reach) {
        auto skill = std::make_shared<Skill>(name, 10.0f);
        skill->m_minSqrDistanceNeeded = reach * reach;
        skill->SetCurrentCharge(10);
        fighter->Talents().SkillsDictionary[name] = skill;
        return *skill;
    }
    // Clears what the motion driver latched.
    static void ClearLatched(FightCharacter* f) {
        auto& c = ControllerOf(f);
        c.m_persistentInputPressAttackA = false;
        c.m_persistentInputReleaseAttackA = false;
        c.m_persistentInputDodge = false;
    }
    // Moves only the enemy, along z. The distance equals the gap between the fighters only while
    // the player stands at the origin.
    void Place(float distance) { enemy->GetTransform().SetPosition({0, 0, distance}); }
};

}  // namespace Korvane::Testing
