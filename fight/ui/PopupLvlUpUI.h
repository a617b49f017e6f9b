#pragma once
// The level-up pop-up: pops in with a bounce and names the new level and
// the talent points left.

#include "foundation/ui/UI.h"

namespace Platform {
class Text;
}

namespace Korvane {

class ScreenTypeInfo;

class PopupLvlUpUI : public UI {
public:
    Platform::Ref<Platform::GameObject> m_canvas;
    Platform::Ref<Platform::Text> m_mainText;
    Platform::Ref<Platform::Text> m_talentPointsLeftText;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void ShowCanvas(bool show);
    void Hide();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
