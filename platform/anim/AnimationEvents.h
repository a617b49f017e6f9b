#pragma once
// Clip events and the receivers that take them. A clip event names a
// function; the animator delivers it to every receiver of that name that a
// component of the animator's object registered, in registration order.
//
//   void FightCharacter::Awake() {
//       Anim::AnimationEvents::AddReceiver(*this, "SetRightHandObjectInUseAttackOn",
//           [this](const Anim::AnimationEvent& e) {
//           SetRightHandObjectInUseAttackOn(e.stringParameter); });
//   }
//
// A receiver belongs to the component that registered it: once that
// component is destroyed its receivers are never called again and are
// dropped. Adding or removing receivers while an event is delivered is safe;
// receivers added during a delivery take the next event.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace Platform {
class Component;
class GameObject;
}  // namespace Platform

namespace Platform::Anim {

class Animator;

struct AnimationEvent {
    std::string_view function;
    std::string_view stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
    float time = 0.0f;  // normalized in one pass of the state
    int layerIndex = 0;
    uint32_t stateFullPathHash = 0;
    Animator* animator = nullptr;
};

namespace AnimationEvents {

using Handler = std::function<void(const AnimationEvent&)>;

void AddReceiver(Component& owner, std::string_view function, Handler handler);
void AddReceiver(Component& owner, std::string_view function, std::function<void()> handler);
// Every receiver the component registered.
void RemoveReceivers(const Component& owner);

// Calls the live receivers of that function on the object; false when there
// was none. A receiver that throws is logged and the others still run.
bool Dispatch(GameObject& object, const AnimationEvent& event, uint32_t functionHash);

// Live receivers on the object (for tests and tools).
size_t ReceiverCount(const GameObject& object);
// Forgets every receiver (the engine's reset).
void Clear();

}  // namespace AnimationEvents

}  // namespace Platform::Anim
