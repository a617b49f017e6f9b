/*
 * Decides whether to show the prompt and carries out the player's choice. ShowCanvas is the common
 * switch and puts the panels back to the opening question, from which yes leads to the rate panel.
 * Each choice that ends the prompt first requests the close, then hides the canvas, then does its
 * own work.
 */
#include "menu/settings/RateScreenUI.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "menu/MainMenuUI.h"
#include "menu/settings/EmailSender.h"
#include "menu/settings/SettingsUI.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Korvane {
namespace {

void SendRated() {
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->C_UserRateApp();
}

}  // namespace

// The comparison is strict: five counted fights are not enough, the sixth is.
bool RateScreenUI::MustShowRatingScreen() {
    return !GameState::GetHasUserRatedApp() &&
           GameState::GetFightsPlayedForRating() > K_FIGHTS_BEFORE_PROMPT;
}

void RateScreenUI::ShowRatingIfNeeded() {
    ShowCanvas(MustShowRatingScreen());
}

void RateScreenUI::ShowCanvas(bool show) {
    if (Platform::Canvas* canvas = m_canvas.Get())
        canvas->GetGameObject().SetActive(show);
    else
        GetGameObject().SetActive(show);
    // The panels are reset on hiding too, so the next showing starts with the question.
    SetShown(m_infoPanel, true);
    SetShown(m_ratePanel, false);
    SetShown(m_emailPanel, false);
}

void RateScreenUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void RateScreenUI::SendCloseSignal() {
    ScreenContract::RequestClose();
}

void RateScreenUI::OnYesButtonClick() {
    SetShown(m_infoPanel, false);
    SetShown(m_ratePanel, true);
}

void RateScreenUI::OnNoButtonClick() {
    SendCloseSignal();
    ShowCanvas(false);
    // The tab has to be chosen before ShowSettings opens the screen, as the flag applies to the
    // next opening.
    if (SettingsUI* settings = settingsUI.Get())
        settings->SetNextTimeOpenInSupport(true);
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->ShowSettings();
    SendRated();
}

void RateScreenUI::OnLaterButtonClick() {
    SendCloseSignal();
    ShowCanvas(false);
    // From zero, six more counted fights are needed.
    GameState::SetFightsPlayedForRating(0);
}

void RateScreenUI::RateApp() {
    SendCloseSignal();
    ShowCanvas(false);
    SendRated();
    Platform::Application::OpenUrl(Constants::STORE_GOOGLE_PLAY_LINK);
}

void RateScreenUI::SendFeedbackEmail() {
    SendCloseSignal();
    ShowCanvas(false);
    EmailSender::SendEmail(K_FEEDBACK_SUBJECT);
}

}  // namespace Korvane
