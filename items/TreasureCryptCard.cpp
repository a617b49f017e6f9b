/*
 * Holds one card's currency and quantity and turns the card between its two faces. A flip records
 * the new side first, then plays a clip whose events come back through the receivers set up in
 * Awake and swap the images. When no clip can run, Flip swaps them itself.
 */
#include "items/TreasureCryptCard.h"

#include "foundation/sound/SoundManager.h"
#include "foundation/util/Utils.h"
#include "items/StackableItemButton.h"
#include "platform/anim/AnimationEvents.h"

namespace Korvane {

void TreasureCryptCard::Awake() {
    namespace Events = Platform::Anim::AnimationEvents;
    Events::AddReceiver(*this, "ShowCardFrontImage",
                        std::function<void()>([this] { ShowCardFrontImage(); }));
    Events::AddReceiver(*this, "ShowCardBackImage",
                        std::function<void()>([this] { ShowCardBackImage(); }));
    Events::AddReceiver(*this, "OnSoundEventFlip",
                        std::function<void()>([this] { OnSoundEventFlip(); }));
}

void TreasureCryptCard::OnDestroy() {
    // The receivers capture this card, so they have to go before it does.
    Platform::Anim::AnimationEvents::RemoveReceivers(*this);
}

void TreasureCryptCard::SetCurrency(Currency currencyValue, int quantity) {
    // Stored before the tile check, so ShownCurrency and ShowCurrencyInfo work on a card without a
    // tile.
    m_currency = currencyValue;
    m_quantity = quantity;
    StackableItemButton* tile = stackableItem.Get();
    if (!tile)
        return;
    tile->GetGameObject().SetActive(true);
    tile->SetValues(currencyValue, quantity, true, false, std::nullopt, false);
}

void TreasureCryptCard::FlipCardUp() {
    Flip(true);
}

void TreasureCryptCard::FlipCardDown() {
    Flip(false);
}

void TreasureCryptCard::Flip(bool up) {
    // Set before the clip has run, so code looking for face-down cards already sees the new side.
    isCardUp = up;
    Platform::Anim::Animator* animator = anim.Get();
    // On an inactive object or a disabled animator the clip's events would not come and the old
    // face would stay.
    if (animator && animator->GetGameObject().ActiveInHierarchy() && animator->IsEnabled()) {
        animator->Play(up ? "FlipCardUp" : "FlipCardDown", 0, 0.0f);
        return;
    }
    if (up)
        ShowCardFrontImage();
    else
        ShowCardBackImage();
}

void TreasureCryptCard::ShowCardFrontImage() {
    if (Platform::GameObject* front = frontImage.Get())
        front->SetActive(true);
    if (Platform::GameObject* back = backImage.Get())
        back->SetActive(false);
}

void TreasureCryptCard::ShowCardBackImage() {
    if (Platform::GameObject* front = frontImage.Get())
        front->SetActive(false);
    if (Platform::GameObject* back = backImage.Get())
        back->SetActive(true);
}

void TreasureCryptCard::ShowCurrencyInfo() {
    Utils::ShowCurrencyInfo(m_currency);
}

void TreasureCryptCard::OnSoundEventFlip() {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_FLIP_SOUND, false, 1.0f, EVolumeType::GUI);
}

}  // namespace Korvane
