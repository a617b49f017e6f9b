/*
 * Plays a list of camera cuts one after another and then hands the view over to the ending camera.
 * InitCameraSequencer takes the fighters and that camera from the fight or creation controller,
 * StepForward starts the next cut, and Sequence plays it and calls StepForward again when its clip
 * is over. After the last cut, LerpToEndingCamera can blend the views and then calls EndSequence.
 * m_sequenceIndex ties the routines together: a cut's delayed routines keep the index they were
 * started with and do nothing once it has changed.
 */
#include "fight/CameraSequencer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/IArena.h"
#include "combat/PickableObject.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationInit.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SetShown.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CameraSequencer";
// Used when a cut itself asks for the blend; the one after the last cut takes
// endBlendTimeToCamera.
constexpr float K_CUT_LERP_SECONDS = 0.5f;

}  // namespace

void CameraSequencer::Awake() {
    if (initSequenceOnScenePreLoaded) {
        // The callback keeps a reference instead of this, so an event that arrives after the
        // sequencer is gone does nothing.
        const Platform::Ref<CameraSequencer> self(*this);
        m_preLoadedListener = LoadingManager::OnScenePreLoaded.Add([self] {
            if (auto* sequencer = self.Get())
                sequencer->InitCameraSequencer();
        });
    }
    // Not awaited: the cuts do not wait for their sounds to finish loading.
    LoadSounds();
}

void CameraSequencer::Start() {
    if (initSequenceOnStart)
        InitCameraSequencer();
}

// A listener id of 0 means nothing is registered. InitCameraSequencer resets it too, so a listener
// it has already removed is not removed again.
void CameraSequencer::OnDestroy() {
    if (m_preLoadedListener)
        LoadingManager::OnScenePreLoaded.Remove(m_preLoadedListener);
    m_preLoadedListener = 0;
}

// The lists are indexed anew for each sound, and no reference to a cut is kept across the await.
Platform::Task<void> CameraSequencer::LoadSounds() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound)
        co_return;
    // One after another, in the order of the cuts.
    for (size_t cut = 0; cut < listCameraCuts.size(); ++cut) {
        for (size_t i = 0; i < listCameraCuts[cut].sounds.size(); ++i) {
            if (cut >= listCameraCuts.size() || i >= listCameraCuts[cut].sounds.size())
                co_return;
            co_await sound->LoadSound(listCameraCuts[cut].sounds[i].label);
        }
    }
}

// The names must match exactly, since a cut's action carries its method as text. The result tells
// whether the name is known, not whether the call did anything: the value returned by StepForward
// is dropped.
bool CameraSequencer::ReceiveMessage(std::string_view name) {
    if (name == "StepForward") {
        StepForward();
        return true;
    }
    if (name == "EndSequence") {
        EndSequence();
        return true;
    }
    if (name == "CheckIfCustomizationDone") {
        CheckIfCustomizationDone();
        return true;
    }
    if (name == "InitCameraSequencer") {
        InitCameraSequencer();
        return true;
    }
    return false;
}

// Takes a transform but stores the Camera component found on its object. With no billboard or no
// transform the previous camera stays in place.
void CameraSequencer::PointBillboard(Platform::Transform* camera) {
    CameraFacingBillboard* billboard = m_billboard.Get();
    if (!billboard || !camera)
        return;
    billboard->m_camera = camera->GetGameObject().GetComponent<Platform::Camera>();
}

// Reached from the pre-loaded event, from Start or by message. It binds the fighters and the
// ending camera, then either starts the first cut or leaves without becoming active.
void CameraSequencer::InitCameraSequencer() {
    // The listener goes first, so a later pre-loaded event cannot start the sequence a second
    // time.
    if (initSequenceOnScenePreLoaded && m_preLoadedListener) {
        LoadingManager::OnScenePreLoaded.Remove(m_preLoadedListener);
        m_preLoadedListener = 0;
    }
    Platform::GameObject* firstCamera = nullptr;
    // The first set stands in for the opening camera here; Sequence draws the set that is really
    // played.
    if (!listCameraCuts.empty() && !listCameraCuts[0].randomAnimationSet.empty())
        firstCamera = listCameraCuts[0].randomAnimationSet[0].camera.Get();

    // The fight controller takes precedence when both controllers exist. Each accepts one kind of
    // sequencer, the intro in a fight and the tutorial in the creation arena; the other kind hides
    // its first camera and returns, so two sequences do not compete for the view.
    if (CombatController* fight = CombatController::GetInstance()) {
        if (isTutorialSequencer) {
            SetShown(firstCamera, false);
            return;
        }
        m_player = fight->m_player;
        m_enemy = fight->m_enemy;
        m_playerTransform = m_player ? &m_player->GetTransform() : nullptr;
        m_enemyTransform = m_enemy ? &m_enemy->GetTransform() : nullptr;
        // Without a combat camera the target stays as it was; if that is empty, LerpToEndingCamera
        // ends the sequence without a blend.
        if (Platform::GameObject* combatCamera = fight->m_combatCamera.Get())
            m_cameraToLerpAtTheEnd = combatCamera->GetComponent<Platform::Camera>();
    } else if (CustomizationController* creation = CustomizationController::GetInstance()) {
        if (!isTutorialSequencer) {
            SetShown(firstCamera, false);
            return;
        }
        m_player = creation->m_player;
        m_enemy = creation->m_enemy;
        // The creation models stand in holders: the cuts place those.
        m_playerTransform = m_player ? m_player->GetTransform().GetParent() : nullptr;
        m_enemyTransform = m_enemy ? m_enemy->GetTransform().GetParent() : nullptr;
        if (Platform::GameObject* combatCamera = creation->m_combatCamera.Get())
            m_cameraToLerpAtTheEnd = combatCamera->GetComponent<Platform::Camera>();
    } else {
        Platform::Log::Info(K_TAG, "no fight or creation controller; the sequence does not start");
        return;
    }
    if (firstCamera)
        PointBillboard(&firstCamera->GetTransform());

    // A current camera whose object is already off means its sequence has been shown, so it is
    // closed instead of played again.
    if (Platform::GameObject* current = m_currentCamera.Get(); current && !current->ActiveSelf()) {
        EndSequence();
        return;
    }
    // The ending camera must not draw over the cuts. EndSequence enables it again when
    // disableObjectAtEnd is set.
    if (Platform::Camera* camera = m_cameraToLerpAtTheEnd.Get())
        camera->SetEnabled(false);
    // Has to be set before the call below, because StepForward refuses to work while the sequence
    // is inactive.
    m_isSequenceActive = true;
    StepForward();
}

// Returns true when a cut was started or a pause was taken, false when the sequence is inactive or
// has no cut left. With four cuts and the index at 2, the call starts cut 3; the next one finds no
// cut 4 and goes on to the ending.
bool CameraSequencer::StepForward() {
    if (!m_isSequenceActive)
        return false;
    const int next = m_sequenceIndex + 1;
    if (next < static_cast<int>(listCameraCuts.size())) {
        if (m_sequenceIndex >= 0) {
            TCameraCut& current = listCameraCuts[static_cast<size_t>(m_sequenceIndex)];
            // A pausing cut swallows one call, normally the one from its own end, and the sequence
            // then stands still until something calls again. pauseDone stays set, so the same cut
            // does not pause twice.
            if (current.pauseSequencerOnEnd && !current.pauseDone) {
                current.pauseDone = true;
                return true;
            }
        }
        // The handle is kept so that CheckIfCustomizationDone can stop the cut while it runs.
        c_sequence = StartRoutine(Sequence(next));
        return true;
    }
    // The blend has priority; the current camera is simply hidden when no blend is wanted and
    // disableObjectAtEnd is set.
    if (endBlendTimeToCamera >= 0 && endWithCameraLerpToFightCamera)
        StartRoutine(LerpToEndingCamera(endBlendTimeToCamera));
    else if (disableObjectAtEnd)
        SetShown(m_currentCamera.Get(), false);
    return false;
}

// Clears the active flag, so later StepForward calls return false and sounds still waiting for
// their delay stay silent.
void CameraSequencer::Stop(const std::string& why) {
    Platform::Log::Error(K_TAG, "cut " + std::to_string(m_sequenceIndex) + " of \"" +
                                    GetGameObject().GetName() + "\" cannot start: " + why +
                                    "; the sequence stops");
    m_isSequenceActive = false;
}

// Runs one cut in four phases. A sets up the fighters and the camera's parent, B switches cameras
// and starts the clip, C starts the timed and immediate items, and D runs the end items once the
// clip's length has passed. The cut is looked up again by index after each wait instead of being
// held by reference.
Platform::Routine CameraSequencer::Sequence(int currentSequence) {
    // Phase A.
    m_sequenceIndex = currentSequence;
    if (currentSequence < 0 || currentSequence >= static_cast<int>(listCameraCuts.size()))
        co_return;
    {
        const TCameraCut& cut = listCameraCuts[static_cast<size_t>(currentSequence)];
        if (cut.randomAnimationSet.empty()) {
            Stop("no animation set");
            co_return;
        }
    }
    const int n = static_cast<int>(
        listCameraCuts[static_cast<size_t>(currentSequence)].randomAnimationSet.size());
    int pick = Platform::Random::Range(0, n);
    // Draws again until the set differs from the last one played, whichever cut that belonged to.
    // With two sets and a last pick of 1 the result is 0. The test for n > 1 keeps a cut with a
    // single set from looping forever.
    if (m_lastRand >= 0) {
        while (pick == m_lastRand && n > 1) pick = Platform::Random::Range(0, n);
    }
    m_lastRand = pick;
    // Copied, because the set is still needed after the waits below, when a reference into the
    // list could have become invalid.
    const TAnimationSet set = listCameraCuts[static_cast<size_t>(currentSequence)]
                                  .randomAnimationSet[static_cast<size_t>(pick)];
    Platform::GameObject* cameraObject = set.camera.Get();
    Platform::Animation* player =
        cameraObject ? cameraObject->GetComponent<Platform::Animation>().Get() : nullptr;
    // Checked before anything is switched, so a cut that cannot play leaves the previous camera
    // showing.
    if (!player) {
        Stop("its camera has no animation player");
        co_return;
    }
    Platform::Trace::Emit("camera_cut", {{"index", currentSequence}, {"set", pick}});

    // The fades start before the new camera is switched on in phase B, so the fighters are already
    // changing state when it first shows them.
    for (const TAnimatorStateCrossFade& fade : set.listAnimatorCrossFades) {
        if (Platform::Anim::Animator* animator = CrossFadeAnimator(fade.anim))
            animator->CrossFadeInFixedTime(fade.state, fade.blend, fade.layer, fade.normalizedTime);
    }
    {
        const TCameraCut& cut = listCameraCuts[static_cast<size_t>(currentSequence)];
        for (const TBasicAnimation& trigger : cut.otherObjectAnimations)
            StartRoutine(
                SetTrigger(currentSequence, trigger.anim, trigger.trigger, trigger.onTime));
        for (const TBasicAnimationByReference& trigger : cut.otherObjectAnimationsByReference) {
            // The animator is looked up now and kept as a reference; if it is missing or gone by
            // the time the trigger is due, nothing happens.
            Platform::Anim::Animator* animator = TriggerAnimator(trigger.anim);
            StartRoutine(SetTrigger(currentSequence,
                                    animator ? Platform::Ref<Platform::Anim::Animator>(*animator)
                                             : Platform::Ref<Platform::Anim::Animator>{},
                                    trigger.trigger, trigger.onTime));
        }
        for (const TPosition& place : cut.setOnPos) {
            // A position of exactly zero means the entry is unused, here and in phase D. Its
            // rotation is ignored too: zero with a rotation of 90 degrees turns nobody.
            if (place.position == glm::vec3(0.0f))
                continue;
            // onStart wins over onTime. An entry with neither is left to phase D, which looks at
            // onEnd.
            if (place.onStart)
                Place(place);
            else if (place.onTime != 0 &&
                     (place.obj == EObjectType::PLAYER || place.obj == EObjectType::ENEMY))
                StartRoutine(SetPositionAndRotation(currentSequence, FighterTransform(place.obj),
                                                    place.position, place.rotation, place.isWorld,
                                                    place.onTime, place.setChildAtZero));
        }
    }
    Platform::Transform& cameraTransform = cameraObject->GetTransform();
    // Decides what the camera's clip moves against: nothing for NONE, a fighter for the four
    // fighter types, and the camera's present parent for the rest.
    switch (set.cameraParent) {
        case EObjectType::NONE:
            cameraTransform.SetParent(nullptr, true);
            break;
        case EObjectType::PLAYER:
        case EObjectType::ENEMY:
        case EObjectType::WINNER:
        case EObjectType::LOSER:
            // When that fighter does not exist the camera keeps its old parent, but its local
            // position and angles are still reset.
            if (FightCharacter* fighter = Fighter(set.cameraParent))
                cameraTransform.SetParent(&fighter->GetTransform(), true);
            cameraTransform.SetLocalPosition(glm::vec3(0.0f));
            cameraTransform.SetLocalEulerAngles(glm::vec3(0.0f));
            break;
        default:
            cameraTransform.SetLocalPosition(glm::vec3(0.0f));
            cameraTransform.SetLocalEulerAngles(glm::vec3(0.0f));
            break;
    }
    co_await Platform::WaitForEndOfFrame{};

    // Phase B.
    if (Platform::GameObject* current = m_currentCamera.Get(); current && current != cameraObject)
        current->SetActive(false);
    // The old camera was switched off just before, unless both cuts use the same one, which then
    // stays on without a break.
    m_currentCamera = set.camera;
    if (cameraObject)
        cameraObject->SetActive(true);
    // Without a player this stays 0 and the cut goes straight on to its end items.
    float cutSeconds = 0;
    if (Platform::Animation* clip =
            cameraObject ? cameraObject->GetComponent<Platform::Animation>().Get() : nullptr) {
        clip->SetClip(set.cameraAnimation);
        clip->Play();
        // The clip's length is what times the cut: with a clip of 4 seconds, phase D follows 4
        // seconds after phase C.
        cutSeconds = clip->GetClip().length;
    }
    co_await Platform::WaitForEndOfFrame{};

    // Phase C.
    if (currentSequence < static_cast<int>(listCameraCuts.size())) {
        const TCameraCut& cut = listCameraCuts[static_cast<size_t>(currentSequence)];
        // The same rule as for placements: onStart first, then onTime, and onEnd is handled in
        // phase D. Timed entries count from this point, not from the start of phase A.
        for (const TObjectActivation& activation : cut.objectsToActivate) {
            if (activation.onStart)
                Apply(activation);
            else if (activation.onTime > 0)
                StartRoutine(ActivateObject(currentSequence, activation));
        }
        // The routine takes the sound by value, so it does not depend on this list after its
        // delay.
        for (const TSound& sound : cut.sounds)
            StartRoutine(PlaySoundInTime(currentSequence, sound, sound.delay));
        for (const TAction& action : cut.action) {
            if (action.method.empty())
                continue;
            if (action.onStart) {
                SendAction(action);
            } else if (action.onTime != 0) {
                // The target is chosen now, not when the action is due, so an object that gains
                // the tag in the meantime is not considered.
                Platform::GameObject* target = ActionTarget(action);
                StartRoutine(InvokeMethod(currentSequence,
                                          target ? Platform::Ref<Platform::GameObject>(*target)
                                                 : Platform::Ref<Platform::GameObject>{},
                                          action.method, action.onTime));
            }
        }
        // Fades belong to the creation arena's entry object, absent in fights.
        if (CustomizationInit* entry = CustomizationInit::GetInstance();
            entry && cut.fade.isFadeActive) {
            // Copied for the delayed routine below, which still needs the values when this block
            // has been left.
            const TFade fade = cut.fade;
            if (fade.onStart) {
                entry->StartRoutine(
                    entry->FadeToBlackAndBack(false, fade.fadeIn, fade.fadeTime, fade.blackTime));
            } else if (fade.onTime > 0) {
                const int seqIndex = currentSequence;
                StartRoutine([this, seqIndex, fade]() -> Platform::Routine {
                    co_await Platform::WaitForSeconds(fade.onTime);
                    // If the sequence has moved on during the wait, this fade belongs to an
                    // earlier cut and is dropped.
                    if (seqIndex != m_sequenceIndex)
                        co_return;
                    if (CustomizationInit* later = CustomizationInit::GetInstance())
                        later->StartRoutine(later->FadeToBlackAndBack(
                            false, fade.fadeIn, fade.fadeTime, fade.blackTime));
                });
            }
        }
    }
    co_await Platform::WaitForSeconds(cutSeconds);

    // Phase D.
    if (m_sequenceIndex < 0 || m_sequenceIndex >= static_cast<int>(listCameraCuts.size()))
        co_return;
    const TCameraCut& cut = listCameraCuts[static_cast<size_t>(m_sequenceIndex)];
    // The end items run before the StepForward at the bottom, so what they switch or move is
    // settled before that call begins the next cut.
    for (const TAction& action : cut.action) {
        if (!action.method.empty() && action.onEnd)
            SendAction(action);
    }
    for (const TObjectActivation& activation : cut.objectsToActivate) {
        if (activation.onEnd)
            Apply(activation);
    }
    for (const TPosition& place : cut.setOnPos) {
        if (place.position != glm::vec3(0.0f) && place.onEnd)
            Place(place);
    }
    if (CustomizationInit* entry = CustomizationInit::GetInstance();
        entry && cut.fade.isFadeActive && cut.fade.onEnd)
        entry->StartRoutine(entry->FadeToBlackAndBack(false, cut.fade.fadeIn, cut.fade.fadeTime,
                                                      cut.fade.blackTime));
    for (const auto& object : cut.referencedObjectsToDeactivate) SetShown(object.Get(), false);
    // The two cases exclude each other because a blend still needs the cut's camera. When
    // disableOnEnd is set as well, LerpToEndingCamera hides the camera after the blend.
    if (cut.lerpToCamOnEnd) {
        StartRoutine(LerpToEndingCamera(K_CUT_LERP_SECONDS));
    } else if (cut.disableOnEnd) {
        SetShown(m_currentCamera.Get(), false);
        SetShown(m_cameraToLerpAtTheEnd, true);
    }
    // Counts automatic steps to leave out. CheckIfCustomizationDone sets it to 1 before it steps
    // by hand, so the end of one cut does not step again.
    if (m_isAutoStepForwardBlocked >= 1)
        --m_isAutoStepForwardBlocked;
    else
        StepForward();
}

// Moves the cut's camera onto the ending camera and then ends the sequence. With no ending camera,
// or a time of 0 or less, it ends at once.
Platform::Routine CameraSequencer::LerpToEndingCamera(float lerpTime) {
    Platform::Camera* target = m_cameraToLerpAtTheEnd.Get();
    if (!target) {
        EndSequence();
    } else {
        // Listeners learn the duration before the first movement, and also when it is 0.
        EndingLerpStarted.Invoke(lerpTime);
        if (lerpTime <= 0) {
            EndSequence();
        } else {
            GetTransform().SetParent(nullptr, true);
            Platform::GameObject* cameraObject = m_currentCamera.Get();
            Platform::Camera* camera =
                cameraObject ? cameraObject->GetComponent<Platform::Camera>().Get() : nullptr;
            // The start values are taken once, and each frame blends from them; blending from the
            // camera's latest position would distort the curve.
            const glm::vec3 startPosition =
                cameraObject ? cameraObject->GetTransform().GetPosition() : glm::vec3(0.0f);
            const glm::quat startRotation =
                cameraObject ? cameraObject->GetTransform().GetRotation() : glm::quat(1, 0, 0, 0);
            const float startFov = camera ? camera->GetFieldOfView() : 0.0f;
            float t = 0;
            while (t < lerpTime) {
                t += Platform::Time::DeltaTime();
                // The sine starts fast and slows towards the end: half way through the time, the
                // camera has covered about 0.71 of the distance. The last frame usually
                // overshoots, and the sine then falls again, to about 0.99 at 1.1 times the
                // duration.
                const float e = std::sin((t / lerpTime) * glm::half_pi<float>());
                const float c = std::clamp(e, 0.0f, 1.0f);
                // Looked up every frame: the fight camera may move meanwhile.
                target = m_cameraToLerpAtTheEnd.Get();
                cameraObject = m_currentCamera.Get();
                if (!target || !cameraObject)
                    break;
                const Platform::Transform& to = target->GetTransform();
                cameraObject->GetTransform().SetPosition(startPosition +
                                                         c * (to.GetPosition() - startPosition));
                cameraObject->GetTransform().SetRotation(
                    glm::slerp(startRotation, to.GetRotation(), c));
                if (camera)
                    camera->SetFieldOfView(startFov + c * (target->GetFieldOfView() - startFov));
                co_await Platform::WaitForEndOfFrame{};
            }
            target = m_cameraToLerpAtTheEnd.Get();
            cameraObject = m_currentCamera.Get();
            // Copies the target exactly, since the loop's last step rarely lands on it. Both
            // objects were looked up again because either may have disappeared during the last
            // wait.
            if (target && cameraObject) {
                cameraObject->GetTransform().SetPosition(target->GetTransform().GetPosition());
                cameraObject->GetTransform().SetRotation(target->GetTransform().GetRotation());
                if (camera)
                    camera->SetFieldOfView(target->GetFieldOfView());
            }
            EndSequence();
        }
    }
    // Reached after each way of ending above. It hides the cut's camera for a cut with
    // disableOnEnd even when disableObjectAtEnd is not set and EndSequence left the cameras alone.
    if (m_sequenceIndex >= 0 && m_sequenceIndex < static_cast<int>(listCameraCuts.size()) &&
        listCameraCuts[static_cast<size_t>(m_sequenceIndex)].disableOnEnd) {
        SetShown(m_currentCamera.Get(), false);
        SetShown(m_cameraToLerpAtTheEnd, true);
    }
}

// Can be called more than once, and for a sequence that never became active. Without
// disableObjectAtEnd it stops after clearing the flag and detaching its transform: the cameras
// stay as they are and the fight is not told.
void CameraSequencer::EndSequence() {
    const bool wasActive = m_isSequenceActive;
    m_isSequenceActive = false;
    GetTransform().SetParent(nullptr, true);
    if (!disableObjectAtEnd)
        return;
    // The ending camera is switched on before the cut's camera goes off. When there is none, the
    // cut's camera is left showing, as nothing would replace it.
    if (Platform::Camera* fightCamera = m_cameraToLerpAtTheEnd.Get()) {
        fightCamera->SetEnabled(true);
        PointBillboard(&fightCamera->GetTransform());
        SetShown(m_currentCamera.Get(), false);
    }
    // Traced for a sequence that was running, so repeated calls do not report a second ending.
    if (wasActive)
        Platform::Trace::Emit("intro_ended", {{"cut", m_sequenceIndex}});
    if (CombatController* fight = CombatController::GetInstance())
        fight->EntryEnded();
}

// Does nothing while the player's character is not customised, so it can be called at moments when
// the player may still be busy. Otherwise it starts a fade, abandons the running cut and steps the
// cinematic on by hand.
void CameraSequencer::CheckIfCustomizationDone() {
    StartRoutine([this]() -> Platform::Routine {
        CustomizationController* creation = CustomizationController::GetInstance();
        if (!creation || !CharacterManager::Player.IsCustomized)
            co_return;
        if (CustomizationInit* entry = CustomizationInit::GetInstance())
            StartRoutine(entry->FadeToBlackAndBack(true, true, 0.75f, 1.0f));
        // The running cut's remaining phases, end items included, never run.
        StopRoutine(c_sequence);
        // The wait is longer than the fade time of 0.75 seconds and shorter than fade and black
        // time together, 1.75 seconds.
        co_await Platform::WaitForSeconds(1.5f);
        m_isAutoStepForwardBlocked = 1;
        if (CustomizationController* still = CustomizationController::GetInstance())
            if (CameraSequencer* cinematic = still->m_introCamera.Get()) {
                // When the abandoned cut still has its pause to take, the first call uses that up
                // and the second starts the next cut.
                cinematic->StepForward();
                cinematic->StepForward();
            }
    });
}

// The winner is read from the fight controller at each call. Without a fight, WINNER gives the
// enemy and LOSER the player. Weapon types and NONE give null.
FightCharacter* CameraSequencer::Fighter(EObjectType type) const {
    const CombatController* fight = CombatController::GetInstance();
    const bool winnerIsPlayer = fight && fight->m_winnerIsPlayer;
    switch (type) {
        case EObjectType::PLAYER:
            return m_player.Get();
        case EObjectType::ENEMY:
            return m_enemy.Get();
        case EObjectType::WINNER:
            return winnerIsPlayer ? m_player.Get() : m_enemy.Get();
        case EObjectType::LOSER:
            return winnerIsPlayer ? m_enemy.Get() : m_player.Get();
        default:
            return nullptr;
    }
}

// The same choice as Fighter, but among the cached transforms. In the creation arena these are the
// holders, so the result can differ from the fighter's own transform.
Platform::Transform* CameraSequencer::FighterTransform(EObjectType type) const {
    const CombatController* fight = CombatController::GetInstance();
    const bool winnerIsPlayer = fight && fight->m_winnerIsPlayer;
    switch (type) {
        case EObjectType::PLAYER:
            return m_playerTransform;
        case EObjectType::ENEMY:
            return m_enemyTransform;
        case EObjectType::WINNER:
            return winnerIsPlayer ? m_playerTransform : m_enemyTransform;
        case EObjectType::LOSER:
            return winnerIsPlayer ? m_enemyTransform : m_playerTransform;
        default:
            return nullptr;
    }
}

namespace {

// Null as soon as the fighter, its controller or the animator is missing, so callers need a single
// check.
Platform::Anim::Animator* AnimatorOf(const FightCharacter* fighter) {
    const FightCharacterController* controller =
        fighter ? fighter->GetGameObject().GetComponent<FightCharacterController>().Get() : nullptr;
    return controller ? controller->m_Animator.Get() : nullptr;
}

}  // namespace

Platform::Anim::Animator* CameraSequencer::CrossFadeAnimator(EObjectType type) const {
    return AnimatorOf(Fighter(type));
}

Platform::Anim::Animator* CameraSequencer::TriggerAnimator(EObjectType type) const {
    // Only ENEMY names the opponent here; every other value the player.
    return AnimatorOf(type == EObjectType::ENEMY ? m_enemy.Get() : m_player.Get());
}

// A direct reference wins over the object type. Fighter types give the object of the cached
// transform, which is the holder in the creation arena, and a fighter without a weapon gives null.
Platform::GameObject* CameraSequencer::ActivationObject(const TObjectActivation& activation) const {
    if (Platform::GameObject* object = activation.refObj.Get())
        return object;
    switch (activation.obj) {
        case EObjectType::PLAYER:
        case EObjectType::ENEMY:
        case EObjectType::WINNER:
        case EObjectType::LOSER: {
            Platform::Transform* transform = FighterTransform(activation.obj);
            return transform ? &transform->GetGameObject() : nullptr;
        }
        case EObjectType::PLAYER_WEAPON:
        case EObjectType::ENEMY_WEAPON: {
            const FightCharacter* fighter =
                activation.obj == EObjectType::PLAYER_WEAPON ? m_player.Get() : m_enemy.Get();
            PickableObject* weapon = fighter ? fighter->RightPObject() : nullptr;
            return weapon ? &weapon->GetGameObject() : nullptr;
        }
        default:
            return nullptr;
    }
}

void CameraSequencer::Apply(const TObjectActivation& activation) const {
    SetShown(ActivationObject(activation), activation.activate);
}

// Moves only PLAYER and ENEMY; WINNER and LOSER are ignored here, although FighterTransform could
// resolve them.
void CameraSequencer::Place(const TPosition& position) const {
    if (position.obj != EObjectType::PLAYER && position.obj != EObjectType::ENEMY)
        return;
    Platform::Transform* transform = FighterTransform(position.obj);
    if (!transform)
        return;
    if (position.isWorld)
        transform->SetPosition(position.position);
    else
        transform->SetLocalPosition(position.position);
    // isWorld applies to the position alone; the rotation is read as local angles either way.
    transform->SetLocalEulerAngles(position.rotation);
    // Puts the first child, the model when the transform is a holder, back at its parent's origin,
    // so an offset it has gathered does not add to the new place.
    if (position.setChildAtZero && transform->ChildCount() > 0) {
        Platform::Transform* child = transform->GetChild(0);
        child->SetLocalPosition(glm::vec3(0.0f));
        child->SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

// The direct reference comes first and the tag second. An empty tag is not searched for.
Platform::GameObject* CameraSequencer::ActionTarget(const TAction& action) const {
    if (Platform::GameObject* object = action.obj.Get())
        return object;
    if (action.findByTag.empty())
        return nullptr;
    return Platform::GameObject::FindWithTag(action.findByTag).Get();
}

void CameraSequencer::SendAction(const TAction& action) const {
    if (Platform::GameObject* target = ActionTarget(action))
        Platform::SendMessage(*target, action.method);
}

// Unlike the other delayed routines it also checks that the sequence is still active, so a sound
// due after the ending is not played. A delay of 0 or less goes on without waiting.
Platform::Routine CameraSequencer::PlaySoundInTime(int seqIndex, TSound sound, float time) {
    if (time > 0)
        co_await Platform::WaitForSeconds(time);
    if (seqIndex != m_sequenceIndex || !m_isSequenceActive)
        co_return;
    SoundManager* manager = SoundManager::Instance();
    if (!manager)
        co_return;
    // For a sound with a transform the position is read once, at the moment it starts.
    if (sound.type == ESoundType2::FX) {
        if (sound.tr)
            manager->Play3DFX(sound.label, sound.tr->GetPosition(), sound.loop, 1.0f,
                              EVolumeType::GUI);
        else
            manager->PlayFX(sound.label, sound.loop, 1.0f, EVolumeType::GUI);
    } else {
        if (sound.tr)
            manager->Play3DMusic(sound.label, sound.tr->GetPosition(), sound.loop, 1.0f);
        else
            manager->PlayMusic(sound.label, sound.loop, 1.0f);
    }
}

// The arguments are taken by value because the routine outlives the loop that started it. A time
// of 0 or less still waits for the next frame, so the trigger is not set within the caller's own
// step.
Platform::Routine CameraSequencer::SetTrigger(int seqIndex,
                                              Platform::Ref<Platform::Anim::Animator> animator,
                                              std::string trigger, float waitTime) {
    if (waitTime > 0)
        co_await Platform::WaitForSeconds(waitTime);
    else
        co_await Platform::NextFrame{};
    if (seqIndex != m_sequenceIndex)
        co_return;
    if (Platform::Anim::Animator* target = animator.Get())
        target->SetTrigger(trigger);
}

// The object is resolved after the wait, in Apply, so a weapon picked up in the meantime is the
// one switched.
Platform::Routine CameraSequencer::ActivateObject(int seqIndex, TObjectActivation activation) {
    co_await Platform::WaitForSeconds(activation.onTime);
    if (seqIndex == m_sequenceIndex)
        Apply(activation);
}

// The opposite of ActivateObject: the target was fixed when the routine was started, and if it is
// gone by now no message is sent.
Platform::Routine CameraSequencer::InvokeMethod(int seqIndex,
                                                Platform::Ref<Platform::GameObject> target,
                                                std::string method, float waitTime) {
    if (waitTime > 0)
        co_await Platform::WaitForSeconds(waitTime);
    else
        co_await Platform::NextFrame{};
    if (seqIndex != m_sequenceIndex)
        co_return;
    if (Platform::GameObject* object = target.Get())
        Platform::SendMessage(*object, method);
}

Platform::Routine CameraSequencer::SetPositionAndRotation(int seqIndex,
                                                          Platform::Transform* transform,
                                                          glm::vec3 position, glm::vec3 rotation,
                                                          bool isWorld, float waitTime,
                                                          bool setChildAtZero) {
    if (waitTime > 0)
        co_await Platform::WaitForSeconds(waitTime);
    else
        co_await Platform::NextFrame{};
    if (seqIndex != m_sequenceIndex)
        co_return;
    TPosition place;
    // Place wants a type, not a transform, so the type is worked out again here. That holds
    // because the caller starts this routine for PLAYER and ENEMY only; if the transform is null,
    // Place returns without moving anything.
    place.obj = transform == m_playerTransform ? EObjectType::PLAYER : EObjectType::ENEMY;
    place.position = position;
    place.rotation = rotation;
    place.isWorld = isWorld;
    place.setChildAtZero = setChildAtZero;
    Place(place);
}

void CameraFacingBillboard::LateUpdate() {
    const Platform::Camera* camera = m_camera.Get();
    if (!camera)
        return;
    const Platform::Transform& view = camera->GetTransform();
    const glm::vec3 up = view.GetRotation() * glm::vec3(0, 1, 0);
    // Aims at a point straight ahead along the camera's view, not at the camera itself, so the
    // billboard stays parallel to the picture even at its edge. At (2, 0, 5) with a view direction
    // of (0, 0, 1) it looks at (2, 0, 6). Taking the camera's up direction makes it roll with the
    // camera.
    GetTransform().LookAt(GetTransform().GetPosition() + view.Forward(), up);
}

}  // namespace Korvane
