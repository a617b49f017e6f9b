/*
 * Turns a JSON lesson into the live objects of the tutorial fight. LoadLesson reads the asset and
 * ParseLesson reduces it to plain steps and calls, logging and dropping what it can't use. Build
 * then creates the script, its overlay and the screen blocker, and gives each event that has steps
 * its own EventSequence. Bind and MakeCall translate the call names of the lesson into functions
 * that look up their targets when they run, so a step can outlive the objects it names.
 */
#include "fight/tutorial/TutorialCombatScene.h"

#include <cmath>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatScene.h"
#include "combat/FightCharacter.h"
#include "combat/ITutorialManagerCombat.h"
#include "fight/SkillButton.h"
#include "fight/tutorial/BlockScreenAreaManager.h"
#include "fight/tutorial/EventSequence.h"
#include "fight/tutorial/TutorialCombatUI.h"
#include "fight/tutorial/TutorialManagerCombat.h"
#include "foundation/ui/SetShown.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::TutorialCombatScene {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Ref;
using Platform::UIFactory::CreateImage;
using Platform::UIFactory::CreateRect;
using Platform::UIFactory::CreateText;

constexpr const char* K_TAG = "TutorialCombatScene";
// Over the HUD (20) and below the results (30).
constexpr int K_LESSON_ORDER = 25;
// One above the lesson's canvas, so the blocker's panels lie over the instruction and the hand.
constexpr int K_BLOCKER_ORDER = 26;
// Big enough that a panel moved to any edge of a hole still covers its side.
constexpr float K_PANEL_SIZE = 4000.0f;
// In seconds, so a single step can wait ten minutes at most.
constexpr float K_MAX_WAIT = 600.0f;
constexpr float K_MAX_DISTANCE = 100.0f;

// The operations a step may call, by the target they need.
enum class ETarget { SCRIPT, OVERLAY, CONTROLLER, OBJECT };

// The vocabulary of the lesson, with the target whose loss makes a call missing. A name added here
// also needs a branch in Bind: without one its operation stays empty and EventSequence skips the
// whole step. The transparent comparison lets IsKnownCall search by string_view without building a
// string.
const std::map<std::string, ETarget, std::less<>>& KnownCalls() {
    static const std::map<std::string, ETarget, std::less<>> calls{
        {"Initialize", ETarget::SCRIPT},
        {"ForceEnemyMove", ETarget::SCRIPT},
        {"ForceEnemyCover", ETarget::SCRIPT},
        {"ForceEnemyAttack", ETarget::SCRIPT},
        {"EnableDodgeTutorial", ETarget::SCRIPT},
        {"EnablePlayerMovement", ETarget::SCRIPT},
        {"ToggleEnemyTutorialAI", ETarget::SCRIPT},
        {"ShowInterceptTutorialArrow", ETarget::SCRIPT},
        {"BlockAllScreenExceptInterceptor", ETarget::SCRIPT},
        {"ShowTextAndAnimation", ETarget::OVERLAY},
        {"ShowInstructionText", ETarget::OVERLAY},
        {"SetLocalizedInstructionText", ETarget::OVERLAY},
        {"PlayAnimation", ETarget::OVERLAY},
        {"SetCombatTimeScale", ETarget::CONTROLLER},
        {"ShowSkillButtons", ETarget::SCRIPT},
        {"ShowBlockLeft", ETarget::OBJECT},
        {"ShowBlockRight", ETarget::OBJECT},
    };
    return calls;
}

// The position doubles as the enum's number and as the index into Lesson::events. An unknown name
// gives -1, which callers must test before using it as an index.
int EventIndex(std::string_view name) {
    for (int i = 0; i < K_EVENT_COUNT; ++i)
        if (name == ToName(static_cast<TutorialCombatEventType>(i)))
            return i;
    return -1;
}

// Empty for anything but a finite number, so callers need a single test for a wrong type and a bad
// value.
std::optional<float> FiniteNumber(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return static_cast<float>(number);
}

float Distance(const Json& asset, const char* key, float fallback) {
    const Json* value = Platform::Loose::Find(asset, key);
    const std::optional<float> number = value ? FiniteNumber(*value) : std::nullopt;
    // Zero is refused and 100 is accepted. A missing key falls back silently, while a present but
    // unusable one, such as 150 or a string, also logs a warning.
    if (!number || *number <= 0.0f || *number > K_MAX_DISTANCE) {
        if (value)
            Platform::Log::Warning(K_TAG, std::string("\"") + key + "\" out of range");
        return fallback;
    }
    return *number;
}

LessonCall ParseCall(const Json& entry) {
    LessonCall call;
    // An entry that is not a map still yields a call, so the step keeps its place in the list and
    // the name check in ParseLesson can report it.
    if (!entry.is_object())
        return call;
    if (const Json* name = Platform::Loose::Find(entry, "call"); name && name->is_string())
        call.call = name->get<std::string>();
    if (const Json* value = Platform::Loose::Find(entry, "value")) {
        // The JSON type decides the field: true or false fills flag, a finite number fills number,
        // and anything else leaves both empty.
        if (value->is_boolean())
            call.flag = value->get<bool>();
        else
            call.number = FiniteNumber(*value);
    }
    // Both keys feed the same field, a text key for SetLocalizedInstructionText or a state for
    // PlayAnimation. If an entry has both, "name" wins because it is read last.
    for (const char* key : {"key", "name"})
        if (const Json* text = Platform::Loose::Find(entry, key); text && text->is_string())
            call.text = text->get<std::string>();
    return call;
}

// Builds the function a step will run. The lambdas keep copies of the refs and of the values they
// need, never a reference to the LessonCall, because they run long after the lesson may be gone.
// Each looks up its target again at that moment and does nothing if it is null. An unhandled name
// returns an empty function.
std::function<void()> Bind(const LessonCall& call, const Ref<TutorialManagerCombat>& script,
                           const Ref<TutorialCombatUI>& overlay) {
    const std::string& name = call.call;
    // A call without a true or false value counts as false, so a Show or Enable call must say true
    // to switch something on.
    const bool flag = call.flag.value_or(false);
    if (name == "Initialize")
        return [script] {
            if (auto* s = script.Get())
                s->Initialize();
        };
    using ScriptFlagOp = void (TutorialManagerCombat::*)(bool);
    static const std::map<std::string, ScriptFlagOp, std::less<>> scriptFlags{
        {"ForceEnemyMove", &TutorialManagerCombat::ForceEnemyMove},
        {"ForceEnemyCover", &TutorialManagerCombat::ForceEnemyCover},
        {"ForceEnemyAttack", &TutorialManagerCombat::ForceEnemyAttack},
        {"EnableDodgeTutorial", &TutorialManagerCombat::EnableDodgeTutorial},
        {"EnablePlayerMovement", &TutorialManagerCombat::EnablePlayerMovement},
        {"ToggleEnemyTutorialAI", &TutorialManagerCombat::ToggleEnemyTutorialAI},
        {"ShowInterceptTutorialArrow", &TutorialManagerCombat::ShowInterceptTutorialArrow},
    };
    // These calls differ only in the method they reach, so a table of member pointers replaces a
    // branch for each. The flag is fixed now, the script is looked up later.
    if (auto op = scriptFlags.find(name); op != scriptFlags.end())
        return [script, f = op->second, flag] {
            if (auto* s = script.Get())
                (s->*f)(flag);
        };
    if (name == "BlockAllScreenExceptInterceptor")
        return [script] {
            if (auto* s = script.Get())
                s->BlockAllScreenExceptInterceptor();
        };
    // The first fight's HUD starts without its special-attack bar.
    if (name == "ShowSkillButtons")
        return [script, flag] {
            // The bar is reached as the parent of the intercept button, so it is switched as a
            // whole. Any missing link in the chain leaves the HUD as it is.
            TutorialManagerCombat* s = script.Get();
            SkillButton* button = s ? s->playerSkillButtonIntercept.Get() : nullptr;
            if (Platform::Transform* bar = button ? button->GetTransform().GetParent() : nullptr)
                bar->GetGameObject().SetActive(flag);
        };
    if (name == "ShowTextAndAnimation")
        return [overlay, flag] {
            if (auto* o = overlay.Get())
                o->ShowTextAndAnimation(flag);
        };
    if (name == "ShowInstructionText")
        return [overlay, flag] {
            if (auto* o = overlay.Get())
                o->ShowInstructionText(flag);
        };
    if (name == "SetLocalizedInstructionText")
        return [overlay, key = call.text] {
            if (auto* o = overlay.Get())
                o->SetLocalizedInstructionText(key);
        };
    if (name == "PlayAnimation")
        return [overlay, state = call.text] {
            if (auto* o = overlay.Get())
                o->PlayAnimation(state);
        };
    if (name == "SetCombatTimeScale") {
        // A missing or unusable number means normal speed, 1.
        const float scale = call.number.value_or(1.0f);
        return [scale] {
            if (CombatController* combat = CombatController::GetInstance())
                combat->SetCombatTimeScale(scale);
        };
    }
    if (name == "ShowBlockLeft" || name == "ShowBlockRight") {
        const bool left = name == "ShowBlockLeft";
        return [script, left, flag] {
            if (auto* s = script.Get())
                if (Platform::GameObject* block = (left ? s->blockLeft : s->blockRight).Get())
                    block->SetActive(flag);
        };
    }
    return {};
}

SequenceCall MakeCall(const LessonCall& call, const Ref<TutorialManagerCombat>& script,
                      const Ref<TutorialCombatUI>& overlay) {
    const auto known = KnownCalls().find(call.call);
    // The empty operation makes IsMissing true, so one unknown name costs the step its other calls
    // and its wait as well.
    if (known == KnownCalls().end())
        return {};  // no operation: its step counts as empty
    SequenceCall out;
    out.operation = Bind(call, script, overlay);
    switch (known->second) {
        case ETarget::SCRIPT:
        // Both kinds test only the script. If just the block object is gone, the step still runs
        // and Bind's null check turns that one call into nothing.
        case ETarget::OBJECT:
            out.targetAlive = [script] { return script.Get() != nullptr; };
            break;
        case ETarget::OVERLAY:
            out.targetAlive = [overlay] { return overlay.Get() != nullptr; };
            break;
        case ETarget::CONTROLLER:
            // Asked through GetInstance at play time, so the controller need not exist yet when
            // the lesson is built.
            out.targetAlive = [] { return CombatController::GetInstance() != nullptr; };
            break;
    }
    return out;
}

Ref<Platform::GameObject> Self(Platform::GameObject& object) {
    return Ref<Platform::GameObject>(object);
}

// The blocker's canvas: four big panels around a hole, hidden until a step
// opens one.
void BuildBlocker() {
    auto canvas = Platform::UIFactory::CreateCanvas("TutorialBlockCanvas", K_BLOCKER_ORDER);
    Ref<Platform::GameObject> root = Self(canvas->GetGameObject());
    // The manager sits on the canvas root while only the BlockScreens child is shown and hidden,
    // so hiding the cover does not deactivate the manager's own object.
    auto manager = root->AddComponent<BlockScreenAreaManager>();
    auto screens = CreateRect("BlockScreens", root, {1920, 1080});
    manager->blockScreens = screens;
    // Panels and names run in parallel, so their order must match. All four get the same size,
    // which the manager relies on when it measures only the top one.
    Ref<Platform::RectTransform>* panels[] = {&manager->top, &manager->bottom, &manager->left,
                                              &manager->right};
    const char* names[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i) {
        auto panel =
            CreateImage(names[i], screens, "GUI/TutorialShade", {K_PANEL_SIZE, K_PANEL_SIZE});
        *panels[i] = panel->GetGameObject().GetComponent<Platform::RectTransform>();
    }
    auto target = CreateRect("TargetArea", screens, {10, 10});
    manager->targetArea = target->GetComponent<Platform::RectTransform>();
    screens->SetActive(false);
}

}  // namespace

bool IsKnownCall(std::string_view call) {
    return KnownCalls().count(call) > 0;
}

Lesson ParseLesson(const Json& asset) {
    Lesson lesson;
    // A root that is not a map ends the parse with the default lesson; further down, only the
    // faulty part is dropped and the rest is kept.
    if (!asset.is_object()) {
        Platform::Log::Error(K_TAG, "the lesson is not a map");
        return lesson;
    }
    // The lesson's own default serves as the fallback, so an asset may leave the distances out.
    lesson.maxStartDistance = Distance(asset, "maxStartDistance", lesson.maxStartDistance);
    lesson.maxPlayerAndEnemyDistance =
        Distance(asset, "maxPlayerAndEnemyDistance", lesson.maxPlayerAndEnemyDistance);
    const Json* events = Platform::Loose::Find(asset, "events");
    if (!events || !events->is_object()) {
        Platform::Log::Error(K_TAG, "the lesson has no step events");
        return lesson;
    }
    for (const auto& [name, steps] : events->items()) {
        const int index = EventIndex(name);
        // An unknown event or one whose steps are not a list is dropped alone; the other events
        // still load.
        if (index < 0 || !steps.is_array()) {
            Platform::Log::Warning(K_TAG, "step event \"" + name + "\" left out");
            continue;
        }
        for (const Json& entry : steps) {
            // A step is added for each entry, even one that is not a map, so later steps keep
            // their order. Such a step has no calls and the default wait.
            LessonStep step;
            if (const Json* calls =
                    entry.is_object() ? Platform::Loose::Find(entry, "calls") : nullptr;
                calls && calls->is_array())
                for (const Json& call : *calls) step.calls.push_back(ParseCall(call));
            if (const Json* wait =
                    entry.is_object() ? Platform::Loose::Find(entry, "wait") : nullptr) {
                const std::optional<float> seconds = FiniteNumber(*wait);
                // Both ends count: 0 and 600 are taken, while -1, 601 or a string leave the
                // default wait and log a warning.
                if (seconds && *seconds >= 0.0f && *seconds <= K_MAX_WAIT)
                    step.wait = *seconds;
                else
                    Platform::Log::Warning(K_TAG, "a wait of \"" + name + "\" out of range");
            }
            // Unknown calls are reported at load time but stay in the step, where MakeCall gives
            // them no operation.
            for (const LessonCall& call : step.calls)
                if (!IsKnownCall(call.call))
                    Platform::Log::Warning(
                        K_TAG, "unknown call \"" + call.call + "\" in \"" + name + "\"");
            lesson.events[static_cast<size_t>(index)].push_back(std::move(step));
        }
    }
    return lesson;
}

Lesson LoadLesson() {
    const std::optional<std::string> text = Platform::Assets::ReadText(K_LESSON_ASSET);
    if (!text) {
        Platform::Log::Error(K_TAG, std::string("no lesson asset ") + K_LESSON_ASSET);
        return {};
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    Json asset = Json::parse(*text, nullptr, false);
    if (asset.is_discarded()) {
        Platform::Log::Error(K_TAG, "the lesson asset is not JSON");
        return {};
    }
    return ParseLesson(asset);
}

TutorialManagerCombat* Build(const CombatScene::Objects& scene) {
    return Build(scene, LoadLesson());
}

TutorialManagerCombat* Build(const CombatScene::Objects& scene, const Lesson& lesson) {
    // Without a scene root the objects are created with no parent.
    Platform::Transform* parent = scene.root ? &scene.root->GetTransform() : nullptr;
    auto object = Platform::GameObject::Create("TutorialManagerCombat", parent);
    auto script = object->AddComponent<TutorialManagerCombat>();
    // Either fighter may be absent; its ref on the script then stays unset.
    if (scene.player)
        script->player = Ref<FightCharacter>(*scene.player);
    if (scene.enemy)
        script->enemy = Ref<FightCharacter>(*scene.enemy);
    script->maxStartDistance = lesson.maxStartDistance;
    script->maxPlayerAndEnemyDistance = lesson.maxPlayerAndEnemyDistance;
    script->playerStartPosition = Platform::GameObject::Create("PlayerStartPosition", parent);
    script->blockLeft = Platform::GameObject::Create("TutorialBlockLeft", parent);
    script->blockRight = Platform::GameObject::Create("TutorialBlockRight", parent);

    // The overlay.
    auto canvas = Platform::UIFactory::CreateCanvas("TutorialCombatCanvas", K_LESSON_ORDER);
    Ref<Platform::GameObject> root = Self(canvas->GetGameObject());
    auto overlay = root->AddComponent<TutorialCombatUI>();
    // Script and overlay refer to each other: this is one direction, and tutorialCombatUI below is
    // the other.
    overlay->tutorial = script;
    if (scene.player)
        overlay->player = Self(scene.player->GetGameObject());
    auto instruction = CreateImage("Instruction", root, "GUI/TutorialBubble", {900, 160});
    // None of the overlay's pictures and texts takes presses, so a touch on them reaches the
    // controls underneath.
    instruction->SetRaycastTarget(false);
    instruction->GetTransform().SetLocalPosition({0, 330, 0});
    overlay->instructionGO = Self(instruction->GetGameObject());
    auto text = CreateText("Text", overlay->instructionGO, "", 40, {860, 140});
    text->SetRaycastTarget(false);
    overlay->instructionText = text;
    auto hand = CreateImage("Hand", root, "GUI/TutorialHand", {160, 160});
    hand->SetRaycastTarget(false);
    overlay->handGO = Self(hand->GetGameObject());
    // If the controller can't be loaded, the hand is still built and the overlay's animator stays
    // unset.
    if (auto controller = Platform::Anim::AnimatorController::Load(K_HAND_CONTROLLER))
        overlay->animator =
            hand->GetGameObject().AddComponent<Platform::Anim::Animator>(controller);
    auto circle = CreateImage("Circle", root, "GUI/TutorialCircle", {220, 220});
    circle->SetRaycastTarget(false);
    overlay->circleImage = Self(circle->GetGameObject());
    auto tooFar = CreateText("TooFarFromEnemy", root, "#tutorial_combat_too_far", 40, {900, 80});
    tooFar->SetRaycastTarget(false);
    tooFar->GetTransform().SetLocalPosition({0, 200, 0});
    overlay->tooFarFromEnemy = Self(tooFar->GetGameObject());
    // The lesson starts with the overlay's parts hidden; steps bring them up through their calls.
    for (const auto& o :
         {overlay->instructionGO, overlay->handGO, overlay->circleImage, overlay->tooFarFromEnemy})
        SetShown(o, false);
    script->tutorialCombatUI = overlay;

    BuildBlocker();

    // The step events, each a small block of its own.
    script->newTutorialCombatEvents.resize(K_EVENT_COUNT);
    // The list has one entry for each event type, so the enum's number indexes it directly. A type
    // without steps keeps an entry with no listener.
    for (int i = 0; i < K_EVENT_COUNT; ++i) {
        const auto& steps = lesson.events[static_cast<size_t>(i)];
        if (steps.empty())
            continue;
        const std::string name = ToName(static_cast<TutorialCombatEventType>(i));
        auto holder = Platform::GameObject::Create("Step_" + name, Self(*object));
        // A sequence per event means a separate cancellation source and one-shot state, so events
        // can overlap without stopping each other.
        auto sequence = holder->AddComponent<EventSequence>();
        for (const LessonStep& step : steps) {
            SequencedEvent event;
            SequenceStepEvent calls;
            for (const LessonCall& call : step.calls)
                calls.calls.push_back(MakeCall(call, script, overlay));
            // Set even when the list is empty: a step with an event but no calls is a plain wait,
            // whereas one without an event would be skipped together with its wait.
            event.seqEvent = std::move(calls);
            event.duration = step.wait;
            sequence->sequence.push_back(std::move(event));
        }
        // The listener keeps a ref and tests it, so firing the event after the sequence is gone
        // does nothing. It starts from step 0 and does not wait for the run to end.
        const Ref<EventSequence> handle = sequence;
        script->newTutorialCombatEvents[static_cast<size_t>(i)].AddPersistentListener(
            *sequence, [handle] {
                if (EventSequence* s = handle.Get())
                    s->StartSequenceAsync();
            });
    }
    return script.Get();
}

}  // namespace Korvane::TutorialCombatScene
