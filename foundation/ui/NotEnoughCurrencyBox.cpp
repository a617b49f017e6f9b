/*
 * Picks the message key that matches the currency and opens a blue one-button error box with it,
 * wrapping the caller's callback as the button action.
 */
#include "foundation/ui/NotEnoughCurrencyBox.h"

#include "foundation/localization/Localized.h"
#include "foundation/ui/MessageBox.h"

namespace Korvane {

bool ShowNotEnoughCurrencyBox(Currency currency, std::function<void()> then) {
    static constexpr struct {
        Currency currency;
        const char* key;
    } K_KEYS[] = {
        {Currency::Gold, "#not_enough_gold_to_buy"},
        {Currency::Gems, "#not_enough_gems_to_buy"},
        {Currency::Keys, "#not_enough_keys_to_buy"},
        {Currency::Medals, "#not_enough_medals_to_buy"},
    };
    const char* key = nullptr;
    for (const auto& entry : K_KEYS)
        if (entry.currency == currency)
            key = entry.key;
    if (!key)
        return false;
    // An empty then leaves action empty instead of wrapping a call that would throw
    // std::bad_function_call; the lambda drops the std::any argument, which then does not take.
    MessageBox::ButtonAction action;
    if (then)
        action = [then = std::move(then)](const std::any&) { then(); };
    MessageBox::ShowMessageBox(Localized("#ERROR"), Localized(key), Localized("#OK"), EColor::BLUE,
                               std::move(action));
    return true;
}

}  // namespace Korvane
