#pragma once
// Cameras an engine renders every frame (a scene's live camera), where the
// rest render only when asked: each frame, after Update and the routines,
// every camera added here that is enabled on an active object renders once,
// in the order added; a destroyed one is dropped.
//
//   CameraRenderLoop::Add(shadowCamera);   // its CameraListeners run each frame

#include "platform/core/Component.h"

namespace Platform {

class Camera;

namespace CameraRenderLoop {

void Add(const Ref<Camera>& camera);
// The live cameras added (for tests).
size_t Count();

}  // namespace CameraRenderLoop
}  // namespace Platform
