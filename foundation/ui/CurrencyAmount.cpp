/*
 * Shows one amount with its icon and remembers both values, so that the next SetValue can tell
 * whether the amount changed.
 */
#include "foundation/ui/CurrencyAmount.h"

#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "platform/ui/Tween.h"

namespace Korvane {

void CurrencyAmount::SetValue(int amount, Currency currency, bool scaleAndSound,
                              const std::string& amountStrAppend) {
    const int number = static_cast<int>(currency);
    // A number without a sprite, such as a negative one, leaves the previous icon in place.
    if (auto* image = currencyImage.Get();
        image && number >= 0 && number < static_cast<int>(currencySprites.size())) {
        image->SetSprite(currencySprites[static_cast<size_t>(number)]);
    }

    if (auto* text = amountText.Get()) {
        using Localization::LocalizationManager;
        std::string shown =
            LocalizationManager::CurrentCultureInfo().FormatN0(static_cast<int64_t>(amount)) +
            amountStrAppend;
        // Protection currencies are amounts of time, so a localized unit follows the number.
        if (CurrencyFunctions::IsCurrencyProtection(currency))
            shown += " " + LocalizationManager::GetLocalizedValue("#hours");
        text->SetText(std::move(shown));

        // Any change to a positive amount counts, a drop from 20 to 15 included; reaching 0 stays
        // silent.
        if (scaleAndSound && amount != m_amount && amount > 0) {
            if (auto* sound = SoundManager::GetInstance())
                sound->PlayFX(K_AMOUNT_SOUND, false, 1.0f, EVolumeType::GUI);
            auto& transform = text->GetTransform();
            // A pop still running would otherwise compete with the new one for the scale.
            Platform::Tweens::KillTweensOf(text->GetGameObject());
            // The text may be gone when the tween completes, so the callback checks a Ref.
            Platform::Ref<Platform::Transform> target(transform);
            Platform::Tweens::Scale(transform, glm::vec3(K_POP_SCALE), K_POP_UP_SECONDS)
                .OnComplete([target] {
                    if (auto* t = target.Get())
                        Platform::Tweens::Scale(*t, glm::vec3(1.0f), K_POP_DOWN_SECONDS);
                });
        }
    }
    // Stored last, as the comparison above needs the old amount.
    m_amount = amount;
    m_currency = currency;
}

}  // namespace Korvane
