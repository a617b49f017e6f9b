#pragma once
// Runs the control channel's commands: a test, a script or a person plays the
// headless client as a player would and reads the answers on the trace.
//
//   {"id":1,"cmd":"wait","path":"TOSAndPrivacy/Panel/AcceptButton","timeout_s":20}
//   {"id":2,"cmd":"click","path":"TOSAndPrivacy/Panel/AcceptButton"}
//   {"id":3,"cmd":"tap","x":1500,"y":540}
//   -> {"kind":"control","frame":9,"t":0.15,"id":1,"cmd":"wait","ok":true,"path":"..."}
//
// Commands run one at a time in arrival order, each answered exactly once
// with one "control" trace line ("ok", then "error" or the result). A wait
// or a gesture holds the commands after it, never the frame: the runner is
// ticked once per frame (an engine system after Update and the routines) and
// every wait has a time-out. A trace wait matches any line written since the
// previous command was answered. Gestures follow the frame clock: whatever a
// command injects takes effect at the next frame's input step and the
// command is answered only once the frame after its last injection has run,
// so a tap is down one frame and up the next. Times are frame time
// (unscaled), so a slowed fight does not stretch a hold.
//
// Bad input never stops anything: a line that is not JSON, not an object,
// over 64 KiB, nested too deep, an unknown command or a missing, mistyped,
// non-finite or off-screen field is answered with ok false and the reason
// (and logged); the next command runs. A "type" answer gives the length of
// the text, never the text; reads and dumps show masked fields masked.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/control/ControlLineReader.h"

namespace Platform::Control {

class ControlRunner {
public:
    // Deepest nesting of arrays and objects a command may have.
    static constexpr int kMaxDepth = 8;
    static constexpr double kDefaultWaitSeconds = 10.0;
    static constexpr double kMaxSeconds = 300.0;
    static constexpr int kMaxFinger = 9;

    // Registers the runner's engine system; one runner at a time.
    ControlRunner();
    ~ControlRunner();
    ControlRunner(const ControlRunner&) = delete;
    ControlRunner& operator=(const ControlRunner&) = delete;

    void Receive(const ControlLine& line);
    // Convenience for tests: one line of text.
    void Receive(std::string text);
    // No more input: once the queued commands are answered, one
    // "control_closed" line.
    void EndOfInput();

    // True when nothing is queued or running.
    bool Idle() const { return m_queue.empty(); }
    bool Closed() const { return m_closedAnnounced; }

    // One frame's work (the engine system calls it).
    void Tick();

    struct Command;

private:
    // Runs the front command for this frame; true when it was answered.
    bool Advance(Command& command);
    void Answer(Command& command);

    struct TraceLine {
        uint64_t seq;
        std::string kind;
        std::string line;
    };
    // Lines seen lately, so a trace wait also finds one written between the
    // previous answer and its own start (bounded).
    std::deque<TraceLine> m_recent;
    uint64_t m_traceSeq = 0;
    uint64_t m_answeredSeq = 0;

    std::deque<std::unique_ptr<Command>> m_queue;
    std::set<int> m_fingersDown;
    bool m_endOfInput = false;
    bool m_closedAnnounced = false;
    int m_traceHook = -1;
};

}  // namespace Platform::Control
