#pragma once
// The currency bar most screens show at the top: three slots, each cycling
// through the currencies the screen's layout asks for (energy, gold and gems
// on the main menu; Tharnite in the inventory; medals in the arena ...).
// Screens reach the shared bar through SceneReferences::currenciesUI and ask
// for their layout when shown; a repeated layout changes nothing.
//
//   bar->SetLayout(EInfoButtonLayout::FORGE);
//   bar->UpdateCurrency(Currency::Gold);            // after a local change
//   co_await bar->UpdateCurrencyWithDelay(Currency::Gems, 800);
//
// The template K_TEMPLATE builds the bar's object tree (slots, counters,
// amounts, timers, buttons).

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/data/Currency.h"
#include "foundation/data/EInfoButtonLayout.h"
#include "foundation/ui/CurrencyScore.h"
#include "foundation/ui/CurrencyScoreBlender.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Korvane {

class CurrenciesUI : public Platform::Component {
public:
    static constexpr std::string_view K_TEMPLATE = "GUIUtils/CurrenciesUI";
    // Registers the bar's template unless one is registered.
    static void RegisterTemplate();

    // Set in the layout.
    Platform::Ref<CurrencyScoreBlender> currencyScoreBlender1;
    Platform::Ref<CurrencyScoreBlender> currencyScoreBlender2;
    Platform::Ref<CurrencyScoreBlender> currencyScoreBlender3;
    std::vector<Platform::Ref<CurrencyScore>> currencyScores;

    void SetLayout(EInfoButtonLayout layout);
    void Show();
    void Hide();
    bool IsShown() const;
    void UpdateCurrency(Currency currency);
    Platform::Task<void> UpdateCurrencyWithDelay(Currency currency, int milliseconds);
    glm::vec3 GetCurrencyScorePosition(Currency currency) const;

    EInfoButtonLayout GetCurrentLayout() const { return currentLayout; }
    const std::vector<Currency>& GetList(int slot) const;

    // The three slots' currencies for a layout.
    static std::vector<std::vector<Currency>> CurrenciesOf(EInfoButtonLayout layout);

protected:
    void Awake() override;

private:
    void Initialise();

    EInfoButtonLayout currentLayout = EInfoButtonLayout::NONE;
    std::vector<Currency> list1;
    std::vector<Currency> list2;
    std::vector<Currency> list3;
    bool initialized = false;
};

}  // namespace Korvane
