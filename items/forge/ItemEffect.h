#pragma once
// A small effect badge for item pictures: the default icon for no effect,
// else the effect's own icon.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Image;
}

namespace Korvane {

class ItemEffect : public Platform::Component {
public:
    Platform::Ref<Platform::Image> _image;
    std::string _defaultIcon;
    // Indexed by effect id.
    std::vector<std::string> _effectIcons;

    // Activates the badge; -1 (or an id without an icon, logged) shows the
    // default icon.
    void SetIcon(int effectId);
};

}  // namespace Korvane
