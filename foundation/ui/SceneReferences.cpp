/*
 * Keeps the registry that woke last in one function-local static, from which Instance() answers.
 */
#include "foundation/ui/SceneReferences.h"

namespace Korvane {
namespace {

Platform::Ref<SceneReferences>& Registered() {
    static Platform::Ref<SceneReferences> instance;
    return instance;
}

}  // namespace

SceneReferences* SceneReferences::Instance() {
    return Registered().Get();
}

void SceneReferences::Awake() {
    Registered() = Platform::Ref<SceneReferences>(*this);
}

void SceneReferences::OnDestroy() {
    // A newer registry may already have replaced this one; its entry must stay.
    if (Registered().Get() == this)
        Registered().Reset();
}

}  // namespace Korvane
