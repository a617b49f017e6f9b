/*
 * Describes the built-in components to the prefab system, so that they can be filled from JSON and
 * read back. Each type is registered under a name, and most fields pair a key with a getter and a
 * setter, so loaded values pass through the components' public setters and whatever checks those
 * make. Shared objects also bring a parse function, which returns false and puts a reason in why
 * when the data is wrong. The mesh and material parsers work on a local object and hand it over
 * only when complete. RegisterBuiltinComponentTypes is the entry point and runs the four groups in
 * turn.
 */
#include "platform/prefab/BuiltinComponentTypes.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/fx/Animation.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefab/ComponentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Cloth.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace Platform::Internal {
namespace {

using Json = PrefabJson;

// Returns false every time, so a parser can record the reason and leave in a single return
// statement. Whatever why held before is replaced.
bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// Accepts integers as well as decimals, so 2 reads as 2.0. On failure out is not written, and
// callers that pass an uninitialised variable must test the result before reading it.
bool Number(const Json& json, float& out) {
    if (!json.is_number())
        return false;
    const double value = json.get<double>();
    // The range is tested while the value is still a double, because converting one that float
    // cannot represent is undefined. For example, 1e39 is a finite double but lies above the float
    // maximum of about 3.4e38, so it is refused.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}

// Reads a JSON array of exactly N numbers. With N = 3, both [1, 2] and [1, 2, 3, 4] are refused
// before anything is written.
template <int N>
bool Vector(const Json& json, glm::vec<N, float>& out) {
    if (!json.is_array() || json.size() != N)
        return false;
    // Elements are stored as they pass, so [1, 2, "x"] returns false with the first two components
    // already changed. Callers must drop the target on failure, as the bounds and colour code
    // below does by returning before its setter.
    for (int i = 0; i < N; ++i)
        if (!Number(json[i], out[i]))
            return false;
    return true;
}

// {"name", "primitive": "Quad" (its geometry; before "blendShapes"), "vertexCount",
//  "blendShapes": [...], "bounds": {"center", "size"}}
bool ParseMesh(const Json& json, std::shared_ptr<Mesh>& out, std::string& why) {
    // Keys are handled in the order the JSON object yields them, and out is assigned only after
    // the last one has passed, so a failure leaves the caller's pointer as it was. An empty object
    // is accepted and gives a mesh with its defaults.
    if (!json.is_object())
        return Fail(why, "a mesh is an object");
    auto mesh = std::make_shared<Mesh>();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name") {
            if (!v.is_string())
                return Fail(why, "mesh \"name\" is not a string");
            mesh->SetName(v.get<std::string>());
        } else if (key == "vertexCount") {
            // The type test comes first, so the reads after it work on an integer; 4.0 is refused
            // because it is stored as a decimal. Reading as 64 bits lets a value such as
            // 5000000000 be compared whole, and the upper limit of 10000000 means the later read
            // as int loses nothing.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 10000000)
                return Fail(why, "mesh \"vertexCount\" is not a count");
            mesh->SetVertexCount(v.get<int>());
        } else if (key == "blendShapes") {
            if (!v.is_array())
                return Fail(why, "mesh \"blendShapes\" is not a list");
            // The names are gathered first and set in one call, in list order. An empty list is
            // valid and sets no names.
            std::vector<std::string> names;
            for (const Json& n : v) {
                if (!n.is_string())
                    return Fail(why, "a blend shape name is not a string");
                names.push_back(n.get<std::string>());
            }
            mesh->SetBlendShapeNames(std::move(names));
        } else if (key == "primitive") {
            // A built-in shape with its geometry: "Quad" (Mesh::CreateQuad).
            if (!v.is_string() || v.get<std::string>() != "Quad")
                return Fail(why, "mesh \"primitive\" is not \"Quad\"");
            // CreateQuad returns a new mesh that replaces the one built so far. Only the name is
            // carried across, so a vertex count, blend shapes or bounds read earlier are lost,
            // while keys read afterwards apply to the quad. A name that comes later still replaces
            // the fallback "Quad".
            const std::string name = mesh->GetName();
            mesh = Mesh::CreateQuad(name.empty() ? "Quad" : name);
        } else if (key == "bounds") {
            Bounds bounds;
            // The order of these tests matters: indexing a const JSON object with a key it lacks
            // is undefined, so both contains calls must succeed before v["center"] and v["size"]
            // are read. Extra keys inside bounds are ignored.
            if (!v.is_object() || !v.contains("center") || !v.contains("size") ||
                !Vector<3>(v["center"], bounds.center) || !Vector<3>(v["size"], bounds.size))
                return Fail(why, "mesh \"bounds\" needs a center and a size of 3 numbers");
            mesh->SetBounds(bounds);
        } else {
            // An unknown key fails the whole mesh, so a misspelt "vertexcount" is reported by name
            // instead of being skipped. A new mesh key needs its own branch above.
            return Fail(why, "a mesh has no \"" + key + "\"");
        }
    }
    out = std::move(mesh);
    return true;
}

// {"name", "shader", "colors": {property: [r, g, b, a]}, "floats": {property: x},
//  "keywords": [...]}
bool ParseMaterial(const Json& json, std::shared_ptr<Material>& out, std::string& why) {
    // Follows the same plan as ParseMesh: a local object, one branch for each key, and out
    // assigned at the end. No key swaps the material for another object, as "primitive" does for a
    // mesh, so values set by earlier keys are not dropped with a replaced object.
    if (!json.is_object())
        return Fail(why, "a material is an object");
    auto material = std::make_shared<Material>();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Both keys need a string, so they share the type test and the message; the inner branch
        // then picks the setter.
        if (key == "name" || key == "shader") {
            if (!v.is_string())
                return Fail(why, "material \"" + key + "\" is not a string");
            if (key == "name")
                material->SetName(v.get<std::string>());
            else
                material->SetShaderName(v.get<std::string>());
        } else if (key == "colors") {
            if (!v.is_object())
                return Fail(why, "material \"colors\" is not an object");
            // Property names are passed on as written. They are not compared with the shader here,
            // and could not be reliably, since "shader" may be read after "colors".
            for (auto c = v.begin(); c != v.end(); ++c) {
                // Left uninitialised on purpose of the check below: it is read only once Vector
                // has filled all four components.
                glm::vec4 colour;
                if (!Vector<4>(c.value(), colour))
                    return Fail(why, "colour \"" + c.key() + "\" is not 4 numbers");
                material->SetColor(c.key(), colour);
            }
        } else if (key == "floats") {
            if (!v.is_object())
                return Fail(why, "material \"floats\" is not an object");
            // Works like the colours, with one number for each property. An integer such as 1 is
            // accepted, but a boolean is not, so a switch has to be written as 0 or 1.
            for (auto f = v.begin(); f != v.end(); ++f) {
                float value;
                if (!Number(f.value(), value))
                    return Fail(why, "float \"" + f.key() + "\" is not a number");
                material->SetFloat(f.key(), value);
            }
        } else if (key == "keywords") {
            if (!v.is_array())
                return Fail(why, "material \"keywords\" is not a list");
            // Keywords are enabled one by one as they are read, and the list has no way to turn
            // one off. If a later entry is not a string, the local material is discarded along
            // with the keywords already enabled.
            for (const Json& k : v) {
                if (!k.is_string())
                    return Fail(why, "a keyword is not a string");
                material->EnableKeyword(k.get<std::string>());
            }
        } else {
            return Fail(why, "a material has no \"" + key + "\"");
        }
    }
    out = std::move(material);
    return true;
}

// A controller is given as a string key and loaded from elsewhere, unlike meshes and materials,
// which are written out in the JSON itself.
bool ParseController(const Json& json, std::shared_ptr<const Anim::AnimatorController>& out,
                     std::string& why) {
    if (!json.is_string())
        return Fail(why, "expected a controller key");
    // The result goes straight into out before it is tested, so a failed load leaves null there.
    // This differs from ParseMesh and ParseMaterial, which leave out alone on failure; callers
    // must go by the return value.
    out = Anim::AnimatorController::Load(json.get<std::string>());
    if (!out)
        return Fail(why, "the controller \"" + json.get<std::string>() + "\" did not load");
    return true;
}

// Adds the fields that MeshRenderer and SkinnedMeshRenderer have in common. Being a template, it
// gives each type getters and setters for its own class, and a field added here appears on both.
template <class R>
void RendererFields(ComponentTypeBuilder<R>& type) {
    // The word template before each call is required because the builder's type depends on R;
    // without it the compiler would read the < as a comparison. ParseMaterial reads one material,
    // and SharedList hands the setter a vector of them.
    type.template SharedList<Material>(
            "materials", [](const R& r) { return r.GetSharedMaterials(); },
            [](R& r, std::vector<std::shared_ptr<Material>> v) {
                r.SetSharedMaterials(std::move(v));
            },
            ParseMaterial)
        .template Field<bool>(
            "castShadows", [](const R& r) { return r.GetCastShadows(); },
            [](R& r, bool v) { r.SetCastShadows(v); })
        .template Field<bool>(
            "receiveShadows", [](const R& r) { return r.GetReceiveShadows(); },
            [](R& r, bool v) { r.SetReceiveShadows(v); })
        .template Field<bool>(
            "useLightProbes", [](const R& r) { return r.GetUseLightProbes(); },
            [](R& r, bool v) { r.SetUseLightProbes(v); })
        .template Field<bool>(
            "useReflectionProbes", [](const R& r) { return r.GetUseReflectionProbes(); },
            [](R& r, bool v) { r.SetUseReflectionProbes(v); })
        .template Field<int>(
            "sortingOrder", [](const R& r) { return r.GetSortingOrder(); },
            [](R& r, int v) { r.SetSortingOrder(v); });
}

// Registers the types that draw or are seen through. The lambdas capture nothing, here and in the
// other groups, so they do not depend on any local that ends with the function.
void RegisterRender() {
    ComponentTypes::Register<MeshFilter>("MeshFilter")
        .Shared<Mesh>(
            "mesh", [](const MeshFilter& f) { return f.GetSharedMesh(); },
            [](MeshFilter& f, std::shared_ptr<Mesh> v) { f.SetSharedMesh(std::move(v)); },
            ParseMesh);

    // Kept in a named variable because RendererFields takes the builder by non-const reference.
    auto meshRenderer = ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    RendererFields(meshRenderer);

    auto skinned = ComponentTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RendererFields(skinned);
    // Continues on the builder that already holds the common renderer fields. The mesh uses the
    // same parser as MeshFilter, so both accept the same JSON. Bones and the root bone are
    // references to transforms, not shared objects, and so need no parser.
    skinned
        .Shared<Mesh>(
            "mesh", [](const SkinnedMeshRenderer& r) { return r.GetSharedMesh(); },
            [](SkinnedMeshRenderer& r, std::shared_ptr<Mesh> v) { r.SetSharedMesh(std::move(v)); },
            ParseMesh)
        .Field<std::vector<Ref<Transform>>>(
            "bones", [](const SkinnedMeshRenderer& r) { return r.GetBones(); },
            [](SkinnedMeshRenderer& r, std::vector<Ref<Transform>> v) { r.SetBones(std::move(v)); })
        .Field<Ref<Transform>>(
            "rootBone", [](const SkinnedMeshRenderer& r) { return r.GetRootBone(); },
            [](SkinnedMeshRenderer& r, Ref<Transform> v) { r.SetRootBone(std::move(v)); })
        .Field<bool>(
            "updateWhenOffscreen",
            [](const SkinnedMeshRenderer& r) { return r.GetUpdateWhenOffscreen(); },
            [](SkinnedMeshRenderer& r, bool v) { r.SetUpdateWhenOffscreen(v); });

    // Its colliders are handed over at run time (the cloth colliders set-up).
    ComponentTypes::Register<Cloth>("Cloth");

    // The clear flags are written as text, and the table is the full list of names offered to the
    // builder, so a new CameraClearFlags value needs a row here to be usable by name. The "depth"
    // field is a number on the camera and is separate from the "Depth" clear flag.
    ComponentTypes::Register<Camera>("Camera")
        .Field<float>(
            "fieldOfView", [](const Camera& c) { return c.GetFieldOfView(); },
            [](Camera& c, float v) { c.SetFieldOfView(v); })
        .Field<float>(
            "nearClipPlane", [](const Camera& c) { return c.GetNearClipPlane(); },
            [](Camera& c, float v) { c.SetNearClipPlane(v); })
        .Field<float>(
            "farClipPlane", [](const Camera& c) { return c.GetFarClipPlane(); },
            [](Camera& c, float v) { c.SetFarClipPlane(v); })
        .Field<bool>(
            "orthographic", [](const Camera& c) { return c.GetOrthographic(); },
            [](Camera& c, bool v) { c.SetOrthographic(v); })
        .Field<float>(
            "orthographicSize", [](const Camera& c) { return c.GetOrthographicSize(); },
            [](Camera& c, float v) { c.SetOrthographicSize(v); })
        .Field<float>(
            "depth", [](const Camera& c) { return c.GetDepth(); },
            [](Camera& c, float v) { c.SetDepth(v); })
        .Field<int>(
            "cullingMask", [](const Camera& c) { return c.GetCullingMask(); },
            [](Camera& c, int v) { c.SetCullingMask(v); })
        .Enum<CameraClearFlags>(
            "clearFlags", [](const Camera& c) { return c.GetClearFlags(); },
            [](Camera& c, CameraClearFlags v) { c.SetClearFlags(v); },
            {{"Skybox", CameraClearFlags::Skybox},
             {"SolidColor", CameraClearFlags::SolidColor},
             {"Depth", CameraClearFlags::Depth},
             {"Nothing", CameraClearFlags::Nothing}})
        .Field<glm::vec4>(
            "backgroundColor", [](const Camera& c) { return c.GetBackgroundColor(); },
            [](Camera& c, glm::vec4 v) { c.SetBackgroundColor(v); });
}

// Registers the particle, trail and legacy clip components. They are independent of each other,
// and a key such as "startColor" can appear on two types because fields belong to the builder of
// one type.
void RegisterEffects() {
    // Each key is the accessor name without Get or Set and with a small first letter, so
    // "startDelay" goes with GetStartDelay and SetStartDelay. Values are passed to the setters
    // unchanged; any limits on them are up to ParticleSystem.
    ComponentTypes::Register<ParticleSystem>("ParticleSystem")
        .Field<float>(
            "duration", [](const ParticleSystem& p) { return p.GetDuration(); },
            [](ParticleSystem& p, float v) { p.SetDuration(v); })
        .Field<bool>(
            "looping", [](const ParticleSystem& p) { return p.GetLooping(); },
            [](ParticleSystem& p, bool v) { p.SetLooping(v); })
        .Field<float>(
            "startDelay", [](const ParticleSystem& p) { return p.GetStartDelay(); },
            [](ParticleSystem& p, float v) { p.SetStartDelay(v); })
        .Field<float>(
            "startLifetime", [](const ParticleSystem& p) { return p.GetStartLifetime(); },
            [](ParticleSystem& p, float v) { p.SetStartLifetime(v); })
        .Field<float>(
            "startSize", [](const ParticleSystem& p) { return p.GetStartSize(); },
            [](ParticleSystem& p, float v) { p.SetStartSize(v); })
        .Field<glm::vec4>(
            "startColor", [](const ParticleSystem& p) { return p.GetStartColor(); },
            [](ParticleSystem& p, glm::vec4 v) { p.SetStartColor(v); })
        .Field<bool>(
            "playOnAwake", [](const ParticleSystem& p) { return p.GetPlayOnAwake(); },
            [](ParticleSystem& p, bool v) { p.SetPlayOnAwake(v); })
        .Field<int>(
            "maxParticles", [](const ParticleSystem& p) { return p.GetMaxParticles(); },
            [](ParticleSystem& p, int v) { p.SetMaxParticles(v); })
        .Field<float>(
            "simulationSpeed", [](const ParticleSystem& p) { return p.GetSimulationSpeed(); },
            [](ParticleSystem& p, float v) { p.SetSimulationSpeed(v); })
        .Field<bool>(
            "useUnscaledTime", [](const ParticleSystem& p) { return p.GetUseUnscaledTime(); },
            [](ParticleSystem& p, bool v) { p.SetUseUnscaledTime(v); })
        .Field<bool>(
            "emissionEnabled", [](const ParticleSystem& p) { return p.GetEmissionEnabled(); },
            [](ParticleSystem& p, bool v) { p.SetEmissionEnabled(v); })
        .Field<float>(
            "rateOverTime", [](const ParticleSystem& p) { return p.GetRateOverTime(); },
            [](ParticleSystem& p, float v) { p.SetRateOverTime(v); });

    // Colours are four-component vectors and widths are single numbers, each with separate start
    // and end keys, so one end can be given without the other.
    ComponentTypes::Register<TrailRenderer>("TrailRenderer")
        .Field<float>(
            "time", [](const TrailRenderer& t) { return t.GetTime(); },
            [](TrailRenderer& t, float v) { t.SetTime(v); })
        .Field<float>(
            "minVertexDistance", [](const TrailRenderer& t) { return t.GetMinVertexDistance(); },
            [](TrailRenderer& t, float v) { t.SetMinVertexDistance(v); })
        .Field<glm::vec4>(
            "startColor", [](const TrailRenderer& t) { return t.GetStartColor(); },
            [](TrailRenderer& t, glm::vec4 v) { t.SetStartColor(v); })
        .Field<glm::vec4>(
            "endColor", [](const TrailRenderer& t) { return t.GetEndColor(); },
            [](TrailRenderer& t, glm::vec4 v) { t.SetEndColor(v); })
        .Field<float>(
            "startWidth", [](const TrailRenderer& t) { return t.GetStartWidth(); },
            [](TrailRenderer& t, float v) { t.SetStartWidth(v); })
        .Field<float>(
            "endWidth", [](const TrailRenderer& t) { return t.GetEndWidth(); },
            [](TrailRenderer& t, float v) { t.SetEndWidth(v); })
        .Field<bool>(
            "emitting", [](const TrailRenderer& t) { return t.GetEmitting(); },
            [](TrailRenderer& t, bool v) { t.SetEmitting(v); });

    // The clip is one struct with three members, which no single Field covers, so it has its own
    // reader and writer. They must stay in step: a member added to one is lost on a round trip
    // unless it is added to the other.
    ComponentTypes::Register<Animation>("Animation")
        .Custom(
            "clip",
            [](Animation& a, const Json& json, std::string& why) {
                // Filled locally and passed to SetClip only after every test, so a refused clip
                // leaves the component's current one in place.
                Animation::Clip clip;
                // Name and length are required. The contains tests must precede the indexing, and
                // Number writes the length as part of the condition. Unknown keys are ignored
                // here, unlike in a mesh or material.
                if (!json.is_object() || !json.contains("name") || !json["name"].is_string() ||
                    !json.contains("length") || !Number(json["length"], clip.length))
                    return Fail(why, "a clip is {\"name\", \"length\", \"loop\"}");
                clip.name = json["name"].get<std::string>();
                // The loop flag may be left out, and then keeps the default from Clip. If present
                // it has to be a real boolean: 1 or "true" fails the whole clip.
                if (json.contains("loop")) {
                    if (!json["loop"].is_boolean())
                        return Fail(why, "clip \"loop\" is not a boolean");
                    clip.loop = json["loop"].get<bool>();
                }
                a.SetClip(std::move(clip));
                return true;
            },
            [](const Animation& a, Json& out) {
                // A braced list in which every item is a pair starting with a string becomes a
                // JSON object, not an array of arrays. All three members are written, loop
                // included, so the result has the shape the reader above accepts.
                out = {{"name", a.GetClip().name},
                       {"length", a.GetClip().length},
                       {"loop", a.GetClip().loop}};
            })
        .Field<bool>(
            "playAutomatically", [](const Animation& a) { return a.GetPlayAutomatically(); },
            [](Animation& a, bool v) { a.SetPlayAutomatically(v); })
        .Field<float>(
            "speed", [](const Animation& a) { return a.GetSpeed(); },
            [](Animation& a, float v) { a.SetSpeed(v); });
}

// Registers the Animator, whose types live in the Anim namespace; the using declarations keep the
// names below short.
void RegisterAnimation() {
    using Anim::Animator;
    using Anim::AnimatorController;
    // The controller is held as a pointer to const, matching what ParseController produces, so
    // animators can share one without changing it through this pointer. The "speed" here belongs
    // to Animator and is unrelated to the field of the same name on Animation.
    ComponentTypes::Register<Animator>("Animator")
        .Shared<const AnimatorController>(
            "controller", [](const Animator& a) { return a.GetRuntimeAnimatorController(); },
            [](Animator& a, std::shared_ptr<const AnimatorController> v) {
                a.SetRuntimeAnimatorController(std::move(v));
            },
            ParseController)
        .Field<bool>(
            "applyRootMotion", [](const Animator& a) { return a.GetApplyRootMotion(); },
            [](Animator& a, bool v) { a.SetApplyRootMotion(v); })
        .Field<float>(
            "speed", [](const Animator& a) { return a.GetSpeed(); },
            [](Animator& a, float v) { a.SetSpeed(v); });
}

// Adds the trigger flag and centre that the capsule, sphere and box have in common, in the same
// way as RendererFields does for renderers. A new collider shape should be passed through here
// before its own dimensions are added.
template <class C>
void ColliderFields(ComponentTypeBuilder<C>& type) {
    type.template Field<bool>(
            "isTrigger", [](const C& c) { return c.IsTrigger(); },
            [](C& c, bool v) { c.SetIsTrigger(v); })
        .template Field<glm::vec3>(
            "center", [](const C& c) { return c.GetCenter(); },
            [](C& c, glm::vec3 v) { c.SetCenter(v); });
}

// Registers the collider shapes, the body and the joint. The three colliders follow one pattern:
// register, add the common fields, then add the sizes that belong to the shape.
void RegisterPhysics() {
    auto capsule = ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    // The direction is passed on as a plain integer, without a table of names like the one for the
    // camera's clear flags.
    capsule
        .Field<float>(
            "radius", [](const CapsuleCollider& c) { return c.GetRadius(); },
            [](CapsuleCollider& c, float v) { c.SetRadius(v); })
        .Field<float>(
            "height", [](const CapsuleCollider& c) { return c.GetHeight(); },
            [](CapsuleCollider& c, float v) { c.SetHeight(v); })
        .Field<int>(
            "direction", [](const CapsuleCollider& c) { return c.GetDirection(); },
            [](CapsuleCollider& c, int v) { c.SetDirection(v); });
    auto sphere = ComponentTypes::Register<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    // SetRadius takes negative values as 0, so a radius of -1 is accepted as a number but reads
    // back as 0.
    sphere.Field<float>(
        "radius", [](const SphereCollider& c) { return c.GetRadius(); },
        [](SphereCollider& c, float v) { c.SetRadius(v); });
    auto box = ComponentTypes::Register<BoxCollider>("BoxCollider");
    ColliderFields(box);
    // The size is one vector, so the JSON must give all three numbers even if only one differs
    // from the default.
    box.Field<glm::vec3>(
        "size", [](const BoxCollider& c) { return c.GetSize(); },
        [](BoxCollider& c, glm::vec3 v) { c.SetSize(v); });

    // The setters have the last word on these values. A mass of 0 is a valid number but SetMass
    // logs and refuses it, so a new body stays at 1; a drag of -2 becomes 0. Constraints are the
    // raw bit set, so 112 freezes all rotation and 126 freezes everything. Reading a field back
    // therefore gives the accepted value, which may differ from the JSON.
    ComponentTypes::Register<Rigidbody>("Rigidbody")
        .Field<float>(
            "mass", [](const Rigidbody& b) { return b.GetMass(); },
            [](Rigidbody& b, float v) { b.SetMass(v); })
        .Field<bool>(
            "useGravity", [](const Rigidbody& b) { return b.GetUseGravity(); },
            [](Rigidbody& b, bool v) { b.SetUseGravity(v); })
        .Field<bool>(
            "isKinematic", [](const Rigidbody& b) { return b.IsKinematic(); },
            [](Rigidbody& b, bool v) { b.SetIsKinematic(v); })
        .Field<int>(
            "constraints", [](const Rigidbody& b) { return b.GetConstraints(); },
            [](Rigidbody& b, int v) { b.SetConstraints(v); })
        .Field<float>(
            "drag", [](const Rigidbody& b) { return b.GetDrag(); },
            [](Rigidbody& b, float v) { b.SetDrag(v); })
        .Field<float>(
            "angularDrag", [](const Rigidbody& b) { return b.GetAngularDrag(); },
            [](Rigidbody& b, float v) { b.SetAngularDrag(v); });

    // The connected body is the one field that needs converting: prefab data handles it as a Ref,
    // while SetConnectedBody takes what Get returns, so the getter wraps and the setter unwraps.
    // The anchor, axes, limits and collision flag are handed over as they are, and each is
    // optional to the others in this table because every one has its own key and setter.
    ComponentTypes::Register<CharacterJoint>("CharacterJoint")
        .Field<Ref<Rigidbody>>(
            "connectedBody",
            [](const CharacterJoint& j) { return Ref<Rigidbody>(j.GetConnectedBody()); },
            [](CharacterJoint& j, Ref<Rigidbody> v) { j.SetConnectedBody(v.Get()); })
        .Field<glm::vec3>(
            "anchor", [](const CharacterJoint& j) { return j.GetAnchor(); },
            [](CharacterJoint& j, glm::vec3 v) { j.SetAnchor(v); })
        .Field<glm::vec3>(
            "axis", [](const CharacterJoint& j) { return j.GetAxis(); },
            [](CharacterJoint& j, glm::vec3 v) { j.SetAxis(v); })
        .Field<glm::vec3>(
            "swingAxis", [](const CharacterJoint& j) { return j.GetSwingAxis(); },
            [](CharacterJoint& j, glm::vec3 v) { j.SetSwingAxis(v); })
        .Field<float>(
            "lowTwistLimit", [](const CharacterJoint& j) { return j.GetLowTwistLimit(); },
            [](CharacterJoint& j, float v) { j.SetLowTwistLimit(v); })
        .Field<float>(
            "highTwistLimit", [](const CharacterJoint& j) { return j.GetHighTwistLimit(); },
            [](CharacterJoint& j, float v) { j.SetHighTwistLimit(v); })
        .Field<float>(
            "swing1Limit", [](const CharacterJoint& j) { return j.GetSwing1Limit(); },
            [](CharacterJoint& j, float v) { j.SetSwing1Limit(v); })
        .Field<float>(
            "swing2Limit", [](const CharacterJoint& j) { return j.GetSwing2Limit(); },
            [](CharacterJoint& j, float v) { j.SetSwing2Limit(v); })
        .Field<bool>(
            "enableCollision", [](const CharacterJoint& j) { return j.GetEnableCollision(); },
            [](CharacterJoint& j, bool v) { j.SetEnableCollision(v); });
}

}  // namespace

// Makes the component names above known, so it has to run before prefab data that uses them is
// read. No group uses a builder made by another; a new group needs its own call here to take
// effect.
void RegisterBuiltinComponentTypes() {
    RegisterPhysics();
    RegisterRender();
    RegisterEffects();
    RegisterAnimation();
}

}  // namespace Platform::Internal
