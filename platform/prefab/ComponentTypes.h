#pragma once
// Component types by name: how an object template (a JSON asset, see
// PrefabAsset.h) or a clone of a live object makes a component and fills its
// fields. Each registered type has a factory that adds the component to an
// object and a list of fields, each with a reader (JSON -> component) and,
// for clones, a writer (component -> JSON).
//
//   ComponentTypes::Register<Rigidbody>("Rigidbody")
//       .Field<float>("mass", [](const Rigidbody& c) { return c.GetMass(); },
//                     [](Rigidbody& c, float v) { c.SetMass(v); })
//       .Field<Ref<Rigidbody>>("connectedBody", ...)       // a reference, by path
//       .Enum<ECollisionMode>("mode", get, set, {{"DISCRETE", ...}, ...});
//
// Field values in JSON: bool, int, float (finite), string; vec2/vec3/vec4 and
// colours as arrays of numbers; glm::quat as euler degrees [x, y, z]; lists as
// arrays; enumerations by value name. A reference to an object of the same
// template is {"ref": "Armature/Hips"} (a path from the template's root, ""
// for the root itself, {"ref": null} for none); a field of a component type
// takes that object's first component of the type. Another template is
// {"template": "Prefabs/Effects/Blood"}, loaded with the one that names it.
// References are applied after every object and plain field of the template
// exists, so a reference may point anywhere in the hierarchy.
//
// A value of the wrong kind is refused by its reader with the reason; the
// template code logs it and leaves the field as the component made it.
// Registering a name again replaces the earlier type.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/GameObject.h"

namespace Platform {

class PrefabAsset;
using PrefabJson = nlohmann::ordered_json;
using PrefabAssetPtr = std::shared_ptr<const PrefabAsset>;

// Turns reference values into live objects and back, for one instantiation.
class PrefabRefContext {
public:
    virtual ~PrefabRefContext() = default;
    // A reference value: out is the object or null for {"ref": null}; false
    // (with why) when the value is not a reference or does not resolve.
    virtual bool ResolveObject(const PrefabJson& value, GameObject*& out,
                               std::string& why) const = 0;
    virtual void WriteObject(const GameObject* object, PrefabJson& out) const = 0;
    virtual bool ResolveTemplate(const PrefabJson& value, PrefabAssetPtr& out,
                                 std::string& why) const = 0;
    virtual void WriteTemplate(const PrefabAssetPtr& asset, PrefabJson& out) const = 0;
    // Values a clone shares with its original (a mesh, a material, a
    // controller): written as {"shared": index}, readable only by the same
    // clone. The defaults refuse them.
    virtual bool ResolveShared(const PrefabJson& value, std::type_index type,
                               std::shared_ptr<void>& out, std::string& why) const;
    virtual void WriteShared(std::shared_ptr<void> value, std::type_index type,
                             PrefabJson& out) const;
};

// How one kind of value reads from and writes to JSON. Specialised below and
// in ComponentTypes.cpp; a field of any other type does not compile.
template <class V, class Enable = void>
struct PrefabFieldCodec;

#define KORVANE_PREFAB_PLAIN_CODEC(Type)                                                \
    template <>                                                                         \
    struct PrefabFieldCodec<Type> {                                                     \
        static constexpr bool kIsReference = false;                                     \
        static bool Read(const PrefabJson& json, Type& out, const PrefabRefContext&,    \
                         std::string& why);                                             \
        static void Write(const Type& value, PrefabJson& out, const PrefabRefContext&); \
    }

KORVANE_PREFAB_PLAIN_CODEC(bool);
KORVANE_PREFAB_PLAIN_CODEC(int);
KORVANE_PREFAB_PLAIN_CODEC(float);
KORVANE_PREFAB_PLAIN_CODEC(std::string);
KORVANE_PREFAB_PLAIN_CODEC(glm::vec2);
KORVANE_PREFAB_PLAIN_CODEC(glm::vec3);
KORVANE_PREFAB_PLAIN_CODEC(glm::vec4);
KORVANE_PREFAB_PLAIN_CODEC(glm::quat);
#undef KORVANE_PREFAB_PLAIN_CODEC

template <>
struct PrefabFieldCodec<Ref<GameObject>> {
    static constexpr bool kIsReference = true;
    static bool Read(const PrefabJson& json, Ref<GameObject>& out, const PrefabRefContext& ctx,
                     std::string& why);
    static void Write(const Ref<GameObject>& value, PrefabJson& out, const PrefabRefContext& ctx);
};

template <>
struct PrefabFieldCodec<Transform*> {
    static constexpr bool kIsReference = true;
    static bool Read(const PrefabJson& json, Transform*& out, const PrefabRefContext& ctx,
                     std::string& why);
    static void Write(Transform* const& value, PrefabJson& out, const PrefabRefContext& ctx);
};

template <>
struct PrefabFieldCodec<Ref<Transform>> {
    static constexpr bool kIsReference = true;
    static bool Read(const PrefabJson& json, Ref<Transform>& out, const PrefabRefContext& ctx,
                     std::string& why);
    static void Write(const Ref<Transform>& value, PrefabJson& out, const PrefabRefContext& ctx);
};

template <>
struct PrefabFieldCodec<PrefabAssetPtr> {
    static constexpr bool kIsReference = true;
    static bool Read(const PrefabJson& json, PrefabAssetPtr& out, const PrefabRefContext& ctx,
                     std::string& why);
    static void Write(const PrefabAssetPtr& value, PrefabJson& out, const PrefabRefContext& ctx);
};

// A component of type C on the referenced object (its first one).
template <class C>
struct PrefabFieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr bool kIsReference = true;
    static bool Read(const PrefabJson& json, Ref<C>& out, const PrefabRefContext& ctx,
                     std::string& why) {
        Ref<GameObject> object;
        if (!PrefabFieldCodec<Ref<GameObject>>::Read(json, object, ctx, why))
            return false;
        if (!object) {
            out = {};
            return true;
        }
        out = object->GetComponent<C>();
        if (!out) {
            why = "the object \"" + object->GetName() + "\" has no such component";
            return false;
        }
        return true;
    }
    static void Write(const Ref<C>& value, PrefabJson& out, const PrefabRefContext& ctx) {
        Ref<GameObject> object;
        if (C* c = value.Get())
            object = Ref<GameObject>(c->GetGameObject());
        PrefabFieldCodec<Ref<GameObject>>::Write(object, out, ctx);
    }
};

namespace PrefabJsonList {
// Calls read for each element of a JSON array; false (with why naming the
// index) when json is not an array or read refuses an element.
bool ForEach(const PrefabJson& json,
             const std::function<bool(const PrefabJson& element, std::string& why)>& read,
             std::string& why);
// Makes out an array of count elements filled by write.
void Make(PrefabJson& out, size_t count,
          const std::function<void(size_t index, PrefabJson& element)>& write);
}  // namespace PrefabJsonList

template <class V>
struct PrefabFieldCodec<std::vector<V>> {
    static constexpr bool kIsReference = PrefabFieldCodec<V>::kIsReference;
    static bool Read(const PrefabJson& json, std::vector<V>& out, const PrefabRefContext& ctx,
                     std::string& why) {
        std::vector<V> values;
        const bool ok = PrefabJsonList::ForEach(
            json,
            [&](const PrefabJson& element, std::string& elementWhy) {
                V value{};
                if (!PrefabFieldCodec<V>::Read(element, value, ctx, elementWhy))
                    return false;
                values.push_back(std::move(value));
                return true;
            },
            why);
        if (ok)
            out = std::move(values);
        return ok;
    }
    static void Write(const std::vector<V>& value, PrefabJson& out, const PrefabRefContext& ctx) {
        PrefabJsonList::Make(out, value.size(), [&](size_t i, PrefabJson& element) {
            PrefabFieldCodec<V>::Write(value[i], element, ctx);
        });
    }
};

// Enumerations by value name.
namespace PrefabEnumNames {
bool Read(const PrefabJson& json, const std::vector<std::pair<std::string, int>>& names, int& out,
          std::string& why);
void Write(int value, const std::vector<std::pair<std::string, int>>& names, PrefabJson& out);
}  // namespace PrefabEnumNames

namespace PrefabSharedForm {
// {"shared": index}, as clones write it.
bool Is(const PrefabJson& json);
bool IsNull(const PrefabJson& json);
}  // namespace PrefabSharedForm

struct ComponentFieldInfo {
    std::string name;
    // Applied after the hierarchy and every plain field exist.
    bool isReference = false;
    std::function<bool(Component&, const PrefabJson&, const PrefabRefContext&, std::string& why)>
        read;
    // Empty when the field is not copied by clones.
    std::function<void(const Component&, PrefabJson&, const PrefabRefContext&)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    // Adds the component to the object; null when the object refuses it.
    std::function<Component*(GameObject&)> add;
    std::vector<ComponentFieldInfo> fields;

    const ComponentFieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentTypeInfo& info) : m_info(&info) {}

    // get may be nullptr: the field is then read from templates only.
    template <class V, class Get, class Set>
    ComponentTypeBuilder& Field(std::string name, Get get, Set set) {
        ComponentFieldInfo field;
        field.name = std::move(name);
        field.isReference = PrefabFieldCodec<V>::kIsReference;
        field.read = [set](Component& c, const PrefabJson& json, const PrefabRefContext& ctx,
                           std::string& why) {
            V value{};
            if (!PrefabFieldCodec<V>::Read(json, value, ctx, why))
                return false;
            set(static_cast<T&>(c), std::move(value));
            return true;
        };
        if constexpr (!std::is_same_v<Get, std::nullptr_t>) {
            field.write = [get](const Component& c, PrefabJson& out, const PrefabRefContext& ctx) {
                PrefabFieldCodec<V>::Write(static_cast<V>(get(static_cast<const T&>(c))), out, ctx);
            };
        }
        Add(std::move(field));
        return *this;
    }

    template <class E, class Get, class Set>
    ComponentTypeBuilder& Enum(std::string name, Get get, Set set,
                               std::vector<std::pair<std::string, E>> names) {
        std::vector<std::pair<std::string, int>> table;
        for (auto& [n, v] : names) table.emplace_back(n, static_cast<int>(v));
        ComponentFieldInfo field;
        field.name = std::move(name);
        field.read = [set, table](Component& c, const PrefabJson& json, const PrefabRefContext&,
                                  std::string& why) {
            int value = 0;
            if (!PrefabEnumNames::Read(json, table, value, why))
                return false;
            set(static_cast<T&>(c), static_cast<E>(value));
            return true;
        };
        if constexpr (!std::is_same_v<Get, std::nullptr_t>) {
            field.write = [get, table](const Component& c, PrefabJson& out,
                                       const PrefabRefContext&) {
                PrefabEnumNames::Write(static_cast<int>(get(static_cast<const T&>(c))), table, out);
            };
        }
        Add(std::move(field));
        return *this;
    }

    // A shared object (a mesh, a material, a controller): parse makes it from
    // its JSON description in a template; a clone shares the original's.
    template <class S, class Get, class Set>
    ComponentTypeBuilder& Shared(
        std::string name, Get get, Set set,
        std::function<bool(const PrefabJson&, std::shared_ptr<S>& out, std::string& why)> parse) {
        ComponentFieldInfo field;
        field.name = std::move(name);
        field.read = [set, parse](Component& c, const PrefabJson& json, const PrefabRefContext& ctx,
                                  std::string& why) {
            std::shared_ptr<S> value;
            if (!ReadShared<S>(json, value, ctx, parse, why))
                return false;
            set(static_cast<T&>(c), std::move(value));
            return true;
        };
        if constexpr (!std::is_same_v<Get, std::nullptr_t>) {
            field.write = [get](const Component& c, PrefabJson& out, const PrefabRefContext& ctx) {
                WriteShared<S>(get(static_cast<const T&>(c)), out, ctx);
            };
        }
        Add(std::move(field));
        return *this;
    }
    // A list of them (a renderer's materials).
    template <class S, class Get, class Set>
    ComponentTypeBuilder& SharedList(
        std::string name, Get get, Set set,
        std::function<bool(const PrefabJson&, std::shared_ptr<S>& out, std::string& why)> parse) {
        ComponentFieldInfo field;
        field.name = std::move(name);
        field.read = [set, parse](Component& c, const PrefabJson& json, const PrefabRefContext& ctx,
                                  std::string& why) {
            std::vector<std::shared_ptr<S>> values;
            const bool ok = PrefabJsonList::ForEach(
                json,
                [&](const PrefabJson& element, std::string& elementWhy) {
                    std::shared_ptr<S> value;
                    if (!ReadShared<S>(element, value, ctx, parse, elementWhy))
                        return false;
                    values.push_back(std::move(value));
                    return true;
                },
                why);
            if (ok)
                set(static_cast<T&>(c), std::move(values));
            return ok;
        };
        if constexpr (!std::is_same_v<Get, std::nullptr_t>) {
            field.write = [get](const Component& c, PrefabJson& out, const PrefabRefContext& ctx) {
                const auto values = get(static_cast<const T&>(c));
                PrefabJsonList::Make(out, values.size(), [&](size_t i, PrefabJson& element) {
                    WriteShared<S>(values[i], element, ctx);
                });
            };
        }
        Add(std::move(field));
        return *this;
    }

    // A field of any JSON shape, read by the component's own code (a material
    // with named properties, say). read returns false with the reason.
    ComponentTypeBuilder& Custom(std::string name,
                                 std::function<bool(T&, const PrefabJson&, std::string& why)> read,
                                 std::function<void(const T&, PrefabJson&)> write = {}) {
        ComponentFieldInfo field;
        field.name = std::move(name);
        field.read = [read](Component& c, const PrefabJson& json, const PrefabRefContext&,
                            std::string& why) { return read(static_cast<T&>(c), json, why); };
        if (write)
            field.write = [write](const Component& c, PrefabJson& out, const PrefabRefContext&) {
                write(static_cast<const T&>(c), out);
            };
        Add(std::move(field));
        return *this;
    }

    const ComponentTypeInfo& Info() const { return *m_info; }

private:
    template <class S>
    static bool ReadShared(
        const PrefabJson& json, std::shared_ptr<S>& out, const PrefabRefContext& ctx,
        const std::function<bool(const PrefabJson&, std::shared_ptr<S>&, std::string&)>& parse,
        std::string& why) {
        if (PrefabSharedForm::Is(json)) {
            std::shared_ptr<void> value;
            if (!ctx.ResolveShared(json, typeid(S), value, why))
                return false;
            out = std::static_pointer_cast<S>(value);
            return true;
        }
        if (PrefabSharedForm::IsNull(json)) {
            out = nullptr;
            return true;
        }
        return parse(json, out, why);
    }
    template <class S>
    static void WriteShared(const std::shared_ptr<S>& value, PrefabJson& out,
                            const PrefabRefContext& ctx) {
        using Mutable = std::remove_const_t<S>;
        ctx.WriteShared(std::static_pointer_cast<void>(std::const_pointer_cast<Mutable>(value)),
                        typeid(S), out);
    }

    void Add(ComponentFieldInfo field) {
        for (auto& existing : m_info->fields) {
            if (existing.name == field.name) {
                existing = std::move(field);
                return;
            }
        }
        m_info->fields.push_back(std::move(field));
    }
    ComponentTypeInfo* m_info;
};

namespace ComponentTypes {

// The slot of a new type (replacing one of the same name); engine use.
ComponentTypeInfo& RegisterInfo(std::string name, std::type_index type,
                                std::function<Component*(GameObject&)> add);

// A default-constructible component type.
template <class T>
ComponentTypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Platform::Component");
    return ComponentTypeBuilder<T>(RegisterInfo(std::move(name), typeid(T), [](GameObject& o) {
        return static_cast<Component*>(o.AddComponent<T>().Get());
    }));
}
// A type made by its own factory (constructor arguments, say).
template <class T>
ComponentTypeBuilder<T> Register(std::string name, std::function<Ref<T>(GameObject&)> factory) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Platform::Component");
    return ComponentTypeBuilder<T>(RegisterInfo(
        std::move(name), typeid(T),
        [factory](GameObject& o) { return static_cast<Component*>(factory(o).Get()); }));
}

bool Unregister(std::string_view name);
// The engine's own types are registered on first use of the registry.
const ComponentTypeInfo* Find(std::string_view name);
// The registered type of a live component (its exact type), or null.
const ComponentTypeInfo* FindFor(const Component& component);
std::vector<std::string> Names();

}  // namespace ComponentTypes

}  // namespace Platform
