#pragma once
// The fight hub's objects in the menu scene, on "FightCanvas":
//
//   FightCanvas/CampaignButton   the campaign screen
//   FightCanvas/ArenaButton      the arena ("versus"), locked below its level
//   FightCanvas/QuestsButton     the quests screen
//   FightCanvas/Events/Content   the rows of the server's timed events
//
// The canvas starts hidden; the menu's fight button shows it.

#include "platform/core/Object.h"

namespace Korvane {

class FightScreenHelper;
class ScreenTypeInfo;

namespace FightHubScreen {

Platform::Ref<FightScreenHelper> Build(const Platform::Ref<ScreenTypeInfo>& previous);

}  // namespace FightHubScreen
}  // namespace Korvane
