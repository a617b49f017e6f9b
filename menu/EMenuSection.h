#pragma once
// The menu section on show; each page writes it into the main menu when it
// is shown. DEFAULT is never written.

namespace Korvane {

enum class EMenuSection : int {
    HOME = 0,
    VERSUS = 1,
    INVENTORY = 2,
    FIGHT = 3,
    VILLAGE = 4,
    DEFAULT = 5
};

const char* ToString(EMenuSection section);

}  // namespace Korvane
