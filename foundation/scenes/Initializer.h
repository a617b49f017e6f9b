#pragma once
// Warms the asset cache with the interface pictures the menus show first
// (fight menu, campaign nodes, store items, chest slots, portraits, tutorial
// and quest images): when created it starts their loads in the background,
// without waiting and without keeping the results.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class Initializer : public Platform::Component {
public:
    struct Family {
        const char* folder;
        const char* prefix;
        int first;
        int last;
    };
    static const std::vector<Family>& Families();
    // Every picture key, "folder" + "prefix" + number + ".png", in table order.
    static std::vector<std::string> PictureKeys();

protected:
    void Awake() override;
};

}  // namespace Korvane
