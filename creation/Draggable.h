#pragma once
// One colour-picker area: a triangle (skin, hair) or a bar (white) with a
// box collider, a thumb and a thumb holder (RacePicker, HairColorPicker or
// ColorBrightnessPicker) on the same object. A press whose ray from the
// picker camera hits the area within 1000 units starts a drag; while held,
// the thumb follows the finger inside the area's bounds. A finger that
// leaves a triangle slides the thumb along the edge it left by (its side
// edge at the finger's height, the bottom edge below); above the triangle
// the thumb stays. Each move hands the thumb's normalised point to the
// holder. Nothing happens while the creation screen's grid is open. A drag's
// end is traced ("picker_drag") with the point and the record's weights.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

namespace Platform {
class BoxCollider;
class MeshFilter;
class Transform;
}  // namespace Platform

namespace Korvane {

class ColorPicker;
class CustomizationUI;

class Draggable : public Platform::Component {
public:
    enum class EDragSelector : int { SKIN = 0, HAIR = 1, WHITE = 2 };

    static constexpr float K_RAY_LENGTH = 1000.0f;
    static constexpr float K_THUMB_DEPTH = -25.0f;
    static constexpr float K_START_DEPTH = 1.5f;

    Platform::Ref<CustomizationUI> m_customizationUI;
    Platform::Ref<Platform::MeshFilter> m_meshFilter;
    Platform::Transform* m_meshTransform = nullptr;
    EDragSelector m_selector = EDragSelector::SKIN;
    bool m_fixX = false;
    bool m_fixY = false;
    Platform::Ref<Platform::GameObject> m_thumb;
    Platform::Ref<ColorPicker> m_colorPicker;
    // Corners in world space: 0 top, 1 bottom right, 2 bottom left.
    std::array<Platform::Ref<Platform::GameObject>, 3> m_vertices;
    Platform::Ref<Platform::BoxCollider> m_collider;
    bool m_dragging = false;

    // Places the thumb from the record and sends its point (not a change).
    void Initialize();
    // Whether a press at the screen point lands on the area (through the
    // picker camera, within the ray length).
    bool Hits(glm::vec2 screenPoint) const;
    // The thumb's normalised point in the collider's world bounds.
    glm::vec3 NormalisedPoint() const;
    Platform::Bounds WorldBounds() const;

    // Where two lines meet, when they are coplanar and not parallel.
    static bool LineLineIntersection(glm::vec3& intersection, glm::vec3 point1, glm::vec3 dir1,
                                     glm::vec3 point2, glm::vec3 dir2);

protected:
    void Start() override;
    void Update() override;

private:
    void Drag(glm::vec2 screen);
    void PlaceThumb(glm::vec3 world);
    void SendPoint();
    // The drag's end on the trace: the point and the weights it left.
    void TraceDragEnd() const;
    glm::vec3 Corner(int index) const;
};

}  // namespace Korvane
