#pragma once
// The fight's start banner: before a tower-event fight it names the room's
// owner, the floor and the points at stake.

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane {

class CombatStartUI : public Platform::Component {
public:
    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<Platform::GameObject> towerEvent;
    Platform::Ref<Platform::Text> towerEventRoomOwner;
    Platform::Ref<Platform::Text> towerEventFloor;
    Platform::Ref<Platform::Text> towerEventPoints;

    void Show(bool show);
};

}  // namespace Korvane
