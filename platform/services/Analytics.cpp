#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace Platform {
namespace {

std::unique_ptr<AnalyticsService>& Installed() {
    static std::unique_ptr<AnalyticsService> service = std::make_unique<LocalAnalyticsService>();
    return service;
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["kind"] = kind;
    line["name"] = name;
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalyticsService::NewDesignEvent(std::string_view eventName) {
    m_events.push_back(AnalyticsEvent{"design", std::string(eventName)});
    Log::Info("Analytics", "design event " + std::string(eventName));
}

namespace Analytics {

AnalyticsService& Instance() {
    return *Installed();
}

void SetService(std::unique_ptr<AnalyticsService> service) {
    Installed() = service ? std::move(service) : std::make_unique<LocalAnalyticsService>();
}

LocalAnalyticsService* Local() {
    return dynamic_cast<LocalAnalyticsService*>(Installed().get());
}

}  // namespace Analytics
}  // namespace Platform
