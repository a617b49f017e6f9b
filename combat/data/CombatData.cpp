#include "combat/data/CombatData.h"

#include <nlohmann/json.hpp>

namespace Korvane {

CombatData::CombatData() : m_data(std::make_unique<Json>(Json::object())) {}

CombatData::~CombatData() = default;

void CombatData::Init(const Json& side) {
    *m_data = side;
}

void CombatData::ClearData() {
    *m_data = Json::object();
}

bool CombatData::IsEmpty() const {
    return m_data->empty();
}

const CombatData::Json& CombatData::GetData() const {
    return *m_data;
}

}  // namespace Korvane
