/*
 * Checks a camera's projection settings, converts points between world, viewport and screen space,
 * and runs one render. Points go from world to camera space, then to 0..1 viewport coordinates,
 * then to pixels, and the reverse methods undo those steps in the opposite order. Both directions
 * use the same field of view or orthographic size, GetAspect and m_rect, so a change to one
 * formula needs the matching change in its inverse. Rays are built from ViewportToWorldPoint.
 * Render lets the listeners act first, then draws, then grades the finished target.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/CameraListener.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/RenderPipeline.h"

namespace Platform {

namespace {

// These limits keep the half-angle tangent above zero and finite: at 179 degrees it is tan(89.5),
// about 115, while 0 would make WorldToViewportPoint divide by zero.
constexpr float kMinFov = 0.00001f;
constexpr float kMaxFov = 179.0f;
// Points on the camera plane would divide by zero; they are taken this far in front.
constexpr float kMinDepth = 1e-6f;

// True means the value is NaN or infinite and the caller must leave its field as it was; the
// warning has been logged by then.
bool Refuse(const char* what, float value) {
    if (std::isfinite(value))
        return false;
    Log::Warning("Render", std::string("Camera: non-finite ") + what + " refused");
    return true;
}

}  // namespace

void Camera::SetFieldOfView(float degrees) {
    // The finite test has to come first, since std::clamp hands a NaN straight through. A finite
    // 200 is stored as 179.
    if (!Refuse("field of view", degrees))
        m_fieldOfView = std::clamp(degrees, kMinFov, kMaxFov);
}

void Camera::SetNearClipPlane(float distance) {
    if (!Refuse("near plane", distance))
        m_near = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!Refuse("far plane", distance))
        m_far = distance;
}

void Camera::SetOrthographicSize(float size) {
    if (!Refuse("orthographic size", size))
        m_orthographicSize = size;
}

void Camera::SetAspect(float aspect) {
    if (Refuse("aspect", aspect))
        return;
    // Zero in m_aspect means "not set", so GetAspect would read a stored 0 as a request to follow
    // the pixel rectangle; ResetAspect is the way to ask for that.
    if (aspect <= 0.0f) {
        Log::Warning("Render", "Camera: aspect must be above 0; refused");
        return;
    }
    m_aspect = aspect;
}

void Camera::SetRect(const Rect& rect) {
    if (!(std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
          std::isfinite(rect.height))) {
        Log::Warning("Render", "Camera: non-finite viewport rectangle refused");
        return;
    }
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far corner is clipped, not the width, so a part hanging outside is cut off rather than
    // shifted in: x = -0.25 with width 1 becomes x = 0, width 0.75. A negative width counts as 0.
    const float x1 = std::clamp(rect.x + std::max(rect.width, 0.0f), 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + std::max(rect.height, 0.0f), 0.0f, 1.0f);
    m_rect = Rect{x0, y0, x1 - x0, y1 - y0};
}

int Camera::TargetWidth() const {
    return m_target ? m_target->GetWidth() : Application::ScreenWidth();
}

int Camera::TargetHeight() const {
    return m_target ? m_target->GetHeight() : Application::ScreenHeight();
}

int Camera::PixelWidth() const {
    // Rounded to the nearest pixel: 1920 wide with a rectangle width of 0.333 gives 639.36, so
    // 639. A narrow rectangle can round to 0, which callers that divide by the result must handle.
    return static_cast<int>(std::lround(static_cast<float>(TargetWidth()) * m_rect.width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(static_cast<float>(TargetHeight()) * m_rect.height));
}

float Camera::GetAspect() const {
    if (m_aspect > 0.0f)
        return m_aspect;
    const int w = PixelWidth();
    const int h = PixelHeight();
    // A rectangle without area gives 1, so the projections never divide by a zero aspect. Half the
    // width of a 1920 x 1080 target gives 960 / 1080, about 0.89.
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

glm::vec3 Camera::WorldToCameraPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    // The position is taken off before the rotation is undone, the reverse of the last step in
    // ViewportToWorldPoint. The transform's scale plays no part.
    return glm::inverse(t.GetRotation()) * (world - t.GetPosition());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 c = WorldToCameraPoint(world);
    const float aspect = GetAspect();
    if (m_orthographic) {
        const float size = m_orthographicSize != 0.0f ? m_orthographicSize : kMinDepth;
        // Size is half the visible height, and size times aspect half the width: with size 5 and
        // aspect 2, x = 5 lands at 0.5 + 0.5 * 5 / 10 = 0.75.
        return {0.5f + 0.5f * c.x / (size * aspect), 0.5f + 0.5f * c.y / size, c.z};
    }
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    float z = c.z;
    if (std::abs(z) < kMinDepth)
        z = z < 0.0f ? -kMinDepth : kMinDepth;
    // At depth z the view is z * tanHalf high above its centre: at 90 degrees, y = 5 and z = 10
    // give 0.75, and z = -10 gives the mirrored 0.25. The depth returned is the true c.z, not the
    // substitute used for dividing.
    return {0.5f + 0.5f * c.x / (z * tanHalf * aspect), 0.5f + 0.5f * c.y / (z * tanHalf), c.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    // Screen points count from the corner of the whole target, so the rectangle's offset is added:
    // on a 200 pixel target with x = 0.5 and width 0.5, viewport 0.5 becomes 100 + 50 = 150.
    const float left = m_rect.x * static_cast<float>(TargetWidth());
    const float bottom = m_rect.y * static_cast<float>(TargetHeight());
    return {left + viewport.x * static_cast<float>(PixelWidth()),
            bottom + viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const int w = PixelWidth();
    const int h = PixelHeight();
    const float left = m_rect.x * static_cast<float>(TargetWidth());
    const float bottom = m_rect.y * static_cast<float>(TargetHeight());
    // An axis with no pixels gives 0 instead of a division by zero.
    return {w > 0 ? (screen.x - left) / static_cast<float>(w) : 0.0f,
            h > 0 ? (screen.y - bottom) / static_cast<float>(h) : 0.0f, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    const float aspect = GetAspect();
    glm::vec3 c;
    if (m_orthographic) {
        c = {(viewport.x - 0.5f) * 2.0f * m_orthographicSize * aspect,
             (viewport.y - 0.5f) * 2.0f * m_orthographicSize, viewport.z};
    } else {
        const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
        // Undoes the perspective division by multiplying with the depth: at 90 degrees, viewport y
        // = 0.75 and z = 10 give 0.25 * 2 * 10 = 5. At z = 0 every viewport point falls on the
        // camera's position.
        c = {(viewport.x - 0.5f) * 2.0f * viewport.z * tanHalf * aspect,
             (viewport.y - 0.5f) * 2.0f * viewport.z * tanHalf, viewport.z};
    }
    return t.GetPosition() + t.GetRotation() * c;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    if (m_orthographic) {
        // Orthographic rays are parallel; only their origins differ.
        ray.direction = GetTransform().Forward();
    } else {
        // The direction is measured at depth 1 rather than at the near plane, so it still works
        // with a near plane of 0, where the origin is the camera's own position.
        const glm::vec3 far = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f});
        const glm::vec3 along = far - GetTransform().GetPosition();
        const float length = glm::length(along);
        ray.direction =
            (std::isfinite(length) && length > 0.0f) ? along / length : GetTransform().Forward();
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // The depth passed here is a filler; ViewportPointToRay picks its own depths.
    const glm::vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

void Camera::Render() {
    for (const auto& component : GetGameObject().GetComponents<Component>())
        if (Component* c = component.Get(); c && c->IsEnabled())
            if (auto* listener = ComponentCast<CameraListener>(c))
                listener->OnPreRender();
    // Counted before the target is looked at, so a render without a target, or with one that fails
    // to create, still counts, and its listeners have already run.
    ++m_renderCount;
    if (!m_target)
        return;
    if (!m_target->Create())
        return;
    RenderPipeline::Draw(*this, *m_target);
    // The camera's post effect, on the finished image.
    if (Ref<ColorGrading> grading = GetComponent<ColorGrading>(); grading && grading->IsEnabled())
        grading->Apply(*m_target);
}

Ref<Camera> Camera::Main() {
    for (auto& camera : FindObjectsOfType<Camera>()) {
        if (camera->IsEnabled() && camera->GetGameObject().CompareTag("MainCamera"))
            return camera;
    }
    return {};
}

std::vector<Ref<Camera>> Camera::AllCameras() {
    std::vector<Ref<Camera>> cameras;
    for (auto& camera : FindObjectsOfType<Camera>()) {
        if (camera->IsEnabled())
            cameras.push_back(camera);
    }
    // The sort is stable, so cameras of equal depth keep the order in which they were found:
    // depths 1, 0, 1 come out as second, first, third.
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->GetDepth() < b->GetDepth(); });
    return cameras;
}

}  // namespace Platform
