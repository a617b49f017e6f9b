#pragma once
// One sound bank: a label ("UI_BUTTON_CLICK") and the clips it may play,
// loaded by key on demand and released between the menu and fights.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Korvane {

class Sounds {
public:
    std::string label;
    // Asset keys of the clips, without the ".wav" extension.
    std::vector<std::string> clipsPaths;
    // One place per path while loaded (a place stays null until its clip
    // arrives, or for good when it failed); no places while unloaded.
    std::vector<std::shared_ptr<Platform::AudioClip>> clips;
    // The clip chosen last; -1 before the first.
    int lastIndex = -1;
    // A delayed release is pending.
    bool delayedUnloadActive = false;

    bool IsLoaded() const { return m_loaded; }
    // Gives the bank its empty places; it counts as loaded from here on.
    void BeginLoad();
    // Drops every clip and the places. Loads still under way see the change
    // through the generation and store nothing.
    void Unload();
    unsigned Generation() const { return m_generation; }

private:
    bool m_loaded = false;
    unsigned m_generation = 0;
};

}  // namespace Korvane
