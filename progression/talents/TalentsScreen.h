#pragma once
// Builds the talents screen and the talent-reset confirmation into the menu
// scene (our stand-in for their scene objects). The screen is the canvas
// "TalentsCanvas" with a tree per class ("KnightPath", "WarriorPath",
// "RoguePath"), each of six talents "Talent<excel id>" (excel ids 1-6,
// 101-106 and 201-206) and its tier marker "MarkerHolder/Marker"; the detail
// panel is "TalentsCanvas/TalentDetail" with its "UpgradeButton" and
// "CloseButton". The confirmation is the canvas "ResetTalentsCanvas"
// ("ConfirmButton", "CloseButton"), set as SceneReferences::resetTalentsUI.
//
//   TalentsScreen::Objects talents = TalentsScreen::Build(refs);

#include "platform/core/GameObject.h"

namespace Korvane {

class ResetTalentsUI;
class SceneReferences;
class TalentDetailUI;
class TalentsUI;

class TalentsScreen {
public:
    static constexpr int K_TALENTS_PER_TREE = 6;

    struct Objects {
        Platform::Ref<TalentsUI> screen;
        Platform::Ref<TalentDetailUI> detail;
        Platform::Ref<ResetTalentsUI> reset;
    };

    // refs (when given) gets resetTalentsUI.
    static Objects Build(SceneReferences* refs = nullptr);
};

}  // namespace Korvane
