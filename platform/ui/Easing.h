#pragma once
// Easing curves for tweens: t from 0 to 1 in, progress out (0 at 0, 1 at 1;
// back, elastic and bounce curves leave 0..1 on the way).

namespace Platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {
// t is clamped to 0..1 (NaN reads as 1: a broken tween ends rather than sticks).
float Evaluate(Ease ease, float t);
const char* Name(Ease ease);
}  // namespace Easing

}  // namespace Platform
