/*
 * Offers a named message to each enabled component of an object and logs a warning when none takes
 * it.
 */
#include "platform/core/Messages.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Platform {

bool SendMessage(GameObject& object, std::string_view name) {
    bool taken = false;
    for (const auto& component : object.GetComponents<Component>()) {
        Component* c = component.Get();
        if (!c || !c->IsEnabled())
            continue;
        // The call stands left of ||, so later receivers still get the message after one has taken
        // it.
        if (auto* receiver = ComponentCast<MessageReceiver>(c))
            taken = receiver->ReceiveMessage(name) || taken;
    }
    if (!taken)
        Log::Warning("SendMessage", "\"" + std::string(name) + "\" has no receiver on \"" +
                                        object.GetName() + "\"");
    return taken;
}

}  // namespace Platform
