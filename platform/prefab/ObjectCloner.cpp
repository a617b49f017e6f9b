/*
 * Copies a live hierarchy by turning it into a temporary template and instantiating that. Objects
 * are listed parent first and numbered, then registered components write their fields to JSON
 * through a CaptureRefs, which puts indices in place of pointers and gathers the outside objects,
 * templates and shared values they stand for. Those lists move into the new PrefabAsset along with
 * the nodes, because the indices mean nothing without them. Clone takes local or world values for
 * the root, to match how the asset will parent it.
 */
#include "platform/prefab/ObjectCloner.h"

#include <exception>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/UnregisteredComponent.h"

namespace Platform::ObjectCloner {
namespace {

constexpr const char* kTag = "ObjectCloner";

// Writes references of the captured hierarchy as node indices, others as
// outside objects.
class CaptureRefs final : public PrefabRefContext {
public:
    // Must hold the whole hierarchy before the first field is written: an object missing here
    // would be recorded as an outside one, and the copy would point back at the original.
    std::map<const GameObject*, size_t> nodes;
    // Mutable because the interface's write methods are const yet add to these lists. A position
    // in a list is what the JSON stores, so entries are appended and not reordered.
    mutable std::vector<Ref<GameObject>> externals;
    mutable std::vector<PrefabAssetPtr> templates;
    mutable std::vector<PrefabAsset::SharedValue> shared;

    void WriteShared(std::shared_ptr<void> value, std::type_index type,
                     PrefabJson& out) const override {
        if (!value) {
            out = nullptr;
            return;
        }
        for (size_t i = 0; i < shared.size(); ++i) {
            // The type is part of the match because ResolveShared refuses an entry of another
            // type. The same pointer written twice with one type gives {"shared": 0} both times
            // and a single entry.
            if (shared[i].value == value && shared[i].type == type) {
                out = {{"shared", i}};
                return;
            }
        }
        shared.push_back({type, std::move(value)});
        out = {{"shared", shared.size() - 1}};
    }

    bool ResolveObject(const PrefabJson&, GameObject*&, std::string& why) const override {
        why = "not readable while capturing";
        return false;
    }
    void WriteObject(const GameObject* object, PrefabJson& out) const override {
        if (!object) {
            out = {{"ref", nullptr}};
            return;
        }
        if (auto it = nodes.find(object); it != nodes.end()) {
            out = {{"node", it->second}};
            return;
        }
        for (size_t i = 0; i < externals.size(); ++i) {
            if (externals[i].Get() == object) {
                out = {{"external", i}};
                return;
            }
        }
        externals.emplace_back(const_cast<GameObject*>(object));
        out = {{"external", externals.size() - 1}};
    }
    bool ResolveTemplate(const PrefabJson&, PrefabAssetPtr&, std::string& why) const override {
        why = "not readable while capturing";
        return false;
    }
    void WriteTemplate(const PrefabAssetPtr& asset, PrefabJson& out) const override {
        if (!asset) {
            out = {{"template", nullptr}};
            return;
        }
        size_t index = templates.size();
        for (size_t i = 0; i < templates.size(); ++i)
            if (templates[i] == asset)
                index = i;
        // index still equals the size when nothing matched, so the push lands exactly there: the
        // first template is written as "#0". Keys would not do, since every captured template has
        // an empty one.
        if (index == templates.size())
            templates.push_back(asset);
        out = {{"template", "#" + std::to_string(index)}};
    }
};

// Depth first, parent before children. order and parents grow together, so parents[i] is the index
// of order[i]'s parent, or -1 for the root.
void Walk(const GameObject& object, int parent, std::vector<const GameObject*>& order,
          std::vector<int>& parents) {
    order.push_back(&object);
    parents.push_back(parent);
    const int index = static_cast<int>(order.size()) - 1;
    for (const Transform* child : object.GetTransform().Children())
        Walk(child->GetGameObject(), index, order, parents);
}

PrefabAssetPtr CaptureWith(const GameObject& original, bool rootWorld) {
    std::vector<const GameObject*> order;
    std::vector<int> parents;
    Walk(original, -1, order, parents);

    CaptureRefs refs;
    for (size_t i = 0; i < order.size(); ++i) refs.nodes[order[i]] = i;

    std::vector<PrefabNode> nodes(order.size());
    std::set<std::string> skipped;
    for (size_t i = 0; i < order.size(); ++i) {
        const GameObject& object = *order[i];
        PrefabNode& node = nodes[i];
        node.name = object.GetName();
        node.active = object.ActiveSelf();
        node.tag = object.GetTag();
        node.layer = object.GetLayer();
        const Transform& t = object.GetTransform();
        if (i == 0 && rootWorld) {
            node.position = t.GetPosition();
            node.rotation = t.GetRotation();
            node.scale = t.GetLossyScale();
        } else {
            node.position = t.GetLocalPosition();
            node.rotation = t.GetLocalRotation();
            node.scale = t.GetLocalScale();
        }
        node.parent = parents[i];
        // The parent has a lower index, so its path is already complete. The root's path stays
        // empty: a root with Hips and Spine below it gives "", "Hips" and "Hips/Spine".
        if (node.parent >= 0) {
            PrefabNode& up = nodes[static_cast<size_t>(node.parent)];
            up.children.push_back(i);
            node.path = up.path.empty() ? node.name : up.path + "/" + node.name;
        }
        for (const auto& ref : object.GetComponents<Component>()) {
            const Component& component = *ref;
            PrefabComponent data;
            data.enabled = component.IsEnabled();
            // Tested before the registry lookup, so the raw fields travel on under the type name
            // they were kept with.
            if (const auto* kept = dynamic_cast<const UnregisteredComponent*>(&component)) {
                data.type = kept->GetTypeName();
                data.fields = kept->FieldsPtr();
                node.components.push_back(std::move(data));
                continue;
            }
            const ComponentTypeInfo* info = ComponentTypes::FindFor(component);
            if (!info) {
                skipped.insert(component.TypeName());
                continue;
            }
            data.type = info->name;
            auto fields = std::make_shared<PrefabJson>(PrefabJson::object());
            for (const auto& field : info->fields) {
                if (!field.write)
                    continue;
                PrefabJson value;
                // A getter that throws costs this one field. The value is built apart from fields,
                // so nothing half written is stored, and the copy keeps what its component starts
                // with.
                try {
                    field.write(component, value, refs);
                } catch (const std::exception& e) {
                    Log::Warning(kTag, "\"" + info->name + "\" field \"" + field.name +
                                           "\" not copied: " + e.what());
                    continue;
                }
                (*fields)[field.name] = std::move(value);
            }
            data.fields = std::move(fields);
            node.components.push_back(std::move(data));
        }
    }
    for (const auto& type : skipped)
        Log::Warning(kTag, "a copy of \"" + original.GetName() + "\" leaves out " + type +
                               ": not a registered type");

    auto asset = std::make_shared<PrefabAsset>("", std::move(nodes));
    asset->SetDependencies(std::move(refs.templates));
    asset->SetExternals(std::move(refs.externals));
    asset->SetShared(std::move(refs.shared));
    return asset;
}

}  // namespace

PrefabAssetPtr Capture(const GameObject& original) {
    return CaptureWith(original, false);
}

Ref<GameObject> Clone(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (!original.IsAlive())
        return {};
    // Local values fit only a root created directly under its parent. With no parent, or with
    // worldPositionStays, Instantiate first makes the root at the top level, so it needs world
    // values.
    const bool local = parent && !worldPositionStays;
    PrefabAssetPtr asset = CaptureWith(original, !local);
    PrefabInstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = worldPositionStays;
    return asset->Instantiate(options);
}

}  // namespace Platform::ObjectCloner
