#pragma once
// One entry of the server's currency catalogue: what a currency is called
// and, for a pack, which currency it holds and how much.

#include <string>

#include "foundation/data/Currency.h"

namespace Korvane {

class CurrencyData {
public:
    // The Currency number; may name a currency this client does not know.
    int excelId = -1;
    std::string name;
    // For a pack, the currency it contains; None (-1) when not a pack.
    Currency packOtherCurrency = Currency::None;
    // For a pack, how much of it; -1 when not a pack.
    int packQuantity = -1;
};

}  // namespace Korvane
