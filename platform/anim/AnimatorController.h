#pragma once
// Animator controllers: the state machines that decide what an animated
// object does, loaded from JSON text assets ("Animators/<Name>") and shared,
// immutable, by every animator that plays them.
//
//   auto controller = Anim::AnimatorController::Load("Animators/FightSet0");
//   if (!controller) ...              // missing or refused: the reason was logged
//   for (const auto& layer : controller->Layers())
//       for (const auto& state : layer.states) ...   // read-only view for tools
//
// A controller is checked whole when it is read: names unique, every
// transition and condition resolved to an index, kinds matched, lengths
// positive. A refused asset never half-loads. Names are resolved to indices
// here once so an animator's frame never looks a name up.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Task.h"

namespace Platform::Anim {

// FNV-1a, 32 bits. State hashes are of "<Layer>.<State>" (full path) and of
// the short name; 0 stands for "no state".
constexpr uint32_t HashName(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// A parameter name with its hash worked out when it is built: callers that
// set parameters every frame keep these as constants, and warnings still
// name the parameter.
struct ParamName {
    constexpr explicit ParamName(std::string_view text) : name(text), hash(HashName(text)) {}
    std::string_view name;
    uint32_t hash;
};

enum class EParameterType { FLOAT, INT, BOOL, TRIGGER };
const char* ParameterTypeName(EParameterType type);

struct ParameterDef {
    std::string name;
    uint32_t hash = 0;
    EParameterType type = EParameterType::FLOAT;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class EConditionMode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUALS };
const char* ConditionModeName(EConditionMode mode);

struct Condition {
    std::string parameter;
    int parameterIndex = -1;
    EConditionMode mode = EConditionMode::IF;
    float threshold = 0.0f;
};

struct Transition {
    std::string to;
    int toIndex = -1;  // in the layer's states
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source
    float duration = 0.1f;
    bool fixedDuration = true;  // seconds; else a fraction of the source's length
    float offset = 0.0f;        // normalized start time in the destination
    bool canTransitionToSelf = false;
};

struct ClipEvent {
    float time = 0.0f;  // normalized, in one pass of the state
    std::string function;
    uint32_t functionHash = 0;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
};

struct BehaviourDef {
    std::string type;
    // Always an object (empty when the asset gave none).
    std::shared_ptr<const nlohmann::json> fields;
};

enum class EBlendTreeType { SIMPLE_1D, FREEFORM_2D };

struct BlendChild {
    float threshold = 0.0f;          // 1-D
    glm::vec2 position{0.0f, 0.0f};  // 2-D
    float length = 1.0f;
    glm::vec3 rootMotion{0.0f, 0.0f, 0.0f};
};

struct BlendTree {
    EBlendTreeType type = EBlendTreeType::SIMPLE_1D;
    std::vector<std::string> parameters;  // one for 1-D, [x, y] for 2-D
    std::vector<int> parameterIndices;
    std::vector<BlendChild> children;  // 1-D: sorted by threshold
};

struct State {
    std::string name;
    std::string tag;
    uint32_t nameHash = 0;
    uint32_t fullPathHash = 0;
    uint32_t tagHash = 0;
    float speed = 1.0f;
    std::string speedParameter;  // empty: none
    int speedParameterIndex = -1;
    float length = 1.0f;  // a blend tree's state: its children's, blended
    bool loop = false;
    glm::vec3 rootMotion{0.0f, 0.0f, 0.0f};
    std::optional<BlendTree> blendTree;
    std::vector<ClipEvent> events;  // sorted by time
    std::vector<BehaviourDef> behaviours;
    std::vector<Transition> transitions;
};

struct Layer {
    std::string name;
    float weight = 1.0f;
    // "ikPass": the animator calls its object's IK receivers for this layer
    // each update.
    bool ikPass = false;
    std::string defaultState;
    int defaultStateIndex = 0;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;

    // -1 when absent.
    int FindState(std::string_view stateName) const;
    // By full-path or short-name hash; -1 when absent.
    int FindStateByHash(uint32_t hash) const;
};

class AnimatorController {
public:
    // Reads and checks the asset "Animators/<Name>" (any valid key). Null,
    // with the reason logged, when it is missing or refused. Loaded
    // controllers are kept by key until the engine shuts down.
    static std::shared_ptr<const AnimatorController> Load(std::string_view key);
    // The same through the asset loader, completing on a later frame.
    static Task<std::shared_ptr<const AnimatorController>> LoadAsync(std::string key);
    // Checks a controller given as text; source names it in the log.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           std::string_view source);
    // Forgets the loaded controllers (the engine's reset does it).
    static void ClearCache();

    const std::string& GetName() const { return m_name; }
    const std::vector<ParameterDef>& Parameters() const { return m_parameters; }
    const std::vector<Layer>& Layers() const { return m_layers; }

    // -1 when absent.
    int FindParameter(std::string_view name) const;
    int FindParameterByHash(uint32_t hash) const;
    int FindLayer(std::string_view name) const;

private:
    friend struct ControllerReader;
    std::string m_name;
    std::vector<ParameterDef> m_parameters;
    std::vector<Layer> m_layers;
    // (hash, parameter index), sorted by hash.
    std::vector<std::pair<uint32_t, int>> m_parameterByHash;
};

}  // namespace Platform::Anim
