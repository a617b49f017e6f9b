#pragma once
// The text colour schemes of buttons and labels, shared by the dialogs and
// the gradient helper.

namespace Korvane {

enum class EColor : int {
    WHITE = 0,
    BLUE = 1,
    ORANGE = 2,
    GREEN = 3,
    RED = 4,
    GREY = 5,
    GOLD = 6,
    GEM = 7,
    DEEP_RED = 8,
};

}  // namespace Korvane
