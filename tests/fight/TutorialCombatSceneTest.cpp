// The first fight's lesson as the fight scene carries it: the shipped step
// events, a broken lesson's parts left out, and the steps run over a real
// fight (its first step starts the script; a step with a call the lesson
// does not know is skipped and the next one still runs).

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "fight/SkillButton.h"
#include "fight/tutorial/BlockScreenAreaManager.h"
#include "fight/tutorial/TutorialCombatScene.h"
#include "fight/tutorial/TutorialCombatUI.h"
#include "fight/tutorial/TutorialManagerCombat.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

namespace Scene = TutorialCombatScene;

// Follows a lesson from data to a running fight. LoadLesson and ParseLesson produce a
// Scene::Lesson that holds one step list per TutorialCombatEventType, Scene::Build turns it into a
// TutorialManagerCombat, and StartTutorialCombatEvent runs the list of the chosen event. The
// parsing tests read the lesson directly and need no fight. The scene tests call StartFight, then
// Build, then Step before they touch the overlay or the blocking panels.
class TutorialCombatSceneTest : public FlowTest {};

TEST_F(TutorialCombatSceneTest, TheShippedLessonAuthorsEveryStepEventWithKnownCalls) {
    // The capture is opened before the load, so that warnings raised while the asset is read are
    // counted.
    Platform::LogCapture log;
    const Scene::Lesson lesson = Scene::LoadLesson();
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
    EXPECT_GT(lesson.maxStartDistance, 0.0f);
    EXPECT_GT(lesson.maxPlayerAndEnemyDistance, lesson.maxStartDistance);
    // The enum's values double as indexes into lesson.events, so the events must stay numbered
    // from 0 without gaps.
    for (int i = 0; i < Scene::K_EVENT_COUNT; ++i) {
        const char* name = ToName(static_cast<TutorialCombatEventType>(i));
        const auto& steps = lesson.events[static_cast<size_t>(i)];
        EXPECT_FALSE(steps.empty()) << name;
        for (const auto& step : steps)
            for (const auto& call : step.calls) EXPECT_TRUE(Scene::IsKnownCall(call.call)) << name;
    }
    // The first step starts the script.
    ASSERT_FALSE(lesson.events[0].empty());
    // The ASSERTs stop the test before calls[0] is read from an empty list.
    ASSERT_FALSE(lesson.events[0][0].calls.empty());
    EXPECT_EQ(lesson.events[0][0].calls[0].call, "Initialize");
}

// One malformed asset and what ParseLesson must still return for it. With attackSteps at 0 there
// is no first step, and firstWait is not looked at.
struct BrokenLesson {
    const char* name;
    Json asset;
    float maxStartDistance;
    size_t attackSteps;
    float firstWait;
};

class BrokenLessonTest : public ::testing::TestWithParam<BrokenLesson> {};

TEST_P(BrokenLessonTest, BrokenPartsAreLeftOutAndTheRestIsKept) {
    const BrokenLesson& c = GetParam();
    Platform::LogCapture log;
    const Scene::Lesson lesson = Scene::ParseLesson(c.asset);
    EXPECT_FLOAT_EQ(lesson.maxStartDistance, c.maxStartDistance);
    const auto& attack = lesson.events[static_cast<size_t>(TutorialCombatEventType::ATTACK)];
    // A wrong size stops the case here, because the next check indexes attack[0].
    ASSERT_EQ(attack.size(), c.attackSteps);
    if (!attack.empty()) {
        EXPECT_FLOAT_EQ(attack[0].wait, c.firstWait);
    }
    // Each case must leave a trace in the log, and either level will do: a part dropped silently
    // fails the test.
    EXPECT_GT(log.Count(Platform::LogLevel::Warning) + log.Count(Platform::LogLevel::Error), 0u);
}

// Builds a step with one known call, so that only the wait can be at fault. The wait is taken as
// Json to let a case pass a number or a text. Inside the fixture tests the plain Step() is the
// fixture's own member, which hides this function.
Json Step(const Json& wait) {
    return {{"calls", Json::array({{{"call", "ShowInstructionText"}, {"value", true}}})},
            {"wait", wait}};
}

// A start distance that is absent or out of range comes out as 2, while a given 3 is kept. A
// negative, huge or text wait becomes 0 and its step stays. The misspelt ATACK list is dropped
// without harming ATTACK beside it. An unknown call is reported but keeps its step and its wait of
// 0.5, since such a step is only skipped when it runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLessonTest,
    ::testing::Values(
        BrokenLesson{"NotAMap", Json::array(), 2.0f, 0, 0.0f},
        BrokenLesson{"NoEvents", {{"maxStartDistance", 3}}, 3.0f, 0, 0.0f},
        BrokenLesson{
            "UnknownEventName",
            {{"events", {{"ATACK", Json::array({Step(1)})}, {"ATTACK", Json::array({Step(1)})}}}},
            2.0f,
            1,
            1.0f},
        BrokenLesson{
            "NegativeWait", {{"events", {{"ATTACK", Json::array({Step(-4)})}}}}, 2.0f, 1, 0.0f},
        BrokenLesson{
            "HugeWait", {{"events", {{"ATTACK", Json::array({Step(1e30)})}}}}, 2.0f, 1, 0.0f},
        BrokenLesson{
            "TextWait", {{"events", {{"ATTACK", Json::array({Step("5")})}}}}, 2.0f, 1, 0.0f},
        BrokenLesson{"DistanceOutOfRange",
                     {{"maxStartDistance", -1}, {"events", {{"ATTACK", Json::array({Step(2)})}}}},
                     2.0f,
                     1,
                     2.0f},
        BrokenLesson{"UnknownCallKeepsItsStep",
                     {{"events",
                       {{"ATTACK", Json::array({{{"calls", Json::array({{{"call", "Explode"}}})},
                                                 {"wait", 0.5}}})}}}},
                     2.0f,
                     1,
                     0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialCombatSceneTest, TheFirstStepStartsTheScriptAndShowsItsInstruction) {
    // The enemy's side carries tremor data because the test reads the charge through
    // EnemySkillTremor() at its end.
    StartFight(FlowSide({{"intercept_skill_data", {{"damage_to_charge", 40}}}}),
               FlowSide({{"tremor_skill_data", {{"damage_to_charge", 50}}}}));
    TutorialManagerCombat* lesson = Scene::Build(scene);
    ASSERT_NE(lesson, nullptr);
    Step();
    TutorialCombatUI* overlay = lesson->tutorialCombatUI.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->animator) << "the hand's controller did not load";
    // Checked before the event starts, so that the later check proves the step itself showed the
    // instruction.
    EXPECT_FALSE(overlay->instructionGO->ActiveSelf());

    lesson->StartTutorialCombatEvent(TutorialCombatEventType::INITIALIZE_AND_MOVEMENT, 0);
    Step();
    EXPECT_TRUE(GlobalInfo::GetInstance().IsTutorialInProcess);
    EXPECT_TRUE(lesson->checkMovementTutorialDistance);
    EXPECT_TRUE(overlay->instructionGO->ActiveSelf());
    EXPECT_EQ(overlay->currentAnimName, "handMove");
    EXPECT_TRUE(lesson->blockLeft->ActiveSelf());
    EXPECT_EQ(lesson->EnemySkillTremor()->CurrentCharge(), 0.0f);
    // The script is still running here and the flag belongs to the GlobalInfo singleton, so the
    // test clears it by hand.
    GlobalInfo::GetInstance().IsTutorialInProcess = false;
}

TEST_F(TutorialCombatSceneTest, AStepWithAnUnknownCallIsSkippedAndTheNextStillRuns) {
    StartFight();
    Scene::Lesson lesson;
    auto& attack = lesson.events[static_cast<size_t>(TutorialCombatEventType::ATTACK)];
    Scene::LessonStep broken;
    // The known call comes first on purpose. A runner that executed calls until it met the bad one
    // would already have shown the instruction, so this order proves the step is checked whole
    // before any call runs.
    broken.calls = {{"ShowInstructionText", true, std::nullopt, ""}, {"Explode", {}, {}, ""}};
    broken.wait = 30.0f;  // skipped with its step: no wait
    Scene::LessonStep next;
    next.calls = {{"PlayAnimation", {}, {}, "handAttack"}};
    attack = {broken, next};
    TutorialManagerCombat* script = Scene::Build(scene, lesson);
    Step();

    // Opened after Build, so the message found below comes from running the step and not from
    // building the scene.
    Platform::LogCapture log;
    script->StartTutorialCombatEvent(TutorialCombatEventType::ATTACK, 0);
    // A single Step has to reach the second step, which it could not do if the skipped step's 30
    // were waited out.
    Step();
    TutorialCombatUI* overlay = script->tutorialCombatUI.Get();
    EXPECT_EQ(overlay->currentAnimName, "handAttack");
    EXPECT_FALSE(overlay->instructionGO->ActiveSelf()) << "the broken step ran a call";
    EXPECT_TRUE(log.Contains("Error in sequence of object Step_ATTACK, it contains empty events"));
}

TEST_F(TutorialCombatSceneTest, TheInterceptorsHoleLeavesItsButtonFree) {
    StartFight();
    // The lesson's steps play no part here, as the test calls the blocking method directly.
    TutorialManagerCombat* script = Scene::Build(scene, {});
    Step();
    // A button of 150 x 150 at (820, -300) on a screen canvas.
    auto button = Platform::UIFactory::CreateButton("Intercept", {}, "", "", {150, 150});
    button->GetTransform().SetPosition({820, -300, 0});
    auto skill = button->GetGameObject().AddComponent<SkillButton>();
    skill->m_imageFrame = button->GetGameObject().GetComponent<Platform::Image>();
    auto block = Platform::GameObject::Create("InvisibleBlock");
    // The blocking method is expected to switch this object off, so that nothing is left lying
    // over the button the player has to press.
    skill->m_invisibleBlock = block;
    script->playerSkillButtonIntercept = skill;
    script->BlockAllScreenExceptInterceptor();
    BlockScreenAreaManager* blocker = BlockScreenAreaManager::GetInstance();
    ASSERT_TRUE(blocker->blockScreens->ActiveSelf());
    EXPECT_FALSE(block->ActiveSelf());
    // The checks take 2000 as the distance from a panel's position to its inner edge. The button's
    // upper edge is at -300 + 75 = -225, which puts the top panel at y 1775. Its left edge is at
    // 820 - 75 = 745, which puts the left panel at x -1255.
    const glm::vec3 top = blocker->top->GetTransform().GetPosition();
    const glm::vec3 left = blocker->left->GetTransform().GetPosition();
    // Each panel's inner edge meets the hole's.
    EXPECT_FLOAT_EQ(top.y - 2000.0f, -300.0f + 75.0f);
    EXPECT_FLOAT_EQ(left.x + 2000.0f, 820.0f - 75.0f);
}

}  // namespace
}  // namespace Korvane::Testing
