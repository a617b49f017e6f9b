#include "foundation/ui/NotEnoughCurrencyBox.h"

#include "foundation/localization/Localized.h"
#include "foundation/ui/MessageBox.h"

namespace Korvane {

bool ShowNotEnoughCurrencyBox(Currency currency, std::function<void()> then) {
    const char* key = nullptr;
    switch (currency) {
        case Currency::Gold:
            key = "#not_enough_gold_to_buy";
            break;
        case Currency::Gems:
            key = "#not_enough_gems_to_buy";
            break;
        case Currency::Keys:
            key = "#not_enough_keys_to_buy";
            break;
        case Currency::Medals:
            key = "#not_enough_medals_to_buy";
            break;
        default:
            return false;
    }
    MessageBox::ButtonAction action;
    if (then)
        action = [then = std::move(then)](const std::any&) { then(); };
    MessageBox::ShowMessageBox(Localized("#ERROR"), Localized(key), Localized("#OK"), EColor::BLUE,
                               std::move(action));
    return true;
}

}  // namespace Korvane
