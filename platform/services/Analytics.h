#pragma once
// The analytics service: named design events (one-shot funnel markers such as
// "FTUE_Seleccionar_una_clase" and the like).
//
// Callers go through Analytics::Instance(); a test or the app may install its
// own service with SetService. The local service keeps what it was sent, in
// order, and logs each event; every event has a one-line JSON form so that a
// file sink can append it as it is.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct AnalyticsEvent {
    std::string kind;  // "design"
    std::string name;
    // {"kind":"design","name":"..."} without a line feed.
    std::string ToJsonLine() const;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void NewDesignEvent(std::string_view eventName) = 0;
};

class LocalAnalyticsService : public AnalyticsService {
public:
    void NewDesignEvent(std::string_view eventName) override;
    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

private:
    std::vector<AnalyticsEvent> m_events;
};

namespace Analytics {

// The installed service; a LocalAnalyticsService until SetService is called.
AnalyticsService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<AnalyticsService> service);
// The installed service when it is the local one, else nullptr (for tests).
LocalAnalyticsService* Local();

}  // namespace Analytics
}  // namespace Platform
