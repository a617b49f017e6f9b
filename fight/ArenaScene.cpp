/*
 * Builds an arena's objects from a JSON asset and, separately, equips each new combat scene with
 * its cameras. The small readers at the top replace missing or mistyped values with defaults, so
 * the building code needs few checks of its own. Build creates the cameras and named objects first
 * and records them by name in Built, because the end-of-combat lists and the sequencers' cuts
 * refer to them by those names. InstallFightCameras registers a hook that creates the follow,
 * loser and shadow cameras and stores the first two kinds in the combat controller's fields.
 */
#include "fight/ArenaScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatScene.h"
#include "combat/FightCharacter.h"
#include "creation/FlatShadows.h"
#include "fight/Arena.h"
#include "fight/CameraSequencer.h"
#include "fight/FightCameraController.h"
#include "fight/FixedCamera.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRenderLoop.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Korvane::ArenaScene {
namespace {

using Json = nlohmann::json;
using Sequencer = CameraSequencer;
constexpr const char* K_TAG = "ArenaScene";
// Longest cut and ease an asset may ask for.
constexpr float K_MAX_SECONDS = 60.0f;

// Reads a number and limits it to the range from -1 to K_MAX_SECONDS: 75 becomes 60, -5 becomes
// -1, and a string or a missing key gives the fallback. Negative values are let through because
// the sequencer reads a negative endBlendTimeToCamera as no final blend. The field of view and the
// normalized time are read through here too, so the limits apply to them as well.
float Seconds(const Json& j, const char* key, float fallback = 0.0f) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        return fallback;
    const float v = it->get<float>();
    // The finite check has to come before the clamp, which would hand a NaN back unchanged and
    // turn infinity into the limit instead of the fallback.
    return std::isfinite(v) ? std::clamp(v, -1.0f, K_MAX_SECONDS) : fallback;
}

// Only a JSON true counts; the number 1 or the text "true" gives false.
bool Flag(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

std::string Text(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An array of the wrong length gives zero as a whole, while a bad component is zeroed alone: [1,
// "x", 5000] becomes (1, 0, 1000). The sequencer skips placements whose position is zero, so a
// broken position in a cut moves nobody.
glm::vec3 Vec(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3)
        return glm::vec3(0.0f);
    glm::vec3 v(0.0f);
    for (int i = 0; i < 3; ++i) {
        const Json& c = (*it)[static_cast<size_t>(i)];
        const float f = c.is_number() ? c.get<float>() : 0.0f;
        v[i] = std::isfinite(f) ? std::clamp(f, -1000.0f, 1000.0f) : 0.0f;
    }
    return v;
}

// The asset stores the enumerator's number, so the order of EObjectType is part of the asset
// format. Numbers outside 0 to 6 become NONE.
Sequencer::EObjectType ObjectType(const Json& j, const char* key) {
    const auto it = j.find(key);
    const int v = it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
    return v >= 0 && v <= 6 ? static_cast<Sequencer::EObjectType>(v) : Sequencer::EObjectType::NONE;
}

// Cameras and plain objects share this one set of names, so a later entry with the same name takes
// the place of the earlier one in lookups. An unknown name gives an empty reference, not an error.
struct Built {
    std::map<std::string, Platform::Ref<Platform::GameObject>> objects;
    Platform::Ref<Platform::GameObject> Find(const std::string& name) const {
        const auto it = objects.find(name);
        return it == objects.end() ? Platform::Ref<Platform::GameObject>{} : it->second;
    }
};

// Object names are resolved here, once, so the cameras and objects must already be in built. An
// entry whose name is unknown keeps an empty reference, and the sequencer then falls back to the
// entry's object type for activations or to its tag for actions.
Sequencer::TCameraCut ReadCut(const Json& j, const Built& built) {
    Sequencer::TCameraCut cut;
    cut.cutDescription = Text(j, "description");
    cut.pauseSequencerOnEnd = Flag(j, "pauseSequencerOnEnd");
    cut.lerpToCamOnEnd = Flag(j, "lerpToCamOnEnd");
    cut.disableOnEnd = Flag(j, "disableOnEnd");
    if (const auto fade = j.find("fade"); fade != j.end() && fade->is_object())
        cut.fade = {Flag(*fade, "isFadeActive"), Flag(*fade, "onStart"), Seconds(*fade, "onTime"),
                    Flag(*fade, "onEnd"),        Flag(*fade, "fadeIn"),  Seconds(*fade, "fadeTime"),
                    Seconds(*fade, "blackTime")};
    // A missing list counts as empty, so a cut names just the parts it uses. Elements that are not
    // objects are skipped, here and in the lists below.
    for (const Json& s : j.value("sets", Json::array())) {
        if (!s.is_object())
            continue;
        Sequencer::TAnimationSet set;
        set.camera = built.Find(Text(s, "camera"));
        set.cameraParent = ObjectType(s, "cameraParent");
        // Seconds lets values down to -1 through, but the sequencer waits for the clip's length
        // before it ends the cut, so the length is held at 0 or above.
        set.cameraAnimation = {Text(s, "clip"), std::max(0.0f, Seconds(s, "length")), false};
        for (const Json& f : s.value("crossFades", Json::array())) {
            if (!f.is_object())
                continue;
            // The animator layer is fixed at 0; the asset has no key for it.
            set.listAnimatorCrossFades.push_back({ObjectType(f, "anim"), Text(f, "state"),
                                                  Seconds(f, "blend"), 0,
                                                  Seconds(f, "normalizedTime")});
        }
        cut.randomAnimationSet.push_back(std::move(set));
    }
    // Triggers name a fighter by type, and the sequencer looks up the animator when the cut plays,
    // so the stage can be built without the fighters.
    for (const Json& t : j.value("triggers", Json::array()))
        if (t.is_object())
            cut.otherObjectAnimationsByReference.push_back(
                {ObjectType(t, "anim"), Text(t, "trigger"), Seconds(t, "onTime")});
    for (const Json& a : j.value("activate", Json::array()))
        if (a.is_object())
            cut.objectsToActivate.push_back({built.Find(Text(a, "object")), ObjectType(a, "obj"),
                                             Flag(a, "activate"), Flag(a, "onStart"),
                                             Seconds(a, "onTime"), Flag(a, "onEnd")});
    // The null is the sound's transform, so these sounds play without a position. A type other
    // than "MUSIC" counts as an effect.
    for (const Json& s : j.value("sounds", Json::array()))
        if (s.is_object())
            cut.sounds.push_back({Seconds(s, "delay"), Text(s, "label"), Flag(s, "loop"), nullptr,
                                  Text(s, "type") == "MUSIC" ? Sequencer::ESoundType2::MUSIC
                                                             : Sequencer::ESoundType2::FX});
    for (const Json& a : j.value("actions", Json::array()))
        if (a.is_object())
            cut.action.push_back({built.Find(Text(a, "object")), Text(a, "findByTag"),
                                  Text(a, "method"), Flag(a, "onStart"), Seconds(a, "onTime"),
                                  Flag(a, "onEnd")});
    for (const Json& p : j.value("positions", Json::array()))
        if (p.is_object())
            cut.setOnPos.push_back({ObjectType(p, "obj"), Vec(p, "position"), Flag(p, "isWorld"),
                                    Vec(p, "rotation"), Flag(p, "onStart"), Seconds(p, "onTime"),
                                    Flag(p, "onEnd"), Flag(p, "setChildAtZero")});
    return cut;
}

// The camera starts switched off, and the sequencer switches it on when a cut that uses it begins.
Platform::Ref<Platform::GameObject> MakeCamera(const Json& c, Platform::Transform* parent) {
    auto object = Platform::GameObject::Create(Text(c, "name"), parent);
    object->GetTransform().SetPosition(Vec(c, "position"));
    object->GetTransform().SetEulerAngles(Vec(c, "rotation"));
    auto camera = object->AddComponent<Platform::Camera>();
    // A missing field of view gives 40 degrees, and 0 or a negative value becomes 1.
    camera->SetFieldOfView(std::clamp(Seconds(c, "fov", 40.0f), 1.0f, 60.0f));
    // The sequencer gives the player its clip and starts it after switching the object on, so the
    // player must not start by itself on activation.
    object->AddComponent<Platform::Animation>()->SetPlayAutomatically(false);
    object->AddComponent<Platform::ColorGrading>();
    object->SetActive(false);
    return object;
}

}  // namespace

// Returns a stage even when the asset is missing or broken: the optional parts then stay empty and
// the root, light and billboard still exist. The arena component belongs to the root object, so
// the returned pointer is valid no longer than that object.
Arena* Build(std::string_view sceneName) {
    auto root = Platform::GameObject::Create("Arena");
    root->SetTag(IArena::K_TAG);
    Arena* arena = root->AddComponent<Arena>().Get();
    Built built;

    Json asset = Json::object();
    const std::string key = "Arenas/" + std::string(sceneName);
    if (const std::optional<std::string> text = Platform::Assets::ReadText(key)) {
        // With exceptions turned off, a syntax error gives a discarded value, which the object
        // check below rejects just like a file whose top level is an array.
        asset = Json::parse(*text, nullptr, false);
        if (!asset.is_object()) {
            Platform::Log::Error(K_TAG, "\"" + key + "\" is not a stage; an empty stage");
            asset = Json::object();
        }
    } else {
        Platform::Log::Warning(K_TAG, "no \"" + key + "\"; an empty stage");
    }

    arena->m_fighterCameraCustomLutTexture = Text(asset, "lut");
    auto light = Platform::GameObject::Create("KeyLight", root);
    light->GetTransform().SetEulerAngles(Vec(asset, "lightRotation"));
    // This is a plain pointer, so it holds only while the KeyLight object exists.
    arena->m_lightTransform = &light->GetTransform();
    if (Flag(asset, "godRay"))
        arena->m_quadGodRay = Platform::GameObject::Create("QuadGodRay", root);
    if (Flag(asset, "ceiling"))
        arena->m_cellingBlock = Platform::GameObject::Create("CellingBlock", root);
    auto billboard = Platform::GameObject::Create("Billboard", root);
    arena->m_billboard = billboard->AddComponent<CameraFacingBillboard>();

    // A camera without a name is left out, because no cut could refer to it.
    for (const Json& c : asset.value("cameras", Json::array())) {
        if (!c.is_object() || Text(c, "name").empty())
            continue;
        built.objects[Text(c, "name")] = MakeCamera(c, &root->GetTransform());
    }
    for (const Json& name : asset.value("objects", Json::array())) {
        if (name.is_string())
            built.objects[name.get<std::string>()] =
                Platform::GameObject::Create(name.get<std::string>(), root);
    }
    // Names that match nothing are dropped, here and in the next list, so neither receives empty
    // references.
    for (const Json& o : asset.value("objectsToActivateOnEndCombat", Json::array()))
        if (o.is_string())
            if (auto object = built.Find(o.get<std::string>()))
                arena->m_objectsToActivateOnEndCombat.push_back(object);
    for (const Json& o : asset.value("objectsToDeactivateOnEndCombat", Json::array()))
        if (o.is_string())
            if (auto object = built.Find(o.get<std::string>()))
                arena->m_objectsToDeactivateOnEndCombat.push_back(object);

    // Gives an empty reference when the asset has no such section. It reads built and
    // arena->m_billboard through captured references, so it must be called after both are filled.
    auto makeSequencer = [&](const char* field, const char* name,
                             bool tutorial) -> Platform::Ref<CameraSequencer> {
        const auto it = asset.find(field);
        if (it == asset.end() || !it->is_object())
            return {};
        const Json& j = *it;
        auto object = Platform::GameObject::Create(name, root);
        // Switched on by the stage when it starts.
        object->SetActive(false);
        auto sequencer = object->AddComponent<CameraSequencer>();
        sequencer->isTutorialSequencer = tutorial;
        // A fight's intro waits for its loading screen to go: started on
        // activation it would play, and end, behind a slow hand-off.
        sequencer->initSequenceOnScenePreLoaded = Flag(j, "initSequenceOnScenePreLoaded");
        // One of the two start conditions is set and the other is not, so the sequence is not
        // started twice, by Start and by the pre-loaded event.
        sequencer->initSequenceOnStart = !sequencer->initSequenceOnScenePreLoaded;
        sequencer->endWithCameraLerpToFightCamera = Flag(j, "endWithCameraLerpToFightCamera");
        sequencer->disableObjectAtEnd = Flag(j, "disableObjectAtEnd");
        // A missing value gives a blend of one second. With 0 the sequence ends at once without a
        // blend, and a negative value turns the final blend off.
        sequencer->endBlendTimeToCamera = Seconds(j, "endBlendTimeToCamera", 1.0f);
        sequencer->m_billboard = arena->m_billboard;
        for (const Json& cut : j.value("cuts", Json::array()))
            if (cut.is_object())
                sequencer->listCameraCuts.push_back(ReadCut(cut, built));
        return sequencer;
    };
    arena->m_introSequencer = makeSequencer("intro", "IntroSequencer", false);
    arena->m_tutorialSequencer = makeSequencer("tutorial", "TutorialSequencer", true);
    // These are cameras from the list above, found again by name, so they can be the same objects
    // the cuts use.
    arena->m_introCam = built.Find(Text(asset, "introCamera"));
    arena->m_tutorialCam = built.Find(Text(asset, "tutorialCamera"));
    return arena;
}

namespace {

// Half the side of the ground square the flat shadow covers, in metres.
constexpr float K_FLAT_SHADOW_SIZE = 3.0f;

// A follow camera, off until the fight engine switches it on.
Platform::Ref<Platform::GameObject> MakeFollowCamera(const char* name,
                                                     const CombatScene::Objects& scene) {
    auto object = Platform::GameObject::Create(name);
    object->AddComponent<Platform::Camera>()->SetFieldOfView(40.0f);
    object->AddComponent<Platform::ColorGrading>();
    auto controller = object->AddComponent<FightCameraController>();
    // Without a player the controller's character keeps its default.
    if (scene.player)
        controller->character = Platform::Ref<FightCharacter>(*scene.player);
    return object;
}

}  // namespace

// The work happens later, when a combat scene is built and runs the hook. A scene without a
// controller gets none of these cameras, the shadow camera included.
int InstallFightCameras() {
    return CombatScene::AddBuilderHook([](const CombatScene::Objects& scene) {
        CombatController* combat = scene.controller;
        if (!combat)
            return;
        // Not switched off here, unlike the attack cameras below; a starting intro sequence
        // disables its Camera component instead.
        combat->m_combatCamera = MakeFollowCamera(K_FIGHT_CAMERA, scene);

        // Each special attack's own follow camera; the engine points it at
        // the attacker and switches it on for the attack.
        struct ActionCamera {
            const char* name;
            // Points at the controller's field for this camera, so one loop can create and store
            // all the attack cameras. A further one needs a field in the controller and a row in
            // the table.
            Platform::Ref<Platform::GameObject> CombatController::*field;
        };
        static constexpr ActionCamera K_ACTION_CAMERAS[] = {
            {"InterceptCamera", &CombatController::m_interceptCamera},
            {"DemoralizingHowlCamera", &CombatController::m_demoralizingHowlCamera},
            {"DevastatingAttackCamera", &CombatController::m_devastatingAttackCamera},
            {"BleedingStrikeCamera", &CombatController::m_bleedingStrikeCamera},
            {"BlindRageCamera", &CombatController::m_blindRageCamera},
            {"HemorrhageCamera", &CombatController::m_hemorrhageCamera},
        };
        for (const ActionCamera& action : K_ACTION_CAMERAS) {
            auto camera = MakeFollowCamera(action.name, scene);
            camera->SetActive(false);
            combat->*action.field = camera;
        }

        auto loser = Platform::GameObject::Create("LoserCamera");
        loser->AddComponent<Platform::Camera>()->SetFieldOfView(40.0f);
        auto fixed = loser->AddComponent<FixedCamera>();
        // Each fighter is handled alone, so a scene with just one still gets a loser camera that
        // knows that one.
        if (scene.player)
            fixed->transformToLookAtPlayer = &scene.player->GetTransform();
        if (scene.enemy)
            fixed->transformToLookAtEnemy = &scene.enemy->GetTransform();
        loser->SetActive(false);
        combat->m_endCombatLoserCamera = fixed;

        // The fighters' flat shadow: a camera along the arena's light over
        // their midpoint and its quad on the ground, live every frame.
        auto shadow = Platform::GameObject::Create("FlatShadowCamera");
        auto shadowCamera = shadow->AddComponent<Platform::Camera>();
        shadowCamera->SetOrthographic(true);
        shadowCamera->SetOrthographicSize(K_FLAT_SHADOW_SIZE);
        shadow->AddComponent<Platform::MeshFilter>();
        shadow->AddComponent<Platform::MeshRenderer>();
        auto shadows = shadow->AddComponent<FlatShadows>();
        // As with the loser camera, a missing fighter leaves its reference at the default.
        if (scene.player)
            shadows->transformToFollowPositionXZ =
                Platform::Ref<Platform::Transform>(scene.player->GetTransform());
        if (scene.enemy)
            shadows->secondTransformToFollowPositionXZ =
                Platform::Ref<Platform::Transform>(scene.enemy->GetTransform());
        // The camera joins the render loop last, when its mesh parts and the FlatShadows component
        // are in place.
        Platform::CameraRenderLoop::Add(shadowCamera);
    });
}

}  // namespace Korvane::ArenaScene
