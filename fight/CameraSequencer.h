#pragma once
// Plays a list of authored camera cuts: the intro of a fight (after which
// the cut camera eases into the fight camera and the fight starts) and the
// opening cinematic of the character-creation arena. Each cut picks one of
// its animated cameras at random (never the previous cut's pick when it has
// a choice), plays the camera's clip for the cut's length and fires its
// items on the fighters and scene objects: at the start, after a delay, or
// at the end. Timed items act only while their cut is still the current one
// (sounds also only while the sequence runs).
//
// By-name messages reach StepForward, EndSequence and CheckIfCustomizationDone.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/ICameraSequencer.h"
#include "platform/core/Event.h"
#include "platform/core/Messages.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/fx/Animation.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
namespace Anim {
class Animator;
}
}  // namespace Platform

namespace Korvane {

class CameraFacingBillboard;
class FightCharacter;

class CameraSequencer : public ICameraSequencer, public Platform::MessageReceiver {
public:
    enum class EObjectType : int {
        NONE = 0,
        PLAYER = 1,
        ENEMY = 2,
        WINNER = 3,
        LOSER = 4,
        PLAYER_WEAPON = 5,
        ENEMY_WEAPON = 6
    };
    enum class ESoundType2 : int { FX = 0, MUSIC = 1 };

    struct TAnimatorStateCrossFade {
        EObjectType anim = EObjectType::NONE;
        std::string state;
        float blend = 0;
        int layer = 0;
        float normalizedTime = 0;
    };
    struct TAnimationSet {
        Platform::Ref<Platform::GameObject> camera;
        EObjectType cameraParent = EObjectType::NONE;
        Platform::Animation::Clip cameraAnimation;
        std::vector<TAnimatorStateCrossFade> listAnimatorCrossFades;
    };
    struct TBasicAnimation {
        Platform::Ref<Platform::Anim::Animator> anim;
        std::string trigger;
        float onTime = 0;
    };
    struct TBasicAnimationByReference {
        EObjectType anim = EObjectType::NONE;
        std::string trigger;
        float onTime = 0;
    };
    struct TObjectActivation {
        Platform::Ref<Platform::GameObject> refObj;
        EObjectType obj = EObjectType::NONE;
        bool activate = false;
        bool onStart = false;
        float onTime = 0;
        bool onEnd = false;
    };
    struct TSound {
        float delay = 0;
        std::string label;
        bool loop = false;
        Platform::Transform* tr = nullptr;
        ESoundType2 type = ESoundType2::FX;
    };
    struct TAction {
        Platform::Ref<Platform::GameObject> obj;
        std::string findByTag;
        std::string method;
        bool onStart = false;
        float onTime = 0;
        bool onEnd = false;
    };
    struct TPosition {
        EObjectType obj = EObjectType::NONE;
        glm::vec3 position{0.0f};
        bool isWorld = false;
        glm::vec3 rotation{0.0f};
        bool onStart = false;
        float onTime = 0;
        bool onEnd = false;
        bool setChildAtZero = false;
    };
    struct TFade {
        bool isFadeActive = false;
        bool onStart = false;
        float onTime = 0;
        bool onEnd = false;
        bool fadeIn = false;
        float fadeTime = 0;
        float blackTime = 0;
    };
    struct TCameraCut {
        std::string cutDescription;
        bool pauseSequencerOnEnd = false;
        bool pauseDone = false;
        std::vector<TAnimationSet> randomAnimationSet;
        std::vector<TBasicAnimation> otherObjectAnimations;
        std::vector<TBasicAnimationByReference> otherObjectAnimationsByReference;
        std::vector<TObjectActivation> objectsToActivate;
        std::vector<Platform::Ref<Platform::GameObject>> referencedObjectsToDeactivate;
        std::vector<TSound> sounds;
        std::vector<TAction> action;
        std::vector<TPosition> setOnPos;
        TFade fade;
        bool lerpToCamOnEnd = false;
        bool disableOnEnd = false;
    };

    // The final ease into the fight camera begins (its length in seconds).
    static inline Platform::Event<float> EndingLerpStarted;

    bool isTutorialSequencer = false;
    bool initSequenceOnScenePreLoaded = false;
    bool initSequenceOnStart = false;
    bool endWithCameraLerpToFightCamera = false;
    bool disableObjectAtEnd = false;
    float endBlendTimeToCamera = 1.0f;
    std::vector<TCameraCut> listCameraCuts;

    int m_isAutoStepForwardBlocked = 0;
    Platform::Ref<Platform::Camera> m_cameraToLerpAtTheEnd;
    int m_sequenceIndex = -1;
    int m_lastRand = -1;
    Platform::Ref<Platform::GameObject> m_currentCamera;
    Platform::Ref<FightCharacter> m_player;
    Platform::Ref<FightCharacter> m_enemy;
    Platform::Transform* m_playerTransform = nullptr;
    Platform::Transform* m_enemyTransform = nullptr;
    bool m_isSequenceActive = false;
    Platform::RoutineHandle c_sequence;
    // The stage's billboard, pointed at the current camera.
    Platform::Ref<CameraFacingBillboard> m_billboard;

    void InitCameraSequencer();
    bool StepForward();
    void EndSequence() override;
    void CheckIfCustomizationDone();
    Platform::Task<void> LoadSounds();
    bool ReceiveMessage(std::string_view name) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Routine Sequence(int currentSequence);
    Platform::Routine LerpToEndingCamera(float lerpTime);
    Platform::Routine PlaySoundInTime(int seqIndex, TSound sound, float time);
    Platform::Routine SetTrigger(int seqIndex, Platform::Ref<Platform::Anim::Animator> animator,
                                 std::string trigger, float waitTime);
    Platform::Routine ActivateObject(int seqIndex, TObjectActivation activation);
    Platform::Routine InvokeMethod(int seqIndex, Platform::Ref<Platform::GameObject> target,
                                   std::string method, float waitTime);
    Platform::Routine SetPositionAndRotation(int seqIndex, Platform::Transform* transform,
                                             glm::vec3 position, glm::vec3 rotation, bool isWorld,
                                             float waitTime, bool setChildAtZero);

    FightCharacter* Fighter(EObjectType type) const;
    Platform::Transform* FighterTransform(EObjectType type) const;
    Platform::Anim::Animator* CrossFadeAnimator(EObjectType type) const;
    Platform::Anim::Animator* TriggerAnimator(EObjectType type) const;
    Platform::GameObject* ActivationObject(const TObjectActivation& activation) const;
    Platform::GameObject* ActionTarget(const TAction& action) const;
    void Apply(const TObjectActivation& activation) const;
    void Place(const TPosition& position) const;
    void SendAction(const TAction& action) const;
    void PointBillboard(Platform::Transform* camera);
    void Stop(const std::string& why);

    int m_preLoadedListener = 0;
};

// Keeps its object turned the way the camera looks (forward and up).
class CameraFacingBillboard : public Platform::Component {
public:
    Platform::Ref<Platform::Camera> m_camera;

protected:
    void LateUpdate() override;
};

}  // namespace Korvane
