/*
 * Turns finished touches into picked cards, and the crypt animator's clip events into sounds and
 * calls on the crypt. The raycast helper polls touches each frame and hands the card it hits to
 * OnCardTouched. The event helper registers its receivers on waking and passes the two animation
 * ends on to the crypt.
 */
#include "items/TreasureCryptHelpers.h"

#include <functional>

#include "foundation/sound/SoundManager.h"
#include "items/TreasureCryptCard.h"
#include "items/TreasureCryptUI.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

void PlayOnce(const char* label) {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(label, false, 1.0f, EVolumeType::GUI);
}

}  // namespace

void TreasureCryptRaycastHelper::Update() {
    // The phone's touches; a simulated mouse press arrives as a touch too.
    for (const Platform::Touch& touch : Platform::Input::Touches())
        if (touch.phase == Platform::ETouchPhase::ENDED)
            Pick(touch.position);
}

void TreasureCryptRaycastHelper::Pick(glm::vec2 screenPoint) {
    Platform::Camera* camera = guiCamera.Get();
    TreasureCryptUI* crypt = treasureCryptUI.Get();
    // Checked for each touch, not once a frame: when two touches end together, the first may start
    // a request that turns this helper off, and the second must then be dropped.
    if (!camera || !crypt || !IsEnabled())
        return;
    const Platform::Ray ray = camera->ScreenPointToRay(screenPoint);
    // Cards are moved by animation; without this the ray could test colliders at their earlier
    // places.
    Platform::Physics::SyncTransforms();
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(ray.origin, ray.direction, K_MAX_DISTANCE,
                                    Platform::LayerMask::kDefaultRaycastLayers, hit) ||
        !hit.collider)
        return;
    Platform::Ref<TreasureCryptCard> card =
        hit.collider->GetGameObject().GetComponent<TreasureCryptCard>();
    // A collider that belongs to no card ends the pick without a click sound.
    if (!card)
        return;
    PlayOnce(K_CLICK_SOUND);
    Platform::Transform& t = card->GetTransform();
    // The bounce starts from a fixed 0.9, not from the current scale, so repeated touches do not
    // shrink the card further. It ends at 0.9 * 1.11 = 0.999.
    t.SetLocalScale(glm::vec3(0.9f));
    Platform::Tweens::Scale(t, glm::vec3(0.9f * 1.11f), 0.5f).SetEase(Platform::Ease::OutBounce);
    crypt->OnCardTouched(*card);
}

void TreasureCryptAnimEventHelper::Awake() {
    namespace Events = Platform::Anim::AnimationEvents;
    Events::AddReceiver(*this, "OnSoundEventMoveIn",
                        std::function<void()>([this] { OnSoundEventMoveIn(); }));
    Events::AddReceiver(*this, "OnSoundEventShuffle",
                        std::function<void()>([this] { OnSoundEventShuffle(); }));
    Events::AddReceiver(*this, "OnMoveCardsInAnimationFinished",
                        std::function<void()>([this] { OnMoveCardsInAnimationFinished(); }));
    Events::AddReceiver(*this, "OnShuffleCardsInAnimationFinished",
                        std::function<void()>([this] { OnShuffleCardsInAnimationFinished(); }));
}

void TreasureCryptAnimEventHelper::OnDestroy() {
    // The receivers capture this helper and must not outlive it.
    Platform::Anim::AnimationEvents::RemoveReceivers(*this);
}

void TreasureCryptAnimEventHelper::OnSoundEventMoveIn() {
    PlayOnce(K_MOVE_IN_SOUND);
}

void TreasureCryptAnimEventHelper::OnSoundEventShuffle() {
    PlayOnce(K_SHUFFLE_SOUND);
}

// The crypt frees the back key and turns picking on only when this end or the shuffle's arrives,
// so a clip without its event would leave the player held.
void TreasureCryptAnimEventHelper::OnMoveCardsInAnimationFinished() {
    if (TreasureCryptUI* crypt = treasureCryptUI.Get())
        crypt->OnMoveCardsInAnimationFinished();
}

void TreasureCryptAnimEventHelper::OnShuffleCardsInAnimationFinished() {
    if (TreasureCryptUI* crypt = treasureCryptUI.Get())
        crypt->OnShuffleCardsInAnimationFinished();
}

}  // namespace Korvane
