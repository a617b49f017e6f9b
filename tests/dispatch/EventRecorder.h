#pragma once
// Listens to every event of CoreManager's hub while alive and writes down
// each raise as one line: the event's name and its arguments, e.g.
//   OnCurrencyUpdated(5)
//   ShopConsumablesInfoReceived([1,2],"gems")
//   OnRankingInfoUpdated(@sub,1)          the subcommand element itself
//   PlayerProtectionTimeUpdated(t+3600)   seconds from the wall clock now
// A map or list argument that is the very element set as `subject` reads
// "@sub", so a test sees that the message was passed on, not a copy.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace DispatchTest {

class EventRecorder {
public:
    using Json = nlohmann::ordered_json;

    explicit EventRecorder(Korvane::CoreManager& core);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // How many events it listens to, and their names in declaration order.
    size_t EventCount() const { return m_names.size(); }
    const std::vector<std::string>& EventNames() const { return m_names; }
    // Member names whose event reports another name.
    const std::vector<std::string>& Misnamed() const { return m_misnamed; }

    const Json* subject = nullptr;
    std::vector<std::string> raised;
    // Called at every raise with its line, for tests that look at state
    // while a listener runs.
    std::function<void(const std::string&)> onRaise;

private:
    template <class... Args>
    void Listen(Korvane::ServerEvent<Args...>& event, const char* memberName);
    void Record(const char* name, std::string arguments);
    std::string Describe(const Json& value) const;
    std::string Describe(const std::string& value) const;
    std::string Describe(int value) const;
    std::string Describe(bool value) const;
    std::string Describe(Korvane::Currency value) const;
    std::string Describe(Korvane::EConversationType value) const;
    std::string Describe(Korvane::EArenaRankingType value) const;
    std::string Describe(std::chrono::system_clock::time_point value) const;

    std::vector<std::function<void()>> m_detach;
    std::vector<std::string> m_names;
    std::vector<std::string> m_misnamed;
};

}  // namespace DispatchTest
