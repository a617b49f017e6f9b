/*
 * Converts component property values to and from JSON and keeps a table of component types that
 * can be looked up by name or by C++ type. Each codec's Read checks the JSON kind first and
 * reports failure by returning false with a reason in why, while Write produces the matching form.
 * References to objects, transforms and templates aren't encoded here but handed to the
 * PrefabRefContext passed in. The type functions at the end share one table and reach it through
 * Ready, which registers the engine's own types before the first lookup or change.
 */
#include "platform/prefab/ComponentTypes.h"

#include <cmath>
#include <limits>
#include <map>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/BuiltinComponentTypes.h"

namespace Platform {
namespace {

// Each phrase carries its own article, so it drops straight into "expected a number, got a list".
const char* KindOf(const PrefabJson& json) {
    switch (json.type()) {
        case PrefabJson::value_t::null:
            return "null";
        case PrefabJson::value_t::boolean:
            return "a boolean";
        case PrefabJson::value_t::string:
            return "a string";
        case PrefabJson::value_t::array:
            return "a list";
        case PrefabJson::value_t::object:
            return "an object";
        case PrefabJson::value_t::number_integer:
        case PrefabJson::value_t::number_unsigned:
        case PrefabJson::value_t::number_float:
            return "a number";
        default:
            return "a value of another kind";
    }
}

// The result is false every time, which lets a reader set the reason and fail in a single return
// statement.
bool Expected(const char* what, const PrefabJson& json, std::string& why) {
    why = std::string("expected ") + what + ", got " + KindOf(json);
    return false;
}

bool ReadNumber(const PrefabJson& json, float& out, std::string& why) {
    if (!json.is_number())
        return Expected("a number", json, why);
    const double value = json.get<double>();
    // The range test must come before the cast, because a double such as 1e39 has no finite float
    // value. Tiny values like 1e-50 pass and become 0. On failure out keeps its old value.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        why = "the number is out of range";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

template <int N>
bool ReadVector(const PrefabJson& json, glm::vec<N, float>& out, std::string& why) {
    // The length must match exactly: [1, 2] and [1, 2, 3, 4] are both refused for a vec3.
    if (!json.is_array() || json.size() != N)
        return Expected(N == 2   ? "a list of 2 numbers"
                        : N == 3 ? "a list of 3 numbers"
                                 : "a list of 4 numbers",
                        json, why);
    // Elements are collected in a local, so [1, 2, "x"] fails on its third element without leaving
    // out half changed.
    glm::vec<N, float> value{};
    for (int i = 0; i < N; ++i)
        if (!ReadNumber(json[i], value[i], why))
            return false;
    out = value;
    return true;
}

template <int N>
void WriteVector(const glm::vec<N, float>& value, PrefabJson& out) {
    out = PrefabJson::array();
    for (int i = 0; i < N; ++i) out.push_back(value[i]);
}

// A map keeps its entries in place while others come and go, so a ComponentTypeInfo pointer handed
// out earlier stays valid until that entry is erased. The std::less<> comparator allows lookup by
// string_view without building a string.
struct Registry {
    std::map<std::string, ComponentTypeInfo, std::less<>> byName;
    bool builtinsDone = false;
};

Registry& TheRegistry() {
    // Built on the first call, so code running during static initialization can already register
    // types.
    static Registry registry;
    return registry;
}

Registry& Ready() {
    Registry& r = TheRegistry();
    if (!r.builtinsDone) {
        // The flag has to be set before the call: RegisterInfo itself goes through Ready, so a
        // registration made inside it would otherwise start the built-in registration again
        // without end.
        r.builtinsDone = true;
        Internal::RegisterBuiltinComponentTypes();
    }
    return r;
}

}  // namespace

bool PrefabFieldCodec<bool>::Read(const PrefabJson& json, bool& out, const PrefabRefContext&,
                                  std::string& why) {
    // Strict on kind: 0 and 1 are not taken as booleans.
    if (!json.is_boolean())
        return Expected("a boolean", json, why);
    out = json.get<bool>();
    return true;
}
void PrefabFieldCodec<bool>::Write(const bool& value, PrefabJson& out, const PrefabRefContext&) {
    out = value;
}

bool PrefabFieldCodec<int>::Read(const PrefabJson& json, int& out, const PrefabRefContext&,
                                 std::string& why) {
    // A whole number written with a decimal point is accepted, so 3.0 reads as 3 while 3.5 is
    // refused.
    if (json.is_number_float()) {
        const double value = json.get<double>();
        if (std::floor(value) != value) {
            why = "expected a whole number, got a fraction";
            return false;
        }
    } else if (!json.is_number_integer()) {
        return Expected("a whole number", json, why);
    }
    // Comparing as double handles signed, unsigned and float JSON numbers alike. 2147483648 is
    // held exactly and refused, where a direct read into int could have wrapped.
    const double value = json.get<double>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        why = "the number is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}
void PrefabFieldCodec<int>::Write(const int& value, PrefabJson& out, const PrefabRefContext&) {
    out = value;
}

bool PrefabFieldCodec<float>::Read(const PrefabJson& json, float& out, const PrefabRefContext&,
                                   std::string& why) {
    return ReadNumber(json, out, why);
}
void PrefabFieldCodec<float>::Write(const float& value, PrefabJson& out, const PrefabRefContext&) {
    out = value;
}

bool PrefabFieldCodec<std::string>::Read(const PrefabJson& json, std::string& out,
                                         const PrefabRefContext&, std::string& why) {
    if (!json.is_string())
        return Expected("a string", json, why);
    out = json.get<std::string>();
    return true;
}
void PrefabFieldCodec<std::string>::Write(const std::string& value, PrefabJson& out,
                                          const PrefabRefContext&) {
    out = value;
}

bool PrefabFieldCodec<glm::vec2>::Read(const PrefabJson& json, glm::vec2& out,
                                       const PrefabRefContext&, std::string& why) {
    return ReadVector<2>(json, out, why);
}
void PrefabFieldCodec<glm::vec2>::Write(const glm::vec2& value, PrefabJson& out,
                                        const PrefabRefContext&) {
    WriteVector<2>(value, out);
}
bool PrefabFieldCodec<glm::vec3>::Read(const PrefabJson& json, glm::vec3& out,
                                       const PrefabRefContext&, std::string& why) {
    return ReadVector<3>(json, out, why);
}
void PrefabFieldCodec<glm::vec3>::Write(const glm::vec3& value, PrefabJson& out,
                                        const PrefabRefContext&) {
    WriteVector<3>(value, out);
}
bool PrefabFieldCodec<glm::vec4>::Read(const PrefabJson& json, glm::vec4& out,
                                       const PrefabRefContext&, std::string& why) {
    return ReadVector<4>(json, out, why);
}
void PrefabFieldCodec<glm::vec4>::Write(const glm::vec4& value, PrefabJson& out,
                                        const PrefabRefContext&) {
    WriteVector<4>(value, out);
}

// Euler degrees, composed as Transform composes them (Z, then X, then Y).
bool PrefabFieldCodec<glm::quat>::Read(const PrefabJson& json, glm::quat& out,
                                       const PrefabRefContext&, std::string& why) {
    glm::vec3 degrees(0.0f);
    if (!ReadVector<3>(json, degrees, why))
        return false;
    // Degrees become radians because angleAxis takes radians. In the product below the rightmost
    // factor acts first, which gives the Z, X, Y order.
    const glm::vec3 r = glm::radians(degrees);
    out = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
          glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return true;
}
void PrefabFieldCodec<glm::quat>::Write(const glm::quat& value, PrefabJson& out,
                                        const PrefabRefContext&) {
    // Through a scratch transform-free conversion matching Read's order.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(value));
    // R = Ry * Rx * Rz: m[2][1] = -sin(x) (column-major: m[col][row]).
    const float sx = -m[2][1];
    // With this order m[2] is (sin y cos x, -sin x, cos y cos x), and the middle row starts cos x
    // sin z, cos x cos z. The cos x factor cancels inside atan2 as long as it isn't near zero.
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        // asin confines x to -90..90 degrees, so the angles written can differ from those read
        // while giving the same rotation: x = 100 alone comes back as x = 80 with y and z turned
        // by 180.
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of vertical, y and z turn about nearly the same axis and can't
        // be told apart. x snaps to ±90, z becomes 0 and y takes the whole turn: (90, 50, 20) is
        // written as (90, 30, 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    WriteVector<3>(glm::degrees(glm::vec3(x, y, z)), out);
}

bool PrefabFieldCodec<Ref<GameObject>>::Read(const PrefabJson& json, Ref<GameObject>& out,
                                             const PrefabRefContext& ctx, std::string& why) {
    GameObject* object = nullptr;
    if (!ctx.ResolveObject(json, object, why))
        return false;
    out = Ref<GameObject>(object);
    return true;
}
void PrefabFieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& value, PrefabJson& out,
                                              const PrefabRefContext& ctx) {
    ctx.WriteObject(value.Get(), out);
}

bool PrefabFieldCodec<Transform*>::Read(const PrefabJson& json, Transform*& out,
                                        const PrefabRefContext& ctx, std::string& why) {
    GameObject* object = nullptr;
    if (!ctx.ResolveObject(json, object, why))
        return false;
    // A transform is stored as a reference to its GameObject, so both kinds of field share one
    // JSON form. A reference that resolves to no object gives a null transform.
    out = object ? &object->GetTransform() : nullptr;
    return true;
}
void PrefabFieldCodec<Transform*>::Write(Transform* const& value, PrefabJson& out,
                                         const PrefabRefContext& ctx) {
    ctx.WriteObject(value ? &value->GetGameObject() : nullptr, out);
}

bool PrefabFieldCodec<Ref<Transform>>::Read(const PrefabJson& json, Ref<Transform>& out,
                                            const PrefabRefContext& ctx, std::string& why) {
    Transform* transform = nullptr;
    if (!PrefabFieldCodec<Transform*>::Read(json, transform, ctx, why))
        return false;
    out = Ref<Transform>(transform);
    return true;
}
void PrefabFieldCodec<Ref<Transform>>::Write(const Ref<Transform>& value, PrefabJson& out,
                                             const PrefabRefContext& ctx) {
    Transform* transform = value.Get();
    PrefabFieldCodec<Transform*>::Write(transform, out, ctx);
}

bool PrefabFieldCodec<PrefabAssetPtr>::Read(const PrefabJson& json, PrefabAssetPtr& out,
                                            const PrefabRefContext& ctx, std::string& why) {
    return ctx.ResolveTemplate(json, out, why);
}
void PrefabFieldCodec<PrefabAssetPtr>::Write(const PrefabAssetPtr& value, PrefabJson& out,
                                             const PrefabRefContext& ctx) {
    ctx.WriteTemplate(value, out);
}

namespace PrefabJsonList {
// Stops at the first bad element and prefixes its index, as in "element 2: expected a number, got
// a string"; nested lists stack the prefixes. Earlier elements have already gone to read by then,
// so a caller wanting all or nothing must gather them in a temporary.
bool ForEach(const PrefabJson& json,
             const std::function<bool(const PrefabJson& element, std::string& why)>& read,
             std::string& why) {
    if (!json.is_array())
        return Expected("a list", json, why);
    for (size_t i = 0; i < json.size(); ++i) {
        std::string elementWhy;
        if (!read(json[i], elementWhy)) {
            why = "element " + std::to_string(i) + ": " + elementWhy;
            return false;
        }
    }
    return true;
}
void Make(PrefabJson& out, size_t count,
          const std::function<void(size_t index, PrefabJson& element)>& write) {
    out = PrefabJson::array();
    for (size_t i = 0; i < count; ++i) {
        // Starts as null, so an element that write leaves alone still takes its slot and the list
        // keeps count entries.
        PrefabJson element;
        write(i, element);
        out.push_back(std::move(element));
    }
}
}  // namespace PrefabJsonList

namespace PrefabEnumNames {
// Matching is exact and case-sensitive, and out changes only when a name is found.
bool Read(const PrefabJson& json, const std::vector<std::pair<std::string, int>>& names, int& out,
          std::string& why) {
    if (!json.is_string())
        return Expected("a value name", json, why);
    const std::string text = json.get<std::string>();
    for (const auto& [name, value] : names) {
        if (name == text) {
            out = value;
            return true;
        }
    }
    why = "\"" + text + "\" is not one of its values";
    return false;
}
void Write(int value, const std::vector<std::pair<std::string, int>>& names, PrefabJson& out) {
    // When two names share a value, the one listed first is written. A value with no name becomes
    // null rather than a bare number.
    for (const auto& [name, v] : names) {
        if (v == value) {
            out = name;
            return;
        }
    }
    out = nullptr;
}
}  // namespace PrefabEnumNames

bool PrefabRefContext::ResolveShared(const PrefabJson&, std::type_index, std::shared_ptr<void>&,
                                     std::string& why) const {
    // Refuses whatever the JSON holds; WriteShared below likewise writes null without looking at
    // the pointer.
    why = "a shared value only a clone can read";
    return false;
}
void PrefabRefContext::WriteShared(std::shared_ptr<void>, std::type_index, PrefabJson& out) const {
    out = nullptr;
}

namespace PrefabSharedForm {
bool Is(const PrefabJson& json) {
    // The object test matters because size() is also 1 for a plain number or string. An object
    // with a second key beside "shared" is treated as ordinary data.
    return json.is_object() && json.size() == 1 && json.contains("shared");
}
bool IsNull(const PrefabJson& json) {
    return json.is_null();
}
}  // namespace PrefabSharedForm

// The result points into this type's own field list, so it is good only while that list and its
// entry stay unchanged. An unknown name gives null.
const ComponentFieldInfo* ComponentTypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

namespace ComponentTypes {

ComponentTypeInfo& RegisterInfo(std::string name, std::type_index type,
                                std::function<Component*(GameObject&)> add) {
    // Built-in types are in place before this registration, so reusing one of their names replaces
    // the built-in entry instead of being overwritten by it later.
    Registry& r = Ready();
    ComponentTypeInfo& info = r.byName[name];
    // Clears what an earlier registration under this name left behind, such as its fields. The
    // entry is reused in place, so pointers already held to it see the new contents.
    info = ComponentTypeInfo{};
    // name is moved only after it has served as the map key above.
    info.name = std::move(name);
    info.type = type;
    info.add = std::move(add);
    return info;
}

// Pointers to the erased entry dangle afterwards. A removed built-in stays gone, since the
// built-in registration runs just once.
bool Unregister(std::string_view name) {
    Registry& r = Ready();
    auto it = r.byName.find(name);
    if (it == r.byName.end())
        return false;
    r.byName.erase(it);
    return true;
}

const ComponentTypeInfo* Find(std::string_view name) {
    Registry& r = Ready();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* FindFor(const Component& component) {
    // Types are compared for equality only, so a class derived from a registered one isn't found
    // through its base. If several names share a type, the alphabetically first wins, because the
    // map is ordered by name.
    const std::type_index type(typeid(component));
    for (const auto& [name, info] : Ready().byName)
        if (info.type == type)
            return &info;
    return nullptr;
}

std::vector<std::string> Names() {
    // Copies in the map's sorted order, so the list is unaffected by later registrations.
    std::vector<std::string> out;
    for (const auto& [name, info] : Ready().byName) out.push_back(name);
    return out;
}

}  // namespace ComponentTypes
}  // namespace Platform
