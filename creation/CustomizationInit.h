#pragma once
// The entry of the creation scene's customisation section. It keeps the
// creation canvas and camera off during the opening cinematic, seeds the
// look's random eye colour and wrinkles, switches the creation screen on
// when the cinematic reaches it ("ShowCustomization", by name from the cut
// data; a character already customised goes to the menu instead) and runs
// the black fades the cinematic asks for. One fade at a time: a request
// while one runs is dropped.

#include <string_view>

#include "foundation/ui/UI.h"
#include "platform/core/Messages.h"
#include "platform/core/Routine.h"

namespace Platform {
class Camera;
class Canvas;
class GameObject;
class Image;
}  // namespace Platform

namespace Korvane {

class CustomizationUI;

class CustomizationInit : public UI, public Platform::MessageReceiver {
public:
    static constexpr const char* K_TAG = "CustomizationInit";

    static CustomizationInit* GetInstance() { return s_instance; }

    Platform::Ref<CustomizationUI> m_customizationUI;
    Platform::Ref<Platform::Canvas> m_customizationCanvas;
    Platform::Ref<Platform::Image> m_blackImage;
    Platform::Ref<Platform::GameObject> m_skipTutoButton;
    bool fading = false;

    void LoadSounds();
    void InitializeCustomization();
    void ShowCustomization();
    void HideCustomization();
    void FadeTitle() {}
    // The black fade; started on whichever component should own it.
    Platform::Routine FadeToBlackAndBack(bool stepFwd, bool fadeIn, float fadingTime,
                                         float blackTime);
    bool ReceiveMessage(std::string_view name) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetScreenOn(bool on);
    void SetAlpha(float alpha);
    float Alpha() const;

    static inline CustomizationInit* s_instance = nullptr;
};

}  // namespace Korvane
