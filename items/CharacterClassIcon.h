#pragma once
// A class badge as one sprite and an optional class name (arena and
// tower-event rows): nothing shown for a character without class.

#include <array>
#include <string>

#include "foundation/data/EClass.h"
#include "platform/core/Component.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class CharacterClassIcon : public Platform::Component {
public:
    Platform::Ref<Platform::Image> m_classImage;
    // Indexed by class: knight, warrior, assassin.
    std::array<std::string, 3> m_classSprites;
    Platform::Ref<Platform::Text> m_classText;

    void Initialize(EClass characterClass);
    void SetIcon(EClass characterClass);
    void SetText(EClass characterClass);
};

}  // namespace Korvane
