#include "platform/anim/StateMachineBehaviour.h"

#include <map>
#include <utility>

namespace Platform::Anim::StateBehaviours {

namespace {

// Built on first use, so a registration made during static initialization elsewhere still finds a
// constructed map.
std::map<std::string, Factory, std::less<>>& Registry() {
    static std::map<std::string, Factory, std::less<>> registry;
    return registry;
}

}  // namespace

void Register(std::string type, Factory factory) {
    if (!factory)
        return;
    Registry()[std::move(type)] = std::move(factory);
}

void Unregister(std::string_view type) {
    auto& registry = Registry();
    if (auto it = registry.find(type); it != registry.end())
        registry.erase(it);
}

bool IsRegistered(std::string_view type) {
    return Find(type) != nullptr;
}

// The pointer refers into the map: it dangles once that type is unregistered, while registering
// the type again changes the factory behind it.
const Factory* Find(std::string_view type) {
    auto& registry = Registry();
    auto it = registry.find(type);
    return it == registry.end() ? nullptr : &it->second;
}

}  // namespace Platform::Anim::StateBehaviours
