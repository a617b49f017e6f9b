#pragma once
// Builds the quests screen and the home quest widget into the menu scene
// (our stand-in for their scene objects), and registers the card template
// "Quests/QuestCard".
//
//   QuestsScreen::Objects quests = QuestsScreen::Build(*refs);   // in the scene builder
//
// The screen is the canvas "QuestsCanvas" (SceneReferences::questsCanvas),
// hidden until the home widget or the fight menu shows it; cards are
// "QuestsCanvas/Scroll/Viewport/Content/QuestCard<slot>". The widget is
// "QuestsHome", placed under homeParent (the home page) or, without one,
// on its own canvas.

#include "platform/core/GameObject.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class QuestsHomeUI;
class QuestsManager;
class QuestsSlotsData;
class SceneReferences;
class SubscriptionUI;

class QuestsScreen {
public:
    struct Objects {
        Platform::Ref<Platform::Canvas> canvas;
        Platform::Ref<QuestsManager> manager;
        Platform::Ref<QuestsSlotsData> model;
        Platform::Ref<QuestsHomeUI> home;
        Platform::Ref<SubscriptionUI> subscription;
    };

    static void RegisterTemplates();
    // refs gets questsCanvas; a currency pop-up and the membership offer are
    // made when the scene has none. player is hidden when the screen opens.
    static Objects Build(SceneReferences& refs, Platform::Ref<Platform::GameObject> homeParent = {},
                         Platform::Ref<Platform::GameObject> player = {});
};

}  // namespace Korvane
