#include "platform/physics/Physics.h"

#include <array>
#include <string>

#include "platform/core/Log.h"

namespace Platform::LayerMask {
namespace {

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
    if (name.empty())
        return -1;
    const auto& names = Names();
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
