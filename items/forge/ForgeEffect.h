#pragma once
// An effect option row of the forge: the effect's name, its price, the chosen
// look's picture with its rim mask in the effect's colour, and the toggle
// that chooses it. Made from a template, one per option, and reused.

#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Image;
class Toggle;
}  // namespace Platform

namespace Korvane {

class CurrencyAmount;
namespace Localization {
class LocalizedUIText;
}

class ForgeEffect : public Platform::Component {
public:
    Platform::Ref<Localization::LocalizedUIText> localizedUiText;
    Platform::Ref<CurrencyAmount> currencyAmount;
    Platform::Ref<Platform::Image> itemImage;
    Platform::Ref<Platform::Image> itemMaskImage;
    Platform::Ref<Platform::GameObject> checkmarkImagesGO;
    Platform::Ref<Platform::Toggle> toggle;

    // The option's effect id.
    int effect = -1;
};

}  // namespace Korvane
