#pragma once
// An icon and an amount of one currency ("1,234/20", "3 hours"), used by the
// currency bar's counters and alone by reward and shop screens. A rise to a
// new positive amount can pop the text and play the gold sound.
//
//   amount->SetValue(1234, Currency::Energy, true, "/20");

#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class CurrencyAmount : public Platform::Component {
public:
    static constexpr const char* K_AMOUNT_SOUND = "UI_GOLD";
    static constexpr float K_POP_SCALE = 1.25f;
    static constexpr float K_POP_UP_SECONDS = 0.3f;
    static constexpr float K_POP_DOWN_SECONDS = 0.15f;

    // Set in the layout.
    Platform::Ref<Platform::Text> amountText;
    Platform::Ref<Platform::Image> currencyImage;
    // One icon sprite per Currency number.
    std::vector<std::string> currencySprites;

    void SetValue(int amount, Currency currency, bool scaleAndSound,
                  const std::string& amountStrAppend = "");

    int GetAmount() const { return m_amount; }
    Currency GetCurrency() const { return m_currency; }

private:
    int m_amount = 0;
    Currency m_currency = Currency::None;
};

}  // namespace Korvane
