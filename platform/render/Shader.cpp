/*
 * Turns property names into dense ids. A name's id is its index in the vector, while the map leads
 * from the name back to that index, so both must grow together and entries must never be removed
 * or reordered.
 */
#include "platform/render/Shader.h"

#include <map>
#include <vector>

namespace Platform::Shader {

namespace {

struct Registry {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};

Registry& Get() {
    static Registry registry;
    return registry;
}

}  // namespace

int PropertyToID(std::string_view name) {
    auto& registry = Get();
    if (auto it = registry.ids.find(name); it != registry.ids.end())
        return it->second;
    // Taken before the name is appended, so the first name gets 0 and the second 1.
    const int id = static_cast<int>(registry.names.size());
    registry.names.emplace_back(name);
    registry.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(int id) {
    static const std::string none;
    const auto& names = Get().names;
    if (id < 0 || static_cast<size_t>(id) >= names.size())
        return none;
    return names[static_cast<size_t>(id)];
}

}  // namespace Platform::Shader
