/*
 * Gives three per-frame engine hooks empty bodies, so calls do nothing.
 */
#include "platform/core/EngineInternal.h"

namespace Platform::Internal {
void PollFrameSources() {}
void InputBeginFrame() {}
void RunApplicationEndOfFrame() {}
}  // namespace Platform::Internal
