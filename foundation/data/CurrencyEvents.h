#pragma once
// The currency-updated event, kept down here with the currency records so
// the currency bar (foundation) can listen without reaching up into the
// protocol hub. The hub's handlers of "s_update_currency", "s_update_mana_data"
// and "s_update_energy_data" (when "instant_client_update" is true) raise it
// after writing the player's amounts.
//
//   int id = CurrencyEvents::OnCurrencyUpdated.Add([](Currency c) { ... });
//   CurrencyEvents::OnCurrencyUpdated.Remove(id);

#include "foundation/data/Currency.h"
#include "platform/core/Event.h"

namespace Korvane {

class CurrencyEvents {
public:
    static inline Platform::Event<Currency> OnCurrencyUpdated;
};

}  // namespace Korvane
