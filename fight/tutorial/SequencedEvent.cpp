/*
 * Checks and runs the calls of one step and works out the wait that follows them.
 */
#include "fight/tutorial/SequencedEvent.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace Korvane {

bool SequenceStepEvent::HasMissingTarget() const {
    // False for an empty list, so a step without calls still counts as valid and only waits.
    return std::any_of(calls.begin(), calls.end(),
                       [](const SequenceCall& call) { return call.IsMissing(); });
}

void SequenceStepEvent::Invoke() const {
    // A copy: a call may edit the sequence that holds this step.
    const std::vector<SequenceCall> snapshot = calls;
    for (const SequenceCall& call : snapshot)
        if (call.operation)
            call.operation();
}

float SequencedEvent::Duration() const {
    if (!random)
        return duration;
    // The bounds may come in either order: (3, 1) draws between 1 and 3.
    const float low = std::min(randomDuration.x, randomDuration.y);
    const float high = std::max(randomDuration.x, randomDuration.y);
    return Platform::Random::Range(low, high);
}

}  // namespace Korvane
