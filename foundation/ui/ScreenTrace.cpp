#include "foundation/ui/ScreenTrace.h"

#include <nlohmann/json.hpp>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Trace.h"
#include "platform/ui/UITree.h"

namespace Korvane::ScreenTrace {

void Shown(const ScreenTypeInfo& screen) {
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
    for (const auto& [key, value] : fields.items()) line[key] = value;
    Platform::Trace::Emit("dialog_shown", line);
}

}  // namespace Korvane::ScreenTrace
