#include "foundation/sound/MenuAudioListener.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

Platform::Ref<MenuAudioListener>& Owner() {
    static Platform::Ref<MenuAudioListener> owner;
    return owner;
}

Platform::Ref<Platform::AudioListener>& Listener() {
    static Platform::Ref<Platform::AudioListener> listener;
    return listener;
}

}  // namespace

void MenuAudioListener::Awake() {
    if (Owner() && Owner() != this) {
        // One pair of menu ears: a later copy goes.
        Platform::Destroy(GetGameObject());
        return;
    }
    Owner() = Platform::Ref<MenuAudioListener>(*this);
    Platform::DontDestroyOnLoad(GetGameObject());
    auto listener = GetComponent<Platform::AudioListener>();
    if (!listener)
        listener = GetGameObject().AddComponent<Platform::AudioListener>();
    Listener() = listener;
}

void MenuAudioListener::OnDestroy() {
    if (Owner() != this)
        return;
    Owner().Reset();
    Listener().Reset();
}

Platform::Ref<Platform::AudioListener> MenuAudioListener::GetAudioListener() {
    if (Listener())
        return Listener();
    if (!Platform::Engine::IsRunning()) {
        Platform::Log::Error("MenuAudioListener", "no listener without a running engine");
        return {};
    }
    // The resource is an object with the listener and this component.
    auto object = Platform::GameObject::Create("MenuAudioListener");
    if (!object)
        return {};
    {
        Platform::ConstructionScope scope;
        object->AddComponent<Platform::AudioListener>();
        object->AddComponent<MenuAudioListener>();
    }
    // Inside an outer scene builder Awake has not run yet: the new listener
    // is the one to hand out all the same.
    if (!Listener())
        return object->GetComponent<Platform::AudioListener>();
    return Listener();
}

}  // namespace Korvane
