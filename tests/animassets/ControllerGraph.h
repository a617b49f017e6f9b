#pragma once
// Small queries over a loaded animator controller for the asset tests: the
// parameter values a test sets, which transition a layer takes from a state
// with those values, the chain of states a layer plays through, and the
// behaviours and events of a state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"

namespace Korvane::Testing {

// Parameter values by index, starting at the controller's defaults.
class ParameterValues {
public:
    explicit ParameterValues(const Platform::Anim::AnimatorController& controller);

    // Sets a declared parameter (bools and triggers: 0 or 1); false when it
    // is not declared.
    bool Set(std::string_view name, float value);
    float Get(int index) const { return m_values[static_cast<size_t>(index)]; }
    void Clear(int index) { m_values[static_cast<size_t>(index)] = 0.0f; }
    bool IsTrigger(int index) const;
    // What a StateDeactivatePersistentInput of the state clears ("deactivateOnEnter"
    // or "deactivateOnExit"): the latched inputs end up false in the animator too.
    void ApplyClears(const Platform::Anim::State& state, const char* when);

private:
    const Platform::Anim::AnimatorController& m_controller;
    std::vector<float> m_values;
};

// The animator parameters that show a persistent input cleared by the
// StateDeactivatePersistentInput flag var (empty for flags without one, such
// as "maintainCoverState").
std::vector<std::string> ParametersClearedBy(std::string_view var);

bool Holds(const Platform::Anim::Condition& condition, const ParameterValues& values);

// The transition the layer takes from state stateIndex after normalizedTime
// of it has played: any-state transitions first, then the state's own, in
// their order; exit-time transitions count once their time has passed. Null
// when none fires.
const Platform::Anim::Transition* NextTransition(const Platform::Anim::Layer& layer, int stateIndex,
                                                 const ParameterValues& values,
                                                 float normalizedTime);

// The states played from start on when each is played to its end, triggers
// consumed by the transitions that fire; stops at a state without a firing
// transition, at a repeat, or after maxSteps.
std::vector<int> FollowChain(const Platform::Anim::Layer& layer, int start, ParameterValues values,
                             int maxSteps = 8);

// The first behaviour of that type on the state, or null.
const nlohmann::json* FindBehaviour(const Platform::Anim::State& state, std::string_view type);

// Whether a StateDeactivatePersistentInput of the state clears var on entry
// or on exit.
bool ClearsOnEnter(const Platform::Anim::State& state, std::string_view var);
bool ClearsOnExit(const Platform::Anim::State& state, std::string_view var);

// The controller "Animators/<name>" of the shipped assets (the asset root
// must point at them).
std::shared_ptr<const Platform::Anim::AnimatorController> LoadShipped(std::string_view name);

// Every shipped controller's name, from the files under assets/Animators.
std::vector<std::string> ShippedControllerNames();

}  // namespace Korvane::Testing
