// The fighter AI's tuning asset ("AI/AIValues"): parsed from its text, then
// every interpolated value read across the server's 0..1 range and beyond.

#include <cmath>
#include <cstdlib>
#include <limits>

#include "combat/AIValuesScriptableObject.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::AIValuesScriptableObject;

KORVANE_FUZZ_TARGET(ai_values) {
    const auto values = AIValuesScriptableObject::Parse(Korvane::Fuzz::AsText(data, size), "fuzz");
    if (!values)
        std::abort();
    const float points[] = {0.0f, 0.5f, 1.0f, -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float t : points) {
        const float combo = AIValuesScriptableObject::Lerp(
            static_cast<float>(values->minAggressivity.maxAttacksInCombo),
            static_cast<float>(values->maxAggressivity.maxAttacksInCombo), t);
        const float speed =
            AIValuesScriptableObject::Lerp(values->minAggressivity.forwardMovementSpeed.x,
                                           values->maxAggressivity.forwardMovementSpeed.y, t);
        (void)AIValuesScriptableObject::Lerp(values->minParry.probabilityOfCover,
                                             values->maxParry.probabilityOfCover, t);
        (void)AIValuesScriptableObject::Lerp(values->minIntelligence.probabilityOfSpecialAttack,
                                             values->maxIntelligence.probabilityOfSpecialAttack, t);
        // What the asset promises its readers: a combo of 1 to 5 and no
        // negative speed.
        if (!(combo >= 1.0f && combo <= 5.0f) || speed < 0.0f)
            std::abort();
    }
    return 0;
}
