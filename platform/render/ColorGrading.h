#pragma once
// The colour-grading effect of one camera: when enabled, the camera's image
// is mapped through a look-up texture (asset key; "" keeps the colours).
// Sits on the camera's object, enabled per camera; Camera::Render applies
// it to the target after drawing.
//
//   object->AddComponent<ColorGrading>()->lookUpTexture = "Textures/Lut/Arena03";
//
// The look-up texture is a strip of N slices side by side (N x N each, so
// N*N wide and N high, N from 2 to 64): slice b holds the colours of blue
// b / (N - 1), red grows along x inside the slice and green along y from
// the bottom row. Colours between the entries are blended from the eight
// around them; alpha is kept. A key that loads no such strip leaves the
// image as it is (logged once per key).

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class RenderTexture;
class Texture2D;

class ColorGrading : public Component {
public:
    std::string lookUpTexture;

    // The strip's side N, or 0 when the texture is no strip.
    static int StripSize(const Texture2D& lut);
    // One colour through a strip (StripSize > 0).
    static Color Grade(const Color& colour, const Texture2D& lut);
    // Every pixel of target through the look-up texture; false when there is none.
    bool Apply(RenderTexture& target);

private:
    std::string m_loadedKey;
    std::shared_ptr<Texture2D> m_lut;
};

}  // namespace Platform
