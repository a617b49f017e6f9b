#pragma once
// A critical-chance option row of the forge: the bonus in percent (twice),
// its price and the toggle that chooses it. Made from a template, one per
// option, and reused when the forge data comes again.

#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Text;
class Toggle;
}  // namespace Platform

namespace Korvane {

class CurrencyAmount;

class ForgeCritChance : public Platform::Component {
public:
    Platform::Ref<Platform::Text> textMain;
    Platform::Ref<Platform::Text> textStat;
    Platform::Ref<Platform::Toggle> toggle;
    Platform::Ref<CurrencyAmount> currencyAmount;
    Platform::Ref<Platform::GameObject> checkmarkImagesGO;

    // The option's value in percent.
    int value = 0;
};

}  // namespace Korvane
