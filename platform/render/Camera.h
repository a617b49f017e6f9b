#pragma once
// A camera as a component: projection settings, the conversions between
// world, viewport and screen points, and Render into its target texture.
//
//   auto camera = object->AddComponent<Camera>();
//   camera->SetFieldOfView(35.0f);
//   glm::vec3 p = camera->WorldToScreenPoint(head);   // pixels, z = depth in front
//   if (p.z > 0) ...                                   // z < 0: behind the camera
//   Ray ray = camera->ScreenPointToRay({x, y});
//
// The camera looks along its transform's forward axis (+Z), +Y up. Screen
// points are pixels from the lower-left corner of the target texture, or of
// the screen (Application::ScreenWidth/Height) without one; viewport points
// run 0..1 over the same rectangle. The aspect follows that rectangle unless
// set. A point behind the camera comes back mirrored with a negative z, as
// engines report it. The field of view is vertical, in degrees.
//
// Render first calls OnPreRender on the enabled CameraListener components of
// its object, then draws the renderers it sees into the target texture (see
// RenderPipeline.h); without a target it only counts the render, since
// there is no screen. Disabled cameras render when asked to, as engines do.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/UITypes.h"

namespace Platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float GetFieldOfView() const { return m_fieldOfView; }
    // Clamped to 0.00001..179; non-finite values are refused.
    void SetFieldOfView(float degrees);
    float GetNearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance);
    float GetFarClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance);

    bool GetOrthographic() const { return m_orthographic; }
    void SetOrthographic(bool value) { m_orthographic = value; }
    // Half the viewport's height in world units.
    float GetOrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size);

    // Width over height of the pixel rectangle unless set.
    float GetAspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { m_aspect = 0.0f; }

    float GetDepth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    // Layers drawn, a bit per layer; all by default.
    int GetCullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    CameraClearFlags GetClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    const Color& GetBackgroundColor() const { return m_background; }
    void SetBackgroundColor(const Color& color) { m_background = color; }

    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }

    // The part of the target (or screen) the camera draws into, normalized:
    // (0, 0, 1, 1) unless set. Screen points are pixels of the whole target;
    // viewport points run 0..1 over this part. (Render still fills the
    // whole target texture.)
    Rect GetRect() const { return m_rect; }
    // Non-finite values are refused; the rectangle is clipped to 0..1.
    void SetRect(const Rect& rect);

    // Pixels of the camera's part of the target (or screen).
    int PixelWidth() const;
    int PixelHeight() const;

    // x, y in pixels; z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // z is the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the point, direction unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // World point to camera space: x right, y up, z forward, unscaled.
    glm::vec3 WorldToCameraPoint(const glm::vec3& world) const;

    void Render();
    int RenderCount() const { return m_renderCount; }

    // The first enabled camera on an active object tagged "MainCamera".
    static Ref<Camera> Main();
    // Enabled cameras on active objects, by depth (lowest first), then creation order.
    static std::vector<Ref<Camera>> AllCameras();

private:
    int TargetWidth() const;
    int TargetHeight() const;

    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_aspect = 0.0f;
    float m_depth = 0.0f;
    int m_cullingMask = -1;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_background{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> m_target;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    int m_renderCount = 0;
};

}  // namespace Platform
