#pragma once
// The templates of the shared dialogs, registered by key (our stand-in for
// their prefab assets), and the helper scenes use to put the per-scene
// dialogs in place:
//
//   "GUIUtils/MessageBox"              one-button box (made per message)
//   "GUIUtils/YesNoBox"                yes/no question
//   "GUIUtils/NewMessageBox"           one-action message
//   "GUIUtils/TwoOptions"              two configurable buttons (not stacked)
//   "GUIUtils/InfoBox"                 title and rows; rows from
//   "GUIUtils/InfoBoxTitleRow", "GUIUtils/InfoBoxInfoRow"
//   "GUIUtils/MessageBoxLoadingWheel"  message with a turning wheel
//   "GUIUtils/WaitingUI"               the blocking overlay
//
// Layout: a dimmed full-screen background that catches every touch, a
// centred panel, a title above the text, buttons along the bottom. Dialogs
// draw over the screens (sorting order 100), message boxes over those (200),
// the overlay over everything (1000).

#include "platform/core/GameObject.h"

namespace Korvane {

class SceneReferences;

class DialogTemplates {
public:
    static constexpr int K_DIALOG_ORDER = 100;
    static constexpr int K_MESSAGE_BOX_ORDER = 200;
    static constexpr int K_TWO_OPTIONS_ORDER = 250;
    static constexpr int K_WAITING_ORDER = 1000;

    // Registers every template above (again: replaces them).
    static void Register();
    static void Unregister();

    // Makes the scene's yes/no, one-action, information and wheel boxes
    // below parent (inactive until shown) and sets them in refs.
    static void CreateSceneDialogs(SceneReferences& refs, Platform::Transform* parent = nullptr);
};

}  // namespace Korvane
