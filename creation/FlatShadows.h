#pragma once
// The arena's flat shadow: an orthographic camera that looks along the
// arena's light at the fighters and a quad laid on the ground where its view
// meets the ground plane, on which the scene's material draws what the
// camera sees. The camera follows one object, or the midpoint of two, in x
// and z at the height fixed when it was oriented; it is oriented (and the
// quad rebuilt) before its first render only, unless told every render.
//
// Without a light or a followed object the camera stays where the scene put
// it and no quad is built.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/CameraListener.h"
#include "platform/render/Plane.h"

namespace Platform {
class Mesh;
class Transform;
}  // namespace Platform

namespace Korvane {

class FlatShadows : public Platform::Component, public Platform::CameraListener {
public:
    Platform::Ref<Platform::Transform> transformToCopyOrientation;
    Platform::Ref<Platform::Transform> transformToFollowPositionXZ;
    Platform::Ref<Platform::Transform> secondTransformToFollowPositionXZ;
    glm::vec3 planeNormalToProject{0.0f, 1.0f, 0.0f};
    float planeOffsetToProject = 0.005f;
    float distance = 10.0f;
    bool updateOrientationOnlyFirstFrame = true;
    bool firstPreRender = true;
    glm::vec3 positionOffset{0.0f};
    std::shared_ptr<Platform::Mesh> mesh;
    Platform::Plane groundPlane;

    void RecalculateRect();
    void SetOrientation();
    void UpdateMesh();

    void OnPreRender() override;

protected:
    void Awake() override;
    void Start() override;

private:
    // The followed object's position, or the midpoint of both; false without one.
    bool FollowedPoint(glm::vec3& point) const;

    bool m_oriented = false;
};

}  // namespace Korvane
