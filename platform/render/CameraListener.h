#pragma once
// A component on a camera's object that takes part in the camera's renders:
// Camera::Render calls OnPreRender on each enabled one before it draws (a
// shadow camera places itself there, after the frame has moved what it
// follows).
//
//   class Follow : public Component, public CameraListener {
//       void OnPreRender() override { ... }
//   };

namespace Platform {

class CameraListener {
public:
    virtual void OnPreRender() = 0;

protected:
    ~CameraListener() = default;
};

}  // namespace Platform
