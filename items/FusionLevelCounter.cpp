/*
 * Shows a fusion level as active balls and reads it back from the last active one.
 */
#include "items/FusionLevelCounter.h"

namespace Korvane {

void FusionLevelCounter::SetFusionLevel(int level) {
    for (size_t k = 0; k < ballObjects.size(); ++k)
        if (Platform::GameObject* ball = ballObjects[k].Get())
            ball->SetActive(static_cast<long long>(k) < static_cast<long long>(level) - 1);
}

int FusionLevelCounter::GetFusionLevel() const {
    int last = -1;
    for (size_t k = 0; k < ballObjects.size(); ++k)
        if (const Platform::GameObject* ball = ballObjects[k].Get(); ball && ball->ActiveSelf())
            last = static_cast<int>(k);
    return last < 0 ? 1 : last + 2;
}

}  // namespace Korvane
