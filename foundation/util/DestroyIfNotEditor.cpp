/*
 * Destroys the object it is attached to when Awake runs.
 */
#include "foundation/util/DestroyIfNotEditor.h"

namespace Korvane {

void DestroyIfNotEditor::Awake() {
    Platform::Destroy(GetGameObject());
}

}  // namespace Korvane
