#pragma once
// The logging call spread through the game code: log type, context object,
// tag, text and up to three further values and texts. It is compiled out in
// the shipped configuration, so it does nothing; Platform::Log is the log
// that is read.

namespace Korvane {

class CustomLog {
public:
    enum class ELogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

    template <typename... Args>
    static void Log(ELogType, Args&&...) {}
};

}  // namespace Korvane
