#pragma once
// The animator: plays an AnimatorController on its game object. Game code
// sets parameters and reacts to clip events and state behaviours; the
// controller's transitions decide which state plays.
//
//   auto animator = fighter->AddComponent<Anim::Animator>(
//       Anim::AnimatorController::Load("Animators/FightSet0"));
//   animator->SetFloat("movementMagnitude", m, 0.1f, Time::DeltaTime());
//   animator->SetTrigger("hasWon");
//   if (animator->GetCurrentAnimatorStateInfo(0).IsTag("attack")) ...
//
// Every live, enabled animator is advanced once a frame by the engine's
// animation pass, after Update and routines and before LateUpdate, by the
// scaled delta time times its speed. A frame covers a span of time: each
// clip event inside it fires once, in order, however long the frame (a
// 2.6 s frame over a 1 s loop fires every event of each pass); a frame of
// no time fires nothing. In a cross-fade both states advance and fire.
//
// Each layer plays one state, or two while a transition cross-fades from
// the current state to the next. While a layer is in a transition it tests
// no other transition. Root motion: the states' velocities (object axes),
// mixed by the fade and summed over layers by weight, move the object's
// transform unless ApplyRootMotion is off; the frame's motion is readable
// either way (GetDeltaPosition) for a rigid body or a character controller.
//
// Inverse kinematics: after the layers advanced and root motion moved the
// object, each layer whose controller layer has "ikPass" calls OnAnimatorIK
// of every enabled component of the object that is an IAnimatorIK, in
// component order. They set where the character looks and where its hands
// and feet reach, with weights; the animator keeps those values (clamped
// weights, non-finite input ignored) for whatever poses the character.
//
// Callbacks (receivers, behaviours, IK) may destroy the object, swap the
// controller or Play another state: the animator notices and stops that
// frame's work where the change makes it meaningless. Misuse (an unknown
// parameter or state, a wrong kind) is logged once per name and ignored.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"

namespace Platform::Anim {

struct AnimatorStateInfo {
    // Keeps the names below valid.
    std::shared_ptr<const AnimatorController> controller;
    std::string_view name;
    std::string_view tag;
    uint32_t fullPathHash = 0;  // 0: no state
    uint32_t shortNameHash = 0;
    uint32_t tagHash = 0;
    // Passes played: the fraction is the place in the pass; loops go past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds of one pass at speed 1
    float speed = 1.0f;            // the state's speed
    float speedMultiplier = 1.0f;  // its speed parameter's value (1 without)
    bool loop = false;

    // By short name or "<Layer>.<State>".
    bool IsName(std::string_view stateName) const;
    bool IsTag(std::string_view stateTag) const;
};

enum class EAvatarIKGoal { LEFT_FOOT, RIGHT_FOOT, LEFT_HAND, RIGHT_HAND };

// Implemented by a component next to an animator to take its IK passes.
class IAnimatorIK {
public:
    virtual void OnAnimatorIK(int layerIndex) = 0;

protected:
    ~IAnimatorIK() = default;
};

class Animator : public Component {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Binding a controller (another than the one bound) starts every layer
    // in its default state, parameters and layer weights at the asset's
    // defaults, and makes its state behaviours; the default states enter on
    // the next update. The old behaviours go without an exit. Null unbinds.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& GetRuntimeAnimatorController() const {
        return m_controller;
    }
    // Restarts the state machine: every layer in its default state at 0
    // (entered again on the next update, no exits); parameters, weights and
    // behaviours are kept.
    void Rebind();

    // Parameters. Names are hashed (HashName); the hash overloads skip it.
    bool ContainsParam(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves toward value with a critically damped step over about dampTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(uint32_t hash, float value);
    void SetFloat(uint32_t hash, float value, float dampTime, float deltaTime);
    void SetFloat(const ParamName& name, float value);
    void SetFloat(const ParamName& name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(uint32_t hash, int value);
    void SetInteger(const ParamName& name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(uint32_t hash, bool value);
    void SetBool(const ParamName& name, bool value);
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(uint32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(uint32_t hash);

    // Layers.
    int GetLayerCount() const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // State information; a layer out of range reads as no state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to; no state (hash 0) outside a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Cuts to the state at once. layer -1: the first layer that has it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void Play(uint32_t stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Fades to the state over a fraction of the current state's length
    // (CrossFade) or over seconds (CrossFadeInFixedTime), starting it at
    // normalizedTimeOffset; readable at once as the next state. A fade of no
    // time cuts at once. A fade already running completes first.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    bool GetApplyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    // The last update's root motion: world-space movement and object-axes velocity.
    glm::vec3 GetDeltaPosition() const { return m_deltaPosition; }
    glm::vec3 GetVelocity() const { return m_velocity; }

    // Inverse-kinematics targets, set from OnAnimatorIK. Weights are 0..1.
    void SetLookAtPosition(const glm::vec3& position);
    void SetLookAtWeight(float weight);
    glm::vec3 GetLookAtPosition() const { return m_lookAt.position; }
    float GetLookAtWeight() const { return m_lookAt.weight; }
    void SetIKPosition(EAvatarIKGoal goal, const glm::vec3& position);
    void SetIKRotation(EAvatarIKGoal goal, const glm::quat& rotation);
    void SetIKPositionWeight(EAvatarIKGoal goal, float weight);
    void SetIKRotationWeight(EAvatarIKGoal goal, float weight);
    glm::vec3 GetIKPosition(EAvatarIKGoal goal) const;
    glm::quat GetIKRotation(EAvatarIKGoal goal) const;
    float GetIKPositionWeight(EAvatarIKGoal goal) const;
    float GetIKRotationWeight(EAvatarIKGoal goal) const;

    // Advances by seconds of game time as the frame's animation pass does.
    void Advance(float seconds);

    // The behaviours this animator made, first of type T / all of type T.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : m_behaviours) {
            if (auto* cast = dynamic_cast<T*>(b.behaviour.get()))
                return cast;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : m_behaviours) {
            if (auto* cast = dynamic_cast<T*>(b.behaviour.get()))
                out.push_back(cast);
        }
        return out;
    }

protected:
    void Awake() override;

private:
    struct StatePlay {
        int state = -1;
        float time = 0.0f;      // normalized, passes included
        float prevTime = 0.0f;  // before the last advance
        bool fresh = true;      // its first span includes its start time
    };
    struct LayerRun {
        float weight = 1.0f;
        StatePlay current;
        StatePlay next;
        bool inTransition = false;
        bool pendingEnter = true;  // the current state enters on the next update
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        uint32_t generation = 0;  // changes whenever the layer's states change
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // of the damped float
    };
    struct BehaviourSlot {
        int layer = 0;
        int state = 0;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };
    enum class ECallback { ENTER, UPDATE, EXIT };
    struct LookAtTarget {
        glm::vec3 position{0.0f};
        float weight = 0.0f;
    };
    struct IKGoal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    static constexpr int kIKGoals = 4;

    void Bind();
    // The IK pass of every "ikPass" layer; false when a callback changed the animator.
    bool RunIKPasses(uint32_t bindGeneration);
    IKGoal* Goal(EAvatarIKGoal goal);
    const IKGoal* Goal(EAvatarIKGoal goal) const;
    // Clamps to 0..1; false (and logged once) for a non-finite weight.
    bool Weight(float weight, std::string_view what, float* out) const;
    void MakeBehaviours();
    bool Live() const;
    int ParamIndex(uint32_t hash, std::string_view name, EParameterType type, bool write) const;
    void SetFloatAt(int index, float value);
    void DampFloatAt(int index, float value, float dampTime, float deltaTime);
    void SetBoolAt(int index, bool value);
    void WarnOnce(std::string_view kind, std::string_view name) const;
    int ResolveLayer(std::string_view state, int layer, int* stateIndex) const;
    int ResolveLayer(uint32_t hash, int layer, int* stateIndex) const;
    void PlayAt(int layer, int state, float normalizedTime);
    void FadeTo(int layer, int state, float seconds, float offset);
    void StartFade(int layer, int state, float seconds, float offset);
    void FinishFade(int layer);
    void AdvanceLayer(int layer, float dt);
    bool AdvancePlay(int layer, StatePlay& play, float dt, uint32_t generation);
    bool FireEvents(int layer, const StatePlay& play, float from, float to, bool inclusive,
                    uint32_t generation);
    bool EvaluateTransitions(int layer);
    bool ExitTimeReached(const Transition& t, const State& state, const StatePlay& play) const;
    bool ConditionsHold(const Transition& t) const;
    void ConsumeTriggers(const Transition& t);
    // Calls the state's behaviours; false when the layer changed under them.
    bool CallBehaviours(ECallback kind, int layer, const StatePlay& play, uint32_t generation);
    // The layer still plays what it did (no Play, fade step or swap since).
    bool SameLayer(int layer, uint32_t generation, uint32_t bindGeneration) const;
    // ...and the animator is still live and enabled.
    bool Intact(int layer, uint32_t generation, uint32_t bindGeneration) const;
    float StateSpeed(const State& state) const;
    float StateLength(const State& state, glm::vec3* rootMotion) const;
    void BlendWeights(const BlendTree& tree) const;
    AnimatorStateInfo Info(int layer, const StatePlay& play) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<LayerRun> m_layers;
    std::vector<ParamValue> m_params;
    std::vector<BehaviourSlot> m_behaviours;
    // Per layer and state: the range of its behaviours in m_behaviours.
    std::vector<std::vector<std::pair<int, int>>> m_behaviourRanges;
    // Behaviours of a controller swapped out during a callback live until it returns.
    std::vector<BehaviourSlot> m_retired;
    mutable std::vector<float> m_blend;  // scratch: child weights of one blend tree
    mutable std::vector<uint32_t> m_warned;
    uint32_t m_bindGeneration = 0;
    int m_callbackDepth = 0;
    float m_speed = 1.0f;
    bool m_applyRootMotion = true;
    glm::vec3 m_deltaPosition{0.0f};
    glm::vec3 m_velocity{0.0f};
    LookAtTarget m_lookAt;
    IKGoal m_goals[kIKGoals];
    size_t m_systemIndex = 0;
    bool m_attached = false;  // Awake ran: the game object is known

    friend struct AnimatorRegistry;
};

}  // namespace Platform::Anim
