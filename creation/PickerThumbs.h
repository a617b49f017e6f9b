#pragma once
// The thumb holders of the colour pickers' areas. Each sits on a picker
// area's object beside its Draggable, places its thumb at a local position
// (its own depth in front of the area) and hands a drag's normalised point
// to the ColorPicker on the area's parent: the race point, the hair point,
// or the brightness (the point's x).

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class ColorPicker;

class PickerThumb : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> m_thumb;

    // The local position with the depth replaced by the holder's own.
    void SetThumbPos(glm::vec3 local);
    glm::vec3 GetThumbPos() const;
    virtual void OnDrag(glm::vec3 point) = 0;

protected:
    virtual float ThumbDepth() const = 0;
    // The ColorPicker of the area's parent object (or the area's own).
    ColorPicker* Receiver() const;
};

class RacePicker : public PickerThumb {
public:
    void OnDrag(glm::vec3 point) override;

protected:
    float ThumbDepth() const override { return 3.5f; }
};

class HairColorPicker : public PickerThumb {
public:
    void OnDrag(glm::vec3 point) override;

protected:
    float ThumbDepth() const override { return 1.5f; }
};

class ColorBrightnessPicker : public PickerThumb {
public:
    void OnDrag(glm::vec3 point) override;

protected:
    float ThumbDepth() const override { return 3.5f; }
};

}  // namespace Korvane
