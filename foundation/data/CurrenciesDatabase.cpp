/*
 * Turns the server's currency list into records keyed by currency number and hands them out by
 * pointer. Each element is checked and built in full before it is stored, so an element that stops
 * the list leaves no partial record behind.
 */
#include "foundation/data/CurrenciesDatabase.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CurrenciesDatabase";

namespace Loose = Platform::Loose;

// -1 absent, 0 present but not an integer.
int OptionalInt(const CurrenciesDatabase::Json& element, std::string_view key) {
    // Absence and a bad value part ways here: no key gives -1, which as a currency equals None,
    // while a value such as "abc" gives 0.
    const auto* value = Loose::Find(element, key);
    if (!value)
        return -1;
    return Loose::ParseInt(Loose::ToText(*value)).value_or(0);
}

}  // namespace

std::map<Currency, CurrencyData> CurrenciesDatabase::currencies;

bool CurrenciesDatabase::AddCurrencies(const Json& list) {
    if (!Loose::IsList(list)) {
        Platform::Log::Error(K_TAG, "\"currencies\" is not a list");
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& element = list[i];
        const Json* id = Loose::Find(element, "excel_id");
        const Json* name = Loose::Find(element, "name");
        const auto excelId = id ? Loose::ParseInt(Loose::ToText(*id)) : std::nullopt;
        if (!excelId || !name) {
            Platform::Log::Error(
                K_TAG, "currency entry " + std::to_string(i) +
                           (excelId ? " has no \"name\"" : " has no integer \"excel_id\"") +
                           "; the rest of the list is skipped");
            return false;
        }
        CurrencyData data;
        data.excelId = *excelId;
        data.name = Loose::ToText(*name);
        data.packOtherCurrency = static_cast<Currency>(OptionalInt(element, "pack_other_currency"));
        data.packQuantity = OptionalInt(element, "pack_quantity");
        // A repeated number replaces the whole record, so pack fields absent from the later
        // element go back to -1.
        currencies[static_cast<Currency>(data.excelId)] = std::move(data);
    }
    return true;
}

const CurrencyData* CurrenciesDatabase::GetCurrencyData(Currency currency) {
    // Uses find because operator[] would insert an empty record for an unknown currency.
    auto it = currencies.find(currency);
    return it == currencies.end() ? nullptr : &it->second;
}

}  // namespace Korvane
