#pragma once
// The physics world as game code sees it: gravity, the layer collision
// matrix, named layers and ray casts. The world itself is stepped by the
// engine once per fixed step with exactly Time::FixedDeltaTime() (no
// sub-steps of its own), so a fixed step changed by slow motion changes the
// physics step at once. Engine::Shutdown clears the world, the matrix and
// the gravity.
//
//   RaycastHit hit;
//   if (Physics::Raycast(from, direction, 2.0f, LayerMask::GetMask({"Fighter"}), hit))
//       Spawn(hit.point);
//
// Everything runs on the main thread.

#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Platform {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, may be null
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Whether a query sees triggers.
enum class EQueryTriggerInteraction { COLLIDE, IGNORE };

// 32 layers; a mask has bit n set for layer n. The names of layers are a
// small table: the engine's built-in ones below, the game's own added with
// SetLayerName (they stay across Engine::Shutdown: they are configuration).
namespace LayerMask {
constexpr int kLayerCount = 32;
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kEverything = -1;
// Every layer but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

// -1 for an unknown name.
int NameToLayer(std::string_view name);
// Empty for an unnamed layer or one out of range.
std::string LayerToName(int layer);
// The mask of the named layers; unknown names are skipped.
int GetMask(std::initializer_list<std::string_view> names);
// Names layer 0..31 (an empty name clears it); other layers are refused.
void SetLayerName(int layer, std::string name);
}  // namespace LayerMask

namespace Physics {

glm::vec3 GetGravity();
void SetGravity(const glm::vec3& gravity);

// Whether colliders of the two layers meet at all (contacts and triggers);
// every pair does unless ignored. Layers out of 0..31 are refused (logged).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// The nearest collider on a layer of layerMask hit by the ray from origin
// along direction within maxDistance. A ray that starts inside a shape does
// not hit that shape. Sees the transforms as they are now.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
             RaycastHit& hit,
             EQueryTriggerInteraction triggers = EQueryTriggerInteraction::COLLIDE);

// Brings the world up to the transforms and settings now (the step does it
// itself; queries too).
void SyncTransforms();

// The game's own physics settings from a JSON text asset (key such as
// "Settings/Physics"): {"layers": {"8": "Character", ...}, "ignoreCollisions":
// [["Character", "CharacterLimb"], ...]}. Layer names stay across Shutdown;
// the matrix is cleared there, so apply the settings after each Init. A
// broken file or an unknown layer in a pair is logged and changes nothing.
bool ApplySettings(std::string_view key);

// Steps counted since Engine::Init, for tests and statistics.
long long StepCount();

}  // namespace Physics

}  // namespace Platform
