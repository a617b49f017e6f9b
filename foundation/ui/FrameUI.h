#pragma once
// A reward frame: top and inner texts, an icon and one button, laid out in
// a row of one to four frames. Its button sends "CollectButtonPressed" with
// the frame to the objects above it (ICollectButtonPressedHandler).
//
//   frame->Initialize(3, 1, {"#COLLECT", EColor::GREEN, "Icons/Gold"}, "#DAY_2", "#GOLD",
//                     [this] { Collect(); });

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "foundation/ui/UI.h"
#include "foundation/util/EColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class FrameUI;

// What receives "CollectButtonPressed": any component on the frame's
// object or above it.
class ICollectButtonPressedHandler {
public:
    virtual void CollectButtonPressed(FrameUI& frame) = 0;

protected:
    ~ICollectButtonPressedHandler() = default;
};

class FrameUI : public UI, public Platform::IUIStateReporter {
public:
    struct TFrameOptions {
        // Localization key of the button label.
        std::string text;
        EColor color = EColor::BLUE;
        // Icon sprite.
        std::string sprite;
    };

    Platform::Ref<Platform::Text> m_topFrameText;
    Platform::Ref<Platform::Text> m_innerFrameText;
    Platform::Ref<Platform::Image> m_icon;
    Platform::Ref<Platform::Text> m_text;
    Platform::Ref<Platform::Button> m_button;
    // Button sprites by colour.
    std::string m_blueButton;
    std::string m_orangeButton;
    std::string m_greenButton;
    Platform::Ref<Platform::Text> m_buttonText;
    // The two alternative contents.
    Platform::Ref<Platform::GameObject> m_full;
    Platform::Ref<Platform::GameObject> m_empty;

    // Places the frame for its row and fills it; the texts already shown
    // serve as keys in the form without them.
    void Initialize(int frameCount, int index, const TFrameOptions& options);
    void Initialize(int frameCount, int index, const TFrameOptions& options,
                    const std::string& topTextKey, const std::string& innerTextKey,
                    std::function<void()> action = {});
    // Shows the empty content, or the full one filled as Initialize does
    // (without moving the frame).
    void Init(bool full, const TFrameOptions& options, const std::string& topTextKey,
              const std::string& innerTextKey, std::function<void()> action = {});
    static glm::vec2 CalculatePosition(int frameCount, int index);
    // Only x is taken.
    void Reposition(glm::vec2 position);
    void OnCollectButtonPressed();
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;

private:
    void BindButton();
    void Fill(const TFrameOptions& options, const std::string& topTextKey,
              const std::string& innerTextKey, std::function<void()> action);
    bool m_bound = false;
};

}  // namespace Korvane
