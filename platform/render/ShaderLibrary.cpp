/*
 * Answers whether a shader name is known, from one set that is filled with the built-in names on
 * first use. Add and Remove change that set and Find reads it.
 */
#include "platform/render/ShaderLibrary.h"

#include <set>

#include "platform/render/RenderPipeline.h"

namespace Platform::Shader {

namespace {

bool BuiltIn(std::string_view name) {
    return name == K_STANDARD || name == K_SPRITES_DEFAULT ||
           name == RenderPipeline::K_LAYER_SHADER || name == RenderPipeline::K_LAYER_MASK_SHADER;
}

std::set<std::string, std::less<>>& Known() {
    static std::set<std::string, std::less<>> known{K_STANDARD, K_SPRITES_DEFAULT,
                                                    RenderPipeline::K_LAYER_SHADER,
                                                    RenderPipeline::K_LAYER_MASK_SHADER};
    return known;
}

}  // namespace

void Add(std::string_view name) {
    if (!name.empty())
        Known().emplace(name);
}

void Remove(std::string_view name) {
    // Built-in names are turned away before the lookup, so they can't leave the set.
    if (BuiltIn(name))
        return;
    auto& known = Known();
    if (auto it = known.find(name); it != known.end())
        known.erase(it);
}

const std::string* Find(std::string_view name) {
    const auto& known = Known();
    auto it = known.find(name);
    // Points into the set's own node, so it stays valid while other names come and go, until this
    // name is removed.
    return it == known.end() ? nullptr : &*it;
}

}  // namespace Platform::Shader
