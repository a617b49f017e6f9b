/*
 * Keeps builder functions in one process-wide map and runs them to make object trees. Instantiate
 * looks up the key, creates the root, lets the builder fill it and hands it back, or destroys it
 * when a step fails. Each lookup and change goes through Registry(), with no locking.
 */
#include "platform/ui/Prefabs.h"

#include <exception>
#include <map>

#include "platform/core/Log.h"

namespace Platform {
namespace {

// The map is made on first use, so registering during static initialisation works whatever the
// file order. The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, Prefabs::Builder, std::less<>>& Registry() {
    static std::map<std::string, Prefabs::Builder, std::less<>> registry;
    return registry;
}

// "Rows/Item" gives "Item"; a key without a slash is used whole.
std::string RootName(std::string_view key) {
    const size_t slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

}  // namespace

void Prefabs::Register(std::string key, Builder builder) {
    if (key.empty() || !builder) {
        Log::Warning("Prefabs", "refused an empty key or builder");
        return;
    }
    Registry()[std::move(key)] = std::move(builder);
}

void Prefabs::Unregister(std::string_view key) {
    if (auto it = Registry().find(key); it != Registry().end())
        Registry().erase(it);
}

bool Prefabs::Has(std::string_view key) {
    return Registry().find(key) != Registry().end();
}

std::vector<std::string> Prefabs::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, builder] : Registry()) keys.push_back(key);
    return keys;
}

void Prefabs::Clear() {
    Registry().clear();
}

Ref<GameObject> Prefabs::Instantiate(std::string_view key, Transform* parent,
                                     bool worldPositionStays) {
    auto it = Registry().find(key);
    if (it == Registry().end()) {
        Log::Error("Prefabs", "no template \"" + std::string(key) + "\"");
        return {};
    }
    // A copy: a builder may register templates itself.
    const Builder builder = it->second;
    // Declared before the root is created and held until return, so it also covers the SetParent
    // below.
    ConstructionScope scope;
    // Built in place, so the builder's rectangles are laid out in the parent's.
    const bool inPlace = parent && !worldPositionStays;
    Ref<GameObject> root = GameObject::Create(RootName(key), inPlace ? parent : nullptr);
    if (!root)
        return {};
    try {
        builder(*root);
    } catch (const std::exception& e) {
        Log::Error("Prefabs", "template \"" + std::string(key) + "\" failed: " + e.what());
        Destroy(root);
        return {};
    } catch (...) {
        Log::Error("Prefabs", "template \"" + std::string(key) + "\" failed");
        Destroy(root);
        return {};
    }
    if (parent && !inPlace) {
        // The builder had the root in its hands and may have destroyed it.
        if (!root->IsAlive() || root->IsPendingDestroy())
            return {};
        root->GetTransform().SetParent(parent, worldPositionStays);
        // If the move did not take effect, the root is destroyed instead of being left at the top
        // level.
        if (root->GetTransform().GetParent() != parent) {
            Destroy(root);
            return {};
        }
    }
    return root;
}

}  // namespace Platform
