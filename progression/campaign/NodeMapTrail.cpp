/*
 * Places, sizes, colours and shows one trail from values its caller has worked out, and reports
 * its colour state and z angle.
 */
#include "progression/campaign/NodeMapTrail.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {

void NodeMapTrail::SetupAndShow(float x, float y, float width, float height, float angleX,
                                float angleY, float angleZ, bool active) {
    Platform::Transform& transform = GetGameObject().GetTransform();
    // Local to the parent, with z set to 0.
    transform.SetLocalPosition({x, y, 0.0f});
    transform.SetLocalEulerAngles({angleX, angleY, angleZ});
    if (Platform::RectTransform* rect = rt.Get())
        rect->SetSizeDelta({width, height});
    // Coloured before it is shown, so a reused trail does not appear in its old colour.
    SetColor(active);
    ShowTrail(true);
}

void NodeMapTrail::SetColor(bool active) {
    // Kept apart from the image, so IsActiveColor and the UI state hold without one.
    m_active = active;
    if (Platform::Image* image = m_image.Get())
        image->SetColor(active ? m_activeColor : m_inactiveColor);
}

void NodeMapTrail::ShowTrail(bool show) {
    GetGameObject().SetActive(show);
}

void NodeMapTrail::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "trail_active", m_active);
    Platform::UIState::Field(line, "angle", GetGameObject().GetTransform().GetLocalEulerAngles().z);
}

}  // namespace Korvane
