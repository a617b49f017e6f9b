/*
 * Teaches the prefab system to build and save the fighter library's components from JSON
 * templates. Each component is registered under a string name, and its settable fields are bound
 * by name to accessors made from member pointers. Fields made of small structs go through the two
 * PrefabFieldCodec specializations, and animator lists go through ParseControllerKey, which turns
 * a key into a shared controller. The specializations stand before the registration functions
 * because C++ requires a specialization to be declared before its first use. One public function
 * runs the effects' registration and then the three local groups.
 */
#include "combat/FighterComponentTypes.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appearance/ActivateAllRenderers.h"
#include "appearance/CharacterComposer.h"
#include "appearance/CharacterPartInfo.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/FacialController.h"
#include "appearance/TextureGenerationController.h"
#include "combat/ClothColliders.h"
#include "combat/EffectsComponentTypes.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/ParticlesSource.h"
#include "combat/PickableObject.h"
#include "combat/WearableObject.h"
#include "platform/anim/AnimatorController.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefab/ComponentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace Platform {

using Korvane::CharacterPartInfo;
using Korvane::EBodyLimb;
using Korvane::TBodyCollider;

// {"gObject": {"ref": path}, "useFacialAnimation": bool, "facialAnimationMaster": bool}
template <>
struct PrefabFieldCodec<CharacterPartInfo::SubObjectInfo> {
    static constexpr bool kIsReference = true;
    // Every key is optional: a missing one leaves that member of out as it came in, so {} is
    // accepted. On a false return out may be partly filled, since the members are stored one after
    // another.
    static bool Read(const PrefabJson& json, CharacterPartInfo::SubObjectInfo& out,
                     const PrefabRefContext& ctx, std::string& why) {
        if (!json.is_object()) {
            why = "a sub-object is an object";
            return false;
        }
        if (auto it = json.find("gObject"); it != json.end()) {
            // A reference that does not resolve leaves the entry without object.
            std::string ignored;
            // The reason goes to a throwaway string and the result is reset to an empty reference,
            // so a bad path neither fails the entry nor leaves a half-read value. The two flags
            // are still read afterwards.
            if (!PrefabFieldCodec<Ref<GameObject>>::Read(*it, out.gObject, ctx, ignored))
                out.gObject = {};
        }
        // Pairs each key with a pointer into out, so both flags share one check. The key doubles
        // as the name in the error text.
        for (auto [key, field] : {std::pair{"useFacialAnimation", &out.useFacialAnimation},
                                  std::pair{"facialAnimationMaster", &out.facialAnimationMaster}}) {
            auto it = json.find(key);
            if (it == json.end())
                continue;
            // Strict on type: a number such as 1 is refused, with the reason "useFacialAnimation"
            // is not a bool, instead of being converted.
            if (!it->is_boolean()) {
                why = std::string("\"") + key + "\" is not a bool";
                return false;
            }
            *field = it->get<bool>();
        }
        return true;
    }
    // Writes all three keys whatever their values, so a saved entry doesn't depend on the defaults
    // that Read would leave in place.
    static void Write(const CharacterPartInfo::SubObjectInfo& value, PrefabJson& out,
                      const PrefabRefContext& ctx) {
        out = PrefabJson::object();
        PrefabFieldCodec<Ref<GameObject>>::Write(value.gObject, out["gObject"], ctx);
        out["useFacialAnimation"] = value.useFacialAnimation;
        out["facialAnimationMaster"] = value.facialAnimationMaster;
    }
};

namespace {
// The numbers are cast straight to and from EBodyLimb, so each must equal its limb's enum value;
// if the two drift apart, templates load colliders onto the wrong limbs without an error. The
// table is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::pair<std::string, int>>& LimbNames() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"HEAD", 0},          {"BACK", 1},         {"PELVIS", 2},          {"LEFT_ARM_UP", 3},
        {"LEFT_ARM_DOWN", 4}, {"RIGHT_ARM_UP", 5}, {"RIGHT_ARM_DOWN", 6},  {"LEFT_LEG_UP", 7},
        {"LEFT_LEG_DOWN", 8}, {"RIGHT_LEG_UP", 9}, {"RIGHT_LEG_DOWN", 10}, {"ASS", 11},
        {"LEFT_KNEE", 12},    {"RIGHT_KNEE", 13}};
    return names;
}
}  // namespace

// {"limb": "HEAD", "collider": {"ref": path}}
template <>
struct PrefabFieldCodec<TBodyCollider> {
    static constexpr bool kIsReference = true;
    // The limb is required and the collider optional. For example, {"limb": "LEFT_KNEE"} looks up
    // 12, casts it to the enum and returns true with out.collider untouched.
    static bool Read(const PrefabJson& json, TBodyCollider& out, const PrefabRefContext& ctx,
                     std::string& why) {
        if (!json.is_object() || !json.contains("limb")) {
            why = "a body collider is an object with \"limb\"";
            return false;
        }
        // Read into a local int because the name table works on ints; an unknown name returns
        // before out.limb is changed.
        int limb = 0;
        if (!PrefabEnumNames::Read(json["limb"], LimbNames(), limb, why))
            return false;
        out.limb = static_cast<EBodyLimb>(limb);
        // Unlike a sub-object's gObject, a collider reference that fails to read fails the whole
        // entry and passes its reason on. By then out.limb is already set.
        if (auto it = json.find("collider"); it != json.end())
            return PrefabFieldCodec<Ref<Collider>>::Read(*it, out.collider, ctx, why);
        return true;
    }
    // Mirrors Read through the same table, so a limb is saved by name and not by number.
    static void Write(const TBodyCollider& value, PrefabJson& out, const PrefabRefContext& ctx) {
        out = PrefabJson::object();
        PrefabEnumNames::Write(static_cast<int>(value.limb), LimbNames(), out["limb"]);
        PrefabFieldCodec<Ref<Collider>>::Write(value.collider, out["collider"], ctx);
    }
};

}  // namespace Platform

namespace Korvane {
namespace {

using Platform::PrefabJson;
using Platform::Ref;
using Platform::ComponentTypes::Register;
using ControllerPtr = std::shared_ptr<const Platform::Anim::AnimatorController>;

// Element parser for the two animator lists. The string check comes first because the JSON library
// throws when a string is requested from another type.
bool ParseControllerKey(const PrefabJson& json, ControllerPtr& out, std::string& why) {
    if (!json.is_string()) {
        why = "an animator controller is named by its key";
        return false;
    }
    // Assigned before the test, so an unknown key leaves out null as well as returning false.
    out = Platform::Anim::AnimatorController::Load(json.get<std::string>());
    if (!out) {
        why = "no animator controller \"" + json.get<std::string>() + "\"";
        return false;
    }
    return true;
}

// Builds a getter and a setter from one member pointer, deducing class and field type. The getter
// returns a copy; the setter takes its value by copy and moves it in, which spares a second copy
// of vectors and shared pointers.
template <class C, class V>
auto Member(V C::*member) {
    return std::pair{[member](const C& c) { return c.*member; },
                     [member](C& c, V v) { c.*member = std::move(v); }};
}

// The member's own name becomes the template key: KORVANE_FIELD(bool, ClothColliders, head) gives
// Field<bool>("head", getter, setter). Renaming a member therefore changes the key that templates
// must use. A Type containing a bare comma, such as a map, would be split into two macro
// arguments.
#define KORVANE_FIELD(Type, Class, name) \
    Field<Type>(#name, Member(&Class::name).first, Member(&Class::name).second)

// The body colliders use the TBodyCollider codec above. The animator lists use SharedList with
// hand-written accessors, since their elements are shared controllers named by key; setting one
// replaces the whole vector.
void RegisterFighter() {
    Register<FightCharacter>("FightCharacter")
        .KORVANE_FIELD(int, FightCharacter, m_characterIndex)
        .KORVANE_FIELD(std::vector<TBodyCollider>, FightCharacter, m_bodyColliders)
        .KORVANE_FIELD(Ref<Platform::Collider>, FightCharacter, m_capsuleCollider)
        .KORVANE_FIELD(Ref<Platform::Rigidbody>, FightCharacter, m_rigidBody)
        .KORVANE_FIELD(Ref<Platform::ParticleSystem>, FightCharacter, m_levelUpParticles)
        .KORVANE_FIELD(std::vector<Platform::Color>, FightCharacter, m_blindRageColorEffect)
        .KORVANE_FIELD(Ref<ActivateAllRenderers>, FightCharacter, activateAllRenderers)
        .SharedList<const Platform::Anim::AnimatorController>(
            "m_animators", [](const FightCharacter& f) { return f.m_animators; },
            [](FightCharacter& f, std::vector<ControllerPtr> v) { f.m_animators = std::move(v); },
            ParseControllerKey)
        .SharedList<const Platform::Anim::AnimatorController>(
            "m_menuAnimators", [](const FightCharacter& f) { return f.m_menuAnimators; },
            [](FightCharacter& f, std::vector<ControllerPtr> v) {
                f.m_menuAnimators = std::move(v);
            },
            ParseControllerKey);
    // Registered by name alone, with no fields bound here.
    Register<FightCharacterController>("FightCharacterController");
}

void RegisterAppearance() {
    Register<CharacterComposer>("CharacterComposer")
        .KORVANE_FIELD(Ref<Platform::SkinnedMeshRenderer>, CharacterComposer, dummyMesh)
        .KORVANE_FIELD(bool, CharacterComposer, destroyDummy)
        .KORVANE_FIELD(Ref<Platform::Transform>, CharacterComposer, rootBone)
        .KORVANE_FIELD(Ref<Platform::Transform>, CharacterComposer, headBoneTransform)
        .KORVANE_FIELD(Ref<Platform::Transform>, CharacterComposer, leftHandBoneTransform)
        .KORVANE_FIELD(Ref<Platform::Transform>, CharacterComposer, rightHandBoneTransform)
        .KORVANE_FIELD(bool, CharacterComposer, clothShouldBeEnabled);
    Register<FacialController>("FacialController");
    Register<ActivateAllRenderers>("ActivateAllRenderers");
    // Each element of subObjects passes through the SubObjectInfo codec above.
    Register<CharacterPartInfo>("CharacterPartInfo")
        .KORVANE_FIELD(std::vector<CharacterPartInfo::SubObjectInfo>, CharacterPartInfo,
                       subObjects);
    using Korvane::CustomizedTextureGenerator;
    using Korvane::TextureGenerationController;
    Register<CustomizedTextureGenerator>("CustomizedTextureGenerator")
        .KORVANE_FIELD(Ref<Platform::Camera>, CustomizedTextureGenerator, m_currentCamera)
        .KORVANE_FIELD(std::vector<Ref<Platform::Renderer>>, CustomizedTextureGenerator,
                       m_quadTypes)
        .KORVANE_FIELD(Ref<Platform::Transform>, CustomizedTextureGenerator, m_layersParent)
        .KORVANE_FIELD(Ref<Platform::Renderer>, CustomizedTextureGenerator, m_alphaLayer)
        .KORVANE_FIELD(float, CustomizedTextureGenerator, m_layerDistance);
    Register<TextureGenerationController>("TextureGenerationController")
        .KORVANE_FIELD(Ref<CharacterComposer>, TextureGenerationController, m_charComposer)
        .KORVANE_FIELD(Platform::PrefabAssetPtr, TextureGenerationController, m_textureGenerator);
}

void RegisterEquipment() {
    Register<PickableObject>("PickableObject")
        .KORVANE_FIELD(Ref<Platform::GameObject>, PickableObject, m_colliders)
        .KORVANE_FIELD(Ref<Platform::GameObject>, PickableObject, m_triggers)
        .KORVANE_FIELD(Ref<Platform::TrailRenderer>, PickableObject, m_trailActiveWhenInUse)
        .KORVANE_FIELD(float, PickableObject, m_trailBlendOutTime)
        .KORVANE_FIELD(Ref<ParticlesSource>, PickableObject, m_particlesSource)
        .KORVANE_FIELD(Ref<Platform::Transform>, PickableObject, m_handAnchor);
    Register<WearableObject>("WearableObject");
    // One flag for each of the fourteen limbs in LimbNames, but keyed by member name: "leftArmUp"
    // here, "LEFT_ARM_UP" there. A limb added to one list needs its counterpart in the other.
    Register<ClothColliders>("ClothColliders")
        .KORVANE_FIELD(bool, ClothColliders, head)
        .KORVANE_FIELD(bool, ClothColliders, pelvis)
        .KORVANE_FIELD(bool, ClothColliders, back)
        .KORVANE_FIELD(bool, ClothColliders, leftArmUp)
        .KORVANE_FIELD(bool, ClothColliders, leftArmDown)
        .KORVANE_FIELD(bool, ClothColliders, rightArmUp)
        .KORVANE_FIELD(bool, ClothColliders, rightArmDown)
        .KORVANE_FIELD(bool, ClothColliders, leftLegUp)
        .KORVANE_FIELD(bool, ClothColliders, leftLegDown)
        .KORVANE_FIELD(bool, ClothColliders, rightLegUp)
        .KORVANE_FIELD(bool, ClothColliders, rightLegDown)
        .KORVANE_FIELD(bool, ClothColliders, ass)
        .KORVANE_FIELD(bool, ClothColliders, leftKnee)
        .KORVANE_FIELD(bool, ClothColliders, rightKnee);
}

#undef KORVANE_FIELD

}  // namespace

// Registration happens through this explicit call, not through static initializers, so it doesn't
// depend on initialization order or on the linker keeping an otherwise unreferenced object file. A
// new component type belongs in one of the groups called here.
void RegisterFighterComponentTypes() {
    // The fighter's sounds, particles and the weapons' hit bursts.
    RegisterEffectsComponentTypes();
    RegisterFighter();
    RegisterAppearance();
    RegisterEquipment();
}

}  // namespace Korvane
