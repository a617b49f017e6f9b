#include "connection/ConnectionManager.h"

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ConnectionManager";

Platform::Ref<ConnectionManager> g_instance;

nlohmann::ordered_json& Logs() {
    static nlohmann::ordered_json logs = nlohmann::ordered_json::object();
    return logs;
}

}  // namespace

ConnectionManager* ConnectionManager::Instance() {
    return g_instance.Get();
}

ConnectionManager* ConnectionManager::GetInstance() {
    if (auto* existing = g_instance.Get())
        return existing;
    if (!Platform::Engine::IsRunning()) {
        Platform::Log::Error(K_TAG, "GetInstance before the engine runs");
        return nullptr;
    }
    auto object = Platform::GameObject::Create(std::string(K_OBJECT_NAME));
    if (!object)
        return nullptr;
    Platform::DontDestroyOnLoad(object);
    auto manager = object->AddComponent<ConnectionManager>();
    auto core = object->AddComponent<CoreManager>();
    if (!manager)
        return nullptr;
    manager->coreManager = core;
    g_instance = manager;
    return manager.Get();
}

void ConnectionManager::Awake() {
    if (!g_instance)
        g_instance = Platform::Ref<ConnectionManager>(*this);
}

void ConnectionManager::OnDestroy() {
    if (g_instance.Get() == this)
        g_instance.Reset();
}

void ConnectionManager::AddConnectionLog(std::string_view key, std::string_view value) {
    Logs()[std::string(key)] = std::string(value);
    Platform::Log::Debug(K_TAG, "connection log: " + std::string(key) + " = " + std::string(value));
}

void ConnectionManager::ClearConnectionLogs() {
    Logs() = nlohmann::ordered_json::object();
}

const ConnectionManager::Json& ConnectionManager::ConnectionLogs() {
    return Logs();
}

}  // namespace Korvane
