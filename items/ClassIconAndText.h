#pragma once
// A class badge of three icon objects and a class name: the icon of the class
// shown, the others hidden; no icon and an empty name for NONE. A badge that
// lacks any of its icons is left alone.

#include "foundation/data/EClass.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ClassIconAndText : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> knightIcon;
    Platform::Ref<Platform::GameObject> warriorIcon;
    Platform::Ref<Platform::GameObject> assassinIcon;
    Platform::Ref<Platform::Text> text;

    void SetClass(EClass characterClass);
    void SetAsKnight() { SetClass(EClass::KNIGHT); }
    void SetAsWarrior() { SetClass(EClass::WARRIOR); }
    void SetAsAssassin() { SetClass(EClass::ASSASSIN); }
    void SetAsNone() { SetClass(EClass::NONE); }
};

}  // namespace Korvane
