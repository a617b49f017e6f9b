#pragma once
// The compositor's row blends: a row of texels, tinted, over a row of the
// target by one of the built-in rules (RenderPipeline.h). RenderPipeline's
// row copies and its wrapped columns blend through here.
//
// Every kernel gives the bytes of BlendTexel, pixel by pixel: the same
// products and sums in the same order, one channel of four or eight pixels
// a register.
// The widest kernel the machine runs is picked at the first blend (AVX2 is
// asked of the processor, never assumed by the build); tests may pick a
// narrower one to compare.
//
//   LayerRows::BlendRow(row, texels, 512, tint, LayerRows::Rule::LAYER);

#include <vector>

#include "platform/render/ColorSpace.h"
#include "platform/ui/UITypes.h"

namespace Platform::LayerRows {

enum class Rule { ALPHA, LAYER, MASK };
enum class Kernel { PLAIN, SSE2, AVX2 };

// One pixel; source = (sr, sg, sb, sa), already tint x texel.
void BlendPixel(Color32& stored, float sr, float sg, float sb, float sa, Rule rule);
void BlendTexel(Color32& stored, const Color32& texel, const Color& tint, Rule rule);

// Every channel of the tint below 1e30 in size: every value of the blend
// stays finite, which BlendRow relies on.
bool FastLanes(const Color& tint);

// count texels over as many pixels; the tint passed FastLanes.
void BlendRow(Color32* row, const Color32* texels, int count, const Color& tint, Rule rule);

// The kernels this machine runs, narrowest first.
std::vector<Kernel> Available();
// From now on, if available (else nothing changes).
void Use(Kernel kernel);
Kernel InUse();

}  // namespace Platform::LayerRows
