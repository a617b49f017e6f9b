#pragma once
// One trail of the campaign map, drawn from a node to the next one: its
// rectangle reaches from its pivot (at its start) over its width, rotated
// about z, coloured active when both nodes are available.

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Image;
class RectTransform;
}  // namespace Platform

namespace Korvane {

class NodeMapTrail : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::RectTransform> rt;
    Platform::Color m_activeColor{1.0f, 0.85f, 0.3f, 1.0f};
    Platform::Color m_inactiveColor{0.35f, 0.35f, 0.35f, 1.0f};
    Platform::Ref<Platform::Image> m_image;

    void SetupAndShow(float x, float y, float width, float height, float angleX, float angleY,
                      float angleZ, bool active);
    void SetColor(bool active);
    void ShowTrail(bool show);

    bool IsActiveColor() const { return m_active; }
    void AppendUIState(std::string& line) const override;

private:
    bool m_active = false;
};

}  // namespace Korvane
