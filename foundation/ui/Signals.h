#pragma once
// The signals of the screen framework.
//
// SignalScreenShow: a screen became visible (its object became active).
// SignalScreenClose: close the top screen (a close or back button, the back key).
// SignalTutorialClick: a tutorial-relevant control was pressed.

#include "platform/core/Object.h"

namespace Korvane {

class ScreenTypeInfo;

struct SignalScreenShow {
    Platform::Ref<ScreenTypeInfo> screenInfo;
};

struct SignalScreenClose {};

struct SignalTutorialClick {};

}  // namespace Korvane
