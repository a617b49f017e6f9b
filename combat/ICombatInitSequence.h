#pragma once
// The fight scene's render sequence (the fighters' looks built while the
// loading bar moves) as the fight controller starts it. The sequence
// registers itself while it lives (set when it wakes, cleared when it goes);
// one of its steps awaits CombatController::Init. With none registered the
// controller runs Init itself.

#include "platform/core/Task.h"

namespace Korvane {

class ICombatInitSequence {
public:
    static ICombatInitSequence* GetInstance() { return s_instance; }
    static void SetInstance(ICombatInitSequence* instance) { s_instance = instance; }

    // Started without being awaited.
    virtual Platform::Task<void> CombatInitSequence() = 0;

protected:
    ~ICombatInitSequence() = default;

private:
    static inline ICombatInitSequence* s_instance = nullptr;
};

}  // namespace Korvane
