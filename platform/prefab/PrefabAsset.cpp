/*
 * Builds live objects from a template's flat node list, in passes whose order matters. Instantiate
 * first creates every object of the chosen subtree, then adds components and applies their plain
 * fields, and only then applies the references it put off, so a reference can reach any object or
 * component made before it. InstanceRefs turns the JSON forms into pointers, using the new objects
 * and the lists the asset carries. A bad field or component is logged and passed over, while a
 * failed object or a refused parent ends the call with an empty result.
 */
#include "platform/prefab/PrefabAsset.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/PrefabRefs.h"
#include "platform/prefab/UnregisteredComponent.h"

namespace Platform {
namespace {

constexpr const char* kTag = "PrefabAsset";

// Resolves the references of one instantiation against its new objects.
class InstanceRefs final : public PrefabRefContext {
public:
    // Both arguments are kept by reference and must outlive this object. objects is indexed by
    // node number in the whole asset, not by creation order.
    InstanceRefs(const PrefabAsset& asset, const std::vector<GameObject*>& objects)
        : m_asset(asset), m_objects(objects) {}

    bool ResolveObject(const PrefabJson& value, GameObject*& out, std::string& why) const override {
        std::optional<size_t> index;
        if (PrefabRefs::IsForm(value, "ref")) {
            const PrefabJson& path = value["ref"];
            if (path.is_null()) {
                out = nullptr;
                return true;
            }
            if (!path.is_string()) {
                why = "a reference path must be a string";
                return false;
            }
            index = m_asset.FindNode(path.get<std::string>());
            if (!index) {
                why = "no object at \"" + path.get<std::string>() + "\"";
                return false;
            }
        } else if (PrefabRefs::IsForm(value, "node")) {
            const PrefabJson& node = value["node"];
            // Negative numbers are not of the unsigned kind, so -1 is refused here before the
            // conversion to size_t could turn it into a huge index.
            if (!node.is_number_unsigned() || node.get<size_t>() >= m_asset.NodeCount()) {
                why = "no such node";
                return false;
            }
            index = node.get<size_t>();
        } else if (PrefabRefs::IsForm(value, "external")) {
            const PrefabJson& external = value["external"];
            const auto& externals = m_asset.Externals();
            if (!external.is_number_unsigned() || external.get<size_t>() >= externals.size()) {
                why = "no such outside object";
                return false;
            }
            // Whatever the handle gives is accepted, null included, so an outside object that no
            // longer resolves reads as no reference and not as an error.
            out = externals[external.get<size_t>()].Get();
            return true;
        } else {
            why = "expected a reference {\"ref\": path}";
            return false;
        }
        out = m_objects[*index];
        // Instantiating only part of a template leaves null for the nodes not made. A valid path
        // to one of them is therefore refused with a reason.
        if (!out) {
            why = "\"" + m_asset.Node(*index).path + "\" is outside the instantiated part";
            return false;
        }
        return true;
    }
    void WriteObject(const GameObject*, PrefabJson& out) const override { out = nullptr; }

    bool ResolveTemplate(const PrefabJson& value, PrefabAssetPtr& out,
                         std::string& why) const override {
        if (!PrefabRefs::IsTemplateReference(value)) {
            why = "expected a template {\"template\": key}";
            return false;
        }
        const PrefabJson& key = value["template"];
        if (key.is_null()) {
            out = nullptr;
            return true;
        }
        if (!key.is_string()) {
            why = "a template key must be a string";
            return false;
        }
        out = m_asset.Dependency(key.get<std::string>());
        if (!out) {
            why = "the template \"" + key.get<std::string>() + "\" is not loaded";
            return false;
        }
        return true;
    }
    void WriteTemplate(const PrefabAssetPtr&, PrefabJson& out) const override { out = nullptr; }

    bool ResolveShared(const PrefabJson& value, std::type_index type, std::shared_ptr<void>& out,
                       std::string& why) const override {
        // ReadShared has already tested for the shared form. That matters because the const [] of
        // the JSON library must not be given a key that is absent.
        const PrefabJson& index = value["shared"];
        const auto& shared = m_asset.Shared();
        // The exact type has to match, since ReadShared casts the untyped pointer straight back to
        // its own type with no further check.
        if (!index.is_number_unsigned() || index.get<size_t>() >= shared.size() ||
            shared[index.get<size_t>()].type != type) {
            why = "no such shared value";
            return false;
        }
        out = shared[index.get<size_t>()].value;
        return true;
    }

private:
    const PrefabAsset& m_asset;
    const std::vector<GameObject*>& m_objects;
};

// Lists a node before its children, which lets Instantiate find each parent's object already made.
void Collect(const std::vector<PrefabNode>& nodes, size_t index, std::vector<size_t>& out) {
    out.push_back(index);
    for (size_t child : nodes[index].children) Collect(nodes, child, out);
}

}  // namespace

PrefabAsset::PrefabAsset(std::string key, std::vector<PrefabNode> nodes)
    : m_key(std::move(key)), m_nodes(std::move(nodes)) {
    // Guarantees a node 0, the default start of Instantiate, even for an empty list.
    if (m_nodes.empty())
        m_nodes.emplace_back();
}

PrefabAsset::~PrefabAsset() = default;

// The first match wins, so of two siblings with the same name only the earlier can be reached by
// path. Captured references avoid this by using node numbers.
std::optional<size_t> PrefabAsset::FindNode(std::string_view path) const {
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].path == path)
            return i;
    return std::nullopt;
}

const PrefabComponent* PrefabAsset::FindComponent(size_t node, std::string_view type) const {
    if (node >= m_nodes.size())
        return nullptr;
    for (const auto& component : m_nodes[node].components)
        if (component.type == type)
            return &component;
    return nullptr;
}

PrefabAssetPtr PrefabAsset::Dependency(std::string_view key) const {
    // "#" and a number is a position in the list, as captures write it. A key of this shape is not
    // looked up by name, while a lone "#" still is.
    if (key.size() > 1 && key[0] == '#') {
        size_t index = 0;
        for (char c : key.substr(1)) {
            // Stopping once index has passed the list size keeps a long number from overflowing.
            // With 3 dependencies, "#12" becomes 1, then 12, and fails the final range test;
            // "#4567" stops at the 5, because 4 is already too large.
            if (c < '0' || c > '9' || index > m_dependencies.size())
                return nullptr;
            index = index * 10 + static_cast<size_t>(c - '0');
        }
        return index < m_dependencies.size() ? m_dependencies[index] : nullptr;
    }
    for (const auto& dependency : m_dependencies)
        if (dependency && dependency->Key() == key)
            return dependency;
    return nullptr;
}

std::vector<std::string> PrefabAsset::UnregisteredTypes() const {
    // The set removes duplicates and gives the names in sorted order.
    std::set<std::string> names;
    for (const auto& node : m_nodes)
        for (const auto& component : node.components)
            if (!ComponentTypes::Find(component.type))
                names.insert(component.type);
    return {names.begin(), names.end()};
}

// The order must be kept, because "#0" style references name positions in this list.
void PrefabAsset::SetDependencies(std::vector<PrefabAssetPtr> dependencies) {
    m_dependencies = std::move(dependencies);
}

void PrefabAsset::SetExternals(std::vector<Ref<GameObject>> externals) {
    m_externals = std::move(externals);
}

void PrefabAsset::LogOnce(std::string message) const {
    // The size is tested first, so after 1000 different messages the set stops growing and this
    // asset logs nothing more through here.
    if (m_logged.size() < 1000 && m_logged.insert(message).second)
        Log::Warning(kTag, message);
}

Ref<GameObject> PrefabAsset::Instantiate(const PrefabInstantiateOptions& options) const {
    const std::string label = m_key.empty() ? std::string("a template") : "\"" + m_key + "\"";
    size_t start = 0;
    if (!options.node.empty()) {
        auto found = FindNode(options.node);
        if (!found) {
            Log::Error(kTag, label + " has no object \"" + options.node + "\"");
            return {};
        }
        start = *found;
    }
    std::vector<size_t> order;
    Collect(m_nodes, start, order);

    ConstructionScope scope;
    // True when the root can be created under its parent at once, its stored values then being
    // local. Otherwise it starts at the top level and is moved under the parent, if there is one,
    // after the fields are set.
    const bool inPlace = options.parent && !options.worldPositionStays;
    // Sized for all nodes so that node numbers index it directly; entries outside the chosen
    // subtree stay null.
    std::vector<GameObject*> objects(m_nodes.size(), nullptr);
    Ref<GameObject> root;
    for (size_t index : order) {
        const PrefabNode& node = m_nodes[index];
        const bool isRoot = index == start;
        Transform* parent = isRoot ? (inPlace ? options.parent : nullptr)
                                   : &objects[static_cast<size_t>(node.parent)]->GetTransform();
        Ref<GameObject> object =
            GameObject::Create(isRoot ? node.name + "(Clone)" : node.name, parent);
        if (!object) {
            Log::Error(kTag, label + " could not be instantiated");
            // Gives up the part already built rather than returning an incomplete tree. If the
            // root itself failed, there is nothing to destroy.
            if (root)
                Destroy(root);
            return {};
        }
        if (isRoot)
            root = object;
        objects[index] = object.Get();
        object->SetTag(node.tag);
        object->SetLayer(node.layer);
        Transform& t = object->GetTransform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
        // The override applies to the root alone. Objects are made inactive before they get
        // components, so those are added to an object already in its final state.
        const bool active = isRoot && options.active ? *options.active : node.active;
        if (!active)
            object->SetActive(false);
    }

    // Borrows the value from the asset's JSON and the field from the type registry, so both must
    // stay in place until the last pass.
    struct Deferred {
        Component* component;
        const ComponentFieldInfo* field;
        const PrefabJson* value;
        std::string where;
    };
    std::vector<Deferred> deferred;
    InstanceRefs refs(*this, objects);
    auto apply = [&](Component& component, const ComponentFieldInfo& field, const PrefabJson& value,
                     const std::string& where) {
        std::string why;
        bool ok = false;
        // A setter is component code and may throw. Catching here limits the loss to one field,
        // and the rest of the object is still built.
        try {
            ok = field.read(component, value, refs, why);
        } catch (const std::exception& e) {
            why = std::string("its setter failed: ") + e.what();
        } catch (...) {
            why = "its setter failed";
        }
        if (!ok)
            LogOnce(where + " field \"" + field.name + "\" skipped: " + why);
    };

    for (size_t index : order) {
        const PrefabNode& node = m_nodes[index];
        GameObject& object = *objects[index];
        for (const PrefabComponent& data : node.components) {
            const std::string where =
                label + " object \"" + node.path + "\" component \"" + data.type + "\"";
            const ComponentTypeInfo* info = ComponentTypes::Find(data.type);
            if (!info) {
                LogOnce(where + " is not a registered type; kept aside with its fields");
                // Keeps the type name and raw fields on the object, so a later capture can pass
                // them on.
                auto kept = object.AddComponent<UnregisteredComponent>(data.type, data.fields);
                if (kept && !data.enabled)
                    kept->SetEnabled(false);
                continue;
            }
            Component* component = nullptr;
            try {
                component = info->add(object);
            } catch (const std::exception& e) {
                LogOnce(where + " could not be added: " + e.what());
            } catch (...) {
                LogOnce(where + " could not be added");
            }
            if (!component)
                continue;
            // Done before the fields are applied, so setters run on a component that is already
            // disabled.
            if (!data.enabled)
                component->SetEnabled(false);
            // Follows the order stored in the JSON, which for a captured object is the order in
            // which the fields were registered.
            for (auto it = data.fields->begin(); it != data.fields->end(); ++it) {
                const ComponentFieldInfo* field = info->FindField(it.key());
                if (!field) {
                    LogOnce(where + " has no field \"" + it.key() + "\"");
                    continue;
                }
                if (field->isReference)
                    deferred.push_back({component, field, &it.value(), where});
                else
                    apply(*component, *field, it.value(), where);
            }
        }
    }
    for (const Deferred& d : deferred) {
        // Component code run since the reference was put off may have destroyed this component;
        // its references are then left out.
        if (d.component->IsAlive())
            apply(*d.component, *d.field, *d.value, d.where);
    }

    if (options.parent && !inPlace && root && root->IsAlive()) {
        // Passing true keeps the world placement the root was given at the top level.
        root->GetTransform().SetParent(options.parent, true);
        // Reading the parent back shows whether the move took effect. If not, the copy is
        // destroyed rather than left at the top level.
        if (root->GetTransform().GetParent() != options.parent) {
            Destroy(root);
            return {};
        }
    }
    return root;
}

}  // namespace Platform
