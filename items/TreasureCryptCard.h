#pragma once
// One card of the treasure crypt: a consumable tile on its front, a back
// face, and the flip animations (whose clip events show one face and play
// the flip sound). positionIndex is its place in the crypt's card list.

#include "foundation/data/Currency.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

class StackableItemButton;

class TreasureCryptCard : public Platform::Component {
public:
    static constexpr const char* K_FLIP_SOUND = "UI_CARD_FLIP";

    int positionIndex = 0;
    bool isCardUp = false;
    Platform::Ref<StackableItemButton> stackableItem;
    Platform::Ref<Platform::Anim::Animator> anim;
    Platform::Ref<Platform::GameObject> frontImage;
    Platform::Ref<Platform::GameObject> backImage;

    void SetCurrency(Currency currencyValue, int quantity);
    void FlipCardUp();
    void FlipCardDown();
    void ShowCardFrontImage();
    void ShowCardBackImage();
    void ShowCurrencyInfo();
    void OnSoundEventFlip();

    Currency ShownCurrency() const { return m_currency; }
    int ShownQuantity() const { return m_quantity; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Without its animator the card turns at once.
    void Flip(bool up);

    Currency m_currency = Currency::None;
    int m_quantity = 0;
};

}  // namespace Korvane
