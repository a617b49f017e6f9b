#pragma once
// Keeps the one listener that hears the menus: a persistent object carrying
// the AudioListener. The connection screen makes sure it exists, the loading
// screen switches it on, and the fight camera switches it off (the fight has
// its own ears).
//
//   MenuAudioListener::GetAudioListener()->SetEnabled(true);

#include <string_view>

#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"

namespace Korvane {

class MenuAudioListener : public Platform::Component {
public:
    static constexpr std::string_view K_RESOURCE = "Singletons/MenuAudioListener";

    // The recorded listener, made from the resource first when there is none
    // (null only when the engine is not running).
    static Platform::Ref<Platform::AudioListener> GetAudioListener();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
