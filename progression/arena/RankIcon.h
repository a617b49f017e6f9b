#pragma once
// An arena rank as a sprite: opponent and log rows, global ranking lines,
// the player panel and chat lines. Ranks are indices the server sends; the
// client has no thresholds of its own. Tapped, it opens the arena on the
// global ranking (or tells a player below the arena level that it is
// locked).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"

namespace Platform {
class Image;
}

namespace Korvane {

class RankIcon : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::Image> image;
    // One sprite per rank; the index is the rank.
    std::vector<std::string> rankSprites;
    int rank = 0;

    // A rank outside the sprite list changes nothing.
    void SetRank(int rankId);
    int GetRank() const { return rank; }
    void OnRankButtonClicked();

    void AppendUIState(std::string& line) const override;
};

}  // namespace Korvane
