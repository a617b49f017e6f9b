#pragma once
// The chest and crypt screens of the menu scene, put in place by its
// builder under the given parent:
//
//   "OpenChestScreen/TapArea"                  the tap that stops and goes on
//   "OpenChestScreen/SkipButton"               straight to the summary
//   "OpenChestScreen/NumberOfItems"            "k/n"
//   "OpenChestScreen/ItemName"                 the stopped item's name
//   "OpenChestScreen/Summary/CloseButton"      closes the show
//   "OpenChestScreen/Summary/Grid"             one picture per received item
//   "TreasureCrypt"                            its dump line lists each card's
//                                              screen point: card<i>=x,y,up|down
//   "TreasureCrypt/Screen/StartButton"         turns the cards down
//   "TreasureCrypt/Screen/CloseButton"         asks while cards are down
//   "TreasureCrypt/Screen/BuyPanel/BuySingleButton" (BuyAllButton)

#include "platform/core/GameObject.h"

namespace Platform {
class Transform;
namespace Anim {
class Animator;
}
}  // namespace Platform

namespace Korvane {

class ConfigurableChest;

class ChestScreens {
public:
    static constexpr const char* K_CHEST_ANIMATOR = "Animators/Items/Chest";
    static constexpr const char* K_CRYPT_ANIMATOR = "Animators/Items/TreasureCrypt";
    static constexpr const char* K_CARD_ANIMATOR = "Animators/Items/TreasureCryptCard";

    static constexpr int K_CHEST_LOOKS = 6;

    // The 3D chest every chest screen shows: its looks and its animator.
    struct ChestModel {
        Platform::Ref<Platform::GameObject> object;
        Platform::Ref<ConfigurableChest> chest;
        Platform::Ref<Platform::Anim::Animator> animator;
    };
    static ChestModel BuildChestModel(Platform::Transform& parent);

    static void Build(Platform::Transform* parent);
};

}  // namespace Korvane
