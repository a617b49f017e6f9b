#pragma once
// The menu scene's objects (our stand-in for its scene file): the screen
// stack and the scene registry with its shared dialogs, currency bar and
// shop; the permanent canvas with the top bar, the bottom bar, the player
// panel, the home page with its banner, the pages the bars lead to; the
// player's turntable with the menu fighter; and MainMenuUI, which ties them
// together. Page objects are named as the control paths reach them:
//
//   PermanentCanvas/DropDownMenu/FightButton      the top bar's buttons
//   BottomCanvas/DownMenu/BackButton              the bottom bar
//   FightCanvas/ArenaButton                       the fight hub's way to the arena
//   ClassSelectorCanvas/KnightButton              the class choice

namespace Korvane {

class MainMenuUI;

namespace MainMenuScene {

// Builds the scene into the scene being loaded; returns the menu root.
MainMenuUI& Build();

}  // namespace MainMenuScene
}  // namespace Korvane
