/*
 * Keeps the table of layer names and loads layer names and ignored layer pairs from a JSON asset.
 * Loading gathers the checked values in local lists and applies them after the last check. Names
 * go into the shared table that the lookups and GetMask read, and pairs go to
 * IgnoreLayerCollision. Applying adds to what is there: a layer or pair the document does not
 * mention keeps its state.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Platform::LayerMask {
namespace {

// A function static is filled on first use, whatever the start-up order of other statics. Layers
// without a built-in name, such as 3, hold an empty string.
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty())
        return -1;
    const auto& names = Names();
    // If two layers carry the same name, the lower one is returned.
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[size_t(i)] == name)
            return i;
    }
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return Names()[size_t(layer)];
}

int GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        // Layers 4 and 5, "Water" and "UI", give 16 + 32 = 48. An unknown name comes back as -1,
        // which must not reach the shift.
        if (layer >= 0)
            mask |= 1u << unsigned(layer);
    }
    return int(mask);
}

void SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warning("Physics", "SetLayerName: layers are 0 to 31");
        return;
    }
    Names()[size_t(layer)] = std::move(name);
}

}  // namespace Platform::LayerMask

namespace Platform::Physics {

bool ApplySettings(std::string_view key) {
    constexpr const char* kTag = "Physics";
    const auto text = Assets::ReadText(key);
    if (!text) {
        Log::Error(kTag, "physics settings \"" + std::string(key) + "\" not found");
        return false;
    }
    // The false argument turns exceptions off, so a syntax error comes back as a discarded value.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(kTag, "physics settings \"" + std::string(key) + "\": not a JSON object");
        return false;
    }
    // Checked whole before anything is applied, so a bad file changes nothing.
    std::vector<std::pair<int, std::string>> names;
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_object()) {
            Log::Error(kTag, "physics settings: \"layers\" is not an object");
            return false;
        }
        for (const auto& [index, name] : it->items()) {
            int layer = -1;
            try {
                size_t used = 0;
                layer = std::stoi(index, &used);
                // stoi stops at the first character that is not a digit: "8x" yields 8 with one of
                // two characters used, and is refused here. Text without a number, or one too
                // large for an int, throws and ends as -1 as well.
                if (used != index.size())
                    layer = -1;
            } catch (const std::exception&) {
                layer = -1;
            }
            if (layer < 0 || layer >= LayerMask::kLayerCount || !name.is_string()) {
                Log::Error(kTag, "physics settings: bad layer entry \"" + index + "\"");
                return false;
            }
            names.emplace_back(layer, name.get<std::string>());
        }
    }
    // The names about to be applied are searched first, because a pair may use a layer that this
    // same document defines and the table does not hold yet.
    auto layerOf = [&](const std::string& name) {
        for (const auto& [layer, n] : names)
            if (n == name)
                return layer;
        return LayerMask::NameToLayer(name);
    };
    std::vector<std::pair<int, int>> ignored;
    if (auto it = doc.find("ignoreCollisions"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Error(kTag, "physics settings: \"ignoreCollisions\" is not a list");
            return false;
        }
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string()) {
                Log::Error(kTag, "physics settings: an ignored pair is not two layer names");
                return false;
            }
            const int a = layerOf(pair[0].get<std::string>());
            const int b = layerOf(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Log::Error(kTag, "physics settings: unknown layer in " + pair.dump());
                return false;
            }
            ignored.emplace_back(a, b);
        }
    }
    // Layer numbers were range-checked above, so neither call refuses an entry halfway through.
    for (auto& [layer, name] : names) LayerMask::SetLayerName(layer, std::move(name));
    for (const auto& [a, b] : ignored) IgnoreLayerCollision(a, b, true);
    return true;
}

}  // namespace Platform::Physics
