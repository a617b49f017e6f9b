/*
 * Turns what happens to screens and dialogs into trace records. Shown, Closed and Dialog are
 * called directly while ListScreens runs from a SceneLoaded listener, but they end alike: the
 * fields go into an ordered JSON object, which keeps them in the order written, and that goes to
 * Trace::Emit. With the trace off nothing is gathered. Installing and uninstalling share one
 * listener handle.
 */
#include "foundation/ui/ScreenTrace.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "platform/ui/UITree.h"

namespace Korvane::ScreenTrace {
namespace {

// Listener handle from SceneLoaded; zero stands for not installed.
int g_sceneLoaded = 0;

void ListScreens(Platform::Scene scene) {
    if (!Platform::Trace::Active())
        return;
    // A set sorts the names and merges equal ones: two screens on objects called Box give a single
    // entry.
    std::set<std::string> names;
    for (auto& ref : Platform::FindObjectsOfType<ScreenTypeInfo>(true))
        if (const ScreenTypeInfo* screen = ref.Get(); screen && screen->IsAlive())
            names.insert(screen->GetGameObject().GetName());
    nlohmann::ordered_json fields;
    fields["scene"] = scene.GetName();
    fields["screens"] = names;
    Platform::Trace::Emit("screens", fields);
}

}  // namespace

void Shown(const ScreenTypeInfo& screen) {
    // Tested before GetGameObject, so that a screen already destroyed is passed over.
    if (!Platform::Trace::Active() || !screen.IsAlive())
        return;
    const Platform::GameObject& object = screen.GetGameObject();
    nlohmann::ordered_json fields;
    fields["name"] = object.GetName();
    fields["type"] = ToString(screen.screenType);
    fields["path"] = Platform::UITree::PathOf(object);
    fields["texts"] = Platform::UITree::VisibleTexts(object);
    Platform::Trace::Emit("screen_shown", fields);
}

void Closed(const ScreenTypeInfo& screen, std::string_view by) {
    if (!Platform::Trace::Active() || !screen.IsAlive())
        return;
    const Platform::GameObject& object = screen.GetGameObject();
    nlohmann::ordered_json fields;
    fields["name"] = object.GetName();
    fields["path"] = Platform::UITree::PathOf(object);
    fields["by"] = std::string(by);
    fields["texts"] = Platform::UITree::VisibleTexts(object);
    Platform::Trace::Emit("screen_closed", fields);
}

void Dialog(std::string_view dialog, const nlohmann::ordered_json& fields) {
    if (!Platform::Trace::Active())
        return;
    nlohmann::ordered_json line;
    line["dialog"] = std::string(dialog);
    // Copied after the dialog key, so a field of that name would replace the text set above.
    for (const auto& [key, value] : fields.items()) line[key] = value;
    Platform::Trace::Emit("dialog_shown", line);
}

void InstallScreenList() {
    // Again after an engine reset, which clears the event's listeners.
    UninstallScreenList();
    g_sceneLoaded = Platform::SceneManager::SceneLoaded().Add(
        [](Platform::Scene scene, Platform::ELoadSceneMode) { ListScreens(scene); });
}

void UninstallScreenList() {
    if (g_sceneLoaded == 0)
        return;
    Platform::SceneManager::SceneLoaded().Remove(g_sceneLoaded);
    g_sceneLoaded = 0;
}

}  // namespace Korvane::ScreenTrace
