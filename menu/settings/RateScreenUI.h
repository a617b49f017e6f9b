#pragma once
// The rating prompt of the main menu, decided once at each start of the
// menu: shown when the app is not rated and more than five won fights were
// counted since the last reset. Yes offers the store page; no opens the
// settings on the support tab; later starts the count again.

#include <string_view>

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class ScreenTypeInfo;
class SettingsUI;

class RateScreenUI : public Platform::Component {
public:
    // More than this many won fights bring the prompt.
    static constexpr int K_FIGHTS_BEFORE_PROMPT = 5;
    static constexpr std::string_view K_FEEDBACK_SUBJECT = "Tharnite Feedback";

    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<Platform::GameObject> m_infoPanel;
    Platform::Ref<Platform::GameObject> m_ratePanel;
    Platform::Ref<Platform::GameObject> m_emailPanel;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<SettingsUI> settingsUI;

    void ShowRatingIfNeeded();
    static bool MustShowRatingScreen();
    void ShowCanvas(bool show);
    void OnYesButtonClick();
    void OnNoButtonClick();
    void OnLaterButtonClick();
    void RateApp();
    void SendFeedbackEmail();
    void SendCloseSignal();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
