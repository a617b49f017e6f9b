/*
 * Draws a row of chips as filled or empty and makes the filled ones pulse between white and
 * alphaColor. SetValues stores the count and sets the sprites; Update then uses the count for the
 * speed and the sprite to tell which chips to recolour.
 */
#include "progression/arena/LootIndicator.h"

#include <cmath>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/MainMenuUI.h"
#include "menu/SubscriptionUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {
namespace {

float PingPong(float t, float length) {
    if (!std::isfinite(t) || length <= 0.0f)
        return 0.0f;
    const float m = std::fmod(std::fabs(t), 2.0f * length);
    return m <= length ? m : 2.0f * length - m;
}

}  // namespace

using Localization::LocalizationManager;

void LootIndicator::SetValues(int numChipsFilled) {
    chipsFilled = numChipsFilled;
    for (size_t i = 0; i < chipImages.size(); ++i) {
        Platform::Image* chip = chipImages[i].Get();
        if (!chip)
            continue;
        // A count above the number of chips fills them all, and zero or less empties them all.
        chip->SetSprite(static_cast<int64_t>(i) < numChipsFilled ? filledSprite : emptySprite);
        // Clears the tint of an earlier blink, which would otherwise stay once the count drops
        // below the blink limit and Update returns early.
        chip->SetColor(Platform::Colors::White);
    }
}

void LootIndicator::SetValuesMember(int numChipsFilled, bool /*isMember*/) {
    SetValues(numChipsFilled);
    if (Platform::GameObject* text = lootTextGO.Get())
        text->SetActive(true);
    if (Platform::GameObject* notice = membersOnly.Get())
        notice->SetActive(false);
    if (Platform::Button* press = button.Get())
        press->SetEnabled(false);
}

Platform::Color LootIndicator::BlinkColor(double time) const {
    // The count scales the speed: at the default 0.3, three chips advance 0.9 a second, and a full
    // cycle of 2 takes about 2.2 seconds.
    const float t =
        PingPong(blinkSpeed * static_cast<float>(time) * static_cast<float>(chipsFilled), 1.0f);
    return Platform::Colors::White + (alphaColor - Platform::Colors::White) * t;
}

void LootIndicator::Update() {
    if (chipsFilled < K_BLINK_FROM_CHIPS)
        return;
    const Platform::Color color = BlinkColor(Platform::Time::TimeSinceStart());
    for (const auto& ref : chipImages)
        if (Platform::Image* chip = ref.Get(); chip && chip->GetSprite() == filledSprite)
            chip->SetColor(color);
}

void LootIndicator::OnLootIndicatorPress() {
    SceneReferences* refs = SceneReferences::Instance();
    NewMessageBoxUI* box = refs ? refs->newMessageBox.Get() : nullptr;
    if (!box)
        return;
    box->Show(LocalizationManager::GetLocalizedValue("#notice"),
              LocalizationManager::GetLocalizedValue("#subscribe_to_see_arena_loot"), [] {
                  MainMenuUI* menu = MainMenuUI::GetInstance();
                  if (SubscriptionUI* screen = menu ? menu->m_subscriptionScreen.Get() : nullptr)
                      screen->Show();
              });
}

}  // namespace Korvane
