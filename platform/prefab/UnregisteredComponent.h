#pragma once
// Stands for a component whose type no one registered when its template was
// instantiated: it keeps the type name and the raw fields, so tools and
// tests can see what the asset asked for, and clones carry it on (a clone
// made after the type is registered gets the real component). It does
// nothing at run time.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {

class UnregisteredComponent final : public Component {
public:
    UnregisteredComponent(std::string typeName,
                          std::shared_ptr<const nlohmann::ordered_json> fields)
        : m_typeName(std::move(typeName)), m_fields(std::move(fields)) {}

    const std::string& GetTypeName() const { return m_typeName; }
    // A JSON object, as written in the template.
    const nlohmann::ordered_json& GetFields() const { return *m_fields; }
    const std::shared_ptr<const nlohmann::ordered_json>& FieldsPtr() const { return m_fields; }

private:
    std::string m_typeName;
    std::shared_ptr<const nlohmann::ordered_json> m_fields;
};

}  // namespace Platform
