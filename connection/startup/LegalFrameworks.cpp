/*
 * Walks a new player through two stored questions and turns the answers into ad settings before
 * the next scene loads. Start calls ShowLegalFrameworks, which opens the first unanswered screen
 * or, with both answered, applies the settings and moves on. The buttons then drive the rest:
 * accepting the terms opens the age screen, and the age answer applies the settings and loads the
 * scene. GameState holds the answers between runs, while m_answeredAgeThisRun covers an answer
 * that is not marked there as accepted.
 */
#include "connection/startup/LegalFrameworks.h"

#include <string>

#include <nlohmann/json.hpp>

#include "connection/notifications/AnalyticsManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/util/Constants.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "platform/services/AdsConsentService.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "LegalFrameworks";

bool HasUserId() {
    return !GameState::GetUserId().empty();
}

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    Platform::GameObject* o = object.Get();
    // A screen already in the wanted state is left alone, so the trace records real openings and
    // not repeated calls.
    if (!o || o->ActiveSelf() == active)
        return;
    o->SetActive(active);
    if (active && Platform::Trace::Active())
        Platform::Trace::Emit("startup_screen", {{"name", o->GetName()}});
}

void SaveAnswers() {
    // A failed save does not hold the player up: the answers stay set in GameState and the flow
    // goes on.
    if (!GameState::SaveState())
        Platform::Log::Warning(K_TAG, "the answers could not be saved yet");
}

}  // namespace

void LegalFrameworks::Awake() {
    // Sent once per new player: the flag set below blocks a repeat, and a stored user id means the
    // player is not new.
    if (!GameState::GetUserEnterAppFirstTime() && !HasUserId()) {
        AnalyticsManager::ShowNewDesignEvent(K_ENTER_APP_EVENT);
        GameState::SetUserEnterAppFirstTime(true);
    }
}

void LegalFrameworks::Start() {
    // The back key's click, ready before the first press.
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->LoadSound(K_CLICK_SOUND).ContinueWith([](const Platform::Task<void>&) {});
    ShowLegalFrameworks();
}

void LegalFrameworks::Update() {
    if (!Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE))
        return;
    // Only the click: accepting the terms or answering the age question is
    // for the player to do, never for the back key.
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_CLICK_SOUND, false, 1.0f, EVolumeType::GUI);
}

// Stops at the first question still open. With the terms accepted and the age unanswered, for
// example, it hides the terms, shows the age screen and returns; the ad settings and the scene
// load wait for OnAgeGreaterThan13.
void LegalFrameworks::ShowLegalFrameworks() {
    if (!GameState::GetTOSAndPrivacyPolicyAccepted()) {
        SetActive(TOSAndPrivacyGO, true);
        return;
    }
    SetActive(TOSAndPrivacyGO, false);
    if (!GameState::GetCOPPAAccepted()) {
        SetActive(CoppaGO, true);
        return;
    }
    SetActive(CoppaGO, false);
    SetAdsPrivacyRegulations();
    LoadConnectionScene();
}

void LegalFrameworks::AcceptTOSAndPrivacyPolicy() {
    if (!GameState::GetTOSAndPrivacyPolicyAccepted() && !HasUserId()) {
        AnalyticsManager::ShowNewDesignEvent(K_TERMS_EVENT);
        GameState::SetTOSAndPrivacyPolicyAccepted(true);
        SaveAnswers();
    }
    SetActive(TOSAndPrivacyGO, false);
    // The age screen follows even if the age was answered at an earlier start; the new answer then
    // replaces the old one.
    SetActive(CoppaGO, true);
    ScreenContract::RequestClose();
}

void LegalFrameworks::OnAgeGreaterThan13(bool greater) {
    GameState::SetIsAdult(greater);
    // Must be set before SetAdsPrivacyRegulations. A player with a user id skips the block below,
    // so if GetCOPPAAccepted is false, this flag alone makes the answer count: "older" then gives
    // NOT_CHILDREN instead of the restrictive settings.
    m_answeredAgeThisRun = true;
    if (!GameState::GetCOPPAAccepted() && !HasUserId()) {
        AnalyticsManager::ShowNewDesignEvent(K_AGE_EVENT);
        GameState::SetCOPPAAccepted(true);
    }
    SaveAnswers();
    SetActive(CoppaGO, false);
    SetAdsPrivacyRegulations();
    LoadConnectionScene();
}

void LegalFrameworks::OnTermsOfUseButtonPress() {
    Platform::Application::OpenUrl(Constants::TERMS_OF_USE_LINK);
}

void LegalFrameworks::OnPrivacyPolicyButtonPress() {
    Platform::Application::OpenUrl(Constants::PRIVACY_POLICY_LINK);
}

bool LegalFrameworks::IsAgeAnswered() const {
    return m_answeredAgeThisRun || GameState::GetCOPPAAccepted();
}

void LegalFrameworks::SetAdsPrivacyRegulations() {
    using namespace Platform;
    // The stored is-adult flag reads true when nothing was ever answered, so
    // it only counts once the question was answered.
    const bool adult = IsAgeAnswered() && GameState::GetIsAdult();
    AdsConsentSettings settings;
    if (adult) {
        settings = {EAdsAudience::NOT_CHILDREN, EAdsUserConsent::ACCEPTED,
                    EAdsSaleOfData::OPT_IN_SALE};
    } else {
        settings = {EAdsAudience::CHILDREN, EAdsUserConsent::DENIED, EAdsSaleOfData::OPT_OUT_SALE};
    }
    // Both callers apply the settings before they load the connection scene, so that scene starts
    // with them in force.
    AdsConsent::Instance().Apply(settings);
    if (Trace::Active()) {
        Trace::Emit("ads_consent", {{"audience", AdsAudienceName(settings.audience)},
                                    {"user_consent", AdsUserConsentName(settings.userConsent)},
                                    {"sale_of_data", AdsSaleOfDataName(settings.saleOfData)}});
    }
}

void LegalFrameworks::LoadConnectionScene() {
    Platform::SceneManager::LoadScene(Constants::K_CONNECTION_SCENE_NAME);
}

}  // namespace Korvane
