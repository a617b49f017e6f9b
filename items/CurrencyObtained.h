#pragma once
// The pop-up that announces given currencies and consumables one at a time
// on its own consumable tile. The list is kept and consumed from the front;
// closing it, or opening the shown pack (the server confirms the same
// currency), moves on; the last close closes the pop-up. An entry without a
// whole "consumable" and "quantity" is dropped (logged). A new list replaces
// what was left of the last one.

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "connection/handlers/IObtainedPopUps.h"
#include "foundation/data/Currency.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

class ScreenTypeInfo;
class StackableItemButton;

class CurrencyObtained : public Platform::Component, public ICurrencyObtained {
public:
    static constexpr float K_START_SCALE = 0.85f;
    static constexpr float K_SCALE_FACTOR = 1.17f;
    static constexpr float K_POP_SECONDS = 0.5f;

    Platform::Ref<Platform::Transform> windowTransform;
    Platform::Ref<StackableItemButton> stackableItem;
    Platform::Ref<Platform::GameObject> tapToUseItTextGO;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    CurrencyObtained();
    ~CurrencyObtained() override;

    void ShowListOneByOne(const nlohmann::ordered_json& list) override;
    void Show(Currency currency, int quantity);
    void Hide();
    void Unpacked(Currency currency);
    static bool CheckShowTapToUseText(Currency currency);

    // The entries not shown yet.
    const nlohmann::ordered_json& Pending() const;
    // Makes this the pop-up the handlers reach (the template does it).
    void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Shows the first valid pending entry; false when none is left.
    bool ShowNext();

    std::unique_ptr<nlohmann::ordered_json> m_pending;
    int m_unpackListener = 0;
};

}  // namespace Korvane
