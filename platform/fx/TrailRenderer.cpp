/*
 * Records a moving object's path as points that age and expire. LateUpdate drives Simulate, which
 * first ages and drops old points, then advances a fade, and last records a new point if emitting.
 * FadeOut and SetEmitting(true) exclude each other: the first turns emission off, the second
 * cancels the fade.
 */
#include "platform/fx/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {

bool FiniteColor(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

bool NonNegative(const char* what, float value) {
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    Log::Warning("Particles", std::string("TrailRenderer: ") + what + " refused");
    return false;
}

}  // namespace

void TrailRenderer::SetEmitting(bool emitting) {
    m_emitting = emitting;
    if (emitting)
        m_fadeDuration = m_fadeLeft = 0.0f;
}

void TrailRenderer::SetTime(float seconds) {
    if (NonNegative("time", seconds))
        m_time = seconds;
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    if (NonNegative("min vertex distance", distance))
        m_minVertexDistance = distance;
}

void TrailRenderer::SetStartColor(const Color& color) {
    if (FiniteColor(color))
        m_startColor = color;
}

void TrailRenderer::SetEndColor(const Color& color) {
    if (FiniteColor(color))
        m_endColor = color;
}

void TrailRenderer::SetStartWidth(float width) {
    if (NonNegative("start width", width))
        m_startWidth = width;
}

void TrailRenderer::SetEndWidth(float width) {
    if (NonNegative("end width", width))
        m_endWidth = width;
}

void TrailRenderer::FadeOut(float seconds) {
    m_emitting = false;
    // Without a usable duration the trail vanishes here, as Simulate only finishes fades longer
    // than 0.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        m_fadeDuration = m_fadeLeft = 0.0f;
        Clear();
        return;
    }
    m_fadeDuration = m_fadeLeft = seconds;
}

float TrailRenderer::GetFadeFactor() const {
    // With a fade of 0.4 s and 0.1 s left this gives 0.25.
    return m_fadeDuration > 0.0f ? std::clamp(m_fadeLeft / m_fadeDuration, 0.0f, 1.0f) : 1.0f;
}

std::vector<glm::vec3> TrailRenderer::GetPositions() const {
    std::vector<glm::vec3> out;
    out.reserve(m_points.size());
    for (const auto& p : m_points) out.push_back(p.position);
    return out;
}

Color TrailRenderer::GetColorAt(float t) const {
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    Color c = m_startColor + (m_endColor - m_startColor) * t;
    c.a *= GetFadeFactor();
    return c;
}

void TrailRenderer::Simulate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f)
        return;
    for (auto& p : m_points) p.age += dt;
    // New points go to the back and all age alike, so the order stays oldest first.
    std::erase_if(m_points, [this](const Point& p) { return p.age > m_time; });
    if (m_fadeDuration > 0.0f) {
        m_fadeLeft -= dt;
        if (m_fadeLeft <= 0.0f) {
            // Resetting the fade puts the factor back to 1, which shows nothing because the points
            // are cleared with it.
            m_fadeDuration = m_fadeLeft = 0.0f;
            Clear();
        }
    }
    if (!m_emitting)
        return;
    const glm::vec3 here = GetTransform().GetPosition();
    // A NaN position stored as the last point would make each later distance test false and block
    // recording until that point expired.
    if (!std::isfinite(here.x) || !std::isfinite(here.y) || !std::isfinite(here.z))
        return;
    // The distance is measured from the last recorded point, not the last frame, so slow movement
    // adds up until it reaches the minimum.
    if (m_points.empty() || glm::distance(m_points.back().position, here) >= m_minVertexDistance)
        m_points.push_back({here, 0.0f});
}

void TrailRenderer::LateUpdate() {
    Simulate(Time::DeltaTime());
}

}  // namespace Platform
