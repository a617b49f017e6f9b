#pragma once
// A trail behind a moving object (a swung weapon) as data: while emitting
// it records the object's world position whenever it moved at least the
// minimum vertex distance since the last point; points older than the
// trail's time are dropped. Nothing is drawn; the points, their ages and
// the colour along the trail are what it shows.
//
//   trail->SetEmitting(true);      // the blow starts
//   trail->FadeOut(0.3f);          // the blow ends: no new points, fades out
//
// Steps in LateUpdate by the scaled frame time, after the frame's movement.
// A trail on an inactive object neither records nor ages.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class TrailRenderer : public Component {
public:
    struct Point {
        glm::vec3 position{0.0f};
        float age = 0.0f;
    };

    bool GetEmitting() const { return m_emitting; }
    // Switching on also ends a fade and shows the trail fully again.
    void SetEmitting(bool emitting);
    // Seconds a point lives.
    float GetTime() const { return m_time; }
    void SetTime(float seconds);
    float GetMinVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float distance);
    const Color& GetStartColor() const { return m_startColor; }
    void SetStartColor(const Color& color);
    const Color& GetEndColor() const { return m_endColor; }
    void SetEndColor(const Color& color);
    float GetStartWidth() const { return m_startWidth; }
    void SetStartWidth(float width);
    float GetEndWidth() const { return m_endWidth; }
    void SetEndWidth(float width);

    // Stops emitting and fades the whole trail out over seconds, then clears
    // it; 0 or less (or NaN) switches it off at once.
    void FadeOut(float seconds);
    bool IsFading() const { return m_fadeDuration > 0.0f; }
    // 1 while not fading, down to 0 at the end of a fade.
    float GetFadeFactor() const;

    void Clear() { m_points.clear(); }
    int GetPositionCount() const { return static_cast<int>(m_points.size()); }
    // Oldest first.
    const std::vector<Point>& GetPoints() const { return m_points; }
    std::vector<glm::vec3> GetPositions() const;
    // The colour at t along the trail (0 at the newest point, 1 at the
    // oldest), the fade applied to alpha.
    Color GetColorAt(float t) const;

    // One step of dt seconds; LateUpdate calls it with the frame's time.
    void Simulate(float dt);

protected:
    void LateUpdate() override;

private:
    bool m_emitting = true;
    float m_time = 5.0f;
    float m_minVertexDistance = 0.1f;
    Color m_startColor = Colors::White;
    Color m_endColor = Colors::White;
    float m_startWidth = 1.0f;
    float m_endWidth = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeLeft = 0.0f;
    std::vector<Point> m_points;
};

}  // namespace Platform
