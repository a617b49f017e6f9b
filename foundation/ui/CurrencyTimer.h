#pragma once
// The regeneration timer under a counter of Energy or Mana: the time until
// the next unit ("04:59"), on the real-time clock. When it wraps (a unit was
// earned) the counter's amount is refreshed; when the stock is full the
// timer hides itself.

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace Korvane {

class CurrencyScore;

class CurrencyTimer : public Platform::Component {
public:
    Platform::Ref<CurrencyScore> currencyScore;
    Platform::Ref<Platform::Text> text;

    void Show(float timeWhenCurrencyIsFull, int secondsToRecoverOneUnit);
    void Hide();

protected:
    void Update() override;

private:
    int secondsToRecoverOneUnit = 0;
    float timeWhenCurrencyIsFull = 0.0f;
    float lastTimeShown = 0.0f;
};

}  // namespace Korvane
