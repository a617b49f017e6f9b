/*
 * Registers the first purchase manager to awaken as the shared instance and clears that
 * registration when the same one is destroyed.
 */
#include "menu/data/IAPManager.h"

#include "platform/core/Log.h"

namespace Korvane {
namespace {
Platform::Ref<IAPManager> g_instance;
}

IAPManager* IAPManager::Instance() {
    return g_instance.Get();
}

void IAPManager::Awake() {
    if (g_instance && g_instance.Get() != this) {
        Platform::Log::Warning("IAPManager",
                               "a second purchase manager was created; keeping the first");
        return;
    }
    g_instance = Platform::Ref<IAPManager>(*this);
}

void IAPManager::OnDestroy() {
    // A duplicate that Awake turned away must not unregister the first.
    if (g_instance.Get() == this)
        g_instance.Reset();
}

}  // namespace Korvane
