/*
 * Walks an animator controller's state graph as plain data, without playing clips or cross-fades.
 * ParameterValues holds one float for each parameter, Holds tests a condition against it, and
 * NextTransition picks the first transition whose exit time and conditions allow it. FollowChain
 * repeats that choice on its own copy of the values, applying after each step what a real run
 * would change: used triggers and inputs cleared by state behaviours. The remaining functions read
 * behaviour fields from a state and find the shipped controllers.
 */
#include "tests/animassets/ControllerGraph.h"

#include <algorithm>
#include <filesystem>

namespace Korvane::Testing {

using namespace Platform::Anim;

// Each case pushes exactly one value, so a position in m_values equals the controller's parameter
// index. Conditions are looked up by that index, and a type that pushed nothing would shift every
// later parameter. The controller is held by reference and must outlive this object.
ParameterValues::ParameterValues(const AnimatorController& controller) : m_controller(controller) {
    for (const auto& p : controller.Parameters()) {
        switch (p.type) {
            case EParameterType::FLOAT:
                m_values.push_back(p.defaultFloat);
                break;
            case EParameterType::INT:
                m_values.push_back(static_cast<float>(p.defaultInt));
                break;
            case EParameterType::BOOL:
                m_values.push_back(p.defaultBool ? 1.0f : 0.0f);
                break;
            case EParameterType::TRIGGER:
                m_values.push_back(0.0f);
                break;
        }
    }
}

bool ParameterValues::Set(std::string_view name, float value) {
    const int index = m_controller.FindParameter(name);
    if (index < 0)
        return false;
    m_values[static_cast<size_t>(index)] = value;
    return true;
}

bool ParameterValues::IsTrigger(int index) const {
    return m_controller.Parameters()[static_cast<size_t>(index)].type == EParameterType::TRIGGER;
}

// Goes through two names: a flag set to true in the behaviour's fields is mapped to animator
// parameters, and those are set to 0. Parameters this controller does not declare are ignored,
// because Set just returns false for them.
void ParameterValues::ApplyClears(const State& state, const char* when) {
    for (const auto& b : state.behaviours) {
        if (b.type != "StateDeactivatePersistentInput" || !b.fields)
            continue;
        const auto set = b.fields->find(when);
        if (set == b.fields->end() || !set->is_object())
            continue;
        for (const auto& [var, on] : set->items())
            if (on.is_boolean() && on.get<bool>())
                for (const auto& parameter : ParametersClearedBy(var)) Set(parameter, 0.0f);
    }
}

// Flag and parameter names often differ: "dodge" gives "pIDodge", and "specialAttackIncoming"
// gives two parameters. A new flag needs a row here, or ApplyClears leaves its parameter latched.
std::vector<std::string> ParametersClearedBy(std::string_view var) {
    static const std::vector<std::pair<std::string_view, std::vector<std::string>>> table = {
        {"specialAttackIncoming",
         {"specialAttackIncomingSmoothLook", "specialAttackIncomingNoLook"}},
        {"pressAttackA", {"pIPressAttackA"}},
        {"releaseAttackA", {"pIReleaseAttackA"}},
        {"dodge", {"pIDodge"}},
        {"roll", {"setRollAnimation"}},
        {"injured", {"injured"}},
        {"attackRejected", {"attackRejected"}},
        {"stun", {"stun"}},
        {"tremor", {"tremor"}},
        {"devasting", {"devasting"}},
        {"intercept", {"intercept"}},
        {"hemorrhage", {"hemorrhage"}},
        {"hemorrhageReceived", {"hemorrhageReceived"}},
        {"bleedingStrike", {"bleedingStrike"}},
        {"bleedingStrikeReceived", {"bleedingStrikeReceived"}},
        {"demoralizingHowl", {"demoralizingHowl"}},
        {"demoralizingHowlReceived", {"demoralizingHowlReceived"}},
        {"sprint", {"sprint"}},
        {"blindFury", {"blindRage"}},
    };
    for (const auto& [name, parameters] : table)
        if (name == var)
            return parameters;
    return {};
}

bool Holds(const Condition& condition, const ParameterValues& values) {
    const float v = values.Get(condition.parameterIndex);
    switch (condition.mode) {
        case EConditionMode::IF:
            return v != 0.0f;
        case EConditionMode::IF_NOT:
            return v == 0.0f;
        // Both comparisons are strict: with a threshold of 0.5, a value of 0.5 is neither GREATER
        // nor LESS.
        case EConditionMode::GREATER:
            return v > condition.threshold;
        case EConditionMode::LESS:
            return v < condition.threshold;
        // Exact float comparison, which suits int parameters since whole numbers up to 2^24 are
        // stored without rounding.
        case EConditionMode::EQUALS:
            return v == condition.threshold;
        case EConditionMode::NOT_EQUALS:
            return v != condition.threshold;
    }
    return false;
}

namespace {

// The exit time is a gate in front of the conditions: with exitTime 0.9, a time of 0.5 fails
// whatever they say. An empty condition list counts as met, so a transition with only an exit time
// fires once that has passed.
bool Fires(const Transition& t, const ParameterValues& values, float normalizedTime) {
    if (t.hasExitTime && normalizedTime < t.exitTime)
        return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [&](const Condition& c) { return Holds(c, values); });
}

}  // namespace

const Transition* NextTransition(const Layer& layer, int stateIndex, const ParameterValues& values,
                                 float normalizedTime) {
    for (const auto& t : layer.anyStateTransitions) {
        // Without this skip, an any-state transition whose conditions stay true would keep
        // re-entering the current state and hide the state's own transitions.
        if (t.toIndex == stateIndex && !t.canTransitionToSelf)
            continue;
        if (Fires(t, values, normalizedTime))
            return &t;
    }
    for (const auto& t : layer.states[static_cast<size_t>(stateIndex)].transitions)
        if (Fires(t, values, normalizedTime))
            return &t;
    return nullptr;
}

// The values are taken by copy, so the caller's stay as they were. The chain includes start and
// can hold up to maxSteps + 1 states; maxSteps 0 gives start alone.
std::vector<int> FollowChain(const Layer& layer, int start, ParameterValues values, int maxSteps) {
    std::vector<int> chain{start};
    int current = start;
    for (int step = 0; step < maxSteps; ++step) {
        // Long enough for every exit time, also of looping states.
        const Transition* t = NextTransition(layer, current, values, 100.0f);
        if (!t)
            break;
        // Only triggers are used up; bools and numbers keep their values and can fire further
        // transitions along the chain.
        for (const auto& c : t->conditions)
            if (values.IsTrigger(c.parameterIndex))
                values.Clear(c.parameterIndex);
        // The inputs the left state clears on exit and the entered one on entry.
        values.ApplyClears(layer.states[static_cast<size_t>(current)], "deactivateOnExit");
        values.ApplyClears(layer.states[static_cast<size_t>(t->toIndex)], "deactivateOnEnter");
        // A repeated state ends the chain and is not added again: 3 to 5 and back to 3 returns {3,
        // 5}.
        if (std::find(chain.begin(), chain.end(), t->toIndex) != chain.end())
            break;
        current = t->toIndex;
        chain.push_back(current);
    }
    return chain;
}

// A behaviour of the right type but without fields is passed over, so null can also mean that. The
// pointer refers to data the behaviour holds, not to a copy.
const nlohmann::json* FindBehaviour(const State& state, std::string_view type) {
    for (const auto& b : state.behaviours)
        if (b.type == type && b.fields)
            return b.fields.get();
    return nullptr;
}

namespace {

// Takes the flag name, not the animator parameter: "dodge", not "pIDodge". One behaviour with the
// flag true is enough, even if another has it false.
bool Clears(const State& state, std::string_view var, const char* when) {
    for (const auto& b : state.behaviours) {
        if (b.type != "StateDeactivatePersistentInput" || !b.fields)
            continue;
        const auto set = b.fields->find(when);
        if (set == b.fields->end() || !set->is_object())
            continue;
        const auto flag = set->find(std::string(var));
        if (flag != set->end() && flag->is_boolean() && flag->get<bool>())
            return true;
    }
    return false;
}

}  // namespace

bool ClearsOnEnter(const State& state, std::string_view var) {
    return Clears(state, var, "deactivateOnEnter");
}

bool ClearsOnExit(const State& state, std::string_view var) {
    return Clears(state, var, "deactivateOnExit");
}

std::shared_ptr<const AnimatorController> LoadShipped(std::string_view name) {
    return AnimatorController::Load("Animators/" + std::string(name));
}

// Lists the source tree, not the asset root. The stem of "FightSet0.json" is "FightSet0", the form
// LoadShipped takes.
std::vector<std::string> ShippedControllerNames() {
    std::vector<std::string> names;
    const auto folder = std::filesystem::path(KORVANE_SOURCE_DIR) / "assets/Animators";
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order, so sorting keeps the result the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Korvane::Testing
