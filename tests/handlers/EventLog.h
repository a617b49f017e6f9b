#pragma once
// Listens, while alive, to the events the player-state and catalogue
// handlers raise, and writes each raise down as one line:
//   OnLevelUpdatedEvent
//   OnCurrencyUpdated(5)
//   CurrencyEvents.OnCurrencyUpdated(5)     the currency bar's low event
//   PlayerProtectionTimeUpdated(t+3600)     seconds from the wall clock now
// `onRaise` runs at each raise with the event's name, so a test can look at
// the records while the listeners run.

#include <functional>
#include <string>
#include <vector>

#include "connection/CoreManager.h"

namespace HandlerTest {

class EventLog {
public:
    explicit EventLog(Korvane::CoreManager& core);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> raised;
    std::function<void(const std::string& name)> onRaise;

private:
    template <class Event, class Describe>
    void Listen(Event& event, const char* name, Describe describe);
    void Record(const std::string& name, const std::string& arguments);

    std::vector<std::function<void()>> m_detach;
};

}  // namespace HandlerTest
