/*
 * Places and turns the one arrow that points at things in the tutorial. Both SetArrow overloads go
 * through MoveOnto, which shows the arrow and moves it, and then set only its turn about z. They
 * differ in where that angle comes from: a named direction or the target itself.
 */
#include "fight/tutorial/TutorialArrowManager.h"

#include "foundation/ui/SetShown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvane {
namespace {

Platform::Ref<TutorialArrowManager>& Registered() {
    static Platform::Ref<TutorialArrowManager> instance;
    return instance;
}

}  // namespace

TutorialArrowManager* TutorialArrowManager::GetInstance() {
    // Asked anew on each call, so an arrow that wakes later takes over from the bare one.
    if (TutorialArrowManager* live = Registered().Get())
        return live;
    static TutorialArrowManager* const bare = new TutorialArrowManager();
    return bare;
}

void TutorialArrowManager::Awake() {
    if (!Registered().Get())
        Registered() = Platform::Ref<TutorialArrowManager>(*this);
}

void TutorialArrowManager::OnDestroy() {
    // Only the registered arrow clears the entry; destroying a second one leaves the first in
    // place.
    if (Registered().Get() == this)
        Registered().Reset();
}

float TutorialArrowManager::DirectionDegrees(EArrowDirection direction) {
    switch (direction) {
        case EArrowDirection::DOWN:
            return 0.0f;
        case EArrowDirection::RIGHT:
            return 90.0f;
        case EArrowDirection::UP:
            return 180.0f;
        case EArrowDirection::LEFT:
            return 270.0f;
    }
    // Reached only by a value outside the enum, which is treated like DOWN.
    return 0.0f;
}

Platform::Transform* TutorialArrowManager::MoveOnto(const Platform::GameObject& target) {
    // Shown even when there is no transform to move; the null result then tells SetArrow to skip
    // the turn.
    ShowCanvas(true);
    Platform::GameObject* arrow = arrowTransform.Get();
    if (!arrow)
        return nullptr;
    Platform::Transform& t = arrow->GetTransform();
    const glm::vec3 to = target.GetTransform().GetPosition();
    // A target at (3, 5, 9) and an arrow at depth -1 give (3, 5, -1), so the arrow keeps its
    // layer.
    t.SetPosition({to.x, to.y, t.GetPosition().z});
    return &t;
}

void TutorialArrowManager::SetArrow(const Platform::GameObject& target, EArrowDirection direction) {
    if (Platform::Transform* t = MoveOnto(target)) {
        // The x and y angles are read back and written unchanged.
        glm::vec3 euler = t->GetEulerAngles();
        euler.z = DirectionDegrees(direction);
        t->SetEulerAngles(euler);
    }
}

void TutorialArrowManager::SetArrow(const Platform::GameObject& target) {
    if (Platform::Transform* t = MoveOnto(target)) {
        glm::vec3 euler = t->GetEulerAngles();
        euler.z = target.GetTransform().GetEulerAngles().z;
        t->SetEulerAngles(euler);
    }
}

void TutorialArrowManager::ShowCanvas(bool show) {
    SetShown(arrowGO, show);
}

}  // namespace Korvane
