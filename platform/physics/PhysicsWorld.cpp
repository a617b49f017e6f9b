/*
 * Mirrors the registered colliders, rigid bodies and character joints into a Bullet world, steps
 * it, and turns the results into transforms and contact events. Add and Remove keep one entry per
 * component; Sync compares the entries with their components and rebuilds, resizes or moves what
 * differs. A step runs Sync, event delivery, damping, simulation, WriteBack, CollectContacts and
 * delivery again, in that order. Callbacks may remove components or reset the world, so events
 * wait in lists of Ref handles that are tested before use. Gravity and the layer matrix live
 * outside the world object and can be set before it exists.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsReceiver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Platform::Internal {

struct ColliderEntry;
struct BodyEntry;
struct JointEntry;

// The components declare this struct a friend, so their private fields are reached here and
// nowhere else in this code. The overloads taking a mutable component return a reference to its
// entry pointer, which lets Add set it and Remove clear it; the const ones just read it.
struct PhysicsWorldAccess {
    static ColliderEntry*& Entry(Collider& c) { return c.m_entry; }
    static ColliderEntry* Entry(const Collider& c) { return c.m_entry; }
    static BodyEntry*& Entry(Rigidbody& b) { return b.m_entry; }
    static BodyEntry* Entry(const Rigidbody& b) { return b.m_entry; }
    static JointEntry*& Entry(CharacterJoint& j) { return j.m_entry; }
    static glm::vec3& StoredVelocity(Rigidbody& b) { return b.m_velocity; }
    static glm::vec3& StoredAngularVelocity(Rigidbody& b) { return b.m_angularVelocity; }
    static bool& HasConnectedAnchor(CharacterJoint& j) { return j.m_hasConnectedAnchor; }
    static glm::vec3& ConnectedAnchor(CharacterJoint& j) { return j.m_connectedAnchor; }
    static glm::quat& ConnectedFrame(CharacterJoint& j) { return j.m_connectedFrame; }
};
using PWA = PhysicsWorldAccess;

namespace {

constexpr const char* kTag = "Physics";

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
// glm's constructor takes w first while Bullet's takes it last, so the component order differs
// between the two conversions. Mixing them up would compile and give wrong rotations.
glm::quat FromBt(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// Position, rotation and lossy scale of a transform in the world, in one
// walk up the hierarchy (the step reads every collider and body each time).
struct Trs {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
// Scales multiply component by component and no shear is kept. For a parent at (10, 0, 0) with
// scale 2 and no rotation, a child at local (1, 0, 0) lands at (12, 0, 0). TrsMemo::Get repeats
// this arithmetic and must stay equal to it, because poses from both are compared with each other.
Trs WorldTrs(const Transform& t) {
    const Transform* parent = t.GetParent();
    if (!parent)
        return {t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale()};
    const Trs up = WorldTrs(*parent);
    return {up.position + up.rotation * (up.scale * t.GetLocalPosition()),
            up.rotation * t.GetLocalRotation(), up.scale * t.GetLocalScale()};
}
// The scale is dropped: a Bullet pose here is rotation and translation, and the scale goes into
// the shape's dimensions instead.
btTransform ToBt(const Trs& trs) {
    return btTransform(ToBt(trs.rotation), ToBt(trs.position));
}

enum class EKind { BODY, COLLIDER };
// Bullet objects carry a pointer to a Tag as their user pointer, and the kind says which entry
// type the void pointer may be cast to. The tag lives inside its entry, and entries are held by
// unique_ptr, so its address holds while the entry vectors grow.
struct Tag {
    EKind kind;
    void* entry;
};

}  // namespace

// What the world last built for one collider. Sync compares these values with the component and
// acts on a difference. A solid that belongs to a body lives as a child of that body's compound
// and has no object; a trigger or a static solid has an object of its own. The entry owns the
// shape, while the compound merely points to it.
struct ColliderEntry {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    Tag tag{EKind::COLLIDER, nullptr};
    // As built: the body it belongs to (a solid child or a trigger that follows it).
    bool built = false;
    BodyEntry* body = nullptr;
    bool trigger = false;
    uint32_t shapeRevision = 0;
    glm::vec3 scale{1.0f};
    int layer = 0;
    std::unique_ptr<btCollisionShape> shape;
    // The shape's frame in the collider object's unscaled frame.
    btTransform offset = btTransform::getIdentity();
    // Triggers and static solids are objects of their own.
    std::unique_ptr<btCollisionObject> object;
    // Tells whether object is registered with Bullet, so that adding or removing twice does
    // nothing.
    bool inWorld = false;
    // Solids: index in the body's compound and place in the body object's frame.
    int childIndex = -1;
    btTransform childLocal = btTransform::getIdentity();
    // The collider object's pose as read by the current sync.
    btTransform pose = btTransform::getIdentity();
    // The body found above it, valid while its hierarchy and the world's
    // bodies are as they were (their stamp and revision then).
    BodyEntry* home = nullptr;
    // Stamp and revision seen when home was looked up. The revision also keeps home from being
    // used after its body entry was freed, since removing a body raises it.
    uint64_t homeStamp = 0;
    uint64_t homeBodies = 0;
    bool homeKnown = false;
};

// One rigid body. Bullet places a body by its centre of mass, while the game places the object, so
// two poses are in play: the Bullet pose is the object pose times principal, and the object pose
// is the Bullet pose times the inverse of principal. The order of solids must match the child
// order of compound, because contacts and ray hits are resolved by child index.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    Tag tag{EKind::BODY, nullptr};
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> solids;
    // The centre of mass frame in the object's frame.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia{0.1f, 0.1f, 0.1f};  // per kilogram
    // Starts true, so the first flush builds the compound and puts the new body into the world.
    bool solidsDirty = true;
    bool inWorld = false;
    bool kinematic = false;
    int layer = 0;
    int depth = 0;
    // True while the two written values hold the pose on which body and transform last agreed. A
    // transform that differs from them at the next sync was moved by code. Clearing the flag makes
    // the body take the transform's pose.
    bool written = false;
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Bumped when the centre of mass frame changes: joints rebuild their frames.
    uint32_t frameRevision = 0;
    // Bodies joined to this one by a joint that keeps them apart.
    std::vector<const BodyEntry*> linked;
    // Inputs of the last setDamping call. The step compares them so that the powers in DampingFor
    // are computed again just when a drag or the fixed step has changed.
    float dampingDrag = -1.0f, dampingAngularDrag = -1.0f, dampingStep = -1.0f;
};

// One joint and what its constraint was built from. SyncJoints compares the two bodies and the
// three revisions, and a difference in one of them rebuilds the constraint. A null parent stands
// for a joint held to the world.
struct JointEntry {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyEntry* child = nullptr;
    BodyEntry* parent = nullptr;
    uint32_t childRevision = 0;
    uint32_t parentRevision = 0;
    uint32_t settingsRevision = 0;
    bool blocksCollision = false;
};

namespace {

// Kept apart from World so that values set before the first component registers are there when the
// world is created. Bit b of ignored[a] means that layers a and b do not meet; both directions are
// stored.
struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, LayerMask::kLayerCount> ignored{};
    long long steps = 0;
};
Settings& Config() {
    static Settings settings;
    return settings;
}

bool LayersMeet(int a, int b) {
    // A layer out of range counts as meeting everything. The test also guards the array index and
    // the shift below.
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount)
        return true;
    return (Config().ignored[size_t(a)] & (1u << unsigned(b))) == 0;
}

bool LinkedByJoint(const BodyEntry* a, const BodyEntry* b);
void Unlink(BodyEntry* a, const BodyEntry* b);

// World poses read by one sync, which moves no transform: colliders and
// bodies of one hierarchy share their parents' walk. An open-addressing
// table, emptied by moving on the generation, so a steady sync allocates
// nothing.
class TrsMemo {
public:
    // Raising the generation makes the slots of earlier syncs count as empty without touching
    // them. Fresh slots carry generation 0 and the first Begin makes the current one 1, so they
    // count as empty too.
    void Begin() {
        ++m_generation;
        m_count = 0;
        m_active = true;
    }
    void End() { m_active = false; }
    bool Active() const { return m_active; }

    // Each transform is worked out once per sync. The parent comes first, and its value is held as
    // a copy, because the recursive call may insert and grow the table, which would leave a
    // pointer into it dangling.
    Trs Get(const Transform& t) {
        if (const Trs* known = Find(&t))
            return *known;
        const Transform* parent = t.GetParent();
        Trs trs;
        if (!parent) {
            trs = {t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale()};
        } else {
            const Trs up = Get(*parent);
            trs = {up.position + up.rotation * (up.scale * t.GetLocalPosition()),
                   up.rotation * t.GetLocalRotation(), up.scale * t.GetLocalScale()};
        }
        Insert(&t, trs);
        return trs;
    }

private:
    struct Slot {
        const Transform* key = nullptr;
        uint64_t generation = 0;
        Trs value;
    };
    static size_t HashOf(const Transform* t) {
        // Neighbouring objects have aligned addresses whose low bits are alike. The table index is
        // taken from the low bits, so the higher ones are mixed down to spread the keys.
        auto v = reinterpret_cast<uintptr_t>(t);
        v ^= v >> 17;
        v *= 0x9E3779B97F4A7C15ull;
        return size_t(v ^ (v >> 29));
    }
    const Trs* Find(const Transform* t) const {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        // Linear probing. The loop ends because Insert keeps the table at most half full, so a
        // slot of an older generation is met. The mask works as a modulo because the size is 64
        // doubled some number of times, a power of two.
        for (size_t i = HashOf(t) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.generation != m_generation)
                return nullptr;
            if (slot.key == t)
                return &slot.value;
        }
    }
    void Insert(const Transform* t, const Trs& value) {
        // With 64 slots the 32nd entry still fits, as 32 * 2 is not above 64; the 33rd doubles the
        // table to 128. An empty table grows here on its first insertion, which also keeps the
        // mask below valid.
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        const size_t mask = m_slots.size() - 1;
        size_t i = HashOf(t) & mask;
        while (m_slots[i].generation == m_generation) i = (i + 1) & mask;
        m_slots[i] = {t, m_generation, value};
        ++m_count;
    }
    void Grow() {
        // Just the entries of the current generation are carried over, and they must be hashed
        // again because the mask has changed. The count restarts at 0 since Insert counts them
        // once more. They fill at most a quarter of the doubled table, so Insert does not call
        // back into Grow.
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        m_count = 0;
        for (const Slot& slot : old)
            if (slot.generation == m_generation)
                Insert(slot.key, slot.value);
    }

    std::vector<Slot> m_slots;
    uint64_t m_generation = 0;
    size_t m_count = 0;
    bool m_active = false;
};

// The memo of the sync under way, if any.
TrsMemo* g_syncMemo = nullptr;

// Turns the memo on for the length of one Sync and off again on each way out, exceptions included.
// The memo must not outlive the sync: callbacks and WriteBack move transforms, and a remembered
// pose would then be stale.
struct SyncMemoScope {
    explicit SyncMemoScope(TrsMemo& memo) {
        memo.Begin();
        g_syncMemo = &memo;
    }
    ~SyncMemoScope() {
        g_syncMemo->End();
        g_syncMemo = nullptr;
    }
    SyncMemoScope(const SyncMemoScope&) = delete;
    SyncMemoScope& operator=(const SyncMemoScope&) = delete;
};

// Gives the same pose either way. During a sync it comes from the memo, so code called from Sync
// must not move a transform; outside it, as in Remove or GetWorldCenterOfMass, the hierarchy is
// walked afresh.
Trs WorldTrsNow(const Transform& t) {
    return g_syncMemo ? g_syncMemo->Get(t) : WorldTrs(t);
}

// Position and rotation of a transform in the world, without scale.
btTransform WorldPose(const Transform& t) {
    return ToBt(WorldTrsNow(t));
}

// What the broadphase needs to know of one side of a pair.
struct Side {
    BodyEntry* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    bool hasShape = true;
    int layer = 0;
};

// An object without a tag keeps the defaults: no body, not a trigger, not dynamic. A solid inside
// a compound is seen through its body and so takes the body's layer, while a trigger or static
// solid uses its own. A trigger reports dynamic as false even when the body it follows is
// simulated, and gets through the filter by its trigger flag instead.
Side Describe(const btCollisionObject* object) {
    Side side;
    const auto* tag = static_cast<const Tag*>(object->getUserPointer());
    if (!tag)
        return side;
    if (tag->kind == EKind::BODY) {
        auto* body = static_cast<BodyEntry*>(tag->entry);
        side.body = body;
        side.dynamic = !body->kinematic;
        side.hasShape = !body->solids.empty();
        side.layer = body->layer;
    } else {
        auto* collider = static_cast<ColliderEntry*>(tag->entry);
        side.body = collider->body;
        side.trigger = collider->trigger;
        side.layer = collider->layer;
    }
    return side;
}

// Which pairs reach the narrow phase: those that can give a contact or an event.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const Side a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const Side b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        // A body without solids carries the empty shape, which can touch nothing.
        if (!a.hasShape || !b.hasShape)
            return false;
        // Two sides without a body are both static, and such pairs give neither contacts nor
        // events.
        if (!a.body && !b.body)
            return false;
        // A trigger that follows a body would otherwise report that body's own solids.
        if (a.body && a.body == b.body)
            return false;
        // Two solids of which neither is simulated, such as a kinematic body against a static
        // wall, have nothing to push.
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic)
            return false;
        if (!LayersMeet(a.layer, b.layer))
            return false;
        // Checked here as well as through addConstraint, because this callback decides which pairs
        // the broadphase creates.
        if (a.body && b.body && LinkedByJoint(a.body, b.body))
            return false;
        return true;
    }
};

// Identifies a pair by the two instance ids, lower one first, so the key is the same whichever
// side Bullet calls body 0. Ids 7 and 3 give (3, 7). The ordering, by low and then by high, is the
// one the merge in CollectContacts walks along.
struct PairKey {
    int low = 0;
    int high = 0;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return low != o.low ? low < o.low : high < o.high; }
};

// A pair remembered from one step to the next. The colliders are held by Ref because either may be
// destroyed in between.
struct Pair {
    PairKey key;
    Ref<Collider> a;  // the lower instance id
    Ref<Collider> b;
    bool trigger = false;
};

// A touching pair found after a step, in manifold order.
struct Touch {
    // The entry pointers are plain, so a Touch may be used during CollectContacts but not after a
    // callback has run.
    PairKey key;
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    btVector3 point{0, 0, 0};
    btVector3 normalOnB{0, 1, 0};
    float separation = 0.0f;
};

enum class EEvent { TRIGGER_ENTER, TRIGGER_EXIT, COLLISION_ENTER };
// One side's share of a contact: self is the collider whose receivers are told, other is what it
// met. One pair therefore yields two events with the roles swapped.
struct Event {
    EEvent kind;
    Ref<Collider> self;
    Ref<Collider> other;
    Collision collision;
};

class World {
public:
    World() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Ragdoll chains of fourteen bodies stay joined within a centimetre
        // or two through a fall with more iterations and firmer joints.
        world.getSolverInfo().m_numIterations = 20;
        world.getSolverInfo().m_erp = 0.5f;
        world.setGravity(ToBt(Config().gravity));
    }
    ~World() { Clear(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Constraints go first because they refer to the bodies, and objects leave the Bullet world
    // before they are freed. The components may outlive the world, so their entry pointers are
    // cleared; a later Remove then finds no entry and returns.
    void Clear() {
        for (auto& j : joints) DestroyConstraint(*j);
        for (auto& c : colliders) {
            if (c->object && c->inWorld)
                world.removeCollisionObject(c->object.get());
            c->inWorld = false;
            PWA::Entry(*c->collider) = nullptr;
        }
        for (auto& b : bodies) {
            if (b->inWorld)
                world.removeRigidBody(b->body.get());
            b->inWorld = false;
            PWA::Entry(*b->rb) = nullptr;
        }
        for (auto& j : joints) PWA::Entry(*j->joint) = nullptr;
        joints.clear();
        colliders.clear();
        bodies.clear();
        pairs.clear();
    }

    // Leaves the entry as if never built, ready for another BuildConstraint. For a joint held to
    // the world the parent is null, which Unlink accepts. Bodies that were kept apart may meet
    // again, so their pairs have to pass the filter anew; that is the reason for refilter.
    void DestroyConstraint(JointEntry& j) {
        if (!j.constraint)
            return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        if (j.blocksCollision) {
            Unlink(j.child, j.parent);
            Unlink(j.parent, j.child);
            refilter = true;
        }
        j.blocksCollision = false;
        j.child = nullptr;
        j.parent = nullptr;
    }

    // The order of these members matters: the world is constructed from the addresses of the four
    // before it and, since members are destroyed in reverse, goes before they do.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    btEmptyShape empty;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    // Shapes detached during a sync, freed once no compound holds them.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
    std::vector<std::unique_ptr<btCompoundShape>> oldCompounds;
    // Touching pairs after the last step, by key.
    std::vector<Pair> pairs;
    // This list, touches and writeOrder keep their storage between steps to spare allocations;
    // their contents have no meaning from one step to the next.
    std::vector<Pair> nextPairs;
    std::vector<Touch> touches;
    // Events found by a sync or a step, waiting until the world is in a state in which callbacks
    // may run.
    std::vector<Event> pending;
    std::vector<BodyEntry*> writeOrder;
    TrsMemo trsMemo;
    // Bumped as bodies come and go: colliders look for their body again.
    uint64_t bodiesRevision = 0;
    // The pair filter's inputs changed (layers, matrix, joints): pairs are rebuilt.
    bool refilter = false;
};

std::unique_ptr<World> g_world;
bool g_registered = false;

void StepSystem();
void ResetSystem();

// The registration is made once and outlasts ResetSystem, which drops the world but leaves this
// flag set. The world is created again when a component next registers.
void EnsureSystem() {
    if (g_registered)
        return;
    g_registered = true;
    EngineSystem system;
    system.name = "Physics";
    system.phase = EEngineSystemPhase::FIXED_STEP;
    system.order = 0;
    system.run = [] { StepSystem(); };
    system.reset = [] { ResetSystem(); };
    Engine::RegisterSystem(std::move(system));
}

// Creates the world on demand and is called when a component is added. Steps and queries test
// g_world instead, so they do not create a world just to find it empty.
World& TheWorld() {
    EnsureSystem();
    if (!g_world)
        g_world = std::make_unique<World>();
    return *g_world;
}

bool LinkedByJoint(const BodyEntry* a, const BodyEntry* b) {
    // BuildConstraint records the link on both bodies, so looking through one list is enough.
    return std::find(a->linked.begin(), a->linked.end(), b) != a->linked.end();
}

void Unlink(BodyEntry* a, const BodyEntry* b) {
    if (!a)
        return;
    // Erases a single occurrence. Two joints between the same bodies leave two records, and the
    // bodies stay apart until both joints are gone.
    auto it = std::find(a->linked.begin(), a->linked.end(), b);
    if (it != a->linked.end())
        a->linked.erase(it);
}

// Lifts zero, negative and non-finite sizes to 0.0001, so that no shape is degenerate.
float SafeSize(float value) {
    return std::isfinite(value) ? std::max(value, 1e-4f) : 1e-4f;
}

glm::vec3 AbsScale(const Transform& t) {
    const glm::vec3 s = t.GetLossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// A shape of type T, new or built again in the storage of one of the same
// type (the compound holding it keeps its pointer).
template <class T, class... Args>
btCollisionShape* Construct(btCollisionShape* reuse, Args... args) {
    if (!reuse)
        return new T(args...);
    // The destructor is virtual, so the old shape releases what it owns before a new one is
    // constructed at the same address. The arguments are taken by value because they must not
    // refer to the shape being destroyed.
    reuse->~btCollisionShape();
    return new (reuse) T(args...);
}

// Builds the Bullet shape of a collider at the given scale; offset receives
// the shape's frame in the object's unscaled frame. With reuse, the shape is
// built in reuse's storage, which must hold the type ReusableFor accepts.
btCollisionShape* BuildShape(const Collider& c, const glm::vec3& scale, btTransform& offset,
                             float& volume, btCollisionShape* reuse) {
    // The offset is a plain shift without a turn. The centre is scaled here since the poses it is
    // combined with carry no scale.
    offset = btTransform(btQuaternion::getIdentity(), ToBt(c.GetCenter() * scale));
    switch (c.GetShape()) {
        case EColliderShape::SPHERE: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest scale component counts for the whole.
            // Radius 0.5 at scale (1, 2, 1) gives r = 1 and a volume of about 4.19.
            const float r = SafeSize(sphere.GetRadius() * std::max({scale.x, scale.y, scale.z}));
            volume = 4.0f / 3.0f * float(M_PI) * r * r * r;
            return Construct<btSphereShape>(reuse, r);
        }
        case EColliderShape::CAPSULE: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            const int axis = capsule.GetDirection();
            const float along = scale[axis];
            // The two axes across the capsule share one radius, so the larger scale of the two is
            // used; the height follows the scale along the capsule.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = SafeSize(capsule.GetRadius() * across);
            // Bullet's capsule height leaves out the caps, while the component's includes them.
            // Radius 0.5 and height 2 at scale 1 give a cylinder of 1 and a volume of about 1.31.
            // A height below two radii gives a cylinder of 0, which is a sphere.
            const float cylinder = std::max(0.0f, capsule.GetHeight() * along - 2.0f * r);
            volume = float(M_PI) * r * r * (cylinder + 4.0f / 3.0f * r);
            if (axis == CapsuleCollider::X_AXIS)
                return Construct<btCapsuleShapeX>(reuse, r, cylinder);
            if (axis == CapsuleCollider::Z_AXIS)
                return Construct<btCapsuleShapeZ>(reuse, r, cylinder);
            return Construct<btCapsuleShape>(reuse, r, cylinder);
        }
        case EColliderShape::BOX: {
            const auto& box = static_cast<const BoxCollider&>(c);
            // Bullet describes a box by half its edge lengths, hence the 0.5 here and the factor 8
            // in the volume.
            const glm::vec3 half = box.GetSize() * scale * 0.5f;
            const btVector3 extents(SafeSize(half.x), SafeSize(half.y), SafeSize(half.z));
            volume = float(8.0 * extents.x() * extents.y() * extents.z());
            // A smallest half extent of 0.16 or more gets the margin 0.04; one of 0.1 gets 0.025,
            // a quarter of it.
            auto* shape = static_cast<btBoxShape*>(Construct<btBoxShape>(reuse, extents));
            // The margin lies inside the box; keep it well within small boxes.
            shape->setMargin(std::min(btScalar(0.04), extents.minAxis() * btScalar(0.25)));
            // setMargin keeps the outer size only from the dimensions given.
            shape->setImplicitShapeDimensions(extents - btVector3(1, 1, 1) * shape->getMargin());
            return shape;
        }
    }
    volume = 0.0f;
    return nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale,
                                            btTransform& offset, float& volume) {
    return std::unique_ptr<btCollisionShape>(BuildShape(c, scale, offset, volume, nullptr));
}

// Whether a collider's shape would be built as the same type as shape.
bool ReusableFor(const btCollisionShape& shape, const Collider& c) {
    // The three capsule classes report the same shape type, so the axis has to match as well.
    // Without that test, turning a capsule from Y to X would construct one class in storage that
    // was allocated for another.
    switch (c.GetShape()) {
        case EColliderShape::SPHERE:
            return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        case EColliderShape::CAPSULE:
            return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                   static_cast<const btCapsuleShape&>(shape).getUpAxis() ==
                       static_cast<const CapsuleCollider&>(c).GetDirection();
        case EColliderShape::BOX:
            return shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
    }
    return false;
}

// Builds a throwaway shape just to get its volume, which the entry does not store. The lower bound
// keeps the total that RebuildBody divides by above zero: a box with half extents of 0.0001 has a
// volume of 8e-12 and is counted as 1e-9.
float ShapeVolume(const ColliderEntry& e) {
    btTransform unused;
    float volume = 0.0f;
    MakeShape(*e.collider, e.scale, unused, volume);
    return std::max(volume, 1e-9f);
}

// Bullet asks the pair filter while a body is being added, so the entry's layer, kinematic flag
// and solids must be up to date before this call.
void AddBodyToWorld(World& w, BodyEntry& b) {
    if (b.inWorld)
        return;
    w.world.addRigidBody(b.body.get());
    // Adding resets a body's gravity to the world's; ours may be off.
    if (!b.rb->GetUseGravity())
        b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
}

void RemoveBodyFromWorld(World& w, BodyEntry& b) {
    if (!b.inWorld)
        return;
    w.world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void AddObjectToWorld(World& w, ColliderEntry& e) {
    if (!e.object || e.inWorld)
        return;
    // The wide filter values leave the choice of pairs to PairFilter, which Bullet asks instead of
    // comparing groups and masks once it is installed.
    w.world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    e.inWorld = true;
}

void RemoveObjectFromWorld(World& w, ColliderEntry& e) {
    if (!e.object || !e.inWorld)
        return;
    w.world.removeCollisionObject(e.object.get());
    e.inWorld = false;
}

// Mass, kinematic flag, gravity and frozen axes onto the Bullet body.
void ApplyBodySettings(World& w, BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.IsKinematic();
    // Bullet sorts a body by its flags at the time it is added, and the pair filter has let pairs
    // through by the old kind. A change of kind therefore takes the body out and adds it again.
    const bool readd = b.inWorld && kinematic != b.kinematic;
    if (readd)
        RemoveBodyFromWorld(w, b);

    // The flags are read before setMassProps and written after it. A mass of 0 makes Bullet mark
    // the body static, and writing these flags back removes that mark, so the body ends up
    // kinematic and not both.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        body.setMassProps(rb.GetMass(), b.inertia * rb.GetMass());
    }
    body.setCollisionFlags(flags);
    // Bodies are kept from falling asleep, so one that lies still keeps its contacts under test
    // and a trigger pair is not lost.
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.updateInertiaTensor();

    body.setFlags((body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) |
                  (rb.GetUseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY));
    // Must come after setMassProps: Bullet turns the acceleration into a force with the mass the
    // body has at that moment.
    body.setGravity(rb.GetUseGravity() ? ToBt(Config().gravity) : btVector3(0, 0, 0));

    const int c = rb.GetConstraints();
    // A factor of 0 suppresses motion along a world axis. Freezing rotation about X and Z gives
    // the angular factor (0, 1, 0), which leaves turning about Y.
    body.setLinearFactor(btVector3((c & FREEZE_POSITION_X) ? 0 : 1, (c & FREEZE_POSITION_Y) ? 0 : 1,
                                   (c & FREEZE_POSITION_Z) ? 0 : 1));
    body.setAngularFactor(btVector3((c & FREEZE_ROTATION_X) ? 0 : 1,
                                    (c & FREEZE_ROTATION_Y) ? 0 : 1,
                                    (c & FREEZE_ROTATION_Z) ? 0 : 1));
    if (kinematic != b.kinematic && !kinematic) {
        // Leaving animation: at rest where the transform is now; the motion
        // Bullet derived from transform moves is not the body's own.
        const btTransform pose = WorldPose(rb.GetTransform()) * b.principal;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        b.written = false;
    }
    // Set before the body goes back in, because the pair filter reads it while the body is being
    // added.
    b.kinematic = kinematic;
    if (readd)
        AddBodyToWorld(w, b);
}

// Rebuilds a body's compound from its solid colliders, with the centre of
// mass at their volume-weighted centre.
void RebuildBody(World& w, BodyEntry& b) {
    const bool wasIn = b.inWorld;
    // Mass, shape and centre of mass are about to change, so the body stays out of the world until
    // they agree again.
    RemoveBodyFromWorld(w, b);
    const btTransform objectPose = WorldPose(b.rb->GetTransform());
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0.1f, 0.1f, 0.1f);

    // The Bullet body still points at the old compound until setCollisionShape below, so that
    // compound is parked and not freed yet.
    if (b.compound)
        w.oldCompounds.push_back(std::move(b.compound));
    if (b.solids.empty()) {
        b.body->setCollisionShape(&w.empty);
    } else {
        // The children are first gathered in the object's frame to find the centre of mass. The
        // compound that is kept is built afterwards, with the children placed relative to that
        // centre.
        auto probe = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
        std::vector<btScalar> masses;
        float total = 0.0f;
        for (ColliderEntry* s : b.solids) {
            s->childLocal =
                objectPose.inverse() * (WorldPose(s->collider->GetTransform()) * s->offset);
            probe->addChildShape(s->childLocal, s->shape.get());
            // Volume serves as mass, which amounts to one density for the solids. Volumes 1 and 3
            // become 0.25 and 0.75 of a kilogram.
            const float v = ShapeVolume(*s);
            masses.push_back(v);
            total += v;
        }
        for (auto& m : masses) m /= total;  // one kilogram, scaled by the mass later
        probe->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Bullet reads an inertia of zero as an axis about which the body cannot turn, so small
        // values are raised to 1e-6.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], btScalar(1e-6));
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        // Moves a place given in the object's frame into the centre of mass frame, which is the
        // frame a Bullet compound is posed in.
        const btTransform toCentre = principal.inverse();
        for (size_t i = 0; i < b.solids.size(); ++i) {
            b.compound->addChildShape(toCentre * b.solids[i]->childLocal, b.solids[i]->shape.get());
            // The position in solids doubles as the child index; ResolveCollider relies on the two
            // being equal.
            b.solids[i]->childIndex = int(i);
        }
        b.body->setCollisionShape(b.compound.get());
    }
    b.principal = principal;
    b.inertia = inertia;
    // Set before ApplyBodySettings so that it sees no change of kind. Otherwise a rebuild could
    // run the step that puts a body at rest after animation, and lose its velocity.
    b.kinematic = b.rb->IsKinematic();
    ApplyBodySettings(w, b);
    const btTransform pose = objectPose * principal;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // The next sync takes the pose from the transform again, and the raised revision makes joints
    // on this body rebuild their frames.
    b.written = false;
    b.solidsDirty = false;
    ++b.frameRevision;
    (void)wasIn;
    AddBodyToWorld(w, b);
}

// Takes a collider out of what it was built into; its shape waits in the
// graveyard until the compounds that held it are rebuilt.
void Detach(World& w, ColliderEntry& e) {
    // A collider built into a body but without an object of its own is a child of that body's
    // compound. Removing it changes the centre of mass and the child indices, so the body is
    // marked for a rebuild.
    const bool solid = e.built && e.body && !e.object;
    RemoveObjectFromWorld(w, e);
    e.object.reset();
    if (solid) {
        auto& solids = e.body->solids;
        solids.erase(std::remove(solids.begin(), solids.end(), &e), solids.end());
        e.body->solidsDirty = true;
    }
    e.childIndex = -1;
    if (e.shape)
        w.graveyard.push_back(std::move(e.shape));
    e.body = nullptr;
    // The next sync finds the entry not built and builds it again under whatever body is then
    // above it. Until FlushDirtyBodies has run, the old compound still points at the shape, so
    // callers must flush before the entry's body is used again.
    e.built = false;
}

// The order matters: rebuilding replaces the compounds that hold parked shapes, and after that
// nothing points at the shapes or old compounds being freed.
void FlushDirtyBodies(World& w) {
    for (auto& b : w.bodies) {
        if (b->solidsDirty)
            RebuildBody(w, *b);
    }
    w.graveyard.clear();
    w.oldCompounds.clear();
}

// A body has an entry while it is registered with the world, so one that is not registered is
// passed over and the walk continues upwards.
BodyEntry* FindBodyAbove(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->GetParent()) {
        if (auto rb = t->GetGameObject().GetComponent<Rigidbody>()) {
            if (BodyEntry* entry = PWA::Entry(*rb))
                return entry;
        }
    }
    return nullptr;
}

// Walks the hierarchy again just when the object's hierarchy stamp has changed or a body was added
// or removed. In a steady scene this costs two comparisons per collider.
BodyEntry* FindBody(World& w, ColliderEntry& e) {
    const uint64_t stamp = e.collider->GetGameObject().GetHierarchyStamp();
    if (!e.homeKnown || e.homeStamp != stamp || e.homeBodies != w.bodiesRevision) {
        e.home = FindBodyAbove(*e.collider);
        e.homeStamp = stamp;
        e.homeBodies = w.bodiesRevision;
        e.homeKnown = true;
    }
    return e.home;
}

// Whether a basis is the identity within a rounding.
bool NearIdentity(const btMatrix3x3& basis) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(basis[r][c] - (r == c ? 1 : 0)) > btScalar(1e-6))
                return false;
    return true;
}

// Swaps the shape of a body's collider inside its compound: no rebuild of the
// body, no new broadphase pairs. Only for the same kind of shape (Bullet
// picks the contact algorithm by kind). A simulated body only when the
// collider is its one solid and sits at its centre of mass, unturned (a
// fighter's capsule, resized each frame): the centre stays, the inertia is
// the new shape's, as a rebuild would make them.
bool ResizeInPlace(World& w, ColliderEntry& e, BodyEntry& body, const glm::vec3& scale) {
    // The index is -1 until a rebuild has placed the collider in a compound, and then there is no
    // child to swap.
    if (e.childIndex < 0 || e.childIndex >= body.compound->getNumChildShapes())
        return false;
    // Built again where it is when the type stays (no allocation each frame).
    const bool reuse = ReusableFor(*e.shape, *e.collider);
    // For reuse just the offset is computed here. The shape itself must not be overwritten yet,
    // because the checks below may still refuse the resize.
    btTransform offset(btQuaternion::getIdentity(), ToBt(e.collider->GetCenter() * scale));
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> fresh;
    if (!reuse) {
        // Reached for a capsule that has changed its axis: a different class, yet the same shape
        // type for Bullet, so it can still take the child's place.
        fresh = MakeShape(*e.collider, scale, offset, volume);
        if (!fresh || fresh->getShapeType() != e.shape->getShapeType())
            return false;
    }
    // The child's place may move with a new centre.
    const btTransform objectPose = WorldPose(body.rb->GetTransform());
    const btTransform childLocal = objectPose.inverse() * (e.pose * offset);
    if (!body.kinematic) {
        // The limit is a squared length, so the child may lie up to 1e-6 from the centre of mass.
        // A centre that was moved further shifts the centre of mass and needs the full rebuild.
        const btTransform inCentre = body.principal.inverse() * childLocal;
        if (body.solids.size() != 1 || inCentre.getOrigin().length2() > btScalar(1e-12) ||
            !NearIdentity(inCentre.getBasis()) || !NearIdentity(body.principal.getBasis()))
            return false;
    }
    // From here on the resize cannot be refused. The exits above leave the entry unchanged, so
    // that Sync can fall back to Detach and Build.
    if (reuse) {
        BuildShape(*e.collider, scale, offset, volume, e.shape.get());
    } else {
        // The compound still points at the old shape until the child is updated below; the flush
        // later in the same sync frees it.
        w.graveyard.push_back(std::move(e.shape));
        e.shape = std::move(fresh);
    }
    // A compound child stores the type and margin beside the pointer, so the three have to be
    // renewed together.
    btCompoundShapeChild& child = body.compound->getChildList()[e.childIndex];
    child.m_childShape = e.shape.get();
    child.m_childShapeType = e.shape->getShapeType();
    child.m_childMargin = e.shape->getMargin();
    e.offset = offset;
    // Recording revision and scale marks the change as dealt with; otherwise the next sync would
    // resize again.
    e.shapeRevision = e.collider->GetShapeRevision();
    e.scale = scale;
    e.childLocal = childLocal;
    // This also refreshes the compound's bounds.
    body.compound->updateChildTransform(e.childIndex, body.principal.inverse() * e.childLocal,
                                        true);
    if (!body.kinematic) {
        btVector3 inertia;
        // Computed for a mass of 1 and multiplied by the body's mass below, in the same
        // per-kilogram form RebuildBody stores.
        e.shape->calculateLocalInertia(1, inertia);
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], btScalar(1e-6));
        body.inertia = inertia;
        body.body->setMassProps(body.rb->GetMass(), inertia * body.rb->GetMass());
        body.body->updateInertiaTensor();
    }
    return true;
}

// Expects an entry that is new or detached. The built values are recorded first; after that a
// solid under a body is just queued for its compound, while a trigger or static solid becomes a
// Bullet object at once.
void Build(World& w, ColliderEntry& e, BodyEntry* body, bool trigger, const glm::vec3& scale,
           int layer) {
    Collider& c = *e.collider;
    float volume = 0.0f;
    e.shape = MakeShape(c, scale, e.offset, volume);
    e.body = body;
    e.trigger = trigger;
    e.shapeRevision = c.GetShapeRevision();
    e.scale = scale;
    e.layer = layer;
    e.built = true;
    if (!trigger && body) {
        // The child index stays -1 until the flush rebuilds the body and gives the collider its
        // place.
        body->solids.push_back(&e);
        body->solidsDirty = true;
        return;
    }
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserPointer(&e.tag);
    // With this flag Bullet still finds the contacts but applies no push, which is what makes a
    // trigger report without blocking.
    int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        // A trigger that follows a body: moved by us, always checked.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        e.object->setCollisionFlags(flags);
        e.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet skips a pair in which both sides are inactive. A sleeping static object is still
        // tested against bodies and the triggers that follow them, because those are kept awake.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        e.object->setCollisionFlags(flags);
        e.object->forceActivationState(ISLAND_SLEEPING);
    }
    e.object->setWorldTransform(WorldPose(c.GetTransform()) * e.offset);
    AddObjectToWorld(w, e);
}

bool Near(const glm::vec3& a, const glm::vec3& b, float epsilon) {
    const glm::vec3 d = a - b;
    // Compares squared lengths, which avoids a square root.
    return glm::dot(d, d) <= epsilon * epsilon;
}

// Called when a collider's trigger flag was switched. Its pairs are forgotten whatever their kind,
// so if the two still touch after the step, CollectContacts sees a new pair and reports an enter
// of the new kind. Only trigger pairs get exits, since there is no exit event for collisions.
// Erasing keeps the list sorted, as the merge there needs.
void QueueTriggerExits(World& w, const ColliderEntry& e) {
    const int id = e.collider->GetInstanceId();
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        if (it->key.low != id && it->key.high != id) {
            ++it;
            continue;
        }
        if (it->trigger && it->a && it->b) {
            w.pending.push_back({EEvent::TRIGGER_EXIT, it->a, it->b, {}});
            w.pending.push_back({EEvent::TRIGGER_EXIT, it->b, it->a, {}});
        }
        it = w.pairs.erase(it);
    }
}

void DeliverTo(GameObject& object, const Event& event, std::vector<int>& reached) {
    Collider* other = event.other.Get();
    if (!other)
        return;
    // The components come as handles, and each is looked up again, because a callback just run may
    // have destroyed or disabled a later one.
    for (auto& component : object.GetComponents<Component>()) {
        Component* c = component.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        // PhysicsReceiver is not derived from Component, so it takes a dynamic_cast to find out
        // whether this component also implements it.
        auto* receiver = dynamic_cast<PhysicsReceiver*>(c);
        if (!receiver)
            continue;
        // Instance ids are compared and not pointers, since a component may be destroyed and its
        // address used again while an event is being delivered.
        if (std::find(reached.begin(), reached.end(), c->GetInstanceId()) != reached.end())
            continue;
        reached.push_back(c->GetInstanceId());
        // An exception from one receiver is logged here and does not keep the event from the
        // others or break off the physics step.
        try {
            switch (event.kind) {
                case EEvent::TRIGGER_ENTER:
                    receiver->OnTriggerEnter(*other);
                    break;
                case EEvent::TRIGGER_EXIT:
                    receiver->OnTriggerExit(*other);
                    break;
                case EEvent::COLLISION_ENTER:
                    receiver->OnCollisionEnter(event.collision);
                    break;
            }
        } catch (const std::exception& ex) {
            Log::Error(kTag, c->TypeName() + " failed in a contact callback: " + ex.what());
        } catch (...) {
            Log::Error(kTag, c->TypeName() + " failed in a contact callback");
        }
        // The receiver may have destroyed either side.
        if (!event.other.Get())
            return;
    }
}

// Takes the list by value, so callbacks cannot change it while it is walked. An event whose
// collider or counterpart is gone by its turn is dropped.
void Deliver(std::vector<Event> events) {
    std::vector<int> reached;
    for (auto& event : events) {
        Collider* self = event.self.Get();
        if (!self || !event.other.Get())
            continue;
        // The collision was recorded earlier with a plain pointer; it is renewed from the handle
        // that has just been tested.
        if (event.kind == EEvent::COLLISION_ENTER)
            event.collision.collider = event.other.Get();
        reached.clear();
        // The collider's own object first, then its body's, each receiver once.
        Ref<GameObject> own(self->GetGameObject());
        Rigidbody* body = self->GetAttachedRigidbody();
        Ref<GameObject> bodyObject = body ? Ref<GameObject>(body->GetGameObject()) : nullptr;
        if (auto* o = own.Get())
            DeliverTo(*o, event, reached);
        // Skipped when the body sits on the collider's own object, which has just been served.
        if (auto* o = bodyObject.Get(); o && o != own.Get())
            DeliverTo(*o, event, reached);
    }
}

void DeliverPending(World& w) {
    if (w.pending.empty())
        return;
    // The list is moved out first, because a callback can cast a ray, which syncs and may queue
    // new events. Nothing touches w after Deliver, since a callback may also have reset the world.
    auto events = std::move(w.pending);
    w.pending.clear();
    Deliver(std::move(events));
}

// Bullet asks the pair filter when an overlap begins, not for overlaps it already has. Taking the
// objects out and adding them again drops the existing pairs and puts each through the filter once
// more.
void Refilter(World& w) {
    w.refilter = false;
    for (auto& b : w.bodies) {
        if (b->inWorld) {
            RemoveBodyFromWorld(w, *b);
            AddBodyToWorld(w, *b);
        }
    }
    for (auto& c : w.colliders) {
        if (c->inWorld) {
            RemoveObjectFromWorld(w, *c);
            AddObjectToWorld(w, *c);
        }
    }
}

btTransform FrameBasis(const glm::vec3& axis, const glm::vec3& swingAxis) {
    // x: twist axis, z: swing axis (swing 1), y completes a right-handed frame.
    btVector3 x = ToBt(axis).normalized();
    btVector3 z = ToBt(swingAxis);
    // Removes the part of the swing axis that lies along the twist axis, so the two need not be
    // given at a right angle. Twist (1, 0, 0) with swing (1, 1, 0) leaves (0, 1, 0).
    z = z - x * x.dot(z);
    // A swing axis parallel to the twist axis leaves nothing, so some direction at right angles to
    // the twist is taken instead.
    if (z.length2() < 1e-8) {
        btVector3 y;
        btPlaneSpace1(x, y, z);
    }
    z.normalize();
    const btVector3 y = z.cross(x);
    // The matrix constructor takes rows, so the three axes are written out as columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis);
}

void BuildConstraint(World& w, JointEntry& e, BodyEntry& child, BodyEntry* parent) {
    CharacterJoint& j = *e.joint;
    const Transform& own = j.GetTransform();
    const btTransform ownPose = WorldPose(own);
    btTransform anchorLocal = FrameBasis(j.GetAxis(), j.GetSwingAxis());
    // Bullet's frames carry no scale, so the anchor is brought to world size here.
    anchorLocal.setOrigin(ToBt(j.GetAnchor() * AbsScale(own)));
    const btTransform parentPose =
        parent ? WorldPose(parent->rb->GetTransform()) : btTransform::getIdentity();
    // Captured once and kept on the component. When a changed limit or a rebuilt body calls for a
    // new constraint, the joint returns to its first arrangement and does not adopt the slightly
    // stretched pose of that moment.
    if (!PWA::HasConnectedAnchor(j)) {
        const btTransform connected = parentPose.inverse() * (ownPose * anchorLocal);
        PWA::ConnectedAnchor(j) = FromBt(connected.getOrigin());
        PWA::ConnectedFrame(j) = FromBt(connected.getRotation());
        PWA::HasConnectedAnchor(j) = true;
    }
    // Limits given in the wrong order are swapped for the constraint; the component keeps them as
    // they were set.
    float low = j.GetLowTwistLimit();
    float high = j.GetHighTwistLimit();
    if (low > high)
        std::swap(low, high);
    // Bullet's twist limit is symmetric about zero, so the middle of the range is turned into the
    // connected frame and half the range is the limit. The defaults -20 and 70 give a middle of 25
    // and a span of 45 degrees to either side.
    const float mid = glm::radians((low + high) * 0.5f);
    const float span = glm::radians((high - low) * 0.5f);

    btTransform connectedLocal(ToBt(PWA::ConnectedFrame(j)), ToBt(PWA::ConnectedAnchor(j)));
    connectedLocal = connectedLocal * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
    // Bullet expects constraint frames relative to the centres of mass, so both are moved out of
    // their object's frame. This is why a new frameRevision makes the constraint stale.
    const btTransform parentFrame =
        (parent ? parent->principal.inverse() : btTransform::getIdentity()) * connectedLocal;
    const btTransform childFrame = child.principal.inverse() * anchorLocal;
    // A joint without a connected body is tied to Bullet's shared fixed body, so its connected
    // frame is a world frame.
    btRigidBody& parentBody = parent ? *parent->body : btTypedConstraint::getFixedBody();
    e.constraint =
        std::make_unique<btConeTwistConstraint>(parentBody, *child.body, parentFrame, childFrame);
    e.constraint->setLimit(glm::radians(j.GetSwing1Limit()), glm::radians(j.GetSwing2Limit()),
                           span);
    e.blocksCollision = !j.GetEnableCollision();
    w.world.addConstraint(e.constraint.get(), e.blocksCollision);
    // The links are what PairFilter reads. The two bodies may already have a pair from before, so
    // the filter has to run again.
    if (e.blocksCollision && parent) {
        child.linked.push_back(parent);
        parent->linked.push_back(&child);
        w.refilter = true;
    }
    e.child = &child;
    e.parent = parent;
    e.childRevision = child.frameRevision;
    e.parentRevision = parent ? parent->frameRevision : 0;
    e.settingsRevision = j.GetSettingsRevision();
}

void SyncJoints(World& w) {
    for (auto& e : w.joints) {
        CharacterJoint& j = *e->joint;
        BodyEntry* child = nullptr;
        if (auto rb = j.GetComponent<Rigidbody>())
            child = PWA::Entry(*rb);
        Rigidbody* connected = j.GetConnectedBody();
        BodyEntry* parent = connected ? PWA::Entry(*connected) : nullptr;
        // A connected body that is set but not registered suspends the joint and does not tie it
        // to the world. The captured anchor survives, so the joint resumes as it was when the body
        // returns.
        const bool valid = child && (!connected || parent) && child != parent;
        if (!valid) {
            w.DestroyConstraint(*e);
            continue;
        }
        const bool stale = !e->constraint || e->child != child || e->parent != parent ||
                           e->childRevision != child->frameRevision ||
                           (parent && e->parentRevision != parent->frameRevision) ||
                           e->settingsRevision != j.GetSettingsRevision();
        if (stale) {
            // The old constraint is taken down first, so that its links are removed before the new
            // ones are recorded.
            w.DestroyConstraint(*e);
            BuildConstraint(w, *e, *child, parent);
        }
        // Between two animated bodies the joint has nothing to do.
        e->constraint->setEnabled(!(child->kinematic && (!parent || parent->kinematic)));
    }
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

// Brings the world up to the components: what is built, where it is.
void Sync(World& w) {
    // The phases build on one another: layers, then colliders, whose changes mark bodies as dirty,
    // then the rebuild of those bodies, then poses, then joints. No transform is written during a
    // sync, which is what allows the memo.
    SyncMemoScope memo(w.trsMemo);
    for (auto& b : w.bodies) {
        const int layer = b->rb->GetGameObject().GetLayer();
        if (layer != b->layer) {
            b->layer = layer;
            w.refilter = true;
        }
    }
    for (auto& ep : w.colliders) {
        ColliderEntry& e = *ep;
        Collider& c = *e.collider;
        BodyEntry* body = FindBody(w, e);
        const bool trigger = c.IsTrigger();
        const Trs trs = WorldTrsNow(c.GetTransform());
        e.pose = ToBt(trs);
        const glm::vec3 scale = glm::abs(trs.scale);
        const int layer = c.GetGameObject().GetLayer();
        // Runs while the entry still holds the old flag, before Detach and Build replace it.
        if (e.built && trigger != e.trigger)
            QueueTriggerExits(w, e);
        // Solid colliders change body by moving from one compound to another, so a new body or a
        // switched trigger flag means detaching and building anew.
        const bool sameHome = e.built && body == e.body && trigger == e.trigger;
        // The small tolerance on the scale keeps rounding in the hierarchy from causing a rebuild
        // at each sync.
        const bool resized =
            c.GetShapeRevision() != e.shapeRevision || !Near(scale, e.scale, 1e-6f);
        if (sameHome && resized && body && !trigger && body->compound &&
            ResizeInPlace(w, e, *body, scale)) {
            // A body's collider resized (the fighter's capsule each frame).
        } else if (!sameHome || resized) {
            Detach(w, e);
            Build(w, e, body, trigger, scale, layer);
        } else if (layer != e.layer) {
            // A changed layer leaves the shape as it is; just the choice of pairs has to be made
            // again.
            e.layer = layer;
            w.refilter = true;
        }
    }
    // Has to come before the poses below, which use the principal frame and the child indices that
    // the rebuild settles.
    FlushDirtyBodies(w);
    if (w.refilter)
        Refilter(w);

    for (auto& bp : w.bodies) {
        BodyEntry& b = *bp;
        const Trs trs = WorldTrsNow(b.rb->GetTransform());
        const glm::vec3 position = trs.position;
        const glm::quat rotation = trs.rotation;
        const btTransform objectPose(ToBt(rotation), ToBt(position));
        // A kinematic body gets its world pose alone; its interpolation pose stays behind, and
        // from the distance between them Bullet derives the velocity with which it pushes others.
        // A simulated body that was moved by code gets both, so the jump gives it no speed. The
        // rotation test takes the absolute value because q and -q are the same rotation, and it
        // lets turns below about 0.16 degrees pass.
        if (b.kinematic) {
            b.body->setWorldTransform(objectPose * b.principal);
        } else if (!b.written || !Near(position, b.writtenPosition, 1e-5f) ||
                   std::fabs(glm::dot(rotation, b.writtenRotation)) < 1.0f - 1e-6f) {
            // Moved by code (or first seen): the body goes there.
            const btTransform pose = objectPose * b.principal;
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.written = true;
            b.writtenPosition = position;
            b.writtenRotation = rotation;
        }
        // Colliders on child objects may move against their body (animation).
        if (b.compound && b.kinematic) {
            bool moved = false;
            const btTransform toCentre = b.principal.inverse();
            const btTransform objectInverse = objectPose.inverse();
            for (ColliderEntry* s : b.solids) {
                // A collider on the body's own object moves with it, so its place in the compound
                // cannot change this way.
                if (&s->collider->GetGameObject() == &b.rb->GetGameObject())
                    continue;
                const btTransform local = objectInverse * (s->pose * s->offset);
                // The limits are a shift of 1e-5, compared as a square, and a very small turn.
                // Children that stayed put cost no update of the compound.
                if ((local.getOrigin() - s->childLocal.getOrigin()).length2() > 1e-10 ||
                    std::fabs(local.getRotation().dot(s->childLocal.getRotation())) < 1 - 1e-7) {
                    s->childLocal = local;
                    // The false puts off recomputing the compound's bounds, which is done once
                    // after the loop and not for each child.
                    b.compound->updateChildTransform(s->childIndex, toCentre * local, false);
                    moved = true;
                }
            }
            if (moved)
                b.compound->recalculateLocalAabb();
        }
    }
    // Triggers and static solids follow their transforms with the pose read in the collider loop
    // above.
    for (auto& e : w.colliders) {
        if (e->object)
            e->object->setWorldTransform(e->pose * e->offset);
    }
    // Joints come last because their frames depend on the principal frames and on which bodies are
    // registered. Building or dropping one may change which bodies may meet, hence the second
    // check for refilter.
    SyncJoints(w);
    if (w.refilter)
        Refilter(w);
}

// Turns what Bullet reports, an object and a child index, back into a collider. An object that
// stands for one collider ignores the index. For a body the index selects among its solids; a
// missing index is accepted when there is just one, and one out of range gives null.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex,
                          ColliderEntry** entryOut = nullptr) {
    const auto* tag = static_cast<const Tag*>(object->getUserPointer());
    if (!tag)
        return nullptr;
    ColliderEntry* entry = nullptr;
    if (tag->kind == EKind::COLLIDER) {
        entry = static_cast<ColliderEntry*>(tag->entry);
    } else {
        auto* body = static_cast<BodyEntry*>(tag->entry);
        if (childIndex < 0 && body->solids.size() == 1)
            childIndex = 0;
        if (childIndex < 0 || size_t(childIndex) >= body->solids.size())
            return nullptr;
        entry = body->solids[size_t(childIndex)];
    }
    if (entryOut)
        *entryOut = entry;
    return entry->collider;
}

PairKey KeyOf(const Collider& a, const Collider& b) {
    const int ia = a.GetInstanceId();
    const int ib = b.GetInstanceId();
    return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

glm::vec3 LinearVelocity(const ColliderEntry& e) {
    // This is the velocity of the centre of mass; the part a spinning body adds at the contact
    // point is left out. A collider without a body counts as at rest.
    if (e.body && e.body->body)
        return FromBt(e.body->body->getLinearVelocity());
    return glm::vec3(0.0f);
}

Collision MakeCollision(const ColliderEntry& other, const ColliderEntry& self,
                        const btVector3& point, const btVector3& normal, float separation) {
    Collision collision;
    collision.collider = other.collider;
    collision.rigidbody = other.body ? other.body->rb : nullptr;
    // Seen from self: one that moves at (3, 0, 0) into a wall at rest is given (-3, 0, 0).
    collision.relativeVelocity = LinearVelocity(other) - LinearVelocity(self);
    collision.contacts.push_back({FromBt(point), FromBt(normal), separation});
    return collision;
}

// The order std::stable_sort gives, without its buffer: the lists sorted each
// step are a few dozen long and mostly in order already.
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less) {
    // An insertion sort. The comparison is strict, so equal items keep their order, and a list
    // that is already sorted costs one comparison per item. The cost grows with the square of the
    // length when the order is poor.
    for (size_t i = 1; i < items.size(); ++i) {
        if (!less(items[i], items[i - 1]))
            continue;
        T item = std::move(items[i]);
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

// Pairs touching after the step against those before: enters and exits.
void CollectContacts(World& w) {
    // Runs after the simulation and calls no receiver, so the plain entry pointers collected here
    // hold until the function ends.
    w.touches.clear();
    btDispatcher& dispatcher = *w.world.getDispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            // Bullet keeps contact points whose shapes are near but still apart; these have a
            // positive distance and do not count as touching.
            if (point.getDistance() > btScalar(0))
                continue;
            ColliderEntry* a = nullptr;
            ColliderEntry* b = nullptr;
            if (!ResolveCollider(m->getBody0(), point.m_index0, &a) ||
                !ResolveCollider(m->getBody1(), point.m_index1, &b) || a == b)
                continue;
            Touch touch;
            touch.key = KeyOf(*a->collider, *b->collider);
            touch.a = a;
            touch.b = b;
            touch.trigger = a->trigger || b->trigger;
            touch.point = point.getPositionWorldOnB();
            touch.normalOnB = point.m_normalWorldOnB;
            touch.separation = float(point.getDistance());
            w.touches.push_back(touch);
            // The first touching point stands for the whole manifold, so a collision event carries
            // one contact.
            break;
        }
    }
    StableSort(w.touches, [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Colliders that appear in several manifolds are reduced to one touch. As the sort is stable,
    // the first in manifold order remains.
    w.touches.erase(std::unique(w.touches.begin(), w.touches.end(),
                                [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                    w.touches.end());

    std::vector<Pair>& next = w.nextPairs;
    next.clear();
    size_t old = 0;
    // Both lists are sorted by key, so one walk finds the differences. With (1, 2) and (1, 5)
    // before and (1, 5) and (2, 3) now, (1, 2) has ended, (1, 5) goes on without an event and (2,
    // 3) has begun.
    for (const Touch& t : w.touches) {
        while (old < w.pairs.size() && w.pairs[old].key < t.key) {
            const Pair& gone = w.pairs[old++];
            if (gone.trigger && gone.a && gone.b) {
                w.pending.push_back({EEvent::TRIGGER_EXIT, gone.a, gone.b, {}});
                w.pending.push_back({EEvent::TRIGGER_EXIT, gone.b, gone.a, {}});
            }
        }
        // A pair that changed between trigger and collision counts as new, so its enter event is
        // sent.
        const bool known =
            old < w.pairs.size() && w.pairs[old].key == t.key && w.pairs[old].trigger == t.trigger;
        if (old < w.pairs.size() && w.pairs[old].key == t.key)
            ++old;
        Pair pair;
        pair.key = t.key;
        // Bullet's order of the two sides may change from step to step; the stored pair keeps the
        // lower id first.
        const bool aLow = t.a->collider->GetInstanceId() == t.key.low;
        pair.a = Ref<Collider>(aLow ? *t.a->collider : *t.b->collider);
        pair.b = Ref<Collider>(aLow ? *t.b->collider : *t.a->collider);
        pair.trigger = t.trigger;
        next.push_back(pair);
        if (known)
            continue;
        Ref<Collider> a(*t.a->collider);
        Ref<Collider> b(*t.b->collider);
        if (t.trigger) {
            w.pending.push_back({EEvent::TRIGGER_ENTER, a, b, {}});
            w.pending.push_back({EEvent::TRIGGER_ENTER, b, a, {}});
        } else {
            // The normal points from b to a: towards a's side.
            w.pending.push_back({EEvent::COLLISION_ENTER, a, b,
                                 MakeCollision(*t.b, *t.a, t.point, t.normalOnB, t.separation)});
            w.pending.push_back({EEvent::COLLISION_ENTER, b, a,
                                 MakeCollision(*t.a, *t.b, t.point, -t.normalOnB, t.separation)});
        }
    }
    // Old pairs behind the last current key have ended as well.
    while (old < w.pairs.size()) {
        const Pair& gone = w.pairs[old++];
        if (gone.trigger && gone.a && gone.b) {
            w.pending.push_back({EEvent::TRIGGER_EXIT, gone.a, gone.b, {}});
            w.pending.push_back({EEvent::TRIGGER_EXIT, gone.b, gone.a, {}});
        }
    }
    // The swap makes the new list current and leaves the old one's storage for the next step.
    w.pairs.swap(next);
}

// Bullet's damping keeps (1 - d)^dt of the velocity; drag keeps 1 / (1 + drag dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f)
        return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, keep is 1.02^-50,
    // about 0.37, so d is about 0.63; over one step 0.37^0.02 gives 0.98, which is 1 / 1.02.
    const double keep = std::pow(1.0 + double(drag) * dt, -1.0 / dt);
    return btScalar(std::clamp(1.0 - keep, 0.0, 1.0));
}

void WriteBack(World& w) {
    w.writeOrder.clear();
    for (auto& b : w.bodies) {
        if (!b->kinematic && b->inWorld) {
            // Worked out afresh at each step, since objects may have been given new parents.
            b->depth = Depth(b->rb->GetTransform());
            w.writeOrder.push_back(b.get());
        }
    }
    // Parents first: a child's world pose is set against its parent's new one.
    StableSort(w.writeOrder,
               [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
    for (BodyEntry* b : w.writeOrder) {
        // The Bullet pose is that of the centre of mass; the inverse of principal leads back to
        // the object's pose.
        const btTransform pose = b->body->getWorldTransform() * b->principal.inverse();
        Transform& t = b->rb->GetTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // The transform stores local values, so reading the pose back may differ from what was set
        // by a rounding. Remembering the value read back keeps the next sync from taking that
        // rounding for a move made by code.
        const Trs now = WorldTrs(t);
        b->written = true;
        b->writtenPosition = now.position;
        b->writtenRotation = now.rotation;
    }
}

// One fixed step of the engine. Steps are counted even when no physics component exists and there
// is no world.
void StepSystem() {
    ++Config().steps;
    if (!g_world)
        return;
    World& w = *g_world;
    const float dt = Time::FixedDeltaTime();
    Sync(w);
    DeliverPending(w);
    // A callback may have reset the world, and w would then refer to freed memory.
    if (!g_world)
        return;
    for (auto& b : w.bodies) {
        if (b->dampingDrag != b->rb->GetDrag() ||
            b->dampingAngularDrag != b->rb->GetAngularDrag() || b->dampingStep != dt) {
            b->dampingDrag = b->rb->GetDrag();
            b->dampingAngularDrag = b->rb->GetAngularDrag();
            b->dampingStep = dt;
            b->body->setDamping(DampingFor(b->dampingDrag, dt),
                                DampingFor(b->dampingAngularDrag, dt));
        }
    }
    // One step of exactly the fixed delta: the engine's loop does the accumulating.
    w.world.stepSimulation(dt, 0, dt);
    // Transforms are written before events are delivered, so receivers see the poses after the
    // step. Contacts are gathered before the first callback can remove an entry that a manifold
    // still refers to.
    WriteBack(w);
    CollectContacts(w);
    DeliverPending(w);
}

// Destroying the world also clears the entry pointers of components that are still alive, so their
// later Remove calls do nothing. Gravity, the layer matrix and the step count return to their
// defaults.
void ResetSystem() {
    g_world.reset();
    Config() = Settings{};
}

}  // namespace

namespace PhysicsWorld {

// Just registers the collider. Its entry is marked as not built, so the next sync finds its body
// and makes the shape. Adding it twice has no effect.
void Add(Collider& collider) {
    World& w = TheWorld();
    if (PWA::Entry(collider))
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->ref = Ref<Collider>(collider);
    // Moving the unique_ptr into the vector does not move the entry itself, so the tag and the
    // component may keep this address.
    entry->tag.entry = entry.get();
    PWA::Entry(collider) = entry.get();
    w.colliders.push_back(std::move(entry));
}

void Remove(Collider& collider, bool deliverExits) {
    ColliderEntry* e = PWA::Entry(collider);
    if (!e || !g_world)
        return;
    World& w = *g_world;
    // The exits are held back in a local list until the collider is out of the world, because
    // receivers may destroy objects or reset the world.
    std::vector<Event> exits;
    const int id = collider.GetInstanceId();
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        if (it->key.low != id && it->key.high != id) {
            ++it;
            continue;
        }
        // The destructor asks for no exits: the receivers would be handed a collider that is
        // already being destroyed.
        if (deliverExits && it->trigger && it->a && it->b) {
            exits.push_back({EEvent::TRIGGER_EXIT, it->a, it->b, {}});
            exits.push_back({EEvent::TRIGGER_EXIT, it->b, it->a, {}});
        }
        it = w.pairs.erase(it);
    }
    // Events still queued for this collider must not arrive after its removal.
    std::erase_if(w.pending, [&](const Event& ev) {
        return ev.self.Get() == &collider || ev.other.Get() == &collider;
    });
    Detach(w, *e);
    // Rebuilds the body that held the collider while its entry still exists; the entry is freed
    // two steps further down and e must not be used after that.
    FlushDirtyBodies(w);
    PWA::Entry(collider) = nullptr;
    std::erase_if(w.colliders, [&](const auto& c) { return c.get() == e; });
    // Comes last and uses none of the world's state held above, as the callbacks may change it.
    Deliver(std::move(exits));
}

void Add(Rigidbody& rb) {
    World& w = TheWorld();
    if (PWA::Entry(rb))
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rb = &rb;
    entry->ref = Ref<Rigidbody>(rb);
    entry->tag.entry = entry.get();
    entry->layer = rb.GetGameObject().GetLayer();
    // No motion state is given; Sync and WriteBack carry the poses in both directions. The empty
    // shape stands in until the first flush gives the body its compound.
    btRigidBody::btRigidBodyConstructionInfo info(rb.GetMass(), nullptr, &w.empty,
                                                  btVector3(0.1f, 0.1f, 0.1f) * rb.GetMass());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserPointer(&entry->tag);
    entry->kinematic = rb.IsKinematic();
    const btTransform pose = WorldPose(rb.GetTransform());
    entry->body->setWorldTransform(pose);
    entry->body->setInterpolationWorldTransform(pose);
    ApplyBodySettings(w, *entry);
    // The velocities saved by Remove are given back, so a simulated body that is disabled and
    // enabled again goes on moving.
    if (!rb.IsKinematic()) {
        entry->body->setLinearVelocity(ToBt(PWA::StoredVelocity(rb)));
        entry->body->setAngularVelocity(ToBt(PWA::StoredAngularVelocity(rb)));
    }
    entry->solidsDirty = true;
    PWA::Entry(rb) = entry.get();
    w.bodies.push_back(std::move(entry));
    // Makes the colliders look for their body again, because this one may now be the nearest above
    // them.
    ++w.bodiesRevision;
}

void Remove(Rigidbody& rb) {
    BodyEntry* b = PWA::Entry(rb);
    if (!b || !g_world)
        return;
    World& w = *g_world;
    // Constraints hold references to the Bullet body, so those on either side of it are destroyed
    // first. The joints stay registered and are built again if the body returns.
    for (auto& j : w.joints) {
        if (j->child == b || j->parent == b)
            w.DestroyConstraint(*j);
    }
    // Read before the Bullet body is freed; Add uses them if the component is enabled again.
    PWA::StoredVelocity(rb) = FromBt(b->body->getLinearVelocity());
    PWA::StoredAngularVelocity(rb) = FromBt(b->body->getAngularVelocity());
    RemoveBodyFromWorld(w, *b);
    // Its colliders become static (or join another body) at the next sync.
    for (auto& c : w.colliders) {
        if (c->body == b)
            Detach(w, *c);
    }
    PWA::Entry(rb) = nullptr;
    std::erase_if(w.writeOrder, [&](BodyEntry* x) { return x == b; });
    // The entry and its compound go before the flush, so that no compound still points at the
    // detached shapes when they are freed.
    std::erase_if(w.bodies, [&](const auto& x) { return x.get() == b; });
    ++w.bodiesRevision;
    FlushDirtyBodies(w);
}

void ApplySettings(Rigidbody& rb) {
    // A body that is not registered needs nothing here, because Add reads its settings when it
    // joins.
    if (BodyEntry* b = PWA::Entry(rb); b && g_world)
        ApplyBodySettings(*g_world, *b);
}

// Just registers the joint; SyncJoints builds the constraint once the bodies it needs are in the
// world.
void Add(CharacterJoint& joint) {
    World& w = TheWorld();
    if (PWA::Entry(joint))
        return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    PWA::Entry(joint) = entry.get();
    w.joints.push_back(std::move(entry));
}

void Remove(CharacterJoint& joint) {
    JointEntry* e = PWA::Entry(joint);
    if (!e || !g_world)
        return;
    World& w = *g_world;
    // Removes the links between the two bodies as well and asks for the pairs to be filtered again
    // at the next sync.
    w.DestroyConstraint(*e);
    PWA::Entry(joint) = nullptr;
    std::erase_if(w.joints, [&](const auto& x) { return x.get() == e; });
}

glm::vec3 GetVelocity(const Rigidbody& rb) {
    const BodyEntry* b = PWA::Entry(rb);
    return b ? FromBt(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

// Multiplying by the linear factor drops the frozen axes: with X frozen, (3, 1, 0) becomes (0, 1,
// 0). A kinematic or unregistered body ignores the call.
void SetVelocity(Rigidbody& rb, const glm::vec3& velocity) {
    if (BodyEntry* b = PWA::Entry(rb); b && !b->kinematic)
        b->body->setLinearVelocity(ToBt(velocity) * b->body->getLinearFactor());
}

glm::vec3 GetAngularVelocity(const Rigidbody& rb) {
    const BodyEntry* b = PWA::Entry(rb);
    return b ? FromBt(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void SetAngularVelocity(Rigidbody& rb, const glm::vec3& velocity) {
    if (BodyEntry* b = PWA::Entry(rb); b && !b->kinematic)
        b->body->setAngularVelocity(ToBt(velocity) * b->body->getAngularFactor());
}

void AddForce(Rigidbody& rb, const glm::vec3& force, EForceMode mode) {
    BodyEntry* b = PWA::Entry(rb);
    if (!b || b->kinematic)
        return;
    btRigidBody& body = *b->body;
    const btVector3 f = ToBt(force);
    // FORCE and ACCELERATION act over the coming step, the other two at once. For a mass of 2, a
    // step of 0.02 and the value 10, the speed changes by 0.1 with FORCE, 0.2 with ACCELERATION, 5
    // with IMPULSE and 10 with VELOCITY_CHANGE.
    switch (mode) {
        case EForceMode::FORCE:
            body.applyCentralForce(f);
            break;
        case EForceMode::ACCELERATION:
            body.applyCentralForce(f * rb.GetMass());
            break;
        case EForceMode::IMPULSE:
            body.applyCentralImpulse(f);
            break;
        case EForceMode::VELOCITY_CHANGE:
            // Bullet applies the linear factor to forces and impulses itself, but not to a
            // velocity that is set directly, so frozen axes are masked here.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
}

void AddTorque(Rigidbody& rb, const glm::vec3& worldTorque, EForceMode mode) {
    BodyEntry* b = PWA::Entry(rb);
    if (!b || b->kinematic)
        return;
    btRigidBody& body = *b->body;
    const btVector3 t = ToBt(worldTorque);
    // The world inertia tensor turns an angular acceleration into a torque.
    auto inertiaWorld = [&] {
        // The body's frame follows its principal axes, so its inertia is a diagonal there. Turning
        // that into world axes is R * diag(inertia) * transpose(R), where scaled() supplies the
        // first product.
        const btMatrix3x3& r = body.getWorldTransform().getBasis();
        const btVector3 local = b->inertia * rb.GetMass();
        return r.scaled(local) * r.transpose();
    };
    switch (mode) {
        case EForceMode::FORCE:
            body.applyTorque(t);
            break;
        case EForceMode::ACCELERATION:
            body.applyTorque(inertiaWorld() * t);
            break;
        case EForceMode::IMPULSE:
            body.applyTorqueImpulse(t);
            break;
        case EForceMode::VELOCITY_CHANGE:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
}

glm::vec3 GetWorldCenterOfMass(const Rigidbody& rb) {
    const BodyEntry* b = PWA::Entry(rb);
    if (!b)
        return rb.GetTransform().GetPosition();
    // Uses the transform as it is now and not Bullet's pose, so a move made since the last step is
    // already included.
    return FromBt((WorldPose(rb.GetTransform()) * b->principal).getOrigin());
}

}  // namespace PhysicsWorld

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool Accepts(const ColliderEntry& e) const {
        if (e.trigger && !hitTriggers)
            return false;
        // The test uses the collider's own object, also for a solid whose contacts go by its
        // body's layer. The range check keeps the shift valid; layer 8 is accepted if the mask
        // contains 256.
        const int layer = e.collider->GetGameObject().GetLayer();
        return layer >= 0 && layer < 32 && (unsigned(layerMask) & (1u << unsigned(layer))) != 0;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const Tag*>(object->getUserPointer());
        if (!tag)
            return false;
        // A body can hold colliders on objects with different layers, so the body as a whole is
        // let through and the child that was hit is judged in addSingleResult.
        if (tag->kind == EKind::BODY)
            return !static_cast<const BodyEntry*>(tag->entry)->solids.empty();
        return Accepts(*static_cast<const ColliderEntry*>(tag->entry));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* entry = nullptr;
        // Returning the unchanged fraction refuses the hit without shortening the ray, so an
        // accepted collider further along can still be found.
        if (!ResolveCollider(result.m_collisionObject, child, &entry) || !Accepts(*entry))
            return m_closestHitFraction;
        // Bullet reports a hit when it is nearer than the closest so far, so the last one accepted
        // here is the nearest.
        hit = entry;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int layerMask;
    bool hitTriggers;
    ColliderEntry* hit = nullptr;
};

}  // namespace

}  // namespace Platform::Internal

namespace Platform::Physics {

using namespace Platform::Internal;

glm::vec3 GetGravity() {
    return Config().gravity;
}

void SetGravity(const glm::vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Warning(kTag, "Gravity must be finite: refused");
        return;
    }
    // Stored even without a world, because the constructor of World reads it from here.
    Config().gravity = gravity;
    if (!g_world)
        return;
    g_world->world.setGravity(ToBt(gravity));
    // Bodies that have gravity turned off are left at zero.
    for (auto& b : g_world->bodies) {
        if (b->rb->GetUseGravity())
            b->body->setGravity(ToBt(gravity));
    }
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 ||
        layer2 >= LayerMask::kLayerCount) {
        Log::Warning(kTag, "IgnoreLayerCollision: layers must be 0 to 31");
        return;
    }
    auto& ignored = Config().ignored;
    // Both directions are stored because LayersMeet looks up just one. Ignoring layers 8 and 9
    // sets bit 9 of ignored[8] and bit 8 of ignored[9].
    const auto set = [&](int a, int b) {
        if (ignore)
            ignored[size_t(a)] |= 1u << unsigned(b);
        else
            ignored[size_t(a)] &= ~(1u << unsigned(b));
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // The pairs are filtered again at the next sync, so several calls in a row cost one pass.
    if (g_world)
        g_world->refilter = true;
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayersMeet(layer1, layer2);
}

// May run event callbacks, since a sync can find a switched trigger flag; that is why the world is
// tested again. The bounds are refreshed because objects were moved without a step, and the ray
// test picks its candidates by them.
void SyncTransforms() {
    if (!g_world)
        return;
    Sync(*g_world);
    DeliverPending(*g_world);
    if (g_world)
        g_world->world.updateAabbs();
}

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
             RaycastHit& hit, EQueryTriggerInteraction triggers) {
    // Cleared first, so a call that finds nothing leaves an empty hit and no result from earlier.
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too. A NaN or infinite
    // component makes the sum of the origin's components non-finite, so one test covers the three.
    if (!std::isfinite(length) || length < 1e-9f || !(maxDistance > 0.0f) ||
        !std::isfinite(origin.x + origin.y + origin.z))
        return false;
    if (!g_world)
        return false;
    SyncTransforms();
    if (!g_world)
        return false;
    // The ray needs a finite end point, so an infinite or very large distance is cut to 1e6.
    const float reach = std::isfinite(maxDistance) ? std::min(maxDistance, 1e6f) : 1e6f;
    const glm::vec3 unit = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * reach);
    RayCallback callback(from, to, layerMask, triggers == EQueryTriggerInteraction::COLLIDE);
    g_world->world.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.hit)
        return false;
    hit.collider = callback.hit->collider;
    hit.rigidbody = callback.hit->body ? callback.hit->body->rb : nullptr;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    // The fraction runs along the ray from origin to end, so the length of direction does not
    // matter. A direction of (0, 0, 2) with a reach of 10 and a hit at fraction 0.25 gives a
    // distance of 2.5.
    hit.distance = float(callback.m_closestHitFraction) * reach;
    return true;
}

long long StepCount() {
    return Config().steps;
}

}  // namespace Platform::Physics
