#pragma once
// An authoring tool, not part of play: frames an item kind with a stored
// camera preset and saves what the camera sees as a preview picture, into
// the authoring copy of the previews (<assets>/GUI Previews/new/<fileName>.png).
//
// fileName is a plain name: one with a path separator or ".." is refused
// (logged), so a shot never writes outside that folder.

#include <filesystem>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Camera;
}

namespace Korvane {

class FittingLoader : public Platform::Component {
public:
    struct TCameraInfo {
        glm::vec3 m_position{0.0f};
        glm::vec3 m_rotation{0.0f};  // Euler angles, degrees
    };

    Platform::Ref<Platform::Camera> myCamera;
    int resWidth = 2560;
    int resHeight = 1440;
    int scale = 1;
    bool transparentBGN = false;
    std::string fileName = "fileName";
    TCameraInfo m_helmCameraInfo;
    TCameraInfo m_chestCameraInfo;
    TCameraInfo m_handsCameraInfo;
    TCameraInfo m_legsCameraInfo;
    TCameraInfo m_1hSwordCameraInfo;
    TCameraInfo m_1hMaceCameraInfo;
    TCameraInfo m_hammerCameraInfo;
    TCameraInfo m_2hSwordCameraInfo;
    TCameraInfo m_daggerCameraInfo;

    void SetAsHelmCamera() { Place(m_helmCameraInfo); }
    void SetAsChestCamera() { Place(m_chestCameraInfo); }
    void SetAsHandsCamera() { Place(m_handsCameraInfo); }
    void SetAsLegsCamera() { Place(m_legsCameraInfo); }
    void SetAs1HSwordCamera() { Place(m_1hSwordCameraInfo); }
    void SetAs1HMaceCamera() { Place(m_1hMaceCameraInfo); }
    void SetAsHammerCamera() { Place(m_hammerCameraInfo); }
    void SetAs2HSwordCamera() { Place(m_2hSwordCameraInfo); }
    void SetAsDaggerCamera() { Place(m_daggerCameraInfo); }

    // The path written, or empty when refused or failed (logged).
    std::filesystem::path TakeShot();
    // The picture's path; width and height are not part of it.
    std::filesystem::path ScreenShotName(int width, int height) const;

private:
    void Place(const TCameraInfo& info);
};

}  // namespace Korvane
