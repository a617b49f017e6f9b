#include "foundation/sound/ButtonAudioUI.h"

#include "foundation/sound/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace Korvane {

void ButtonAudioUI::Awake() {
    auto button = GetComponent<Platform::Button>();
    if (!button) {
        Platform::Log::Warning(
            "ButtonAudioUI", "no button on \"" + GetGameObject().GetName() + "\" to give a sound");
        return;
    }
    // Owned by this component: the listener goes quiet once it is destroyed.
    button->onClick.AddListener(*this, [] {
        if (auto* sound = SoundManager::GetInstance())
            sound->PlayFX(K_CLICK_SOUND, false, 1.0f, EVolumeType::GUI);
    });
}

}  // namespace Korvane
