/*
 * Places a camera back along the arena light's direction from one or two followed objects, and
 * builds a four-cornered mesh where that camera's square view meets the ground plane. Awake makes
 * the plane and Start finds the light, both needed before OnPreRender orients the camera and moves
 * it with the followed point. The mesh is kept in local coordinates, so it travels with the camera
 * between rebuilds.
 */
#include "creation/FlatShadows.h"

#include <array>
#include <vector>

#include "fight/Arena.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "FlatShadows";

}  // namespace

void FlatShadows::Awake() {
    // Built once, so later changes to these fields do not reach groundPlane, although UpdateMesh
    // reads planeOffsetToProject afresh.
    groundPlane = Platform::Plane(planeNormalToProject, planeOffsetToProject);
}

void FlatShadows::Start() {
    RecalculateRect();
}

void FlatShadows::RecalculateRect() {
    if (!GetGameObject().ActiveInHierarchy())
        return;
    if (Platform::Camera* camera = GetComponent<Platform::Camera>().Get()) {
        camera->SetEnabled(true);
        Platform::Rect rect = camera->GetRect();
        const int height = Platform::Application::ScreenHeight();
        // The height becomes the screen's aspect, about 1.78 for 1920 x 1080. The casts prevent
        // integer division, which would give 1, and a zero height leaves the rect alone.
        if (height > 0)
            rect.height = static_cast<float>(Platform::Application::ScreenWidth()) /
                          static_cast<float>(height);
        camera->SetRect(rect);
    }
    Platform::Ref<Platform::GameObject> stage = Platform::GameObject::FindWithTag("Arena");
    Arena* arena = stage ? stage->GetComponent<Arena>().Get() : nullptr;
    if (arena && arena->m_lightTransform)
        transformToCopyOrientation = Platform::Ref<Platform::Transform>(*arena->m_lightTransform);
    else
        Platform::Log::Warning(K_TAG,
                               "no arena light in the scene; the orientation source is kept");
}

// With two objects this is their midpoint: (2,0,4) and (6,0,0) give (4,0,2). The first is
// required; without it the result is false and point is untouched.
bool FlatShadows::FollowedPoint(glm::vec3& point) const {
    const Platform::Transform* first = transformToFollowPositionXZ.Get();
    if (!first)
        return false;
    point = first->GetPosition();
    if (const Platform::Transform* second = secondTransformToFollowPositionXZ.Get())
        point = (point + second->GetPosition()) * 0.5f;
    return true;
}

void FlatShadows::OnPreRender() {
    if (!updateOrientationOnlyFirstFrame || firstPreRender)
        SetOrientation();
    // Followed only once oriented: without a light the offset means nothing,
    // and the camera stays where the scene put it.
    glm::vec3 followed{0.0f};
    // Only x and z follow; y is kept, so a mesh built earlier stays at its height while it slides
    // along.
    if (m_oriented && FollowedPoint(followed)) {
        Platform::Transform& self = GetTransform();
        self.SetPosition(
            {followed.x + positionOffset.x, self.GetPosition().y, followed.z + positionOffset.z});
    }
    firstPreRender = false;
}

// For a light pointing along (0,-1,0) and a distance of 10, the camera sits 10 above the followed
// point and positionOffset is (0,10,0). The mesh comes last because it is computed from the new
// position and axes.
void FlatShadows::SetOrientation() {
    const Platform::Transform* light = transformToCopyOrientation.Get();
    glm::vec3 followed{0.0f};
    if (!light || !FollowedPoint(followed))
        return;
    Platform::Transform& self = GetTransform();
    self.SetPosition(followed - light->Forward() * distance);
    self.SetRotation(light->GetRotation());
    positionOffset = self.GetPosition() - followed;
    m_oriented = true;
    UpdateMesh();
}

void FlatShadows::UpdateMesh() {
    Platform::Camera* camera = GetComponent<Platform::Camera>().Get();
    if (!camera) {
        Platform::Log::Warning(K_TAG, "no camera on \"" + GetGameObject().GetName() + "\"");
        return;
    }
    // Created and handed to the filter once; later calls refill the same mesh.
    if (!mesh) {
        mesh = std::make_shared<Platform::Mesh>("FlatShadow");
        if (Platform::MeshFilter* filter = GetComponent<Platform::MeshFilter>().Get())
            filter->SetSharedMesh(mesh);
    }
    const Platform::Transform& self = GetTransform();
    const glm::vec3 p = self.GetPosition();
    const float s = camera->GetOrthographicSize();
    const glm::vec3 r = self.Right();
    const glm::vec3 u = self.Up();
    const glm::vec3 forward = self.Forward();
    // The orthographic size serves as the half extent both ways, in the order bottom left, bottom
    // right, top left, top right, which the triangles and UVs below rely on.
    std::array<glm::vec3, 4> corners{p - s * r - s * u, p + s * r - s * u, p - s * r + s * u,
                                     p + s * r + s * u};
    std::vector<glm::vec3> vertices;
    vertices.reserve(corners.size());
    for (glm::vec3& corner : corners) {
        const Platform::Ray ray{corner, forward};
        float enter = 0.0f;
        // A corner whose ray misses the plane keeps its unprojected place, so the mesh still gets
        // four vertices.
        if (groundPlane.Raycast(ray, enter)) {
            corner = ray.GetPoint(enter);
            corner.y = planeOffsetToProject;
        }
        vertices.push_back(self.InverseTransformPoint(corner));
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    mesh->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0.0f, 0.0f, 1.0f)));
    mesh->SetUV({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    mesh->RecalculateBounds();
}

}  // namespace Korvane
