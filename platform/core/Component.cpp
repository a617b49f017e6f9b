/*
 * Implements the parts of Component that need the engine, the game object or run-time type
 * information. Execution order is kept per exact type in a static map and cached on live
 * components, and setting it updates both. Enable and hierarchy changes are passed on only while
 * the component is attached and alive.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/EngineInternal.h"

namespace Platform {
namespace {

std::unordered_map<std::type_index, int>& ExecutionOrders() {
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}

// False until any type has a number: the call order is then creation order.
bool& AnyExecutionOrder() {
    static bool any = false;
    return any;
}

}  // namespace

Component::~Component() = default;

void SetExecutionOrder(const std::type_info& type, int order) {
    ExecutionOrders()[std::type_index(type)] = order;
    // The flag is never lowered; until it is raised, ExecutionOrderOf can skip the map lookup.
    if (order != 0)
        AnyExecutionOrder() = true;
    auto* e = Internal::Engine();
    if (!e)
        return;
    for (Component* c : e->components) {
        // typeid gives the dynamic type, so classes derived from this one do not take over its
        // number.
        if (c && std::type_index(typeid(*c)) == std::type_index(type))
            ComponentAccess::ExecutionOrder(*c) = order;
    }
    e->frameListsUnsorted = true;
}

int GetExecutionOrder(const std::type_info& type) {
    const auto& orders = ExecutionOrders();
    auto it = orders.find(std::type_index(type));
    return it == orders.end() ? 0 : it->second;
}

namespace Internal {

int ExecutionOrderOf(const Component& component) {
    if (!AnyExecutionOrder())
        return 0;
    return GetExecutionOrder(typeid(component));
}

}  // namespace Internal

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    // Stored before the refresh so that RefreshComponent sees the new value, and kept even when
    // there is no game object to refresh.
    m_enabled = enabled;
    if (m_gameObject && IsAlive())
        Internal::RefreshComponent(*this);
}

void Component::MarkHierarchyChanged() {
    if (m_gameObject && IsAlive())
        m_gameObject->MarkHierarchyChanged();
}

bool Component::IsPendingDestroy() const {
    return m_pendingDestroy;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && readable) ? readable : mangled;
    // __cxa_demangle allocates with malloc, hence free, which also accepts the null of a failed
    // call; out already holds its own copy.
    std::free(readable);
    return out;
}

}  // namespace Platform
