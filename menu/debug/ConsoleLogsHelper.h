#pragma once
// Keeps the newest part of the application's log in memory while enabled
// (debug builds only): every message but warnings, newest first, as
// "<type>: <message>\n". Past K_MAX_CHARACTERS it is cut to its newest
// K_KEPT_CHARACTERS. Values that look like secrets are masked first.

#ifdef KORVANE_DEBUG

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace Korvane {

class ConsoleLogsHelper : public Platform::Component {
public:
    static constexpr size_t K_MAX_CHARACTERS = 5000;
    static constexpr size_t K_KEPT_CHARACTERS = 4000;

    static inline std::string myLog;

    // The message as it would enter the log.
    static void HandleLog(Platform::LogLevel level, std::string_view message);
    // The message with the value after a secret-sounding word masked.
    static std::string Redacted(std::string_view message);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_hook = 0;
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
