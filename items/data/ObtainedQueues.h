#pragma once
// The queues of "obtained" pop-ups the server fills after a reward: one for
// currencies and consumables ("s_consumables_given"), one for items
// ("s_items_given"). ShowListOneByOne keeps the list and shows its first
// valid element; when that pop-up is closed (PopUpClosed) the next follows.
// Until the items subsystem builds the pop-ups, showing one records it and
// activates the queue's object.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"
#include "platform/core/Component.h"

namespace Korvane {

class CurrencyObtained : public Platform::Component {
public:
    // Maps with "consumable" and "quantity" (decimal integers as text).
    void ShowListOneByOne(const nlohmann::ordered_json& list);
    void PopUpClosed();

    const nlohmann::ordered_json& Pending() const;
    Currency LastCurrency() const { return m_lastCurrency; }
    int LastQuantity() const { return m_lastQuantity; }
    int ShownCount() const { return m_shown; }

private:
    std::shared_ptr<nlohmann::ordered_json> m_list;
    Currency m_lastCurrency = Currency::None;
    int m_lastQuantity = 0;
    int m_shown = 0;
};

class ItemObtained : public Platform::Component {
public:
    // Maps with "item_id" (the server item id).
    void ShowListOneByOne(const nlohmann::ordered_json& list);
    void PopUpClosed();

    const nlohmann::ordered_json& Pending() const;
    const std::string& LastItemId() const { return m_lastItemId; }
    int ShownCount() const { return m_shown; }

private:
    std::shared_ptr<nlohmann::ordered_json> m_list;
    std::string m_lastItemId;
    int m_shown = 0;
};

}  // namespace Korvane
