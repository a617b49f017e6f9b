/*
 * Turns template JSON into shared PrefabAsset objects, either at once or across frames. A Parser
 * walks the text into a flat node list with parents ahead of their children, then checks the
 * reference values and collects the template keys they name. The chain functions load those keys
 * recursively, carrying the list of keys still in progress to detect cycles, and build an asset
 * only after its dependencies are done. A cache of weak pointers hands a held asset to later loads
 * of the same key, while text passed in directly goes around it.
 */
#include "platform/prefab/PrefabLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/AssetLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/prefab/PrefabRefs.h"

namespace Platform::PrefabLoader {
namespace {

constexpr const char* kTag = "PrefabLoader";
// A skeleton is a dozen levels deep; anything near these is a broken file.
constexpr int kMaxDepth = 128;
constexpr size_t kMaxNodes = 20000;

// Holds weak pointers, so the cache never keeps a template alive by itself. The map takes no lock,
// so callers must not use it from two threads at once.
std::map<std::string, std::weak_ptr<const PrefabAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<const PrefabAsset>, std::less<>> cache;
    return cache;
}

// Parser output before any dependency is loaded: node 0 is the root, and each dependency key
// appears once, in the order first met.
struct Parsed {
    std::vector<PrefabNode> nodes;
    std::vector<std::string> dependencies;
};

// Good for one Run, which moves the collected nodes and dependencies out. Refuse ends the whole
// parse, Warn drops one value and lets it go on.
class Parser {
public:
    explicit Parser(std::string_view key) : m_key(key) {}

    std::optional<Parsed> Run(std::string_view text) {
        // With exceptions off, broken text gives a discarded value instead of throwing.
        PrefabJson json = PrefabJson::parse(text, nullptr, false);
        if (json.is_discarded())
            return Refuse("is not valid JSON");
        if (!json.is_object())
            return Refuse("is not a JSON object");
        if (!Node(json, -1, "", 0))
            return std::nullopt;
        // Must come before the moves below: it searches m_nodes for paths and fills
        // m_dependencies.
        CheckReferences();
        return Parsed{std::move(m_nodes), std::move(m_dependencies)};
    }

private:
    std::nullopt_t Refuse(const std::string& why) {
        Log::Error(kTag, "\"" + m_key + "\" refused: " + why);
        return std::nullopt;
    }
    void Warn(const std::string& where, const std::string& why) {
        Log::Warning(kTag, "\"" + m_key + "\" " + where + ": " + why);
    }

    // Writes out only when all three numbers pass, so a bad list leaves the node's default in
    // place.
    static bool Vec3(const PrefabJson& json, glm::vec3& out) {
        if (!json.is_array() || json.size() != 3)
            return false;
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) {
            if (!json[i].is_number())
                return false;
            const double d = json[i].get<double>();
            // Tested as a double before narrowing: 1e39 is finite here but lies beyond the float
            // range of about 3.4e38.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return false;
            v[i] = static_cast<float>(d);
        }
        out = v;
        return true;
    }

    // Adds this object and then its subtree, depth first. False means the template is refused, and
    // each caller passes it straight up.
    bool Node(const PrefabJson& json, int parent, const std::string& parentPath, int depth) {
        if (depth > kMaxDepth) {
            Refuse("the hierarchy is deeper than " + std::to_string(kMaxDepth));
            return false;
        }
        // Tested before the slot is added, so exactly kMaxNodes objects still load and the next
        // one is refused.
        if (m_nodes.size() >= kMaxNodes) {
            Refuse("more than " + std::to_string(kMaxNodes) + " objects");
            return false;
        }
        // The slot is taken before any child is parsed, which puts a parent at a lower index than
        // its children. The node is filled in a local variable, since recursion can reallocate
        // m_nodes.
        const size_t index = m_nodes.size();
        m_nodes.emplace_back();
        PrefabNode node;
        node.parent = parent;
        const std::string label = parent < 0 ? "root" : "object under \"" + parentPath + "\"";

        // The name is read ahead of the other keys because the path, and so every later warning,
        // is built from it.
        if (const auto it = json.find("name"); it != json.end()) {
            if (!it->is_string())
                Warn(label, "\"name\" is not a string; skipped");
            else
                node.name = it->get<std::string>();
        }
        if (node.name.find('/') != std::string::npos) {
            Refuse("the name \"" + node.name + "\" holds '/'");
            return false;
        }
        // The root's name stays out of paths: under root "Sword", child "Anchor" is "Anchor" and
        // its child "Tip" is "Anchor/Tip".
        node.path = parent < 0 ? "" : parentPath.empty() ? node.name : parentPath + "/" + node.name;
        const std::string where = "object \"" + node.path + "\"";

        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& k = it.key();
            const PrefabJson& v = it.value();
            auto wrong = [&](const char* expected) {
                Warn(where, "\"" + k + "\" is not " + expected + "; skipped");
            };
            if (k == "name" || k == "children" || k == "components") {
                continue;
            } else if (k == "active") {
                if (v.is_boolean())
                    node.active = v.get<bool>();
                else
                    wrong("a boolean");
            } else if (k == "tag") {
                if (v.is_string())
                    node.tag = v.get<std::string>();
                else
                    wrong("a string");
            } else if (k == "layer") {
                // Stays -1 for anything but a string, so a number outside 0..31 falls through to
                // the warning. A fractional type such as 2.0 is not taken as a layer either.
                const int named = v.is_string() ? LayerMask::NameToLayer(v.get<std::string>()) : -1;
                if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31)
                    node.layer = v.get<int>();
                else if (named >= 0)
                    node.layer = named;
                else
                    wrong("a layer number 0..31 or a known layer name");
            } else if (k == "position") {
                if (!Vec3(v, node.position))
                    wrong("a list of 3 numbers");
            } else if (k == "rotation") {
                glm::vec3 degrees;
                if (!Vec3(v, degrees)) {
                    wrong("a list of 3 numbers (euler degrees)");
                } else {
                    const glm::vec3 r = glm::radians(degrees);
                    // The rightmost factor turns first, which gives the Z, X, Y order. [0, 90, 0]
                    // leaves only a quarter turn about Y.
                    node.rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                    glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                    glm::angleAxis(r.z, glm::vec3(0, 0, 1));
                }
            } else if (k == "scale") {
                if (!Vec3(v, node.scale))
                    wrong("a list of 3 numbers");
            } else {
                Warn(where, "unknown key \"" + k + "\" ignored");
            }
        }

        if (const auto it = json.find("components"); it != json.end()) {
            if (!it->is_array()) {
                Warn(where, "\"components\" is not a list; skipped");
            } else {
                for (size_t i = 0; i < it->size(); ++i) Component((*it)[i], i, where, node);
            }
        }

        // Stored before the children are parsed; from here on the node is reached only through its
        // index.
        m_nodes[index] = std::move(node);
        if (const auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) {
                Warn(where, "\"children\" is not a list; skipped");
            } else {
                // A copy, because a reference into m_nodes would dangle once a child makes the
                // vector grow.
                const std::string path = m_nodes[index].path;
                for (size_t i = 0; i < it->size(); ++i) {
                    const PrefabJson& child = (*it)[i];
                    if (!child.is_object()) {
                        Warn(where, "child " + std::to_string(i) + " is not an object; skipped");
                        continue;
                    }
                    // The child's index is the current size, as Node appends the child first and
                    // its descendants after it. With 3 nodes so far, a child with two children of
                    // its own takes 3, and the next sibling 6.
                    const size_t childIndex = m_nodes.size();
                    if (!Node(child, static_cast<int>(index), path, depth + 1))
                        return false;
                    m_nodes[index].children.push_back(childIndex);
                }
            }
        }
        return true;
    }

    // A component without a usable type is dropped with a warning, and the node keeps the others.
    // The index in the message is the position in the JSON list, so skipped entries count too.
    void Component(const PrefabJson& json, size_t i, const std::string& where, PrefabNode& node) {
        const std::string at = where + " component " + std::to_string(i);
        if (!json.is_object()) {
            Warn(at, "is not an object; skipped");
            return;
        }
        const auto type = json.find("type");
        if (type == json.end() || !type->is_string() || type->get<std::string>().empty()) {
            Warn(at, "has no \"type\" name; skipped");
            return;
        }
        PrefabComponent component;
        component.type = type->get<std::string>();
        const std::string named = where + " component \"" + component.type + "\"";
        if (const auto it = json.find("enabled"); it != json.end()) {
            if (it->is_boolean())
                component.enabled = it->get<bool>();
            else
                Warn(named, "\"enabled\" is not a boolean; skipped");
        }
        // Starts as an empty object, so fields is never null even when the key is absent or of the
        // wrong kind.
        auto fields = std::make_shared<PrefabJson>(PrefabJson::object());
        if (const auto it = json.find("fields"); it != json.end()) {
            if (it->is_object())
                *fields = *it;
            else
                Warn(named, "\"fields\" is not an object; skipped");
        }
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Warn(named, "unknown key \"" + it.key() + "\" ignored");
        // The raw pointer stays good while nodes move, because the shared pointer handed to the
        // component keeps the JSON at the same heap address.
        m_pendingRefs.push_back({fields.get(), named});
        component.fields = std::move(fields);
        node.components.push_back(std::move(component));
    }

public:
    // References are checked once every node (and so every path) exists.
    void CheckReferences() {
        for (auto& [fields, where] : m_pendingRefs) Check(*fields, where);
        m_pendingRefs.clear();
    }

private:
    // Rewrites bad references in place and steps into plain objects and lists. For
    // {"m_handAnchor": {"ref": "Anchor"}} the outer object is no form, so the loop reaches the
    // inner one and looks for a node with path "Anchor".
    void Check(PrefabJson& value, const std::string& where) {
        if (PrefabRefs::IsForm(value, "ref")) {
            PrefabJson& path = value["ref"];
            if (path.is_null())
                return;
            if (!path.is_string()) {
                Warn(where, "a reference path is not a string; left empty");
                // Only the inner value becomes null, so the field keeps the form {"ref": null},
                // meaning no object.
                path = nullptr;
                return;
            }
            const std::string p = path.get<std::string>();
            // An exact, case-sensitive match against every path; "" finds the root, and with
            // repeated names one match is enough.
            const bool found = std::any_of(m_nodes.begin(), m_nodes.end(),
                                           [&](const PrefabNode& n) { return n.path == p; });
            if (!found) {
                Warn(where, "the reference \"" + p + "\" does not resolve; left empty");
                path = nullptr;
            }
            return;
        }
        if (PrefabRefs::IsForm(value, "node") || PrefabRefs::IsForm(value, "external")) {
            Warn(where, "a reference form only clones use; left empty");
            // Node indexes and externals have no meaning in text, so the value becomes the empty
            // reference form.
            value = PrefabJson{{"ref", nullptr}};
            return;
        }
        if (PrefabRefs::IsForm(value, "shared")) {
            Warn(where, "a shared value only clones use; left empty");
            value = nullptr;
            return;
        }
        if (PrefabRefs::IsTemplateReference(value)) {
            PrefabJson& key = value["template"];
            if (key.is_null())
                return;
            if (!key.is_string() || !Assets::IsValidKey(key.get<std::string>())) {
                Warn(where, "a template key is not a valid key; left empty");
                key = nullptr;
                return;
            }
            const std::string k = key.get<std::string>();
            // Several fields may name the same template; it is listed, and later loaded, once.
            if (std::find(m_dependencies.begin(), m_dependencies.end(), k) == m_dependencies.end())
                m_dependencies.push_back(k);
            return;
        }
        if (value.is_object() || value.is_array())
            for (auto& element : value) Check(element, where);
    }

    std::string m_key;
    std::vector<PrefabNode> m_nodes;
    std::vector<std::string> m_dependencies;
    std::vector<std::pair<PrefabJson*, std::string>> m_pendingRefs;
};

std::optional<Parsed> ParseText(std::string_view key, std::string_view text) {
    Parser parser(key);
    return parser.Run(text);
}

// A null asset with cycle false is an ordinary failure, which a dependent template survives. With
// cycle true the dependent is refused too.
struct Loaded {
    PrefabAssetPtr asset;
    bool cycle = false;
};

// Gives the asset only while someone still holds it; an expired entry is erased on the way, so the
// next load reads the template again.
PrefabAssetPtr Cached(std::string_view key) {
    auto it = Cache().find(key);
    if (it == Cache().end())
        return nullptr;
    if (auto asset = it->second.lock())
        return asset;
    Cache().erase(it);
    return nullptr;
}

// Builds the log text: chain A, B with last A gives "A" -> "B" -> "A".
std::string Chain(const std::vector<std::string>& chain, std::string_view last) {
    std::string out;
    for (const auto& k : chain) out += "\"" + k + "\" -> ";
    return out + "\"" + std::string(last) + "\"";
}

bool InChain(const std::vector<std::string>& chain, std::string_view key) {
    return std::find(chain.begin(), chain.end(), key) != chain.end();
}

// The cache flag is false for text supplied by the caller, so such a template never replaces the
// one loaded under the same key.
PrefabAssetPtr Finish(std::string key, Parsed parsed, std::vector<PrefabAssetPtr> dependencies,
                      bool cache) {
    auto asset = std::make_shared<PrefabAsset>(key, std::move(parsed.nodes));
    asset->SetDependencies(std::move(dependencies));
    if (cache)
        Cache()[key] = asset;
    return asset;
}

void MissingDependency(std::string_view key, std::string_view dependency) {
    Log::Warning(kTag, "\"" + std::string(key) + "\" names the template \"" +
                           std::string(dependency) +
                           "\", which did not load; the fields naming it stay empty");
}

Loaded LoadChain(std::string key, std::vector<std::string>& chain,
                 std::optional<std::string_view> text);

// The chain is shared by reference through the recursion, so the key pushed here is popped on both
// ways out. If A names B and B names A, loading A reaches A again with chain A, B, and both are
// refused.
Loaded Dependencies(const std::string& key, std::vector<std::string>& chain, Parsed parsed,
                    bool cache) {
    std::vector<PrefabAssetPtr> dependencies;
    chain.push_back(key);
    for (const auto& dependency : parsed.dependencies) {
        Loaded loaded = LoadChain(dependency, chain, std::nullopt);
        // The flag travels up through every caller, so a template that only leads to a cycle is
        // refused as well.
        if (loaded.cycle) {
            chain.pop_back();
            Log::Error(kTag, "\"" + key + "\" refused: it is part of a template cycle");
            return {nullptr, true};
        }
        if (!loaded.asset)
            MissingDependency(key, dependency);
        // A failed dependency is appended as null, which keeps each entry at the position of its
        // key in parsed.dependencies.
        dependencies.push_back(std::move(loaded.asset));
    }
    chain.pop_back();
    return {Finish(key, std::move(parsed), std::move(dependencies), cache), false};
}

Loaded LoadChain(std::string key, std::vector<std::string>& chain,
                 std::optional<std::string_view> text) {
    // Comes before the cache lookup so that a key in progress counts as a cycle even when an asset
    // of that key is held, as can happen with supplied text.
    if (InChain(chain, key)) {
        Log::Error(kTag, "template cycle: " + Chain(chain, key));
        return {nullptr, true};
    }
    if (!text) {
        if (auto cached = Cached(key))
            return {cached, false};
    }
    // Owns the characters that text views, so it must outlive the parse. It also records that the
    // text came from the assets, which decides whether the result is cached.
    std::optional<std::string> read;
    if (!text) {
        read = Assets::ReadText(key);
        if (!read) {
            Log::Error(kTag, "no template \"" + key + "\"");
            return {};
        }
        text = *read;
    }
    auto parsed = ParseText(key, *text);
    if (!parsed)
        return {};
    return Dependencies(key, chain, std::move(*parsed), read.has_value());
}

// Takes the chain by value, so each coroutine has its own copy across suspensions and nothing
// needs popping.
Task<Loaded> LoadChainAsync(std::string key, std::vector<std::string> chain) {
    if (InChain(chain, key)) {
        Log::Error(kTag, "template cycle: " + Chain(chain, key));
        co_return Loaded{nullptr, true};
    }
    if (auto cached = Cached(key))
        co_return Loaded{cached, false};
    auto text = co_await AssetLoader::LoadTextAsync(key);
    if (!text) {
        Log::Error(kTag, "no template \"" + key + "\"");
        co_return Loaded{};
    }
    // Another load of the same key may have finished meanwhile.
    if (auto cached = Cached(key))
        co_return Loaded{cached, false};
    auto parsed = ParseText(key, *text);
    if (!parsed)
        co_return Loaded{};
    std::vector<PrefabAssetPtr> dependencies;
    chain.push_back(key);
    for (const auto& dependency : parsed->dependencies) {
        // Dependencies load one after another, each starting when the previous one is done.
        Loaded loaded = co_await LoadChainAsync(dependency, chain);
        if (loaded.cycle) {
            Log::Error(kTag, "\"" + key + "\" refused: it is part of a template cycle");
            co_return Loaded{nullptr, true};
        }
        if (!loaded.asset)
            MissingDependency(key, dependency);
        dependencies.push_back(std::move(loaded.asset));
    }
    // The waits above let other loads run, so the cache is asked again. If one finished first, its
    // asset is returned and this parse dropped, which keeps one asset per key. Nothing suspends
    // between this check and Finish.
    if (auto cached = Cached(key))
        co_return Loaded{cached, false};
    co_return Loaded{Finish(key, std::move(*parsed), std::move(dependencies), true), false};
}

}  // namespace

// Starts with an empty chain. The cycle flag is dropped here, so a caller sees every failure as
// null.
Task<PrefabAssetPtr> LoadAsync(std::string key) {
    Loaded loaded = co_await LoadChainAsync(std::move(key), {});
    co_return loaded.asset;
}

PrefabAssetPtr Load(std::string_view key) {
    std::vector<std::string> chain;
    return LoadChain(std::string(key), chain, std::nullopt).asset;
}

// Makes a new asset on each call and leaves it uncached, though the templates it names go through
// the cache as usual.
PrefabAssetPtr Parse(std::string_view key, std::string_view text) {
    std::vector<std::string> chain;
    return LoadChain(std::string(key), chain, text).asset;
}

// Drops only this handle; the template is freed when the last holder, which may be another
// template's dependency list, lets go.
void Release(PrefabAssetPtr& asset) {
    asset.reset();
}

// Clears expired entries while counting. Erasing invalidates the iterator, so the loop goes on
// from the one erase returns.
size_t LoadedCount() {
    size_t count = 0;
    for (auto it = Cache().begin(); it != Cache().end();) {
        if (it->second.expired()) {
            it = Cache().erase(it);
        } else {
            ++count;
            ++it;
        }
    }
    return count;
}

}  // namespace Platform::PrefabLoader
