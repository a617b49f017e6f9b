#pragma once
// One step of a tutorial block: the calls the scene binds to it, then a wait.
//
// A call names its target; a call whose target is gone makes the whole step
// count as empty (skipped with a log line by EventSequence), so a block whose
// scene lost an object goes on with its next step instead of calling a dead
// one. A step without an event at all is skipped the same way; a step with
// an event that holds no calls is only a wait.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"

namespace Korvane {

struct SequenceCall {
    // Empty for a call that needs no target.
    std::function<bool()> targetAlive;
    std::function<void()> operation;

    // A call on target; missing once target is gone (or when it is null).
    template <class T, class F>
    static SequenceCall On(Platform::Ref<T> target, F operation) {
        SequenceCall call;
        call.targetAlive = [target] { return target.Get() != nullptr; };
        call.operation = [target, op = std::move(operation)] {
            if (T* object = target.Get())
                op(*object);
        };
        return call;
    }
    static SequenceCall Free(std::function<void()> operation) {
        SequenceCall call;
        call.operation = std::move(operation);
        return call;
    }

    bool IsMissing() const { return !operation || (targetAlive && !targetAlive()); }
};

// The scene-bound multicast event of a step.
struct SequenceStepEvent {
    std::vector<SequenceCall> calls;

    bool HasMissingTarget() const;
    void Invoke() const;
};

struct SequencedEvent {
    std::optional<SequenceStepEvent> seqEvent;
    bool random = false;
    float duration = 0.0f;
    // Minimum and maximum seconds when random is set.
    glm::vec2 randomDuration{0.0f, 0.0f};

    // Seconds to wait after the step's calls; a random one is drawn anew on
    // every read.
    float Duration() const;
};

}  // namespace Korvane
