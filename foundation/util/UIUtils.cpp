/*
 * Builds interface effects out of short value tweens that run after the calling function has
 * returned. A pop goes from the wave through a bounds-checked index list to two chained scale
 * tweens on each tile, and a fade filters a canvas's graphics and gives each chosen one a pair of
 * alpha tweens. The tween callbacks hold handles rather than references and test them at every
 * step, since an object may be destroyed while its tween runs.
 */
#include "foundation/util/UIUtils.h"

#include <algorithm>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Korvane {

namespace {

// Multiplies the scale the target has when the tween starts by factor.
void ScaleRelative(Platform::Transform& target, float factor, float delay) {
    // Shared so that copies of the callback see the same values. The scale is read on the first
    // callback, not here: ScaleBy creates its second tween before the first has changed anything.
    auto start = std::make_shared<glm::vec3>(0.0f);
    auto started = std::make_shared<bool>(false);
    Platform::Ref<Platform::Transform> handle(&target);
    Platform::Tweens::Value(target.GetGameObject(), 0.0f, 1.0f, 0.1f,
                            [handle, start, started, factor](float v) {
                                Platform::Transform* t = handle.Get();
                                if (!t)
                                    return;
                                if (!*started) {
                                    *start = t->GetLocalScale();
                                    *started = true;
                                }
                                // Computed from the stored start, so frames don't compound: with
                                // factor 1.025, v = 0.5 gives 1.0125 times the start.
                                t->SetLocalScale(*start * (1.0f + (factor - 1.0f) * v));
                            })
        .SetEase(Platform::Ease::OutBounce)
        .SetDelay(delay);
}

void Pop(const std::vector<Platform::Ref<Platform::Transform>>& tiles,
         std::initializer_list<int> which) {
    for (int k : which) {
        // Short grids are allowed: with six tiles, {2, 5, 8} pops 2 and 5.
        if (k < 0 || k >= static_cast<int>(tiles.size()))
            continue;
        if (Platform::Transform* t = tiles[static_cast<size_t>(k)].Get())
            UIUtils::ScaleBy(*t);
    }
}

void FadeGraphic(Platform::Graphic& graphic, float targetAlpha, float duration,
                 bool ignoreTimeScale) {
    Platform::Ref<Platform::Graphic> handle(&graphic);
    auto setAlpha = [handle](float a) {
        if (Platform::Graphic* g = handle.Get())
            g->CrossFadeAlpha(a);
    };
    const float from = graphic.GetTint().a;
    // The second tween is created only on completion, so the two never write alpha at once. This
    // first one ignores the time scale whatever the caller chose.
    Platform::Tweens::Value(graphic, from, 0.0f, 0.01f, setAlpha)
        .SetIgnoreTimeScale(true)
        .OnComplete([handle, setAlpha, targetAlpha, duration, ignoreTimeScale] {
            if (Platform::Graphic* g = handle.Get())
                Platform::Tweens::Value(*g, 0.0f, targetAlpha, duration, setAlpha)
                    .SetIgnoreTimeScale(ignoreTimeScale);
        });
}

}  // namespace

void UIUtils::ScaleBy(Platform::Transform& target) {
    ScaleRelative(target, 1.025f, 0.0f);
    // The 0.15 s delay outlasts the first tween's 0.1 s, so this one starts from the enlarged
    // scale.
    ScaleRelative(target, 0.975f, 0.15f);
}

// The vector is taken by value because the coroutine still reads it after its waits.
Platform::Task<void> UIUtils::PopEffect(std::vector<Platform::Ref<Platform::Transform>> tiles) {
    co_await Platform::Tasks::Delay(250);
    const int n = std::min(K_POP_WAVE_MAX_TILES, static_cast<int>(tiles.size()));
    for (int i = 0; i < n; ++i) {
        if (i <= 3) {
            // Anti-diagonal i of a four-column grid: rows 0..i, column i - row.
            switch (i) {
                case 0:
                    Pop(tiles, {0});
                    break;
                case 1:
                    Pop(tiles, {1, 4});
                    break;
                case 2:
                    Pop(tiles, {2, 5, 8});
                    break;
                default:
                    Pop(tiles, {3, 6, 9});
                    break;
            }
        } else if (i <= 7) {
            // Steps 4 to 6 would pop nothing of twelve tiles: jump to 7.
            if (i == 7 || n >= 8) {
                // Moving i makes the next pass start at 8. With twelve tiles i runs 0, 1, 2, 3, 7,
                // 11: six waves.
                i = 7;
                Pop(tiles, {7, 10});
            }
        } else {
            // Ends the loop after this pass's wait, whatever n is.
            i = n - 1;
            if (i == 11)
                Pop(tiles, {11});
        }
        co_await Platform::Tasks::Delay(100);
    }
}

void UIUtils::CrossfadeCanvasAlpha(Platform::Canvas& canvas, bool fadeImages, bool fadeTexts,
                                   float targetAlpha, float duration, bool ignoreTimeScale) {
    for (auto& graphic : canvas.GetGameObject().GetComponentsInChildren<Platform::Graphic>()) {
        if (!graphic)
            continue;
        // Graphics that are neither image nor text are left alone.
        const bool isImage = dynamic_cast<Platform::Image*>(graphic.Get()) != nullptr;
        const bool isText = dynamic_cast<Platform::Text*>(graphic.Get()) != nullptr;
        if ((fadeImages && isImage) || (fadeTexts && isText))
            FadeGraphic(*graphic, targetAlpha, duration, ignoreTimeScale);
    }
}

}  // namespace Korvane
