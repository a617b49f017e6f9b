#pragma once
// The notice of a test build: OK only hides it; Continue applies the consent
// of the scene's legal screens, remembers that the notice was accepted and
// goes on to the "connection" scene.

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class LegalFrameworks;

class BetaScreenUI : public Platform::Component {
public:
    static constexpr const char* K_BETA_EVENT = "FTUE_BetaScreen";

    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<LegalFrameworks> legalFrameworks;

    void ShowCanvas(bool flag);
    void OnOkButtonClick();
    void OnContinueButtonClick();
};

}  // namespace Korvane
