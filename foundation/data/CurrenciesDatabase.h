#pragma once
// The currency catalogue from "s_update_currencies": one CurrencyData per
// currency number, filled once after sign-in and overwritten entry by entry.
// The shop and the item card read pack contents from it.
//
//   CurrenciesDatabase::AddCurrencies(data["currencies"]);
//   if (const CurrencyData* pack = CurrenciesDatabase::GetCurrencyData(Currency::EnergyPack1)) ...

#include <map>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"
#include "foundation/data/CurrencyData.h"

namespace Korvane {

class CurrenciesDatabase {
public:
    using Json = nlohmann::ordered_json;

    // Never cleared: a newer catalogue overwrites the entries it names.
    static std::map<Currency, CurrencyData> currencies;

    // Reads every element of the list in order. "excel_id" (an integer) and
    // "name" are required: the first element lacking one stops the list
    // there, keeping what came before. "pack_other_currency" and
    // "pack_quantity" are -1 when absent and 0 when present but no integer.
    // Returns false when the list stopped early or is no list.
    static bool AddCurrencies(const Json& list);

    // Null when the catalogue has no entry for it.
    static const CurrencyData* GetCurrencyData(Currency currency);
};

}  // namespace Korvane
