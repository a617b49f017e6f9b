/*
 * Loading sets up one null place per path; loading and unloading each start a new generation.
 */
#include "foundation/sound/Sounds.h"

namespace Korvane {

void Sounds::BeginLoad() {
    clips.assign(clipsPaths.size(), nullptr);
    m_loaded = true;
    ++m_generation;
}

void Sounds::Unload() {
    clips.clear();
    m_loaded = false;
    ++m_generation;
}

}  // namespace Korvane
