#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/EngineInternal.h"

namespace Platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_gameObject && IsAlive())
        Internal::RefreshComponent(*this);
}

bool Component::IsPendingDestroy() const {
    return m_pendingDestroy;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && readable) ? readable : mangled;
    std::free(readable);
    return out;
}

}  // namespace Platform
