/*
 * Moves a colour-picker thumb with the mouse and reports where it sits as fractions of the area's
 * collider box. Update decides when a drag starts, runs and ends; Drag turns the screen point into
 * a world point on the area or its edge, and PlaceThumb moves the thumb and passes the new point
 * to the PickerThumb on the same object. Initialize has to come first, because it finds the
 * collider and the mesh transform without which Hits and Drag give up.
 */
#include "creation/Draggable.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "creation/ColorPicker.h"
#include "creation/CustomizationUI.h"
#include "creation/PickerThumbs.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"

namespace Korvane {
namespace {

// Clamps each axis on its own, so a point already inside the box comes back unchanged.
glm::vec3 ClosestPointOn(const Platform::Bounds& bounds, glm::vec3 p) {
    return glm::clamp(p, bounds.Min(), bounds.Max());
}

}  // namespace

void Draggable::Start() {
    Initialize();
}

// Sets the collider before sending, since the normalised point is measured against its bounds. A
// WHITE area stops early: its thumb stays where the scene put it and no point is sent.
void Draggable::Initialize() {
    if (Platform::MeshFilter* mesh = m_meshFilter.Get())
        m_meshTransform = &mesh->GetTransform();
    else
        m_meshTransform = &GetTransform();
    if (auto collider = GetComponent<Platform::BoxCollider>())
        m_collider = collider;
    if (m_selector == EDragSelector::WHITE)
        return;
    const CharacterCustomizableData& d = CustomizationDatabase::Create().PlayerData;
    const glm::vec3 stored =
        m_selector == EDragSelector::SKIN ? d.RaceThumbPos : d.HairColorThumbPos;
    if (Platform::GameObject* thumb = m_thumb.Get())
        thumb->GetTransform().SetLocalPosition({stored.x, stored.y, K_START_DEPTH});
    SendPoint();
}

// The absolute scale keeps the size positive on a mirrored object: a size of 2 under scale -3
// gives 6. Rotation does not enter the size, so the box is exact for an area aligned with the
// world axes.
Platform::Bounds Draggable::WorldBounds() const {
    const Platform::BoxCollider* collider = m_collider.Get();
    if (!collider)
        return {};
    const Platform::Transform& t = collider->GetTransform();
    const glm::vec3 scale = glm::abs(t.GetLossyScale());
    return {t.TransformPoint(collider->GetCenter()), collider->GetSize() * scale};
}

// Measures from the box's minimum and flips the result, so the minimum edge reads 1. With a
// minimum y of 10, a height of 4 and the thumb at 11, y is 1 - 1/4 = 0.75.
glm::vec3 Draggable::NormalisedPoint() const {
    const Platform::GameObject* thumb = m_thumb.Get();
    if (!thumb)
        return glm::vec3(0.0f);
    const glm::vec3 t = thumb->GetTransform().GetPosition();
    const Platform::Bounds bounds = WorldBounds();
    const glm::vec3 m = bounds.Min();
    // One length divides all three axes, which keeps the area's proportions but lets x leave 0 to
    // 1. On a triangle 6 wide and 4 high, the right edge gives x = 1 - 6/4 = -0.5.
    const float d = m_selector == EDragSelector::WHITE ? bounds.size.x : bounds.size.y;
    if (!(d > 0))
        return glm::vec3(0.0f);
    return {1 - (t.x - m.x) / d, 1 - (t.y - m.y) / d, 1 - (t.z - m.z) / d};
}

void Draggable::SendPoint() {
    if (auto holder = GetComponent<PickerThumb>())
        holder->OnDrag(NormalisedPoint());
}

glm::vec3 Draggable::Corner(int index) const {
    const Platform::GameObject* corner = m_vertices[static_cast<size_t>(index)].Get();
    return corner ? corner->GetTransform().GetPosition() : glm::vec3(0.0f);
}

// The triple product in planar is near zero when the lines share a plane, and length2 is near zero
// when they are parallel. From (0,0,0) along (1,0,0) and from (2,-1,0) along (0,1,0), the factor
// is 2/1 and the lines meet at (2,0,0). The lines have no ends, so the meeting point may lie
// outside a segment, and the output is left alone on false.
bool Draggable::LineLineIntersection(glm::vec3& intersection, glm::vec3 point1, glm::vec3 dir1,
                                     glm::vec3 point2, glm::vec3 dir2) {
    const glm::vec3 between = point2 - point1;
    const glm::vec3 cross12 = glm::cross(dir1, dir2);
    const glm::vec3 cross32 = glm::cross(between, dir2);
    const float planar = glm::dot(between, cross12);
    const float length2 = glm::dot(cross12, cross12);
    if (std::abs(planar) < 0.0001f && length2 > 0.0001f) {
        intersection = point1 + dir1 * (glm::dot(cross32, cross12) / length2);
        return true;
    }
    return false;
}

bool Draggable::Hits(glm::vec2 screenPoint) const {
    const ColorPicker* picker = m_colorPicker.Get();
    Platform::Camera* camera = picker ? picker->m_camera.Get() : nullptr;
    const Platform::BoxCollider* collider = m_collider.Get();
    if (!camera || !collider)
        return false;
    const Platform::Ray ray = camera->ScreenPointToRay(screenPoint);
    Platform::RaycastHit hit;
    // Hitting something is not enough: a ray that reports another collider does not count as a
    // press on this area.
    return Platform::Physics::Raycast(ray.origin, ray.direction, K_RAY_LENGTH,
                                      Platform::LayerMask::kEverything, hit) &&
           hit.collider == collider;
}

void Draggable::Update() {
    const CustomizationUI* screen = m_customizationUI.Get();
    if (screen && screen->m_gridOpen)
        return;
    const glm::vec2 screenPoint = Platform::Input::MousePosition();
    if (Platform::Input::GetMouseButtonDown(0) && Hits(screenPoint))
        m_dragging = true;
    if (Platform::Input::GetMouseButtonUp(0)) {
        if (m_dragging)
            TraceDragEnd();
        m_dragging = false;
    }
    // Checked after press and release, so a press moves the thumb in the same frame, and the
    // release frame moves it no further.
    if (m_dragging && Platform::Input::GetMouseButton(0))
        Drag(screenPoint);
}

void Draggable::Drag(glm::vec2 screenPoint) {
    const ColorPicker* picker = m_colorPicker.Get();
    Platform::Camera* camera = picker ? picker->m_camera.Get() : nullptr;
    Platform::BoxCollider* collider = m_collider.Get();
    if (!camera || !collider || !m_meshTransform)
        return;
    const Platform::Ray ray = camera->ScreenPointToRay(screenPoint);
    Platform::RaycastHit hit;
    const bool onArea = Platform::Physics::Raycast(ray.origin, ray.direction, K_RAY_LENGTH,
                                                   Platform::LayerMask::kEverything, hit) &&
                        hit.collider == collider;
    const Platform::Bounds bounds = WorldBounds();
    const glm::vec3 centre = m_meshTransform->GetPosition();
    // The finger on the area's plane.
    glm::vec3 touch = onArea ? hit.point : ray.origin;
    // Off the area, the ray is followed to the depth of the mesh centre. From z -10 with direction
    // z 0.5 and a centre at 0, along is 20. The check avoids dividing by a z near zero.
    if (!onArea && std::abs(ray.direction.z) > 1e-6f) {
        const float along = (centre.z - ray.origin.z) / ray.direction.z;
        touch = ray.GetPoint(along);
    }
    if (m_selector == EDragSelector::WHITE || onArea) {
        PlaceThumb(ClosestPointOn(bounds, touch));
        return;
    }
    const float half = bounds.size.y * 0.5f;
    glm::vec3 meet;
    bool found = false;
    // A horizontal line through the finger is met with the side edge on its half of the area. The
    // corners must lie at the depth of touch, or the lines are not coplanar and the thumb stays
    // put.
    if (touch.y >= centre.y - half && touch.y <= centre.y + half) {
        const bool right = touch.x > centre.x;
        const glm::vec3 from = right ? Corner(0) : Corner(2);
        const glm::vec3 to = right ? Corner(1) : Corner(0);
        found = LineLineIntersection(meet, touch, {1, 0, 0}, from, to - from);
    } else if (touch.y < centre.y - half) {
        found = LineLineIntersection(meet, touch, {0, 1, 0}, Corner(1), Corner(2) - Corner(1));
    }
    // Clamping handles meeting points beyond an edge's ends. With bottom corners at (3,-2) and
    // (-3,-2), a finger at (9,-5) meets the line at (9,-2) and the thumb lands on (3,-2).
    if (found)
        PlaceThumb(ClosestPointOn(bounds, meet));
}

void Draggable::TraceDragEnd() const {
    // Leaves before the point and the record are read when nothing is tracing. HAIR and WHITE
    // areas both report the hair weights.
    if (!Platform::Trace::Active())
        return;
    const glm::vec3 p = NormalisedPoint();
    const CharacterCustomizableData& d = CustomizationDatabase::Create().PlayerData;
    nlohmann::ordered_json fields = {{"area", GetGameObject().GetName()}, {"point", {p.x, p.y}}};
    if (m_selector == EDragSelector::SKIN)
        fields["weights"] = {{"asian", d.AsianValue},
                             {"african", d.AfricanValue},
                             {"yellow", d.YellowSkinValue},
                             {"red", d.RedSkinValue},
                             {"black", d.BlackSkinValue}};
    else
        fields["weights"] = {{"white", d.WhiteHairColorValue},
                             {"yellow", d.YellowHairColorValue},
                             {"red", d.RedHairColorValue},
                             {"black", d.BlackHairColorValue}};
    Platform::Trace::Emit("picker_drag", fields);
}

// A fixed axis keeps the thumb's present coordinate, and the depth is always replaced by
// K_THUMB_DEPTH. The point is sent last because it is read back from the thumb's new position.
void Draggable::PlaceThumb(glm::vec3 world) {
    Platform::GameObject* thumb = m_thumb.Get();
    if (!thumb)
        return;
    const glm::vec3 before = thumb->GetTransform().GetPosition();
    if (m_fixX)
        world.x = before.x;
    if (m_fixY)
        world.y = before.y;
    world.z = K_THUMB_DEPTH;
    thumb->GetTransform().SetPosition(world);
    SendPoint();
}

}  // namespace Korvane
