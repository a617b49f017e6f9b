/*
 * Runs animator state machines over shared controller data: per layer it tracks the current state,
 * an optional cross-fade target, parameters and state behaviours. Once a frame the registry calls
 * Advance on the enabled animators, which samples root motion, steps each layer (enter, time and
 * clip events, update callbacks, fade, transitions), moves the object and then runs the IK
 * callbacks. Behaviours and event receivers may call back into the animator at nearly any step, so
 * Play, fades and controller swaps bump generation counters. Code that has just called out
 * compares those counters before it touches the layer again, and stops if they have moved.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/SmoothDamp.h"

namespace Platform::Anim {

namespace {

constexpr const char* K_TAG = "Animator";
// A frame longer than this many passes of a loop fires only the last ones,
// so a resume after hours cannot stall the frame.
constexpr double K_MAX_PASSES_PER_FRAME = 1000.0;
// Play called from the callbacks of a Play, deeper than this, is refused.
constexpr int K_MAX_CALLBACK_DEPTH = 16;

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// Every animator in creation order; the engine's animation pass walks it.
struct AnimatorRegistry {
    // Each animator stores its slot here in m_systemIndex, so removal needs no search. Null slots
    // exist only between a Remove during a pass and the Compact that follows that pass.
    std::vector<Animator*> animators;
    bool walking = false;
    bool holes = false;

    static AnimatorRegistry& Get() {
        static AnimatorRegistry registry;
        return registry;
    }
    void Add(Animator& a) {
        a.m_systemIndex = animators.size();
        animators.push_back(&a);
    }
    // Blanks the slot instead of erasing it, because Run may be walking the vector by index and an
    // erase would shift a later animator into a slot already visited. Outside a pass the hole is
    // closed at once.
    void Remove(Animator& a) {
        if (a.m_systemIndex < animators.size() && animators[a.m_systemIndex] == &a)
            animators[a.m_systemIndex] = nullptr;
        holes = true;
        if (!walking)
            Compact();
    }
    // Closes the holes in place and keeps the creation order. With slots A, null, B, null, C the
    // survivors are written to 0, 1 and 2, each gets its new m_systemIndex, and the vector shrinks
    // to 3.
    void Compact() {
        size_t out = 0;
        for (Animator* a : animators) {
            if (!a)
                continue;
            a->m_systemIndex = out;
            animators[out++] = a;
        }
        animators.resize(out);
        holes = false;
    }
    // Steps the animators by index against a count taken up front. A callback can create an
    // animator and make the vector reallocate, which would break iterators but leaves indices
    // valid.
    void Run() {
        const float dt = Time::DeltaTime();
        walking = true;
        // Animators made during the pass start next frame.
        const size_t count = animators.size();
        for (size_t i = 0; i < count; ++i) {
            Animator* a = animators[i];
            // The slot is null when an earlier animator's callbacks destroyed this one during the
            // same pass. A disabled animator keeps its state and times and resumes from them
            // later.
            if (a && a->IsActiveAndEnabled() && !a->IsPendingDestroy())
                a->Advance(dt);
        }
        walking = false;
        if (holes)
            Compact();
    }
};

namespace Internal {

// Called from each Animator constructor, so the frame pass exists as soon as the first animator
// does. It runs after the routines phase, which means parameters set by routines are seen in the
// same frame. The reset drops the cached controllers and the event receivers together.
void EnsureSystem() {
    Engine::RegisterSystemOnce([] {
        return EngineSystem{.name = "Animator",
                            .phase = EEngineSystemPhase::AFTER_ROUTINES,
                            .run = [] { AnimatorRegistry::Get().Run(); },
                            .reset =
                                [] {
                                    AnimatorController::ClearCache();
                                    AnimationEvents::Clear();
                                }};
    });
}

}  // namespace Internal

// Takes either the short state name or the full path, since both hashes are compared. A zero
// fullPathHash marks an empty info, as returned for a bad layer index, and matches no name.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (fullPathHash == 0)
        return false;
    const uint32_t h = HashName(stateName);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view stateTag) const {
    return fullPathHash != 0 && tag == stateTag;
}

Animator::Animator() {
    Internal::EnsureSystem();
    AnimatorRegistry::Get().Add(*this);
}

// Delegates to the default constructor first, so the animator is already registered with the frame
// pass when the controller is bound.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
    SetRuntimeAnimatorController(std::move(controller));
}

Animator::~Animator() {
    AnimatorRegistry::Get().Remove(*this);
}

// Until this flag is set WarnOnce leaves out the object name, because a controller can be bound in
// the constructor, before there is a game object to ask.
void Animator::Awake() {
    m_attached = true;
}

// ---------------------------------------------------------------------------
// Binding

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    // Setting the same controller again is a no-op, so states, parameters and triggers carry on
    // undisturbed. Use Rebind to restart the states.
    if (controller == m_controller)
        return;
    m_controller = std::move(controller);
    Bind();
}

// Rebuilds all per-controller run state from the controller's defaults. States left behind get no
// exit callback. The generation goes up first, so any caller further up the stack that holds a
// layer reference or a behaviour index finds out that they are stale.
void Animator::Bind() {
    ++m_bindGeneration;
    // The behaviour whose callback led here is still executing, so destroying it now would pull
    // the object out from under its own method. It is parked in m_retired, which is emptied once
    // the callback depth is back to zero.
    if (m_callbackDepth > 0) {
        for (auto& slot : m_behaviours) m_retired.push_back(std::move(slot));
    }
    m_behaviours.clear();
    m_behaviourRanges.clear();
    m_layers.clear();
    m_params.clear();
    m_warned.clear();
    m_deltaPosition = glm::vec3(0.0f);
    m_velocity = glm::vec3(0.0f);
    if (!m_controller)
        return;
    // m_params runs parallel to the controller's parameter list; every parameter index used in
    // this code addresses both.
    for (const auto& p : m_controller->Parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        m_params.push_back(v);
    }
    size_t maxChildren = 0;
    for (const auto& layer : m_controller->Layers()) {
        LayerRun run;
        run.weight = layer.weight;
        run.current.state = layer.defaultStateIndex;
        m_layers.push_back(run);
        for (const auto& state : layer.states) {
            if (state.blendTree)
                maxChildren = std::max(maxChildren, state.blendTree->children.size());
        }
    }
    // Scratch space for BlendWeights, sized once for the largest blend tree so that the per-frame
    // evaluation does not allocate.
    m_blend.assign(maxChildren, 0.0f);
    MakeBehaviours();
}

// Creates the behaviours of all states in one flat vector and records for each state a half-open
// range into it. If state 0 defines two behaviours and one has an unknown type, its range is {0,
// 1}, and a following state without behaviours gets the empty range {1, 1}.
void Animator::MakeBehaviours() {
    const auto& layers = m_controller->Layers();
    m_behaviourRanges.resize(layers.size());
    for (size_t l = 0; l < layers.size(); ++l) {
        m_behaviourRanges[l].resize(layers[l].states.size());
        for (size_t s = 0; s < layers[l].states.size(); ++s) {
            const int begin = static_cast<int>(m_behaviours.size());
            for (const auto& def : layers[l].states[s].behaviours) {
                const StateBehaviours::Factory* factory = StateBehaviours::Find(def.type);
                if (!factory) {
                    WarnOnce("state behaviour type", def.type);
                    continue;
                }
                std::unique_ptr<StateMachineBehaviour> made;
                // A factory that throws or returns null costs only that one behaviour; the range
                // simply comes out shorter and the binding goes on.
                try {
                    made = (*factory)(*def.fields);
                } catch (const std::exception& e) {
                    Log::Error(K_TAG, "state behaviour \"" + def.type + "\" not made: " + e.what());
                } catch (...) {
                    Log::Error(K_TAG, "state behaviour \"" + def.type + "\" not made");
                }
                if (made)
                    m_behaviours.push_back(
                        {static_cast<int>(l), static_cast<int>(s), std::move(made)});
            }
            m_behaviourRanges[l][s] = {begin, static_cast<int>(m_behaviours.size())};
        }
    }
}

// Sends every layer back to its default state but keeps parameters, pending triggers, layer
// weights and the behaviour objects. No exit callbacks run; the default states get their enter
// callback on the next Advance, through pendingEnter.
void Animator::Rebind() {
    if (!m_controller)
        return;
    ++m_bindGeneration;
    const auto& layers = m_controller->Layers();
    for (size_t l = 0; l < m_layers.size(); ++l) {
        LayerRun& run = m_layers[l];
        run.current = StatePlay{};
        run.current.state = layers[l].defaultStateIndex;
        run.next = StatePlay{};
        run.inTransition = false;
        run.pendingEnter = true;
        run.fadeElapsed = run.fadeDuration = 0.0f;
        // Bumped along with the bind generation so that callers checking only the layer's
        // generation also notice the restart.
        ++run.generation;
    }
    m_deltaPosition = glm::vec3(0.0f);
    m_velocity = glm::vec3(0.0f);
}

// True while the animator may be stepped. The controller test matters after a callback too, since
// a callback can set a null controller.
bool Animator::Live() const {
    return IsAlive() && !IsPendingDestroy() && m_controller != nullptr;
}

// Logs each pair of kind and name once per binding, as Bind clears the list. Without this a wrong
// parameter name set every frame would flood the log.
void Animator::WarnOnce(std::string_view kind, std::string_view name) const {
    // Multiplying one hash by 31 makes the key depend on which text is the kind and which the
    // name. Two different pairs that happened to share a key would cost only the second warning.
    const uint32_t key = HashName(kind) ^ (HashName(name) * 31u);
    if (std::find(m_warned.begin(), m_warned.end(), key) != m_warned.end())
        return;
    m_warned.push_back(key);
    std::string where = "animator";
    if (m_attached)
        where += " of \"" + GetGameObject().GetName() + "\"";
    Log::Warning(K_TAG, where + ": " + std::string(kind) + " \"" + std::string(name) + "\"");
}

// ---------------------------------------------------------------------------
// Parameters

int Animator::ParamIndex(uint32_t hash, std::string_view name, EParameterType type,
                         bool write) const {
    // Without a controller parameter calls are ignored silently: setters do nothing and getters
    // return zero or false.
    if (!m_controller)
        return -1;
    const int index = m_controller->FindParameterByHash(hash);
    if (index < 0) {
        WarnOnce(write ? "undeclared parameter set" : "undeclared parameter read",
                 name.empty() ? std::to_string(hash) : std::string(name));
        return -1;
    }
    const EParameterType declared = m_controller->Parameters()[static_cast<size_t>(index)].type;
    // The type must match exactly, with one exception: a trigger may be read as a bool. Writing a
    // trigger through SetBool is refused with a warning.
    const bool fits = declared == type || (type == EParameterType::BOOL && !write &&
                                           declared == EParameterType::TRIGGER);
    if (!fits) {
        WarnOnce(std::string("parameter used as ") + ParameterTypeName(type),
                 m_controller->Parameters()[static_cast<size_t>(index)].name);
        return -1;
    }
    return index;
}

bool Animator::ContainsParam(std::string_view name) const {
    return m_controller && m_controller->FindParameter(name) >= 0;
}

// Accepts the -1 that ParamIndex returns on failure, so the public setters can pass its result
// straight on. The same holds for DampFloatAt and SetBoolAt.
void Animator::SetFloatAt(int i, float value) {
    if (i < 0)
        return;
    if (!Finite(value)) {
        WarnOnce("non-finite value for", m_controller->Parameters()[static_cast<size_t>(i)].name);
        return;
    }
    m_params[static_cast<size_t>(i)].f = value;
    // A direct set also stops any damping in progress; otherwise the next damped call would start
    // with the speed left over from before the jump.
    m_params[static_cast<size_t>(i)].velocity = 0.0f;
}

// Moves the parameter one step toward the value and keeps the speed in the parameter between
// calls, so it has to be called each frame until the value is reached.
void Animator::DampFloatAt(int i, float value, float dampTime, float deltaTime) {
    if (i < 0)
        return;
    // Written as a negation so that a NaN damp time lands here as well and sets the value
    // directly, like a zero or negative one.
    if (!(dampTime > 0.0f)) {
        SetFloatAt(i, value);
        return;
    }
    if (!Finite(value) || !Finite(dampTime) || !Finite(deltaTime)) {
        WarnOnce("non-finite value for", m_controller->Parameters()[static_cast<size_t>(i)].name);
        return;
    }
    ParamValue& p = m_params[static_cast<size_t>(i)];
    p.f = SmoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
}

void Animator::SetFloat(std::string_view name, float value) {
    SetFloatAt(ParamIndex(HashName(name), name, EParameterType::FLOAT, true), value);
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    DampFloatAt(ParamIndex(HashName(name), name, EParameterType::FLOAT, true), value, dampTime,
                deltaTime);
}

void Animator::SetFloat(uint32_t hash, float value) {
    SetFloatAt(ParamIndex(hash, {}, EParameterType::FLOAT, true), value);
}

void Animator::SetFloat(uint32_t hash, float value, float dampTime, float deltaTime) {
    DampFloatAt(ParamIndex(hash, {}, EParameterType::FLOAT, true), value, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParamIndex(HashName(name), name, EParameterType::FLOAT, false);
    return i < 0 ? 0.0f : m_params[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParamIndex(HashName(name), name, EParameterType::INT, true);
    if (i >= 0)
        m_params[static_cast<size_t>(i)].i = value;
}

void Animator::SetFloat(const ParamName& name, float value) {
    SetFloatAt(ParamIndex(name.hash, name.name, EParameterType::FLOAT, true), value);
}

void Animator::SetFloat(const ParamName& name, float value, float dampTime, float deltaTime) {
    DampFloatAt(ParamIndex(name.hash, name.name, EParameterType::FLOAT, true), value, dampTime,
                deltaTime);
}

void Animator::SetInteger(const ParamName& name, int value) {
    const int i = ParamIndex(name.hash, name.name, EParameterType::INT, true);
    if (i >= 0)
        m_params[static_cast<size_t>(i)].i = value;
}

void Animator::SetBool(const ParamName& name, bool value) {
    SetBoolAt(ParamIndex(name.hash, name.name, EParameterType::BOOL, true), value);
}

void Animator::SetInteger(uint32_t hash, int value) {
    const int i = ParamIndex(hash, {}, EParameterType::INT, true);
    if (i >= 0)
        m_params[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParamIndex(HashName(name), name, EParameterType::INT, false);
    return i < 0 ? 0 : m_params[static_cast<size_t>(i)].i;
}

// Shared by bools and triggers, which both live in the b field. A trigger set here stays set
// across frames until a transition that tests it is taken or ResetTrigger clears it.
void Animator::SetBoolAt(int i, bool value) {
    if (i >= 0)
        m_params[static_cast<size_t>(i)].b = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetBoolAt(ParamIndex(HashName(name), name, EParameterType::BOOL, true), value);
}

void Animator::SetBool(uint32_t hash, bool value) {
    SetBoolAt(ParamIndex(hash, {}, EParameterType::BOOL, true), value);
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParamIndex(HashName(name), name, EParameterType::BOOL, false);
    return i >= 0 && m_params[static_cast<size_t>(i)].b;
}

void Animator::SetTrigger(std::string_view name) {
    SetBoolAt(ParamIndex(HashName(name), name, EParameterType::TRIGGER, true), true);
}

void Animator::SetTrigger(uint32_t hash) {
    SetBoolAt(ParamIndex(hash, {}, EParameterType::TRIGGER, true), true);
}

void Animator::ResetTrigger(std::string_view name) {
    SetBoolAt(ParamIndex(HashName(name), name, EParameterType::TRIGGER, true), false);
}

void Animator::ResetTrigger(uint32_t hash) {
    SetBoolAt(ParamIndex(hash, {}, EParameterType::TRIGGER, true), false);
}

// ---------------------------------------------------------------------------
// Layers and state information

int Animator::GetLayerCount() const {
    return static_cast<int>(m_layers.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    return m_controller ? m_controller->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= GetLayerCount())
        return 0.0f;
    return m_layers[static_cast<size_t>(layer)].weight;
}

// Here the weight scales only the layer's share of root motion. A layer at weight 0 still advances
// its time, fires events, runs behaviours and takes transitions.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= GetLayerCount()) {
        WarnOnce("layer index out of range", std::to_string(layer));
        return;
    }
    if (!Finite(weight))
        return;
    m_layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Negative speeds are kept and play the states backward; zero freezes their time. A non-finite
// speed is dropped and the old one stays.
void Animator::SetSpeed(float speed) {
    if (Finite(speed))
        m_speed = speed;
}

// The state's own speed, multiplied by a float parameter when the state names one. A parameter
// left at 0 therefore holds the state still.
float Animator::StateSpeed(const State& state) const {
    float s = state.speed;
    if (state.speedParameterIndex >= 0)
        s *= m_params[static_cast<size_t>(state.speedParameterIndex)].f;
    return s;
}

// Fills the first n entries of m_blend with weights that add up to 1. The buffer is shared by all
// trees, so the caller must use the result before evaluating another state. The tree needs at
// least one child and no more than Bind sized the buffer for.
void Animator::BlendWeights(const BlendTree& tree) const {
    const size_t n = tree.children.size();
    std::fill(m_blend.begin(), m_blend.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    if (n == 1) {
        m_blend[0] = 1.0f;
        return;
    }
    auto param = [&](size_t k) {
        const float v = m_params[static_cast<size_t>(tree.parameterIndices[k])].f;
        return Finite(v) ? v : 0.0f;
    };
    if (tree.type == EBlendTreeType::SIMPLE_1D) {
        const float p = param(0);
        const auto& c = tree.children;
        if (p <= c.front().threshold) {
            m_blend[0] = 1.0f;
            return;
        }
        if (p >= c.back().threshold) {
            m_blend[n - 1] = 1.0f;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const float a = c[i].threshold;
            const float b = c[i + 1].threshold;
            if (p >= a && p <= b) {
                // Linear split between the two neighbours. With thresholds 0, 2 and 6 and a
                // parameter of 3, w is (3 - 2) / (6 - 2) = 0.25, so the middle child gets 0.75 and
                // the last 0.25. Equal thresholds would divide by zero and give the lower child
                // everything instead.
                const float w = b > a ? (p - a) / (b - a) : 0.0f;
                m_blend[i] = 1.0f - w;
                m_blend[i + 1] = w;
                return;
            }
        }
        m_blend[0] = 1.0f;
        return;
    }
    // Gradient bands: each child's weight falls off toward every other child.
    const glm::vec2 p(param(0), param(1));
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 pi = tree.children[i].position;
        float w = 1.0f;
        for (size_t j = 0; j < n && w > 0.0f; ++j) {
            if (j == i)
                continue;
            const glm::vec2 d = tree.children[j].position - pi;
            // h is 1 at this child's own position and falls to 0 at the other child's. With
            // children at (0,0), (1,0) and (0,1) and the point (0.25, 0), the smallest h per child
            // is 0.75, 0.25 and 0, which already sums to 1.
            const float h = 1.0f - glm::dot(p - pi, d) / glm::dot(d, d);
            w = std::min(w, std::clamp(h, 0.0f, 1.0f));
        }
        m_blend[i] = w;
        total += w;
    }
    // The raw weights need not sum to 1, so they are scaled by their total. Should every weight be
    // 0, that division is impossible and the nearest child takes the full weight.
    if (total > 0.0f) {
        for (size_t i = 0; i < n; ++i) m_blend[i] /= total;
        return;
    }
    size_t nearest = 0;
    for (size_t i = 1; i < n; ++i) {
        if (glm::distance(p, tree.children[i].position) <
            glm::distance(p, tree.children[nearest].position))
            nearest = i;
    }
    m_blend[nearest] = 1.0f;
}

// Gives the length in seconds and, if asked, the root motion, both blended by weight for a tree.
// Children of 1 and 2 seconds at weights 0.75 and 0.25 give 1.25 seconds. The result changes with
// the blend parameters, so it is evaluated afresh on each call; the state's speed is not included.
float Animator::StateLength(const State& state, glm::vec3* rootMotion) const {
    if (!state.blendTree) {
        if (rootMotion)
            *rootMotion = state.rootMotion;
        return state.length;
    }
    const BlendTree& tree = *state.blendTree;
    BlendWeights(tree);
    float length = 0.0f;
    glm::vec3 motion(0.0f);
    for (size_t i = 0; i < tree.children.size(); ++i) {
        length += m_blend[i] * tree.children[i].length;
        motion += m_blend[i] * tree.children[i].rootMotion;
    }
    if (rootMotion)
        *rootMotion = motion;
    // A blended length of zero would be useless as a divisor in AdvancePlay, so the first child's
    // length stands in.
    return length > 0.0f ? length : tree.children.front().length;
}

AnimatorStateInfo Animator::Info(int layer, const StatePlay& play) const {
    AnimatorStateInfo info;
    if (!m_controller || play.state < 0)
        return info;
    const State& s =
        m_controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
    info.controller = m_controller;
    info.name = s.name;
    info.tag = s.tag;
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    // This time is not wrapped: in a loop it counts whole passes, so 2.25 means a quarter of the
    // way into the third pass.
    info.normalizedTime = play.time;
    info.length = StateLength(s, nullptr);
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameterIndex >= 0 ? m_params[static_cast<size_t>(s.speedParameterIndex)].f : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount())
        return {};
    return Info(layer, m_layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // Outside a fade there is no next state, and the caller gets an empty info that matches no
    // name or tag.
    if (layer < 0 || layer >= GetLayerCount() || !m_layers[static_cast<size_t>(layer)].inTransition)
        return {};
    return Info(layer, m_layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < GetLayerCount() &&
           m_layers[static_cast<size_t>(layer)].inTransition;
}

// ---------------------------------------------------------------------------
// Play and cross-fade

int Animator::ResolveLayer(std::string_view state, int layer, int* stateIndex) const {
    if (!m_controller)
        return -1;
    const auto& layers = m_controller->Layers();
    // "<Layer>.<State>" names its layer.
    if (const auto dot = state.find('.'); dot != std::string_view::npos && layer < 0) {
        const int l = m_controller->FindLayer(state.substr(0, dot));
        if (l >= 0) {
            *stateIndex = layers[static_cast<size_t>(l)].FindState(state.substr(dot + 1));
            if (*stateIndex >= 0)
                return l;
        }
    }
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        if (layer >= 0 && l != layer)
            continue;
        *stateIndex = layers[static_cast<size_t>(l)].FindState(state);
        if (*stateIndex >= 0)
            return l;
    }
    return -1;
}

int Animator::ResolveLayer(uint32_t hash, int layer, int* stateIndex) const {
    if (!m_controller)
        return -1;
    const auto& layers = m_controller->Layers();
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        if (layer >= 0 && l != layer)
            continue;
        *stateIndex = layers[static_cast<size_t>(l)].FindStateByHash(hash);
        if (*stateIndex >= 0)
            return l;
    }
    return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = -1;
    const int l = ResolveLayer(state, layer, &s);
    if (l < 0) {
        WarnOnce("Play of an unknown state", state);
        return;
    }
    PlayAt(l, s, normalizedTime);
}

void Animator::Play(uint32_t stateHash, int layer, float normalizedTime) {
    int s = -1;
    const int l = ResolveLayer(stateHash, layer, &s);
    if (l < 0) {
        WarnOnce("Play of an unknown state hash", std::to_string(stateHash));
        return;
    }
    PlayAt(l, s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    int s = -1;
    const int l = ResolveLayer(state, layer, &s);
    if (l < 0) {
        WarnOnce("CrossFade to an unknown state", state);
        return;
    }
    const LayerRun& run = m_layers[static_cast<size_t>(l)];
    const State& from = m_controller->Layers()[static_cast<size_t>(l)]
                            .states[static_cast<size_t>(run.current.state)];
    // The duration is a fraction of the current state's length: 0.25 of a 2 second state fades for
    // 0.5 seconds. A non-finite value becomes 0, which switches at once.
    const float d = Finite(normalizedDuration) ? normalizedDuration : 0.0f;
    FadeTo(l, s, d * StateLength(from, nullptr), normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTimeOffset) {
    int s = -1;
    const int l = ResolveLayer(state, layer, &s);
    if (l < 0) {
        WarnOnce("CrossFade to an unknown state", state);
        return;
    }
    FadeTo(l, s, Finite(seconds) ? seconds : 0.0f, normalizedTimeOffset);
}

// Switches a layer without a fade. The new state is written in full before any callback runs, so a
// callback that plays something else is not overwritten afterwards, and the generation taken here
// tells whether that happened.
void Animator::PlayAt(int layer, int state, float normalizedTime) {
    if (m_callbackDepth > K_MAX_CALLBACK_DEPTH) {
        WarnOnce("Play nested too deep in state callbacks, refused at layer",
                 std::to_string(layer));
        return;
    }
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    const StatePlay oldCurrent = run.current;
    const StatePlay oldNext = run.next;
    const bool wasFading = run.inTransition;
    const bool hadEntered = !run.pendingEnter;
    run.current = StatePlay{};
    run.current.state = state;
    run.current.time = run.current.prevTime = Finite(normalizedTime) ? normalizedTime : 0.0f;
    run.next = StatePlay{};
    run.inTransition = false;
    run.pendingEnter = false;
    run.fadeElapsed = run.fadeDuration = 0.0f;
    const uint32_t generation = ++run.generation;
    // Exit callbacks go only to states that were entered. A pending default state never got its
    // enter call, while during a fade both the source and the target did.
    if (hadEntered) {
        if (!CallBehaviours(ECallback::EXIT, layer, oldCurrent, generation))
            return;
        if (wasFading && !CallBehaviours(ECallback::EXIT, layer, oldNext, generation))
            return;
    }
    CallBehaviours(ECallback::ENTER, layer, run.current, generation);
}

void Animator::FadeTo(int layer, int state, float seconds, float offset) {
    if (m_callbackDepth > K_MAX_CALLBACK_DEPTH) {
        WarnOnce("CrossFade nested too deep in state callbacks, refused at layer",
                 std::to_string(layer));
        return;
    }
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    if (run.pendingEnter) {
        // The current state never started: nothing to fade from.
        if (!(seconds > 0.0f)) {
            PlayAt(layer, state, offset);
            return;
        }
        const uint32_t generation = ++run.generation;
        run.pendingEnter = false;
        // For a real fade the pending state serves as the source, so it must be entered first; its
        // exit follows when the fade ends.
        if (!CallBehaviours(ECallback::ENTER, layer, run.current, generation))
            return;
    }
    if (run.inTransition) {
        const uint32_t bind = m_bindGeneration;
        const uint32_t generation = run.generation;
        // Only one fade runs at a time. A cross-fade to C while A fades to B completes first: A
        // exits, B becomes current, and then B fades to C.
        FinishFade(layer);
        // FinishFade raises the generation by exactly one, so any other value means that an exit
        // callback started something itself, and its choice stands.
        if (!SameLayer(layer, generation + 1, bind))
            return;  // a callback took the layer elsewhere
    }
    StartFade(layer, state, seconds, Finite(offset) ? offset : 0.0f);
}

// Makes the state the layer's fade target and enters it right away, so source and target are both
// active until FinishFade. The caller must have finished any earlier fade.
void Animator::StartFade(int layer, int state, float seconds, float offset) {
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    run.next = StatePlay{};
    run.next.state = state;
    run.next.time = run.next.prevTime = offset;
    run.inTransition = true;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = std::max(0.0f, seconds);
    const uint32_t generation = ++run.generation;
    if (!CallBehaviours(ECallback::ENTER, layer, run.next, generation))
        return;
    // With no duration the fade ends within this call. The target is then entered before the
    // source exits, the reverse of the order in PlayAt.
    if (!(run.fadeDuration > 0.0f))
        FinishFade(layer);
}

// Promotes the target to current with the time it has reached; it was entered in StartFade, so
// only the source's exit is left to call. The generation goes up by exactly one, and callers rely
// on that.
void Animator::FinishFade(int layer) {
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    if (!run.inTransition)
        return;
    const StatePlay source = run.current;
    run.current = run.next;
    run.next = StatePlay{};
    run.inTransition = false;
    run.fadeElapsed = run.fadeDuration = 0.0f;
    const uint32_t generation = ++run.generation;
    CallBehaviours(ECallback::EXIT, layer, source, generation);
}

// ---------------------------------------------------------------------------
// The update

bool Animator::Intact(int layer, uint32_t generation, uint32_t bindGeneration) const {
    return Live() && IsEnabled() && m_bindGeneration == bindGeneration && layer < GetLayerCount() &&
           m_layers[static_cast<size_t>(layer)].generation == generation;
}

// The looser check for Play and fades, which finish their callbacks even on a disabled animator.
bool Animator::SameLayer(int layer, uint32_t generation, uint32_t bindGeneration) const {
    return IsAlive() && m_bindGeneration == bindGeneration && layer < GetLayerCount() &&
           m_layers[static_cast<size_t>(layer)].generation == generation;
}

// Runs one kind of callback on the behaviours of a state and returns whether the layer is still in
// the given generation. On false the caller must drop its layer references. The play argument is
// read only before the first callback, so it may refer into m_layers.
bool Animator::CallBehaviours(ECallback kind, int layer, const StatePlay& play,
                              uint32_t generation) {
    if (play.state < 0 || static_cast<size_t>(layer) >= m_behaviourRanges.size())
        return true;
    const auto [begin, end] =
        m_behaviourRanges[static_cast<size_t>(layer)][static_cast<size_t>(play.state)];
    if (begin == end)
        return true;
    const uint32_t bind = m_bindGeneration;
    const AnimatorStateInfo info = Info(layer, play);
    ++m_callbackDepth;
    bool same = true;
    for (int i = begin; i < end; ++i) {
        StateMachineBehaviour* b = m_behaviours[static_cast<size_t>(i)].behaviour.get();
        try {
            switch (kind) {
                case ECallback::ENTER:
                    b->OnStateEnter(*this, info, layer);
                    break;
                case ECallback::UPDATE:
                    b->OnStateUpdate(*this, info, layer);
                    break;
                case ECallback::EXIT:
                    b->OnStateExit(*this, info, layer);
                    break;
            }
        } catch (const std::exception& e) {
            // A throwing behaviour is logged and counts as having run; the remaining behaviours
            // still get their call.
            Log::Error(K_TAG,
                       "state behaviour on \"" + std::string(info.name) + "\" threw: " + e.what());
        } catch (...) {
            Log::Error(K_TAG, "state behaviour on \"" + std::string(info.name) + "\" threw");
        }
        // A swapped controller took these behaviours away.
        if (m_bindGeneration != bind || !IsAlive()) {
            same = false;
            break;
        }
        // The state left still tells all its behaviours; the others stop
        // once the layer has moved on.
        if (!SameLayer(layer, generation, bind)) {
            same = false;
            if (kind != ECallback::EXIT)
                break;
        }
    }
    // Only the outermost call empties m_retired, because behaviours further up the stack may still
    // be executing.
    if (--m_callbackDepth == 0)
        m_retired.clear();
    return same;
}

// Fires the events whose time lies between from and to, in playing order, and returns false as
// soon as a receiver moved the layer, dropping the rest. In a loop from 0.9 to 1.2, an event at
// 0.1 fires at 1 + 0.1 in pass 1, while its time in pass 0 lies before the span.
bool Animator::FireEvents(int layer, const StatePlay& play, float from, float to, bool inclusive,
                          uint32_t generation) {
    const State& state =
        m_controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
    if (state.events.empty() || from == to)
        return true;
    const uint32_t bind = m_bindGeneration;
    AnimationEvent ev;
    ev.layerIndex = layer;
    ev.stateFullPathHash = state.fullPathHash;
    ev.animator = this;
    // Copies of the controller keep the events readable if a receiver swaps it.
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    auto fire = [&](const ClipEvent& e) {
        ev.function = e.function;
        ev.stringParameter = e.stringParameter;
        ev.intParameter = e.intParameter;
        ev.floatParameter = e.floatParameter;
        ev.time = e.time;
        if (!AnimationEvents::Dispatch(GetGameObject(), ev, e.functionHash))
            WarnOnce("no receiver for animation event", e.function);
        return Intact(layer, generation, bind);
    };
    const bool forward = to > from;
    const double lo = forward ? from : to;
    const double hi = forward ? to : from;
    // A state that does not loop has the single pass 0, even when its time runs beyond 1, so its
    // events do not repeat.
    double firstPass = state.loop ? std::floor(lo) : 0.0;
    const double lastPass = state.loop ? std::floor(hi) : 0.0;
    // A span from pass 0 to pass 5000 is cut to passes 4000 through 5000.
    if (lastPass - firstPass > K_MAX_PASSES_PER_FRAME)
        firstPass = lastPass - K_MAX_PASSES_PER_FRAME;
    const size_t n = state.events.size();
    // In a span [lo, hi]: the end it starts from is excluded unless the
    // state just started there.
    auto inSpan = [&](double t) {
        // Consecutive frames share an end point. Excluding it at the start of a span keeps an
        // event that lies exactly on it from firing in both frames.
        if (forward)
            return (inclusive ? t >= lo : t > lo) && t <= hi;
        return (inclusive ? t <= hi : t < hi) && t >= lo;
    };
    if (forward) {
        for (double k = firstPass; k <= lastPass; k += 1.0) {
            for (size_t i = 0; i < n; ++i) {
                if (inSpan(k + state.events[i].time) && !fire(state.events[i]))
                    return false;
            }
        }
    } else {
        // Playing backward, passes and events are both walked from last to first, so receivers see
        // them in the order the playhead meets them.
        for (double k = lastPass; k >= firstPass; k -= 1.0) {
            for (size_t i = n; i-- > 0;) {
                if (inSpan(k + state.events[i].time) && !fire(state.events[i]))
                    return false;
            }
        }
    }
    return true;
}

// Moves one state's time by dt and fires the events passed. A 2 second state at speed 1 with a dt
// of 0.5 advances by 0.25. Returns false when a receiver changed the layer or stopped the
// animator.
bool Animator::AdvancePlay(int layer, StatePlay& play, float dt, uint32_t generation) {
    const State& state =
        m_controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
    const float length = StateLength(state, nullptr);
    const float delta = dt * StateSpeed(state) / length;
    // Set even when the time does not move, so that ExitTimeReached does not see last frame's
    // crossing again.
    play.prevTime = play.time;
    // A zero length makes the division infinite or NaN and leaves the time alone. Returning before
    // fresh is cleared means an event at the very start still fires once the state really moves.
    if (!Finite(delta) || delta == 0.0f)
        return true;
    const float from = play.time;
    float to = from + delta;
    // Played backward, a state that does not loop stops at its start. Going forward the time is
    // not capped at 1, so later exit times can still be reached.
    if (!state.loop && to < 0.0f)
        to = 0.0f;
    play.time = to;
    const bool inclusive = play.fresh;
    play.fresh = false;
    // play may move if a receiver changes the layer: pass copies.
    const StatePlay snapshot = play;
    return FireEvents(layer, snapshot, from, to, inclusive, generation);
}

bool Animator::ExitTimeReached(const Transition& t, const State& state,
                               const StatePlay& play) const {
    if (!t.hasExitTime)
        return true;
    const float e = t.exitTime;
    if (play.time >= e && (!state.loop || e >= 1.0f))
        return true;
    if (!state.loop)
        return false;
    // In loops the exit point comes back every pass.
    if (play.time - std::floor(play.time) >= e)
        return true;
    // Catches an exit point jumped over between two frames. With an exit time of 0.9, going from
    // 0.8 to 1.1 leaves a fraction of only 0.1, but floor(0.2) = 0 is greater than floor(-0.1) =
    // -1, so the crossing counts.
    return std::floor(play.time - e) > std::floor(play.prevTime - e);
}

// All conditions must hold, and an empty list holds, which is how a transition driven by exit time
// alone gets through.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const ParamValue& v = m_params[static_cast<size_t>(c.parameterIndex)];
        const EParameterType type =
            m_controller->Parameters()[static_cast<size_t>(c.parameterIndex)].type;
        const float value = type == EParameterType::INT ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case EConditionMode::IF:
                holds = v.b;
                break;
            case EConditionMode::IF_NOT:
                holds = !v.b;
                break;
            case EConditionMode::GREATER:
                holds = value > c.threshold;
                break;
            case EConditionMode::LESS:
                holds = value < c.threshold;
                break;
            case EConditionMode::EQUALS:
                // Equality uses the integer value, with the threshold cut to a whole number: a
                // threshold of 2.0 is compared as 2.
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case EConditionMode::NOT_EQUALS:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const Transition& t) {
    for (const Condition& c : t.conditions) {
        if (m_controller->Parameters()[static_cast<size_t>(c.parameterIndex)].type ==
            EParameterType::TRIGGER)
            m_params[static_cast<size_t>(c.parameterIndex)].b = false;
    }
}

// Starts at most one transition. Those from any state are tried before the current state's own,
// each list in order, and the first that fits wins. Returns whether one was started.
bool Animator::EvaluateTransitions(int layer) {
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    const Layer& def = m_controller->Layers()[static_cast<size_t>(layer)];
    const State& current = def.states[static_cast<size_t>(run.current.state)];
    const Transition* chosen = nullptr;
    for (const Transition& t : def.anyStateTransitions) {
        if (!t.canTransitionToSelf && t.toIndex == run.current.state)
            continue;
        if (ExitTimeReached(t, current, run.current) && ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const Transition& t : current.transitions) {
            if (ExitTimeReached(t, current, run.current) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen)
        return false;
    // Only the chosen transition uses up its triggers; those of the others stay set. It happens
    // before StartFade so that a trigger set again by an enter callback is not lost.
    ConsumeTriggers(*chosen);
    const float seconds =
        chosen->fixedDuration ? chosen->duration : chosen->duration * StateLength(current, nullptr);
    StartFade(layer, chosen->toIndex, seconds, chosen->offset);
    return true;
}

// One frame of a layer: pending enter, time and events, update callbacks, fade, transitions. The
// run pointer is used again only after a check that the bind generation is unchanged, as a rebuilt
// m_layers would leave it dangling.
void Animator::AdvanceLayer(int layer, float dt) {
    const uint32_t bind = m_bindGeneration;
    LayerRun* run = &m_layers[static_cast<size_t>(layer)];
    if (run->pendingEnter) {
        run->pendingEnter = false;
        const uint32_t g = ++run->generation;
        if (!CallBehaviours(ECallback::ENTER, layer, run->current, g) || !Intact(layer, g, bind))
            return;
    }
    const uint32_t g = run->generation;
    if (!AdvancePlay(layer, run->current, dt, g))
        return;
    if (run->inTransition && !AdvancePlay(layer, run->next, dt, g))
        return;
    if (!CallBehaviours(ECallback::UPDATE, layer, run->current, g) || !Intact(layer, g, bind))
        return;
    if (run->inTransition &&
        (!CallBehaviours(ECallback::UPDATE, layer, run->next, g) || !Intact(layer, g, bind)))
        return;
    if (run->inTransition) {
        // The absolute value lets a fade finish even when the animator plays backward.
        run->fadeElapsed += std::fabs(dt);
        if (run->fadeElapsed >= run->fadeDuration) {
            FinishFade(layer);
            // FinishFade accounts for the one step from g to g + 1; a further step means the exit
            // callback moved the layer.
            if (!Intact(layer, g + 1, bind))
                return;
        }
    }
    // Transitions are not looked at during a fade, so a running fade can be cut short only by Play
    // or CrossFade. In the frame a fade ends, the new current state is evaluated straight away.
    if (!run->inTransition)
        EvaluateTransitions(layer);
}

// One frame of the whole animator. The motion values are cleared before any early return, so a
// frame that is skipped or broken off reports no movement rather than last frame's.
void Animator::Advance(float seconds) {
    m_deltaPosition = glm::vec3(0.0f);
    m_velocity = glm::vec3(0.0f);
    if (!Live() || !Finite(seconds))
        return;
    const float dt = seconds * m_speed;
    // Keeps the controller alive through the frame even if a callback swaps it, since states and
    // layers are used by reference.
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    const uint32_t bind = m_bindGeneration;
    // Root motion over the frame, from the states as the frame begins.
    glm::vec3 velocity(0.0f);
    for (size_t l = 0; l < m_layers.size(); ++l) {
        const LayerRun& run = m_layers[l];
        if (!(run.weight > 0.0f))
            continue;
        const auto& states = keep->Layers()[l].states;
        auto stateVelocity = [&](const StatePlay& play) {
            const State& s = states[static_cast<size_t>(play.state)];
            glm::vec3 v;
            StateLength(s, &v);
            // A finished state that does not loop holds its last pose and must not go on pushing
            // the object.
            if (!s.loop && play.time >= 1.0f)
                return glm::vec3(0.0f);
            return v * StateSpeed(s);
        };
        glm::vec3 v = stateVelocity(run.current);
        if (run.inTransition) {
            const float w = run.fadeDuration > 0.0f
                                ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f)
                                : 1.0f;
            // The motion is blended by how far the fade has come: 0.1 of 0.4 seconds gives the
            // target a share of 0.25.
            v = glm::mix(v, stateVelocity(run.next), w);
        }
        // Layers add up without being normalized, so two layers at weight 1 contribute both of
        // their velocities in full.
        velocity += run.weight * v;
    }
    for (int l = 0; l < GetLayerCount(); ++l) {
        AdvanceLayer(l, dt);
        // Breaking off here also leaves out this frame's root motion and IK, as the velocity was
        // taken from states that may no longer apply.
        if (!Live() || !IsEnabled() || m_bindGeneration != bind)
            return;
    }
    // m_velocity stays in the object's own axes and is per second, while m_deltaPosition is the
    // step of this frame turned by the object's rotation. The latter is set even with root motion
    // switched off, so other code can apply it.
    m_velocity = velocity * m_speed;
    const glm::vec3 local = velocity * dt;
    if (local != glm::vec3(0.0f)) {
        Transform& transform = GetTransform();
        m_deltaPosition = transform.GetRotation() * local;
        if (m_applyRootMotion)
            transform.SetPosition(transform.GetPosition() + m_deltaPosition);
    }
    RunIKPasses(bind);
}

// ---------------------------------------------------------------------------
// Inverse kinematics

bool Animator::RunIKPasses(uint32_t bind) {
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    const auto& layers = keep->Layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layers[l].ikPass)
            continue;
        // Taken afresh each pass: a callback may add or destroy components.
        for (const Ref<Component>& component : GetGameObject().GetComponents<Component>()) {
            Component* c = component.Get();
            auto* receiver = ComponentCast<IAnimatorIK>(c);
            if (!receiver || !c->IsEnabled() || c->IsPendingDestroy())
                continue;
            // Counting this as a callback makes a controller swapped from within OnAnimatorIK
            // retire its behaviours, and lets the nesting limit of Play count this call.
            ++m_callbackDepth;
            try {
                receiver->OnAnimatorIK(static_cast<int>(l));
            } catch (const std::exception& e) {
                Log::Error(K_TAG, "IK pass of layer " + std::to_string(l) + " threw: " + e.what());
            } catch (...) {
                Log::Error(K_TAG, "IK pass of layer " + std::to_string(l) + " threw");
            }
            if (--m_callbackDepth == 0)
                m_retired.clear();
            if (!Live() || !IsEnabled() || m_bindGeneration != bind)
                return false;
        }
    }
    return true;
}

// The writing side warns about a goal outside the table, whereas the const overload below returns
// null quietly and its getters fall back to neutral values.
Animator::IKGoal* Animator::Goal(EAvatarIKGoal goal) {
    const int i = static_cast<int>(goal);
    if (i < 0 || i >= kIKGoals) {
        WarnOnce("unknown IK goal", std::to_string(i));
        return nullptr;
    }
    return &m_goals[i];
}

const Animator::IKGoal* Animator::Goal(EAvatarIKGoal goal) const {
    const int i = static_cast<int>(goal);
    return i >= 0 && i < kIKGoals ? &m_goals[i] : nullptr;
}

// Clamps into 0 to 1, so 1.5 is stored as 1. A non-finite weight leaves the target as it was and
// returns false.
bool Animator::Weight(float weight, std::string_view what, float* out) const {
    if (!Finite(weight)) {
        WarnOnce("non-finite IK weight ignored for", what);
        return false;
    }
    *out = std::clamp(weight, 0.0f, 1.0f);
    return true;
}

// Look-at and goal values persist from frame to frame, and neither Bind nor Rebind resets them, so
// a receiver that is done with a target has to set its weight back to 0.
void Animator::SetLookAtPosition(const glm::vec3& position) {
    if (!Finite(position.x) || !Finite(position.y) || !Finite(position.z)) {
        WarnOnce("non-finite IK target ignored for", "look at");
        return;
    }
    m_lookAt.position = position;
}

void Animator::SetLookAtWeight(float weight) {
    Weight(weight, "look at", &m_lookAt.weight);
}

void Animator::SetIKPosition(EAvatarIKGoal goal, const glm::vec3& position) {
    IKGoal* g = Goal(goal);
    if (!g)
        return;
    if (!Finite(position.x) || !Finite(position.y) || !Finite(position.z)) {
        WarnOnce("non-finite IK target ignored for goal", std::to_string(static_cast<int>(goal)));
        return;
    }
    g->position = position;
}

void Animator::SetIKRotation(EAvatarIKGoal goal, const glm::quat& rotation) {
    IKGoal* g = Goal(goal);
    if (!g)
        return;
    // Stored rotations have unit length: (2, 0, 0, 0) is kept as (1, 0, 0, 0). A quaternion of
    // nearly zero length has no direction to keep, so it is refused and the old rotation stays.
    const float length = glm::length(rotation);
    if (!Finite(length) || length < 1e-6f) {
        WarnOnce("unusable IK rotation ignored for goal", std::to_string(static_cast<int>(goal)));
        return;
    }
    g->rotation = rotation / length;
}

void Animator::SetIKPositionWeight(EAvatarIKGoal goal, float weight) {
    if (IKGoal* g = Goal(goal))
        Weight(weight, "goal position", &g->positionWeight);
}

void Animator::SetIKRotationWeight(EAvatarIKGoal goal, float weight) {
    if (IKGoal* g = Goal(goal))
        Weight(weight, "goal rotation", &g->rotationWeight);
}

glm::vec3 Animator::GetIKPosition(EAvatarIKGoal goal) const {
    const IKGoal* g = Goal(goal);
    return g ? g->position : glm::vec3(0.0f);
}

glm::quat Animator::GetIKRotation(EAvatarIKGoal goal) const {
    const IKGoal* g = Goal(goal);
    // For an unknown goal this is the identity rotation; glm takes w first.
    return g ? g->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float Animator::GetIKPositionWeight(EAvatarIKGoal goal) const {
    const IKGoal* g = Goal(goal);
    return g ? g->positionWeight : 0.0f;
}

float Animator::GetIKRotationWeight(EAvatarIKGoal goal) const {
    const IKGoal* g = Goal(goal);
    return g ? g->rotationWeight : 0.0f;
}

}  // namespace Platform::Anim
