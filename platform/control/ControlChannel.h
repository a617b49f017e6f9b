#pragma once
// korvane --control: commands read from a file descriptor (standard input)
// a line at a time, without blocking a frame and without a thread: the
// descriptor is polled once per frame and only what is ready is read.
//
//   Control::Start(STDIN_FILENO);   // before the frame loop
//   ... frames ...
//   Control::Stop();
//
// See ControlRunner for the commands and their answers.

namespace Platform::Control {

// Also turns the trace on: the answers are trace lines.
void Start(int fd);
void Stop();
bool Running();

}  // namespace Platform::Control
