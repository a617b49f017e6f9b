/*
 * On start it destroys the objects of all other DebugUtils, marks its own to survive scene loads
 * and, if showGUI is set, builds a canvas with the button under that object. A press reaches
 * OnResetPressed, which logs a warning and then clears GameState.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/DebugUtils.h"

#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {

void DebugUtils::Start() {
    // The search result can include this component itself, so it is skipped; without that test the
    // object would destroy itself.
    for (const Platform::Ref<DebugUtils>& other : Platform::FindObjectsOfType<DebugUtils>(true))
        if (other.Get() && other.Get() != this)
            Platform::Destroy(other->GetGameObject());
    Platform::DontDestroyOnLoad(GetGameObject());
    // With showGUI off the object still persists, but has no button.
    if (!showGUI)
        return;
    // At the screen's bottom-left corner, 100 x 50.
    auto canvas = Platform::UIFactory::CreateCanvas(
        "DebugReset", 2000, Platform::Ref<Platform::GameObject>(GetGameObject()));
    auto button = Platform::UIFactory::CreateButton(
        "Reset", Platform::Ref<Platform::GameObject>(canvas->GetGameObject()),
        "GUIUtils/ButtonBlue", "Reset", {100, 50});
    if (Platform::RectTransform* rect = Platform::UIFactory::RectOf(
            Platform::Ref<Platform::GameObject>(button->GetGameObject()))) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    const Platform::Ref<DebugUtils> self(*this);
    // The handle is resolved at press time, so a press after the component is gone does nothing.
    button->onClick.AddPersistentListener(*this, [self] {
        if (DebugUtils* utils = self.Get())
            utils->OnResetPressed();
    });
}

void DebugUtils::OnResetPressed() {
    Platform::Log::Warning("DebugUtils", "every local setting deleted");
    GameState::DeleteAll();
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
