#pragma once
// The error box of a purchase the player cannot pay for.

#include <functional>

#include "foundation/data/Currency.h"

namespace Korvane {

// "#not_enough_<gold|gems|keys|medals>_to_buy" in a blue error box whose
// button runs then (when given). False, and nothing shown, for another currency.
bool ShowNotEnoughCurrencyBox(Currency currency, std::function<void()> then = nullptr);

}  // namespace Korvane
