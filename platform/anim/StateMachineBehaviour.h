#pragma once
// State behaviours: small objects attached to controller states by type
// name, made anew for every animator that binds the controller, and told
// when their state is entered, updated each frame and left.
//
//   class StateDodge : public Anim::StateMachineBehaviour {
//   public:
//       explicit StateDodge(const nlohmann::json& fields) : m_isRoll(fields.value("isRoll", false))
//       {} void OnStateEnter(Anim::Animator& a, const Anim::AnimatorStateInfo&, int) override;
//   };
//   Anim::StateBehaviours::Register("StateDodge",
//       [](const nlohmann::json& f) { return std::make_unique<StateDodge>(f); });
//
// The destination of a transition enters when the transition begins and the
// source exits when it ends. A callback that throws is logged and the
// animator goes on. Types are registered once per process and survive the
// engine's shutdown.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform::Anim {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {}
};

namespace StateBehaviours {

// Builds a behaviour from its asset fields (an object). May return null or
// throw: the behaviour is then skipped with a log line.
using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::json& fields)>;

// Again under the same name: replaced.
void Register(std::string type, Factory factory);
void Unregister(std::string_view type);
bool IsRegistered(std::string_view type);
// Null for an unregistered type.
const Factory* Find(std::string_view type);

}  // namespace StateBehaviours

}  // namespace Platform::Anim
