#pragma once
// Builds the menu scene's settings: the tabbed screen on its own canvas
// (hidden until the menu opens it), the name-change pop-up registered in
// the scene references, the notifications information pop-up, the support
// tab's line template and the rating prompt.

#include "platform/core/GameObject.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class ChangeNameUI;
class RateScreenUI;
class SceneReferences;
class ScreenTypeInfo;
class SettingsUI;

namespace SettingsScene {

struct Objects {
    Platform::Ref<SettingsUI> screen;
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<ChangeNameUI> changeName;
    Platform::Ref<RateScreenUI> rate;
};

Objects Build(SceneReferences& refs, const Platform::Ref<ScreenTypeInfo>& previous);

}  // namespace SettingsScene
}  // namespace Korvane
