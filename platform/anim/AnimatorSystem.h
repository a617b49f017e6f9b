#pragma once
// The animation pass of the frame: registered with the engine the first time
// an animator or a controller is used, it updates every animator after
// Update and routines and, when the engine shuts down, forgets loaded
// controllers and once-only log marks. Internal to platform/anim.

namespace Platform::Anim::Internal {

void EnsureSystem();

}  // namespace Platform::Anim::Internal
