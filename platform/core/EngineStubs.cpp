#include "platform/core/EngineInternal.h"

namespace Platform::Internal {
void StopRoutinesOf(Component&) {}
void RunRoutines(ERoutineWake) {}
void RunTasks() {}
void PollFrameSources() {}
void InputBeginFrame() {}
void RunApplicationEndOfFrame() {}
}  // namespace Platform::Internal
