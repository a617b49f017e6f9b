/*
 * Drives the notice's canvas and its two buttons; Continue leads out of the scene, while OK leaves
 * the player in it.
 */
#include "connection/startup/BetaScreenUI.h"

#include "connection/notifications/AnalyticsManager.h"
#include "connection/startup/LegalFrameworks.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"

namespace Korvane {

void BetaScreenUI::ShowCanvas(bool flag) {
    // With no canvas assigned the call does nothing, so both buttons still work.
    if (Platform::Canvas* canvas = m_canvas.Get()) {
        canvas->GetGameObject().SetActive(flag);
        canvas->SetEnabled(flag);
    }
}

void BetaScreenUI::OnOkButtonClick() {
    ShowCanvas(false);
}

void BetaScreenUI::OnContinueButtonClick() {
    if (LegalFrameworks* legal = legalFrameworks.Get())
        legal->SetAdsPrivacyRegulations();
    else
        Platform::Log::Warning("BetaScreenUI", "no legal screens: the ads consent stays as it is");
    // Only a first acceptance with no user id yet is reported and saved; a later Continue skips
    // this and just moves on.
    if (!GameState::GetBetaScreenAccepted() && GameState::GetUserId().empty()) {
        AnalyticsManager::ShowNewDesignEvent(K_BETA_EVENT);
        GameState::SetBetaScreenAccepted(true);
        GameState::SaveState();
    }
    ShowCanvas(false);
    Platform::SceneManager::LoadScene(Constants::K_CONNECTION_SCENE_NAME);
}

}  // namespace Korvane
