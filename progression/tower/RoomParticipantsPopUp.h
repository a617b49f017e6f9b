#pragma once
// The pop-up listing a room's owner, participants and, once somebody won
// it, who dealt the final blow.

#include <string>
#include <vector>

#include "foundation/ui/PopUpUI.h"

namespace Platform {
class Text;
}

namespace Korvane {

class ContentFitterRefresh;

class RoomParticipantsPopUp : public PopUpUI {
public:
    Platform::Ref<Platform::Text> roomOwnerText;
    Platform::Ref<Platform::GameObject> deathBlowByTitle;
    Platform::Ref<Platform::Text> deathBlowByText;
    Platform::Ref<Platform::Text> roomParticipantsText;
    Platform::Ref<ContentFitterRefresh> contentFitterRefresh;

    void SetText(const std::string& roomOwner, const std::vector<std::string>& roomParticipants,
                 const std::string& deathBlowBy);
};

}  // namespace Korvane
