/*
 * Keeps one heap-allocated holder that exists only after Create; GetInstance never makes it, so
 * callers must handle null until then.
 */
#include "foundation/data/CustomizationDatabase.h"

namespace Korvane {

std::unique_ptr<CustomizationDatabase> CustomizationDatabase::m_instance;

CustomizationDatabase* CustomizationDatabase::GetInstance() {
    return m_instance.get();
}

CustomizationDatabase& CustomizationDatabase::Create() {
    if (!m_instance)
        m_instance = std::make_unique<CustomizationDatabase>();
    return *m_instance;
}

void CustomizationDatabase::ResetForTesting() {
    m_instance.reset();
}

}  // namespace Korvane
