// Frame cost of the physics of a fight: two fighters, each a kinematic body
// with its capsule and fourteen animated limb bodies (joints, hit-box
// triggers on child objects), stepped at 60 frames a second with the fixed
// step at 0.02 s. The limbs sway and the fighters circle, as in a fight.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefab/PrefabLoader.h"

namespace {

using namespace Platform;

// One row of the skeleton. parent is an index into kLimbs, or -1 for a child of the fighter's
// root; local is the offset from that parent, and centre the offset of the collider's own child
// object from the limb. A height of 0 asks for a sphere, which leaves direction unused.
struct Limb {
    const char* name;
    int parent;
    glm::vec3 local;
    float radius;
    float height;
    int direction;
    glm::vec3 centre;
};

// A parent must stand above its children, since MakeFighter looks it up among the limbs already
// made. Offsets add up along the chain: the head sits at 1.0 + 0.15 + 0.2 + 0.3 = 1.65 above the
// root.
const Limb kLimbs[] = {
    {"Hips", -1, {0, 1.0f, 0}, 0.15f, 0.3f, 0, {0, 0, 0}},
    {"Spine", 0, {0, 0.15f, 0}, 0.12f, 0.3f, 1, {0, 0.1f, 0}},
    {"Chest", 1, {0, 0.2f, 0}, 0.15f, 0.35f, 0, {0, 0.12f, 0}},
    {"Head", 2, {0, 0.3f, 0}, 0.11f, 0.0f, 1, {0, 0.1f, 0}},
    {"LeftArmUp", 2, {-0.2f, 0.2f, 0}, 0.05f, 0.3f, 0, {-0.15f, 0, 0}},
    {"LeftArmDown", 4, {-0.3f, 0, 0}, 0.045f, 0.28f, 0, {-0.14f, 0, 0}},
    {"LeftHand", 5, {-0.28f, 0, 0}, 0.05f, 0.0f, 0, {-0.05f, 0, 0}},
    {"RightArmUp", 2, {0.2f, 0.2f, 0}, 0.05f, 0.3f, 0, {0.15f, 0, 0}},
    {"RightArmDown", 7, {0.3f, 0, 0}, 0.045f, 0.28f, 0, {0.14f, 0, 0}},
    {"RightHand", 8, {0.28f, 0, 0}, 0.05f, 0.0f, 0, {0.05f, 0, 0}},
    {"LeftLegUp", 0, {-0.1f, -0.05f, 0}, 0.07f, 0.45f, 1, {0, -0.22f, 0}},
    {"LeftLegDown", 10, {0, -0.45f, 0}, 0.06f, 0.45f, 1, {0, -0.22f, 0}},
    {"RightLegUp", 0, {0.1f, -0.05f, 0}, 0.07f, 0.45f, 1, {0, -0.22f, 0}},
    {"RightLegDown", 12, {0, -0.45f, 0}, 0.06f, 0.45f, 1, {0, -0.22f, 0}},
};

struct Fighter {
    Ref<GameObject> root;
    Ref<CapsuleCollider> capsule;
    // Plain pointers into the hierarchy under root, usable only while those objects live. Animate
    // moves entry 0 only along with the root and sways the entries after it.
    std::vector<Transform*> limbs;
};

// Builds the root with its body and capsule, then one object per row of kLimbs: a kinematic body,
// a trigger collider on a child, and a joint to the parent's body.
Fighter MakeFighter(const glm::vec3& at) {
    Fighter f;
    f.root = GameObject::Create("Fighter");
    f.root->GetTransform().SetPosition(at);
    f.root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    f.capsule = f.root->AddComponent<CapsuleCollider>();
    f.capsule->SetRadius(0.4f);
    f.capsule->SetHeight(1.9f);
    // Half the height of 1.9, so the capsule stands on the root's origin.
    f.capsule->SetCenter({0, 0.95f, 0});
    // Both run parallel to kLimbs, so a row's parent index finds the parent's object and body.
    std::vector<GameObject*> objects;
    std::vector<Rigidbody*> bodies;
    for (const Limb& limb : kLimbs) {
        GameObject* parent = limb.parent < 0 ? f.root.Get() : objects[size_t(limb.parent)];
        auto object = GameObject::Create(limb.name, Ref<GameObject>(*parent));
        object->GetTransform().SetLocalPosition(limb.local);
        auto body = object->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // The collider sits on a child so that its offset comes from a transform; it still belongs
        // to the limb's body, the nearest one above it.
        auto holder = GameObject::Create(std::string(limb.name) + "Collider", object);
        holder->GetTransform().SetLocalPosition(limb.centre);
        Collider* collider = nullptr;
        if (limb.height <= 0.0f) {
            auto sphere = holder->AddComponent<SphereCollider>();
            sphere->SetRadius(limb.radius);
            collider = sphere.Get();
        } else {
            auto capsule = holder->AddComponent<CapsuleCollider>();
            capsule->SetRadius(limb.radius);
            capsule->SetHeight(limb.height);
            capsule->SetDirection(limb.direction);
            collider = capsule.Get();
        }
        collider->SetIsTrigger(true);
        // The hips have no limb above them and get no joint, so fourteen limbs make thirteen
        // joints.
        if (limb.parent >= 0) {
            auto joint = object->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(bodies[size_t(limb.parent)]);
        }
        objects.push_back(object.Get());
        bodies.push_back(body.Get());
        f.limbs.push_back(&object->GetTransform());
    }
    return f;
}

// Poses one fighter for the given time. Both circle the origin at radius 0.7 and 0.8 radians a
// second, half a turn apart, which keeps them 1.4 from each other. The position given at creation
// is overwritten by the first call.
void Animate(Fighter& f, float time, float side) {
    const float angle = time * 0.8f + (side > 0 ? 0.0f : 3.14159f);
    f.root->GetTransform().SetPosition({0.7f * std::cos(angle), 0, 0.7f * std::sin(angle)});
    for (size_t i = 1; i < f.limbs.size(); ++i) {
        // The index shifts the phase by one radian per limb, so the limbs don't swing in unison;
        // the swing stays within 0.3 radians, about 17 degrees.
        const float sway = 0.3f * std::sin(time * 3.0f + float(i));
        f.limbs[i]->SetLocalRotation(glm::angleAxis(sway, glm::vec3(0, 0, 1)));
    }
    // The animator driver blends the capsule radius with the cover layer.
    f.capsule->SetRadius(0.4f + 0.05f * std::sin(time));
}

void TwoFightersAt60Hz(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({std::make_unique<ManualClock>()});
    Fighter a = MakeFighter({-0.7f, 0, 0});
    Fighter b = MakeFighter({0.7f, 0, 0});
    // The first step over the new objects is taken before the timing starts.
    Engine::Step(1.0 / 60.0);
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        Animate(a, time, 1.0f);
        Animate(b, time, -1.0f);
        // With a fixed step of 0.02 s, six frames (0.1 s) hold five physics steps, so about one
        // frame in six runs none and the reported time is an average over both kinds.
        Engine::Step(1.0 / 60.0);
    }
    Engine::Shutdown();
}
BENCHMARK(TwoFightersAt60Hz)->Unit(benchmark::kMicrosecond);

// The same with the shipped fighter template: its capsule and every limb's
// collider, body and joint, the animator switched off so only physics counts.
void TwoFighterTemplatesAt60Hz(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({std::make_unique<ManualClock>()});
    Physics::ApplySettings("Settings/Physics");
    auto asset = PrefabLoader::Load("Prefabs/Fighter");
    if (!asset) {
        state.SkipWithError("Prefabs/Fighter did not load");
        // The engine is shut down on this way out too, since the benchmark has already started it.
        Engine::Shutdown();
        return;
    }
    std::vector<Fighter> fighters;
    for (float side : {-0.7f, 0.7f}) {
        Fighter f;
        f.root = asset->Instantiate();
        f.root->GetTransform().SetPosition({side, 0, 0});
        if (auto animator = f.root->GetComponent<Anim::Animator>())
            animator->SetEnabled(false);
        // Animate sets this capsule's radius without a check, so the template must carry the
        // capsule on its root.
        f.capsule = f.root->GetComponent<CapsuleCollider>();
        // The root takes entry 0, the one Animate does not sway, so every limb body found below
        // starts at entry 1.
        f.limbs.push_back(&f.root->GetTransform());
        // The search covers the root's own body as well; it is left out here, or Animate would
        // sway the whole fighter.
        for (const auto& body : f.root->GetComponentsInChildren<Rigidbody>())
            if (&body->GetGameObject() != f.root.Get())
                f.limbs.push_back(&body->GetTransform());
        fighters.push_back(std::move(f));
    }
    Engine::Step(1.0 / 60.0);
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        Animate(fighters[0], time, 1.0f);
        Animate(fighters[1], time, -1.0f);
        Engine::Step(1.0 / 60.0);
    }
    // Less one for the root in entry 0; the count is for one fighter, not both.
    state.counters["limb_bodies"] = double(fighters[0].limbs.size() - 1);
    Engine::Shutdown();
}
BENCHMARK(TwoFighterTemplatesAt60Hz)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
