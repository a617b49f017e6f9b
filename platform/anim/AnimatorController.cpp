/*
 * Reads animator controllers from JSON text and hands them out as shared, read-only assets. Parse
 * builds an empty controller and lets ControllerReader fill it: parameters come first, then layers
 * with their states, then transitions, because later parts are resolved to indices into earlier
 * ones. A problem in the document is thrown as an exception with the element's path, and Parse
 * turns it into one logged error and a null result, so a half-filled controller is not returned.
 * Load and LoadAsync put a cache in front of Parse, keyed by the resolved file path, and both
 * store successful results there.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Platform::Anim {

namespace {

constexpr const char* K_TAG = "Animator";

using Json = nlohmann::json;

// Thrown inside the reader only; Parse turns it into a logged refusal.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The map is built on the first call, after EnsureSystem has run; keep that order. Callers get the
// map by reference, so changes made through it are seen by both loaders and by ClearCache.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    Internal::EnsureSystem();
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

}  // namespace

// The names are spelled as the "type" strings ReadParameters accepts, so a refusal quotes the word
// used in the asset. "?" is reached by a value outside the enum.
const char* ParameterTypeName(EParameterType type) {
    switch (type) {
        case EParameterType::FLOAT:
            return "float";
        case EParameterType::INT:
            return "int";
        case EParameterType::BOOL:
            return "bool";
        case EParameterType::TRIGGER:
            return "trigger";
    }
    return "?";
}

// These spellings match the mode table in ReadCondition; a new mode has to be added in both
// places.
const char* ConditionModeName(EConditionMode mode) {
    switch (mode) {
        case EConditionMode::IF:
            return "if";
        case EConditionMode::IF_NOT:
            return "ifNot";
        case EConditionMode::GREATER:
            return "greater";
        case EConditionMode::LESS:
            return "less";
        case EConditionMode::EQUALS:
            return "equals";
        case EConditionMode::NOT_EQUALS:
            return "notEquals";
    }
    return "?";
}

// Exact, case-sensitive match that gives the position in states, or -1. The reader also calls it
// on a layer still being built, to refuse duplicate names and to resolve transition targets.
int Layer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName)
            return static_cast<int>(i);
    }
    return -1;
}

// Accepts the hash of either the short name or "<Layer>.<State>". Hash 0 stands for no state and
// is turned away before the search; otherwise the first match in asset order wins.
int Layer::FindStateByHash(uint32_t hash) const {
    if (hash == 0)
        return -1;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].fullPathHash == hash || states[i].nameHash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// The name is compared after the hash lookup because an undeclared name may hash like a declared
// one; without the check it would read as that other parameter.
int AnimatorController::FindParameter(std::string_view name) const {
    const int index = FindParameterByHash(HashName(name));
    if (index >= 0 && m_parameters[static_cast<size_t>(index)].name == name)
        return index;
    return -1;
}

// Needs m_parameterByHash sorted, which ReadParameters does as its last step. The result is an
// index into m_parameters, which keeps the asset's order.
int AnimatorController::FindParameterByHash(uint32_t hash) const {
    // Pairs compare by hash, then index. As real indices start at 0, {hash, -1} sorts just before
    // the wanted entry. With {5, 2} and {9, 0}, a search for 9 looks for {9, -1}, lands on {9, 0}
    // and returns 0; a search for 7 also lands on {9, 0}, and the hash test below turns it into
    // -1.
    auto it = std::lower_bound(m_parameterByHash.begin(), m_parameterByHash.end(),
                               std::pair<uint32_t, int>{hash, -1});
    if (it == m_parameterByHash.end() || it->first != hash)
        return -1;
    return it->second;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Reads one controller document; every refusal names the element's path.
struct ControllerReader {
    // The controller being filled, owned by the caller. It must outlive the reader, and after a
    // throw it is left partly filled, so the caller has to drop it.
    AnimatorController& out;

    // Being noreturn, it lets callers go on after a failed check without an else branch: code
    // below a Fail may rely on the tested condition.
    [[noreturn]] static void Fail(const std::string& path, const std::string& why) {
        throw AssetError(path + ": " + why);
    }

    // An explicit null counts as a missing member, so "tag": null takes the fallback and a
    // required member set to null is refused. The pointer leads into the parsed document and is
    // valid as long as that document lives.
    static const Json* Member(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }

    // The fallback covers absence, not a wrong type: an optional member that holds a number is
    // still refused. An empty string passes here, so callers that need text test for it
    // themselves.
    static std::string String(const Json& object, const char* key, const std::string& path,
                              bool required, std::string fallback = {}) {
        const Json* v = Member(object, key);
        if (!v) {
            if (required)
                Fail(path, std::string("missing \"") + key + "\"");
            return fallback;
        }
        if (!v->is_string())
            Fail(path + "." + key, "not a string");
        return v->get<std::string>();
    }

    static float Number(const Json& object, const char* key, const std::string& path, bool required,
                        float fallback = 0.0f) {
        const Json* v = Member(object, key);
        if (!v) {
            if (required)
                Fail(path, std::string("missing \"") + key + "\"");
            return fallback;
        }
        if (!v->is_number())
            Fail(path + "." + key, "not a number");
        const double d = v->get<double>();
        // Tested as a double, before narrowing. The 1e9 bound also keeps the casts to int made by
        // callers in range, since a 32-bit int reaches about 2.1e9.
        if (!std::isfinite(d) || std::fabs(d) > 1e9)
            Fail(path + "." + key, "not a finite number");
        return static_cast<float>(d);
    }

    // Takes JSON true and false alone; 0 and 1 are refused rather than converted. Absence gives
    // the fallback, so no bool is mandatory.
    static bool Bool(const Json& object, const char* key, const std::string& path, bool fallback) {
        const Json* v = Member(object, key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            Fail(path + "." + key, "not a bool");
        return v->get<bool>();
    }

    static const Json& Array(const Json& object, const char* key, const std::string& path,
                             bool required) {
        // Static because the function returns a reference: a missing optional list must still
        // refer to something that outlives the call. Callers can then loop over the result without
        // a null test.
        static const Json empty = Json::array();
        const Json* v = Member(object, key);
        if (!v) {
            // Required means present, not filled. Lists that need an element, such as layers,
            // states and blend children, are tested for emptiness by the caller.
            if (required)
                Fail(path, std::string("missing \"") + key + "\"");
            return empty;
        }
        if (!v->is_array())
            Fail(path + "." + key, "not an array");
        return *v;
    }

    // A missing vector means no motion, all zeros. One that is present needs exactly three
    // numbers, each finite and at most 1e6 in size.
    static glm::vec3 Vec3(const Json& object, const char* key, const std::string& path) {
        const Json* v = Member(object, key);
        if (!v)
            return {0.0f, 0.0f, 0.0f};
        if (!v->is_array() || v->size() != 3)
            Fail(path + "." + key, "not an array of 3 numbers");
        glm::vec3 out;
        for (int i = 0; i < 3; ++i) {
            const Json& c = (*v)[static_cast<size_t>(i)];
            if (!c.is_number() || !std::isfinite(c.get<double>()) ||
                std::fabs(c.get<double>()) > 1e6)
                Fail(path + "." + key, "not an array of 3 finite numbers");
            out[i] = c.get<float>();
        }
        return out;
    }

    // Called before an element's members are read, so that a wrong element is reported as "not an
    // object" and not as a missing member.
    static void CheckObject(const Json& v, const std::string& path) {
        if (!v.is_object())
            Fail(path, "not an object");
    }

    // For elements that other parts refer to by name: the member has to be present and not empty.
    // The text is kept as written, with no trimming.
    static std::string Name(const Json& object, const std::string& path) {
        std::string name = String(object, "name", path, true);
        if (name.empty())
            Fail(path + ".name", "empty");
        return name;
    }

    // Has to finish before any layer is read, as conditions, speed parameters and blend trees look
    // parameters up through the table it builds.
    void ReadParameters(const Json& root) {
        const Json& list = Array(root, "parameters", "", false);
        std::set<std::string, std::less<>> names;
        std::map<uint32_t, std::string> hashes;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = "parameters[" + std::to_string(i) + "]";
            const Json& p = list[i];
            CheckObject(p, path);
            ParameterDef def;
            def.name = Name(p, path);
            if (!names.insert(def.name).second)
                Fail(path, "duplicate parameter \"" + def.name + "\"");
            def.hash = HashName(def.name);
            // Equal names were refused above, so a clash here means two different names with one
            // hash. Lookups by hash could not tell them apart, so the asset is refused instead of
            // one parameter shadowing the other.
            if (auto [it, fresh] = hashes.emplace(def.hash, def.name); !fresh)
                Fail(path, "parameter \"" + def.name + "\" hashes like \"" + it->second + "\"");
            const std::string type = String(p, "type", path, true);
            if (type == "float") {
                def.type = EParameterType::FLOAT;
                def.defaultFloat = Number(p, "default", path, false);
            } else if (type == "int") {
                def.type = EParameterType::INT;
                const float d = Number(p, "default", path, false);
                // Number yields a float, so wholeness is tested by hand: 3.0 is accepted as 3,
                // while 2.5 is refused rather than cut to 2.
                if (d != std::floor(d))
                    Fail(path + ".default", "not a whole number");
                def.defaultInt = static_cast<int>(d);
            } else if (type == "bool") {
                def.type = EParameterType::BOOL;
                def.defaultBool = Bool(p, "default", path, false);
            } else if (type == "trigger") {
                def.type = EParameterType::TRIGGER;
                // A trigger's default shares the bool field, so an asset may declare a trigger
                // that starts out set.
                def.defaultBool = Bool(p, "default", path, false);
            } else {
                Fail(path + ".type", "unknown parameter type \"" + type + "\"");
            }
            // The size is read before the push_back below, so it equals the index this definition
            // is about to get. Swapping the two lines would make each entry point one too far.
            out.m_parameterByHash.emplace_back(def.hash, static_cast<int>(out.m_parameters.size()));
            out.m_parameters.push_back(std::move(def));
        }
        // FindParameterByHash does a binary search, so lookups are valid from this point on and
        // not inside the loop above. That is why duplicates are tracked in separate local
        // containers.
        std::sort(out.m_parameterByHash.begin(), out.m_parameterByHash.end());
    }

    // A float parameter by name, for speeds and blend trees.
    int FloatParameter(const std::string& name, const std::string& path) const {
        const int index = out.FindParameter(name);
        if (index < 0)
            Fail(path, "undeclared parameter \"" + name + "\"");
        // Refusing other types here means the indices stored for speeds and blend trees lead to
        // float parameters, with no need to test the type again when they are used.
        if (out.m_parameters[static_cast<size_t>(index)].type != EParameterType::FLOAT)
            Fail(path, "parameter \"" + name + "\" is not a float");
        return index;
    }

    // Resolves the parameter first, because its type decides which modes are legal and whether the
    // threshold must be whole.
    Condition ReadCondition(const Json& c, const std::string& path) const {
        CheckObject(c, path);
        Condition cond;
        cond.parameter = String(c, "parameter", path, true);
        cond.parameterIndex = out.FindParameter(cond.parameter);
        if (cond.parameterIndex < 0)
            Fail(path, "undeclared parameter \"" + cond.parameter + "\"");
        const std::string mode = String(c, "mode", path, true);
        static const std::pair<const char*, EConditionMode> modes[] = {
            {"if", EConditionMode::IF},           {"ifNot", EConditionMode::IF_NOT},
            {"greater", EConditionMode::GREATER}, {"less", EConditionMode::LESS},
            {"equals", EConditionMode::EQUALS},   {"notEquals", EConditionMode::NOT_EQUALS}};
        bool known = false;
        for (const auto& [name, value] : modes) {
            if (mode == name) {
                cond.mode = value;
                known = true;
            }
        }
        if (!known)
            Fail(path + ".mode", "unknown mode \"" + mode + "\"");
        const EParameterType type = out.m_parameters[static_cast<size_t>(cond.parameterIndex)].type;
        bool fits = false;
        // Bools take if and ifNot, triggers just if, ints the four comparisons. Floats get greater
        // and less but no equality test, so "equals" on a float refuses the asset.
        switch (type) {
            case EParameterType::BOOL:
                fits = cond.mode == EConditionMode::IF || cond.mode == EConditionMode::IF_NOT;
                break;
            case EParameterType::TRIGGER:
                fits = cond.mode == EConditionMode::IF;
                break;
            case EParameterType::FLOAT:
                fits = cond.mode == EConditionMode::GREATER || cond.mode == EConditionMode::LESS;
                break;
            case EParameterType::INT:
                fits = cond.mode == EConditionMode::GREATER || cond.mode == EConditionMode::LESS ||
                       cond.mode == EConditionMode::EQUALS ||
                       cond.mode == EConditionMode::NOT_EQUALS;
                break;
        }
        if (!fits)
            Fail(path + ".mode", "\"" + mode + "\" does not apply to the " +
                                     ParameterTypeName(type) + " \"" + cond.parameter + "\"");
        // The four comparing modes must state a threshold; it has no default. For if and ifNot a
        // threshold in the asset is not read.
        if (cond.mode != EConditionMode::IF && cond.mode != EConditionMode::IF_NOT) {
            cond.threshold = Number(c, "threshold", path, true);
            // A whole number is demanded for ints, so "greater" than 2.5 has to be written as
            // greater than 2.
            if (type == EParameterType::INT && cond.threshold != std::floor(cond.threshold))
                Fail(path + ".threshold", "not a whole number for an int parameter");
        }
        return cond;
    }

    // The layer must already hold its full list of states. The target is looked up in that layer
    // alone, so a transition cannot lead into another layer, and the stored index holds because no
    // state is added or moved afterwards.
    Transition ReadTransition(const Json& t, const Layer& layer, const std::string& path) const {
        CheckObject(t, path);
        Transition tr;
        tr.to = String(t, "to", path, true);
        tr.toIndex = layer.FindState(tr.to);
        if (tr.toIndex < 0)
            Fail(path + ".to", "unknown state \"" + tr.to + "\" in layer \"" + layer.name + "\"");
        const Json& conditions = Array(t, "conditions", path, false);
        for (size_t i = 0; i < conditions.size(); ++i)
            tr.conditions.push_back(
                ReadCondition(conditions[i], path + ".conditions[" + std::to_string(i) + "]"));
        tr.hasExitTime = Bool(t, "hasExitTime", path, false);
        // Read and checked even when hasExitTime is false, so a negative value refuses the asset
        // either way. Unlike offset it has no upper limit of 1.
        tr.exitTime = Number(t, "exitTime", path, false, 1.0f);
        if (tr.exitTime < 0.0f)
            Fail(path + ".exitTime", "negative");
        tr.duration = Number(t, "duration", path, false, 0.1f);
        if (tr.duration < 0.0f)
            Fail(path + ".duration", "negative");
        // With neither member given, a transition gets a duration of 0.1 that is marked as fixed.
        tr.fixedDuration = Bool(t, "fixedDuration", path, true);
        tr.offset = Number(t, "offset", path, false, 0.0f);
        if (tr.offset < 0.0f || tr.offset > 1.0f)
            Fail(path + ".offset", "outside 0..1");
        tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", path, false);
        return tr;
    }

    // The tree's type settles both how many parameters it names and how its children are placed: a
    // threshold on one axis for "1d", a point for "2d".
    BlendTree ReadBlendTree(const Json& b, const std::string& path) const {
        CheckObject(b, path);
        BlendTree tree;
        const std::string type = String(b, "type", path, true);
        if (type == "1d") {
            tree.type = EBlendTreeType::SIMPLE_1D;
            tree.parameters.push_back(String(b, "parameter", path, true));
        } else if (type == "2d") {
            tree.type = EBlendTreeType::FREEFORM_2D;
            const Json& params = Array(b, "parameters", path, true);
            if (params.size() != 2 || !params[0].is_string() || !params[1].is_string())
                Fail(path + ".parameters", "not two parameter names");
            tree.parameters = {params[0].get<std::string>(), params[1].get<std::string>()};
        } else {
            Fail(path + ".type", "unknown blend tree type \"" + type + "\"");
        }
        // Keeps parameterIndices parallel to parameters: one entry for "1d", two for "2d", in the
        // order the asset names them.
        for (const auto& name : tree.parameters)
            tree.parameterIndices.push_back(FloatParameter(name, path));
        const Json& children = Array(b, "children", path, true);
        if (children.empty())
            Fail(path + ".children", "empty");
        for (size_t i = 0; i < children.size(); ++i) {
            const std::string cpath = path + ".children[" + std::to_string(i) + "]";
            const Json& c = children[i];
            CheckObject(c, cpath);
            BlendChild child;
            if (tree.type == EBlendTreeType::SIMPLE_1D) {
                child.threshold = Number(c, "threshold", cpath, true);
            } else {
                const Json* pos = Member(c, "position");
                if (!pos || !pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() ||
                    !(*pos)[1].is_number())
                    Fail(cpath + ".position", "not two numbers");
                child.position = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
                // Positions are not read through Number, so its 1e9 bound does not apply. The test
                // comes after narrowing, which catches a value such as 1e300 that is finite as a
                // double but not as a float.
                if (!std::isfinite(child.position.x) || !std::isfinite(child.position.y))
                    Fail(cpath + ".position", "not finite");
                // Two "2d" children may not sit on exactly the same point. There is no such rule
                // for "1d", where children may share a threshold.
                for (const auto& other : tree.children) {
                    if (other.position == child.position)
                        Fail(cpath + ".position", "shared with another child");
                }
            }
            child.length = Number(c, "length", cpath, true);
            // Tested on the narrowed float, so a tiny positive value such as 1e-60, which becomes
            // 0, is refused too.
            if (!(child.length > 0.0f))
                Fail(cpath + ".length", "not positive");
            child.rootMotion = Vec3(c, "rootMotion", cpath);
            tree.children.push_back(child);
        }
        // Thresholds 1, 0, 0.5 become 0, 0.5, 1, so the order of the children can differ from the
        // asset's. The sort is stable: children with one threshold keep their order. "2d" children
        // stay as listed.
        if (tree.type == EBlendTreeType::SIMPLE_1D)
            std::stable_sort(
                tree.children.begin(), tree.children.end(),
                [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        return tree;
    }

    // Reads all of a state but its transitions, which need the layer's complete list of states.
    // The layer is used here just for its name, so that must be set before the call.
    State ReadStateBody(const Json& s, const Layer& layer, const std::string& path) const {
        State state;
        state.name = Name(s, path);
        state.nameHash = HashName(state.name);
        // Joined with a dot, the form in which callers give a full path: state "Idle" of layer
        // "Base" is hashed as "Base.Idle". Changing the separator would break lookups by full
        // path.
        state.fullPathHash = HashName(layer.name + "." + state.name);
        state.tag = String(s, "tag", path, false);
        // An untagged state gets hash 0 rather than the hash of an empty string.
        state.tagHash = state.tag.empty() ? 0 : HashName(state.tag);
        state.speed = Number(s, "speed", path, false, 1.0f);
        state.speedParameter = String(s, "speedParameter", path, false);
        if (!state.speedParameter.empty())
            state.speedParameterIndex =
                FloatParameter(state.speedParameter, path + ".speedParameter");
        state.loop = Bool(s, "loop", path, false);
        if (const Json* tree = Member(s, "blendTree")) {
            state.blendTree = ReadBlendTree(*tree, path + ".blendTree");
            // The length of the first child after sorting: for "1d" the one with the lowest
            // threshold, for "2d" the one listed first. A "length" or "rootMotion" written on the
            // state itself is not read when it has a tree.
            state.length = state.blendTree->children.front().length;
        } else {
            state.length = Number(s, "length", path, true);
            if (!(state.length > 0.0f))
                Fail(path + ".length", "not positive");
            state.rootMotion = Vec3(s, "rootMotion", path);
        }
        const Json& events = Array(s, "events", path, false);
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string epath = path + ".events[" + std::to_string(i) + "]";
            const Json& e = events[i];
            CheckObject(e, epath);
            ClipEvent ev;
            ev.time = Number(e, "time", epath, true);
            // Event times are fractions of one pass, not seconds, and both ends are allowed: in a
            // 2 s clip, 0.25 lies at 0.5 s at speed 1.
            if (ev.time < 0.0f || ev.time > 1.0f)
                Fail(epath + ".time", "outside 0..1");
            ev.function = String(e, "function", epath, true);
            if (ev.function.empty())
                Fail(epath + ".function", "empty");
            ev.functionHash = HashName(ev.function);
            ev.stringParameter = String(e, "string", epath, false);
            const float i32 = Number(e, "int", epath, false);
            if (i32 != std::floor(i32))
                Fail(epath + ".int", "not a whole number");
            ev.intParameter = static_cast<int>(i32);
            ev.floatParameter = Number(e, "float", epath, false);
            state.events.push_back(std::move(ev));
        }
        // Puts events in time order whatever their order in the asset. The stable sort keeps
        // events with equal times as listed, so the asset's author decides which of them comes
        // first.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        const Json& behaviours = Array(s, "behaviours", path, false);
        for (size_t i = 0; i < behaviours.size(); ++i) {
            const std::string bpath = path + ".behaviours[" + std::to_string(i) + "]";
            const Json& b = behaviours[i];
            CheckObject(b, bpath);
            BehaviourDef def;
            def.type = String(b, "type", bpath, true);
            if (def.type.empty())
                Fail(bpath + ".type", "empty");
            const Json* fields = Member(b, "fields");
            if (fields && !fields->is_object())
                Fail(bpath + ".fields", "not an object");
            // Copies the fields, because the parsed document is gone once Parse returns. Without
            // fields an empty object is stored, so the pointer is set for each definition read
            // here.
            def.fields = std::make_shared<const Json>(fields ? *fields : Json::object());
            state.behaviours.push_back(std::move(def));
        }
        return state;
    }

    void ReadLayers(const Json& root) {
        const Json& layers = Array(root, "layers", "", true);
        if (layers.empty())
            Fail("layers", "empty");
        for (size_t li = 0; li < layers.size(); ++li) {
            const std::string lpath = "layers[" + std::to_string(li) + "]";
            const Json& l = layers[li];
            CheckObject(l, lpath);
            Layer layer;
            layer.name = Name(l, lpath);
            // The layer under construction is not in out.m_layers yet, so this compares it with
            // earlier layers and cannot match itself.
            if (out.FindLayer(layer.name) >= 0)
                Fail(lpath, "duplicate layer \"" + layer.name + "\"");
            layer.weight = Number(l, "weight", lpath, false, 1.0f);
            if (layer.weight < 0.0f || layer.weight > 1.0f)
                Fail(lpath + ".weight", "outside 0..1");
            layer.ikPass = Bool(l, "ikPass", lpath, false);
            const Json& states = Array(l, "states", lpath, true);
            if (states.empty())
                Fail(lpath + ".states", "empty");
            // Names first, so transitions may point forward.
            for (size_t si = 0; si < states.size(); ++si) {
                const std::string spath = lpath + ".states[" + std::to_string(si) + "]";
                CheckObject(states[si], spath);
                State state = ReadStateBody(states[si], layer, spath);
                if (layer.FindState(state.name) >= 0)
                    Fail(spath, "duplicate state \"" + state.name + "\"");
                layer.states.push_back(std::move(state));
            }
            // Index si names the same state in the JSON list and in layer.states, because the
            // first pass added one state per element, in order, or threw. Skipping or sorting
            // states there would attach transitions to the wrong ones.
            for (size_t si = 0; si < states.size(); ++si) {
                const std::string spath = lpath + ".states[" + std::to_string(si) + "]";
                const Json& list = Array(states[si], "transitions", spath, false);
                for (size_t ti = 0; ti < list.size(); ++ti)
                    layer.states[si].transitions.push_back(ReadTransition(
                        list[ti], layer, spath + ".transitions[" + std::to_string(ti) + "]"));
            }
            const Json& any = Array(l, "anyStateTransitions", lpath, false);
            for (size_t ti = 0; ti < any.size(); ++ti)
                layer.anyStateTransitions.push_back(ReadTransition(
                    any[ti], layer, lpath + ".anyStateTransitions[" + std::to_string(ti) + "]"));
            // With no default named, the state listed first is taken, so reordering the states of
            // such a layer changes where it starts.
            layer.defaultState = String(l, "defaultState", lpath, false, layer.states.front().name);
            layer.defaultStateIndex = layer.FindState(layer.defaultState);
            if (layer.defaultStateIndex < 0)
                Fail(lpath + ".defaultState", "unknown state \"" + layer.defaultState + "\"");
            out.m_layers.push_back(std::move(layer));
        }
    }

    void Read(const Json& root) {
        CheckObject(root, "(root)");
        out.m_name = String(root, "name", "(root)", false);
        ReadParameters(root);
        ReadLayers(root);
    }
};

// The source is used for messages and as a fallback name; nothing is read from it. The controller
// can be changed inside this function, but callers receive it as const.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    std::string_view source) {
    // With exceptions off, broken text comes back as a discarded value, tested below. Comments in
    // the JSON are accepted.
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions*/ false,
                            /*ignore_comments*/ true);
    if (root.is_discarded()) {
        Log::Error(K_TAG, "controller \"" + std::string(source) + "\" refused: broken JSON");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    try {
        // The catch takes any std::exception, so errors raised by the JSON library while reading
        // end as a logged refusal, like the reader's own.
        ControllerReader{*controller}.Read(root);
    } catch (const std::exception& e) {
        Log::Error(K_TAG, "controller \"" + std::string(source) + "\" refused: " + e.what());
        return nullptr;
    }
    // An unnamed controller is called after the last part of its source: "Animators/FightSet0"
    // gives "FightSet0", and a source without a slash is used whole.
    if (controller->m_name.empty()) {
        const auto slash = source.rfind('/');
        controller->m_name =
            std::string(slash == std::string_view::npos ? source : source.substr(slash + 1));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view key) {
    // Kept by file, so a changed assets root never serves another root's asset.
    const auto file = Assets::Resolve(key);
    if (!file) {
        Log::Error(K_TAG, "controller \"" + std::string(key) + "\" not found");
        return nullptr;
    }
    auto& cache = Cache();
    // A hit returns the stored pointer, so animators that load the same file share one controller
    // object.
    if (auto it = cache.find(file->string()); it != cache.end())
        return it->second;
    auto text = Assets::ReadText(key);
    if (!text) {
        Log::Error(K_TAG, "controller \"" + std::string(key) + "\" not readable");
        return nullptr;
    }
    auto controller = Parse(*text, key);
    // Failures are not cached: a later call tries the file again and logs again.
    if (controller)
        cache.emplace(file->string(), controller);
    return controller;
}

// The key is taken by value because the coroutine keeps using it after it is suspended; a view
// could outlive the caller's text by then.
Task<std::shared_ptr<const AnimatorController>> AnimatorController::LoadAsync(std::string key) {
    // Resolved once, before the wait, and reused as the cache key afterwards. A key that does not
    // resolve is still awaited, then reported as not found below.
    const auto file = Assets::Resolve(key);
    if (file) {
        if (auto it = Cache().find(file->string()); it != Cache().end())
            co_return it->second;
    }
    auto text = co_await AssetLoader::LoadTextAsync(key);
    if (!text || !file) {
        Log::Error(K_TAG, "controller \"" + key + "\" not found");
        co_return nullptr;
    }
    // Another load of the same file may have finished first.
    if (auto it = Cache().find(file->string()); it != Cache().end())
        co_return it->second;
    // There is no suspension between the second cache lookup and the emplace, so no other
    // coroutine on this thread can add the same file in between.
    auto controller = Parse(*text, key);
    if (controller)
        Cache().emplace(file->string(), controller);
    co_return controller;
}

// Controllers still held elsewhere live on through their shared pointers; the next load of a file
// makes a new object. A LoadAsync that is waiting at this moment still adds its result to the
// emptied cache.
void AnimatorController::ClearCache() {
    Cache().clear();
}

}  // namespace Platform::Anim
