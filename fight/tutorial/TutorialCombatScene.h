#pragma once
// The first fight's lesson as the fight scene carries it: the script, its
// overlay (instruction, hand, too-far warning), the screen blocker and the
// two lesson blockers, and the six step events, which come from an authored
// asset ("Tutorial/CombatLesson"):
//
//   {"maxStartDistance": 2, "maxPlayerAndEnemyDistance": 6,
//    "events": {"ATTACK": [{"calls": [{"call": "PlayAnimation", "name": "handAttack"},
//                                     {"call": "SetCombatTimeScale", "value": 0.3}],
//                           "wait": 0}, ...], ...}}
//
// Each event is a small block: its steps run in order, each step's calls and
// then its wait, so a step event can stage things over time (the opponent
// attacks, then the next dodge attempt is allowed). A call the lesson does
// not know, or whose target is missing, makes its step count as empty: the
// step is skipped with a log line and the lesson goes on.
//
// Every fight carries it (the results screen reports the tutorial's fight
// blocks through it); the fight controller starts the script only in the
// first tutorial fight.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class TutorialManagerCombat;
namespace CombatScene {
struct Objects;
}

namespace TutorialCombatScene {

inline constexpr const char* K_LESSON_ASSET = "Tutorial/CombatLesson";
inline constexpr const char* K_HAND_CONTROLLER = "Animators/Tutorial/Hand";
inline constexpr int K_EVENT_COUNT = 6;

// One authored call: its operation and argument.
struct LessonCall {
    std::string call;
    // "value" (a flag or a number), "key" or "name" (texts).
    std::optional<bool> flag;
    std::optional<float> number;
    std::string text;
};

struct LessonStep {
    std::vector<LessonCall> calls;
    float wait = 0.0f;
};

struct Lesson {
    float maxStartDistance = 2.0f;
    float maxPlayerAndEnemyDistance = 6.0f;
    // By TutorialCombatEventType.
    std::array<std::vector<LessonStep>, K_EVENT_COUNT> events;
};

// The lesson from its asset's text; broken parts are logged and left out.
Lesson ParseLesson(const nlohmann::ordered_json& asset);
// The shipped lesson (empty events when the asset is missing or broken).
Lesson LoadLesson();
// Whether the lesson knows the operation.
bool IsKnownCall(std::string_view call);

// Builds the lesson's objects in the fight scene being built, with the
// shipped lesson or the one given.
TutorialManagerCombat* Build(const CombatScene::Objects& scene);
TutorialManagerCombat* Build(const CombatScene::Objects& scene, const Lesson& lesson);

}  // namespace TutorialCombatScene
}  // namespace Korvane
