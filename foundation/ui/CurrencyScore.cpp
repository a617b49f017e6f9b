/*
 * Shows the player's quantity of one currency and keeps it current while enabled. Show picks the
 * currency, fills in text, timer and background, and may start a fade; Hide fades out or
 * deactivates at once. Currency events and the bar both enter through UpdateCurrencyText, which
 * ignores other currencies. A click uses the same currency field to choose between a shop tab and
 * an information box.
 */
#include "foundation/ui/CurrencyScore.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrencyEvents.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/IMainMenuRoute.h"
#include "foundation/ui/IShopScreen.h"
#include "foundation/ui/MessageBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Korvane {

void CurrencyScore::OnEnable() {
    // The listener captures this, so each registration has to be matched by the removal in
    // OnDisable.
    m_currencyListener = CurrencyEvents::OnCurrencyUpdated.Add(
        [this](Currency updated) { UpdateCurrencyText(updated, true, true); });
}

void CurrencyScore::OnDisable() {
    CurrencyEvents::OnCurrencyUpdated.Remove(m_currencyListener);
    m_currencyListener = 0;
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

void CurrencyScore::SetOpacity(float alpha) {
    if (auto* group = canvasGroup.Get())
        group->SetAlpha(alpha);
}

float CurrencyScore::GetOpacity() const {
    const auto* group = canvasGroup.Get();
    // Without a group the counter counts as fully opaque.
    return group ? group->GetAlpha() : 1.0f;
}

void CurrencyScore::Show(Currency shown, float blendTime) {
    currency = shown;
    // Set before the object is activated, so a counter about to fade in is not visible at full
    // opacity first.
    SetOpacity(blendTime > 0.0f ? 0.0f : 1.0f);
    // Switching to another currency is not a gain, so it neither pops nor plays the sound.
    UpdateCurrencyText(currency, true, false);
    const int number = static_cast<int>(currency);
    if (auto* background = backgroundImage.Get();
        background && number >= 0 && number < static_cast<int>(backgroundsByCurrency.size())) {
        background->SetSprite(backgroundsByCurrency[static_cast<size_t>(number)]);
    }
    GetGameObject().SetActive(true);
    // Routines belong to an active component, so the fade starts only after activation.
    if (blendTime > 0.0f && IsActiveAndEnabled()) {
        // Ends an earlier fade or a pending hide, which would otherwise work against the new fade
        // or deactivate the counter.
        StopAllRoutines();
        StartRoutine(Fade(1.0f, blendTime, false));
    }
}

void CurrencyScore::Hide(float time) {
    // A counter that is not visible in the hierarchy has nothing to fade.
    if (!GetGameObject().ActiveInHierarchy())
        return;
    if (time > 0.0f) {
        StartRoutine(HideAfterHalf(time));
    } else {
        GetGameObject().SetActive(false);
    }
}

Platform::Routine CurrencyScore::HideAfterHalf(float time) {
    // The incoming counter is half faded in before this one starts to go.
    co_await Platform::WaitForSeconds(time * 0.5f);
    // With a time of 1 second it waits 0.5 and fades for 0.5, so the hide takes as long as the
    // matching show.
    StartRoutine(Fade(0.0f, time * 0.5f, true));
}

Platform::Routine CurrencyScore::Fade(float target, float time, bool deactivate) {
    // Written as a negation so that NaN is rejected along with zero and negative times; it also
    // protects the division below.
    if (!(time > 0.0f))
        co_return;
    // Starts from the current opacity: going from 0.4 to 1 in 0.5 seconds gives 1.2 per second.
    // Without a canvas group the loop merely waits.
    const float step = (target - GetOpacity()) / time;
    float elapsed = 0.0f;
    while (elapsed < time) {
        const float dt = Platform::Time::DeltaTime();
        SetOpacity(GetOpacity() + step * dt);
        elapsed += dt;
        co_await Platform::NextFrame{};
    }
    // The last frame rarely lands exactly on the duration, so the target is set outright.
    SetOpacity(target);
    if (deactivate)
        GetGameObject().SetActive(false);
}

void CurrencyScore::UpdateCurrencyText(Currency updated, bool updateTimer, bool scaleAndSound) {
    if (updated != currency)
        return;
    const CharacterData& player = CharacterManager::Player;
    const int amount = player.GetCurrencyQuantity(currency);
    std::string append;
    const auto& culture = Localization::LocalizationManager::CurrentCultureInfo();
    // Only energy and mana have a maximum to show, as in "12/20"; the others keep an empty suffix.
    if (currency == Currency::Energy)
        append = "/" + culture.FormatN0(static_cast<int64_t>(player.MaxEnergy));
    if (currency == Currency::Mana)
        append = "/" + culture.FormatN0(static_cast<int64_t>(player.MaxMana));
    if (auto* widget = currencyAmount.Get())
        widget->SetValue(amount, currency, scaleAndSound, append);

    if (!updateTimer)
        return;
    if (auto* timer = currencyTimer.Get()) {
        if (currency == Currency::Energy) {
            timer->Show(player.TimeWhenEnergyIsFull, player.SecondsToRecoverOneEnergyUnit);
        } else if (currency == Currency::Mana) {
            timer->Show(player.TimeWhenManaIsFull, player.SecondsToRecoverOneManaUnit);
        } else {
            // The counter may have shown energy or mana before, so a timer left from then must go.
            timer->Hide();
        }
    }
}

// Refreshes the counter's own currency without pop or sound.
void CurrencyScore::UpdateCurrencyText(bool updateTimer) {
    UpdateCurrencyText(currency, updateTimer, false);
}

// A result of -1 means the currency has no shop tab, and OnButtonPressed then tries InformationOf.
int CurrencyScore::ShopTabOf(Currency c) {
    switch (c) {
        case Currency::Gems:
            return 0;
        case Currency::Gold:
            return 1;
        case Currency::Energy:
        case Currency::Mana:
        case Currency::EnergyPack1:
        case Currency::EnergyPack2:
        case Currency::EnergyPack3:
        case Currency::ManaPack1:
        case Currency::ManaPack2:
        case Currency::ManaPack3:
            return 3;
        default:
            return -1;
    }
}

// Returns a localization key, or an empty string for a currency without an explanation.
const char* CurrencyScore::InformationOf(Currency c) {
    switch (c) {
        case Currency::Medals:
            return "#how_to_obtain_medals";
        case Currency::Tharnite:
            return "#melt_obtain_tharnite";
        case Currency::Runes:
            return "#how_to_obtain_runes";
        default:
            return "";
    }
}

// A shop tab takes precedence over an information text; a currency with neither makes the click do
// nothing. Menu and shop are each optional, so the shop opens even without a menu.
void CurrencyScore::OnButtonPressed() {
    if (const int tab = ShopTabOf(currency); tab >= 0) {
        // As the menu's store button first: the highlight moves there.
        if (auto* menu = IMainMenuRoute::GetInstance())
            menu->RouteToStore();
        if (IShopScreen* shop = IShopScreen::GetInstance())
            shop->Show(tab);
        return;
    }
    if (const std::string key = InformationOf(currency); !key.empty()) {
        using Localization::LocalizationManager;
        MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#information"),
                                   LocalizationManager::GetLocalizedValue(key),
                                   LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
    }
}

}  // namespace Korvane
