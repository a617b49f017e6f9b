/*
 * Shows a reward's icon and its amount independently: a missing image or sprite still lets the
 * amount be set.
 */
#include "progression/quests/QuestReward.h"

#include "foundation/ui/CurrencyAmount.h"
#include "platform/ui/Image.h"

namespace Korvane {

void QuestReward::UpdateValues(int amount, Currency currency) {
    // Checked while signed, since size_t would turn -1 into a huge index.
    const int index = static_cast<int>(currency);
    if (Platform::Image* image = _image.Get();
        image && index >= 0 && static_cast<size_t>(index) < _possibleImages.size())
        image->SetSprite(_possibleImages[static_cast<size_t>(index)]);
    if (CurrencyAmount* value = _currencyAmount.Get())
        value->SetValue(amount, currency, false);
}

}  // namespace Korvane
