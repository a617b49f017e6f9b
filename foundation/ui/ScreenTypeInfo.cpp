/*
 * Turns a screen type into fixed text, with UNKNOWN for a value outside the enum.
 */
#include "foundation/ui/ScreenTypeInfo.h"

namespace Korvane {

const char* ToString(EScreenType type) {
    switch (type) {
        case EScreenType::BASE_SCREEN:
            return "BASE_SCREEN";
        case EScreenType::POP_UP:
            return "POP_UP";
    }
    return "UNKNOWN";
}

}  // namespace Korvane
