#include "foundation/ui/CurrencyTimer.h"

#include <cmath>
#include <limits>

#include "foundation/data/RealTimeClock.h"
#include "foundation/ui/CurrencyScore.h"
#include "foundation/util/TimeUtils.h"
#include "platform/core/GameObject.h"

namespace Korvane {

void CurrencyTimer::Show(float timeWhenFull, int secondsPerUnit) {
    timeWhenCurrencyIsFull = timeWhenFull;
    secondsToRecoverOneUnit = secondsPerUnit;
    // The first frame must never count as a wrap.
    lastTimeShown = std::numeric_limits<float>::infinity();
    GetGameObject().SetActive(true);
}

void CurrencyTimer::Hide() {
    GetGameObject().SetActive(false);
}

void CurrencyTimer::Update() {
    const float remaining = timeWhenCurrencyIsFull - RealTimeClock::Now();
    if (!(remaining > 0.0f)) {
        // The last unit came with the full time, not with a wrap: show it.
        if (auto* score = currencyScore.Get())
            score->UpdateCurrencyText(false);
        Hide();
        return;
    }
    // A period the server sent as 0 or less has no units: show the time to full.
    const float next = secondsToRecoverOneUnit > 0
                           ? std::fmod(remaining, static_cast<float>(secondsToRecoverOneUnit))
                           : remaining;
    if (auto* label = text.Get())
        label->SetText(TimeUtils::SecondsToHHmmss(next));
    if (next > lastTimeShown) {
        if (auto* score = currencyScore.Get())
            score->UpdateCurrencyText(false);
    }
    lastTimeShown = next;
}

}  // namespace Korvane
