/*
 * Drives two pop-up queues, each with its own list of the rewards still to show. ShowListOneByOne
 * stores the list, takes off the front element, records it and activates the object; PopUpClosed
 * feeds the rest back in, which brings up the next one. A new list replaces what was pending
 * instead of joining it.
 */
#include "items/data/ObtainedQueues.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "Obtained";

// The list kept: a copy of a list, or an empty list for anything else.
std::shared_ptr<nlohmann::ordered_json> Keep(const nlohmann::ordered_json& list) {
    // The copy lets a queue erase elements without touching the caller's message.
    return std::make_shared<nlohmann::ordered_json>(
        Platform::Loose::IsList(list) ? list : nlohmann::ordered_json::array());
}

const nlohmann::ordered_json& Empty() {
    // Static, so that Pending can return a reference that stays valid even before a first list was
    // kept.
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    return empty;
}

}  // namespace

void CurrencyObtained::ShowListOneByOne(const nlohmann::ordered_json& list) {
    m_list = Keep(list);
    if (m_list->empty())
        return;
    const auto& first = m_list->front();
    if (!Platform::Loose::Has(first, "consumable") || !Platform::Loose::Has(first, "quantity"))
        return;
    const auto consumable =
        Platform::Loose::ParseInt(Platform::Loose::GetText(first, "consumable"));
    const auto quantity = Platform::Loose::ParseInt(Platform::Loose::GetText(first, "quantity"));
    if (!consumable || !quantity) {
        Platform::Log::Warning(kTag, "a consumable reward without whole numbers was not shown");
        return;
    }
    // first refers into the list and is invalid after the erase, so both numbers are read out
    // before it.
    m_list->erase(m_list->begin());
    m_lastCurrency = static_cast<Currency>(*consumable);
    m_lastQuantity = *quantity;
    ++m_shown;
    Platform::Log::Info(
        kTag, "currency " + std::to_string(*consumable) + " x" + std::to_string(*quantity));
    GetGameObject().SetActive(true);
}

const nlohmann::ordered_json& CurrencyObtained::Pending() const {
    return m_list ? *m_list : Empty();
}

void CurrencyObtained::PopUpClosed() {
    // A copy, so that the argument does not refer into the very list ShowListOneByOne replaces.
    const nlohmann::ordered_json rest = Pending();
    ShowListOneByOne(rest);
}

void ItemObtained::ShowListOneByOne(const nlohmann::ordered_json& list) {
    m_list = Keep(list);
    if (m_list->empty())
        return;
    const auto& first = m_list->front();
    if (!Platform::Loose::Has(first, "item_id"))
        return;
    std::string id = Platform::Loose::GetText(first, "item_id", "");
    m_list->erase(m_list->begin());
    if (id.empty())
        return;
    m_lastItemId = std::move(id);
    ++m_shown;
    Platform::Log::Info(kTag, "item " + m_lastItemId);
    GetGameObject().SetActive(true);
}

const nlohmann::ordered_json& ItemObtained::Pending() const {
    return m_list ? *m_list : Empty();
}

void ItemObtained::PopUpClosed() {
    const nlohmann::ordered_json rest = Pending();
    ShowListOneByOne(rest);
}

}  // namespace Korvane
