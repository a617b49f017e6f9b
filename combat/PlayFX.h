#pragma once
// Plays an interface sound on a scene's event: loads the label, then plays
// it once, unpositioned, in the interface group. Scenes bind PlaySound to
// their events; nothing else calls it.

#include <string>

#include "platform/core/Component.h"

namespace Korvane {

class PlayFX : public Platform::Component {
public:
    // Returns at once; the sound plays when its load is done.
    void PlaySound(std::string soundName);

private:
    Platform::Routine LoadAndPlay(std::string soundName);
};

}  // namespace Korvane
