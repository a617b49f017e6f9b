#pragma once
// The tutorial's pointing arrow: moved onto a target's world x and y (its own
// depth kept) and turned to point at it. GetInstance never returns null: with
// no live arrow a bare one answers and moves nothing.

#include "platform/core/Component.h"

namespace Korvane {

enum class EArrowDirection : int { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

class TutorialArrowManager : public Platform::Component {
public:
    static TutorialArrowManager* GetInstance();

    // Set in the scene.
    Platform::Ref<Platform::GameObject> arrowGO;
    Platform::Ref<Platform::GameObject> arrowTransform;

    // Turned about the screen axis: DOWN 0 degrees, RIGHT 90, UP 180, LEFT 270.
    void SetArrow(const Platform::GameObject& target, EArrowDirection direction);
    // Takes the target's own turn about the screen axis.
    void SetArrow(const Platform::GameObject& target);
    void ShowCanvas(bool show);

    static float DirectionDegrees(EArrowDirection direction);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Transform* MoveOnto(const Platform::GameObject& target);
};

}  // namespace Korvane
