/*
 * Shows or hides a settings page by toggling its game object.
 */
#include "menu/settings/SettingsSection.h"

#include "platform/core/GameObject.h"

namespace Korvane {

void SettingsSection::Show(bool value) {
    GetGameObject().SetActive(value);
}

}  // namespace Korvane
