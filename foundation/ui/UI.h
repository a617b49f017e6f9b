#pragma once
// The base of the screens that show a fighter model (the menu, the fight,
// character creation, the item screens): it holds the model the screen
// shows. No behaviour of its own.

#include "platform/core/Component.h"

namespace Korvane {

class FightCharacter;

class UI : public Platform::Component {
public:
    Platform::Ref<FightCharacter> m_fightChar;
};

}  // namespace Korvane
