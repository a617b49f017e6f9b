#pragma once
// Fingers on the interface: each frame, the touches Input holds are sent to
// the event system as pointer events (down, move, up), as a phone's touch
// input module does, so an injected tap on a button clicks it and a finger
// dragged over a list scrolls it. Game code still reads the same touches
// from Input (a fight's touch reader asks the event system whether a touch
// began over the interface).
//
//   TouchInputModule::Install();   // once, before the frame loop (the executable)
//
// Runs after Update and the routines; pointer ids are the finger ids.

namespace Platform::TouchInputModule {

// Registers the engine system (again: no change).
void Install();
void Uninstall();

}  // namespace Platform::TouchInputModule
