#pragma once
// The first scene's consent screens: the terms of use and privacy policy,
// then the age question, then the "connection" scene. A start with both
// answered goes straight to "connection".
//
// The answers set the privacy settings of the ads service
// (SetAdsPrivacyRegulations). Consent is the player's own answer: the back
// key only plays its click, and only an adult's answer opts in to
// personalised ads and the sale of data; a child's answer, or no answer at
// all, gives the restrictive settings.
//
// A player with a stored account who never accepted the terms on this
// device is let through without the acceptance being stored, so the screens
// come back at the next start (only the age answer is kept).

#include "platform/core/Component.h"

namespace Korvane {

class LegalFrameworks : public Platform::Component {
public:
    static constexpr const char* K_ENTER_APP_EVENT = "FTUE_Entrada a la aplicacion";
    static constexpr const char* K_TERMS_EVENT = "FTUE_TOS And Privacy Policy";
    static constexpr const char* K_AGE_EVENT = "FTUE_COPPA";
    static constexpr const char* K_CLICK_SOUND = "UI_BUTTON_CLICK";

    Platform::Ref<Platform::GameObject> TOSAndPrivacyGO;
    Platform::Ref<Platform::GameObject> CoppaGO;

    void ShowLegalFrameworks();
    void AcceptTOSAndPrivacyPolicy();
    void OnAgeGreaterThan13(bool greater);
    void OnTermsOfUseButtonPress();
    void OnPrivacyPolicyButtonPress();
    void SetAdsPrivacyRegulations();

    // The age was answered, in this run or at an earlier start.
    bool IsAgeAnswered() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static void LoadConnectionScene();
    bool m_answeredAgeThisRun = false;
};

}  // namespace Korvane
