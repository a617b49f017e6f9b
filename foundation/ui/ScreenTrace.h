#pragma once
// The --trace lines of the screen framework: one JSON line for each screen
// the stack shows or closes and for each dialog shown, with its name and the
// texts the player reads, so a session can be followed from outside.
//
//   {"kind":"screen_shown","name":"Box","type":"POP_UP","path":"MessageBox/Box","texts":[...]}
//   {"kind":"screen_closed","name":"Box","path":"MessageBox/Box","by":"stack","texts":[...]}
//   {"kind":"dialog_shown","dialog":"MessageBox","title":"ERROR","text":"...","buttons":["OK"]}
//   {"kind":"screens","scene":"mainMenu","screens":["HomeCanvas","Inventory",...]}
//
// The "screens" line follows each scene load and names every screen alive
// then, shown or not, so a tool that walks the game knows what there is to reach.
//
// Texts pass through the trace's redaction like every other field.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class ScreenTypeInfo;

namespace ScreenTrace {

void Shown(const ScreenTypeInfo& screen);
// by: "stack" (deactivated by the close rule), "replaced" (a base screen
// cleared the stack), "stack_pop" (the screen removed itself).
void Closed(const ScreenTypeInfo& screen, std::string_view by);
void Dialog(std::string_view dialog, const nlohmann::ordered_json& fields);
// Writes the "screens" line after every scene load from now on; Uninstall stops it.
void InstallScreenList();
void UninstallScreenList();

}  // namespace ScreenTrace
}  // namespace Korvane
