/*
 * Passes drags on a picker area to the ColorPicker that owns it and moves the area's thumb.
 * Without a thumb or a picker the calls do nothing, and the position reads as zero.
 */
#include "creation/PickerThumbs.h"

#include "creation/ColorPicker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvane {

// The incoming z is dropped: on a RacePicker {0.2, 0.4, 9} places the thumb at {0.2, 0.4, 3.5}.
void PickerThumb::SetThumbPos(glm::vec3 local) {
    if (Platform::GameObject* thumb = m_thumb.Get())
        thumb->GetTransform().SetLocalPosition({local.x, local.y, ThumbDepth()});
}

glm::vec3 PickerThumb::GetThumbPos() const {
    const Platform::GameObject* thumb = m_thumb.Get();
    return thumb ? thumb->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
}

// The parent's picker wins over one on the area itself.
ColorPicker* PickerThumb::Receiver() const {
    if (Platform::Transform* parent = GetTransform().GetParent())
        if (ColorPicker* picker = parent->GetGameObject().GetComponent<ColorPicker>().Get())
            return picker;
    return GetGameObject().GetComponent<ColorPicker>().Get();
}

void RacePicker::OnDrag(glm::vec3 point) {
    if (ColorPicker* picker = Receiver())
        picker->DistributeRaceWeights({point.x, point.y});
}

void HairColorPicker::OnDrag(glm::vec3 point) {
    if (ColorPicker* picker = Receiver())
        picker->DistributeHairColorWeights({point.x, point.y});
}

void ColorBrightnessPicker::OnDrag(glm::vec3 point) {
    if (ColorPicker* picker = Receiver())
        picker->SetBrightness(point.x);
}

}  // namespace Korvane
