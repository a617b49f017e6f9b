#pragma once
// A tutorial block as the scene authors it: steps played in order, each its
// calls and then a wait of scaled game time. Blocks chain by a step that
// starts another sequence.
//
//   sequence->sequence = {step0, step1, step2};
//   sequence->StartSequenceAsync();            // from step 0, fire and forget
//
// A one-shot sequence blocks itself on its first start; later starts are
// ignored, but a resume (RestoreSavedData) plays on from the stored step.
// Disabling the object while a run plays cancels the run (unless
// stillRunningWhenDisabled); enabling it again resumes from the state a step
// stored with StoreCurrentStateData, if any: at the step after the one that
// stored it. Several sequences may run at once, each with its own source.

#include <string>
#include <vector>

#include "fight/tutorial/SequencedEvent.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Korvane {

class EventSequence : public Platform::Component {
public:
    struct Data {
        bool isWaitingForEnable = false;
        bool isPlaying = false;
        int nextSequenceIndex = 0;
    };

    bool stillRunningWhenDisabled = false;
    bool oneShoot = false;
    bool eventBlocked = false;
    bool isPlaying = false;
    int playingIndex = 0;
    std::vector<SequencedEvent> sequence;
    Data data;

    // From step 0 with the current source; not awaited.
    void StartSequenceAsync();
    Platform::Task<void> StartSequence(int eventIndex, bool skipBlock,
                                       Platform::CancellationToken token);
    void StoreCurrentStateData();
    void RestoreSavedData();
    // Never reads as disabled: a block is started whatever its object's state.
    bool Disabled() const { return false; }

    // The running run's source (tests cancel through the object's state).
    const Platform::CancellationTokenSource& CancelSource() const { return cancellSequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RenewSource();

    Platform::CancellationTokenSource cancellSequence;
};

}  // namespace Korvane
