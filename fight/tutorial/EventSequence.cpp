/*
 * Runs a list of steps as a coroutine that can be cancelled and taken up again. StartSequence
 * walks the list, calling each step's event and then awaiting its delay. A step may call
 * StoreCurrentStateData to mark where to go on; OnDisable cancels the run, and OnEnable hands over
 * to RestoreSavedData, which resumes or abandons it.
 */
#include "fight/tutorial/EventSequence.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "EventSequence";

}  // namespace

void EventSequence::StartSequenceAsync() {
    // The run belongs to this component: it ends with it.
    StartSequence(0, false, cancellSequence.Token());
}

Platform::Task<void> EventSequence::StartSequence(int eventIndex, bool skipBlock,
                                                  Platform::CancellationToken token) {
    // A resume passes skipBlock, since a one-shot sequence has already blocked itself on its first
    // start.
    if (eventBlocked && !skipBlock)
        co_return;
    if (oneShoot)
        eventBlocked = true;
    isPlaying = true;
    const int first = eventIndex < 0 ? 0 : eventIndex;
    for (int i = first; i < static_cast<int>(sequence.size()); ++i) {
        if (token.IsCancellationRequested())
            co_return;
        playingIndex = i;
        // Copied: a step's calls may change the list.
        const SequencedEvent step = sequence[static_cast<size_t>(i)];
        if (!step.seqEvent || step.seqEvent->HasMissingTarget()) {
            Platform::Log::Error(K_TAG, "Error in sequence of object " + GetGameObject().GetName() +
                                            ", it contains empty events");
            // Skips the step's wait along with its calls.
            continue;
        }
        step.seqEvent->Invoke();
        // Read once, because a random duration differs on each read. Zero, negative, infinite and
        // NaN values all mean no wait; 0.5 seconds becomes a delay of 500 ms.
        const float seconds = step.Duration();
        if (!(std::isfinite(seconds) && seconds > 0.0f))
            continue;
        bool cancelled = false;
        try {
            co_await Platform::Tasks::Delay(static_cast<double>(seconds) * 1000.0, token);
        } catch (const Platform::TaskCanceledError&) {
            cancelled = true;
        }
        if (cancelled)
            co_return;
    }
    // A cancelled run leaves isPlaying true, which is how RestoreSavedData recognises an
    // interrupted run.
    if (token.IsCancellationRequested())
        co_return;
    isPlaying = false;
}

void EventSequence::StoreCurrentStateData() {
    if (data.isWaitingForEnable)
        return;
    data.isPlaying = isPlaying;
    // Stored during step 2, this gives 3, so the storing step is not repeated.
    data.nextSequenceIndex = playingIndex + 1;
}

void EventSequence::RestoreSavedData() {
    if (data.isPlaying) {
        // A cancelled source stays cancelled, and its token would end the resumed run at the first
        // check.
        if (cancellSequence.IsCancellationRequested())
            RenewSource();
        StartSequence(data.nextSequenceIndex, true, cancellSequence.Token());
        return;
    }
    if (isPlaying) {
        // An interrupted run without a stored state is abandoned.
        cancellSequence.Cancel();
        RenewSource();
        isPlaying = false;
    }
}

void EventSequence::OnEnable() {
    if (data.isWaitingForEnable && !stillRunningWhenDisabled) {
        RestoreSavedData();
        data.isWaitingForEnable = false;
    }
}

void EventSequence::OnDisable() {
    if (isPlaying && !stillRunningWhenDisabled) {
        cancellSequence.Cancel();
        data.isWaitingForEnable = true;
    }
}

void EventSequence::RenewSource() {
    cancellSequence = Platform::CancellationTokenSource();
}

}  // namespace Korvane
