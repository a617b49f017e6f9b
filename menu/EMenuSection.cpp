/*
 * Turns a menu section into its enumerator's name as text; a value that matches no enumerator,
 * such as one cast from 9, gives "?" rather than a null pointer.
 */
#include "menu/EMenuSection.h"

namespace Korvane {

const char* ToString(EMenuSection section) {
    switch (section) {
        case EMenuSection::HOME:
            return "HOME";
        case EMenuSection::VERSUS:
            return "VERSUS";
        case EMenuSection::INVENTORY:
            return "INVENTORY";
        case EMenuSection::FIGHT:
            return "FIGHT";
        case EMenuSection::VILLAGE:
            return "VILLAGE";
        case EMenuSection::DEFAULT:
            return "DEFAULT";
    }
    return "?";
}

}  // namespace Korvane
