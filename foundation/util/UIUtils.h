#pragma once
// Interface effects: the "pop" of one picked object, the diagonal pop wave
// over a grid of tiles (four a row), and a canvas-wide alpha fade.

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace Platform {
class Canvas;
class Transform;
}  // namespace Platform

namespace Korvane {

class UIUtils {
public:
    // Scales the object by 1.025, then 0.15 s later by 0.975 (0.1 s each,
    // out-bounce). Both multiply the scale it has then, so the object ends at
    // 0.999375 of its size.
    static void ScaleBy(Platform::Transform& target);

    // After 0.25 s pops the anti-diagonals of the first twelve tiles, 0.1 s
    // apart, in game time; completes after the last wait. Tiles gone
    // meanwhile are skipped.
    static Platform::Task<void> PopEffect(std::vector<Platform::Ref<Platform::Transform>> tiles);

    // Every active image (fadeImages) and text (fadeTexts) under the canvas
    // fades to 0 in 0.01 s (real time), then to targetAlpha over duration.
    static void CrossfadeCanvasAlpha(Platform::Canvas& canvas, bool fadeImages, bool fadeTexts,
                                     float targetAlpha, float duration, bool ignoreTimeScale);

    static constexpr int K_POP_WAVE_MAX_TILES = 12;
    static constexpr int K_POP_WAVE_COLUMNS = 4;
};

}  // namespace Korvane
