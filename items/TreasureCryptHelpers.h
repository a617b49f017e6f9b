#pragma once
// The treasure crypt's two scene helpers. TreasureCryptRaycastHelper picks
// the card under each touch that ended this frame with a physics ray from
// the GUI camera; the crypt enables it only while a pick is allowed.
// TreasureCryptAnimEventHelper sits on the object of the crypt's animator
// and relays its clip events (sounds, the ends of "MoveCardsIn" and
// "ShuffleCards") to the crypt.

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace Korvane {

class TreasureCryptUI;

class TreasureCryptRaycastHelper : public Platform::Component {
public:
    static constexpr const char* K_CLICK_SOUND = "UI_BUTTON_CLICK";
    static constexpr float K_MAX_DISTANCE = 1000.0f;

    Platform::Ref<Platform::Camera> guiCamera;
    Platform::Ref<TreasureCryptUI> treasureCryptUI;

protected:
    void Update() override;

private:
    void Pick(glm::vec2 screenPoint);
};

class TreasureCryptAnimEventHelper : public Platform::Component {
public:
    static constexpr const char* K_MOVE_IN_SOUND = "UI_CARD_SLIDE";
    static constexpr const char* K_SHUFFLE_SOUND = "UI_CARD_SHUFFLE";

    Platform::Ref<TreasureCryptUI> treasureCryptUI;

    void OnSoundEventMoveIn();
    void OnSoundEventShuffle();
    void OnMoveCardsInAnimationFinished();
    void OnShuffleCardsInAnimationFinished();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
