/*
 * Assembles the first scene in code and registers that assembly under a scene name. Build first
 * makes sure the run-long services exist, then creates the canvas, the two consent screens and the
 * LegalFrameworks component that switches between them. The screens are handed over inactive, and
 * waking the component last lets it choose which one to open. The button callbacks lead back into
 * that same component, so the flow after Build is driven from there. The beta notice, when asked
 * for, gets a canvas of its own under the same parent.
 */
#include "connection/startup/StartupScene.h"

#include <string>

#include "connection/ScreenWidgets.h"
#include "connection/notifications/AnalyticsManager.h"
#include "connection/notifications/LocalNotifications.h"
#include "connection/notifications/PushMessagingManager.h"
#include "connection/startup/AttPermissionRequest.h"
#include "connection/startup/BetaScreenUI.h"
#include "connection/startup/GPGSAndGCManager.h"
#include "connection/startup/GameUpdateCheckerUI.h"
#include "connection/startup/LegalFrameworks.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

// Builds the terms screen, whose three buttons all call into legal. It is marked as a pop-up and
// tied to PopUpUI through screenInfo, which puts it under the screen stack;
// AcceptTOSAndPrivacyPolicy ends with the matching RequestClose.
Ref<GameObject> TermsScreen(const Ref<GameObject>& canvas, LegalFrameworks& legal) {
    auto screen = UIFactory::CreateStretched("TOSAndPrivacy", canvas);
    auto info = screen->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    screen->AddComponent<PopUpUI>()->screenInfo = info;
    auto panel = ScreenWidgets::Panel(screen, "Panel", {1100, 700});
    ScreenWidgets::Label(panel, "Title", "#TOS_TITLE", 44, {1000, 70}, {0, 280});
    ScreenWidgets::Label(panel, "Text", "#TOS_TEXT", 30, {1000, 260}, {0, 110});
    Ref<LegalFrameworks> handle(legal);
    // The two link buttons sit side by side: their centres are 520 apart and each is 440 wide,
    // which leaves a gap of 80.
    ScreenWidgets::ActionButton(panel, "TermsOfUseButton", "GUIUtils/ButtonBlue", "#TERMS_OF_USE",
                                {-260, -80}, legal, [handle] { handle->OnTermsOfUseButtonPress(); },
                                {440, 90});
    ScreenWidgets::ActionButton(panel, "PrivacyPolicyButton", "GUIUtils/ButtonBlue",
                                "#PRIVACY_POLICY", {260, -80}, legal,
                                [handle] { handle->OnPrivacyPolicyButtonPress(); }, {440, 90});
    ScreenWidgets::ActionButton(panel, "AcceptButton", "GUIUtils/ButtonGreen", "#ACCEPT", {0, -250},
                                legal, [handle] { handle->AcceptTOSAndPrivacyPolicy(); });
    // Returned hidden, because only ShowLegalFrameworks knows from the stored answers whether this
    // screen is needed.
    screen->SetActive(false);
    return screen;
}

// Builds the age screen. Unlike the terms screen it has no PopUpUI or ScreenTypeInfo;
// LegalFrameworks shows and hides it directly through CoppaGO.
Ref<GameObject> AgeScreen(const Ref<GameObject>& canvas, LegalFrameworks& legal) {
    auto screen = UIFactory::CreateStretched("Coppa", canvas);
    auto panel = ScreenWidgets::Panel(screen, "Panel", {1100, 600});
    ScreenWidgets::Label(panel, "Title", "#AGE_TITLE", 44, {1000, 70}, {0, 230});
    ScreenWidgets::Label(panel, "Question", "#AGE_QUESTION", 32, {1000, 200}, {0, 60});
    Ref<LegalFrameworks> handle(legal);
    // The two answers differ only in the flag they pass: true leads to the adult ad settings,
    // false to the restrictive ones.
    ScreenWidgets::ActionButton(panel, "OlderButton", "GUIUtils/ButtonGreen", "#AGE_OLDER",
                                {-240, -200}, legal, [handle] { handle->OnAgeGreaterThan13(true); },
                                {420, 100});
    ScreenWidgets::ActionButton(panel, "YoungerButton", "GUIUtils/ButtonBlue", "#AGE_YOUNGER",
                                {240, -200}, legal, [handle] { handle->OnAgeGreaterThan13(false); },
                                {420, 100});
    screen->SetActive(false);
    return screen;
}

void BetaNotice(const Ref<GameObject>& canvas, const Ref<LegalFrameworks>& legal) {
    auto beta = ScreenWidgets::ScreenCanvas("BetaScreen", 50, canvas);
    auto root = Ref<GameObject>(beta->GetGameObject());
    auto notice = root->AddComponent<BetaScreenUI>();
    // The canvas and the consent component are set before ShowCanvas is called at the end.
    notice->m_canvas = beta;
    notice->legalFrameworks = legal;
    Ref<BetaScreenUI> handle = notice;
    auto panel = ScreenWidgets::Panel(root, "Panel", {1000, 560});
    ScreenWidgets::Label(panel, "Title", "#notice", 44, {920, 70}, {0, 210});
    ScreenWidgets::Label(panel, "Text", "#BETA_NOTICE", 32, {920, 240}, {0, 40});
    ScreenWidgets::ActionButton(panel, "OkButton", "GUIUtils/ButtonBlue", "#OK", {-200, -190},
                                *notice, [handle] { handle->OnOkButtonClick(); });
    ScreenWidgets::ActionButton(panel, "ContinueButton", "GUIUtils/ButtonGreen", "#CONTINUE",
                                {200, -190}, *notice,
                                [handle] { handle->OnContinueButtonClick(); });
    // Built in either case, but shown only while the stored acceptance is missing.
    notice->ShowCanvas(!GameState::GetBetaScreenAccepted());
}

}  // namespace

void StartupScene::Build(const StartupSceneOptions& options) {
    // Services of the whole run; each keeps the first instance made.
    AnalyticsManager::GetInstance();
    // The checks matter when the scene is built again in the same run: the existing service is
    // kept and no second one is made.
    if (!LocalNotifications::Instance())
        LocalNotifications::Create();
    if (!PushMessagingManager::Instance())
        PushMessagingManager::Create();
    if (!GameUpdateCheckerUI::GetInstance())
        GameUpdateCheckerUI::Create();

    // The consent screens, the LegalFrameworks object and the beta notice all hang under this one
    // canvas object.
    auto canvas = Ref<GameObject>(UIFactory::CreateCanvas("StartupCanvas")->GetGameObject());
    canvas->AddComponent<ScreenControllerUI>();

    auto legalObject = GameObject::Create("LegalFrameworks", canvas);
    // The screens first: the component finds them in place when it wakes.
    legalObject->SetActive(false);
    auto legal = legalObject->AddComponent<LegalFrameworks>();
    // Both references must be set before the activation below, since Start goes straight to
    // ShowLegalFrameworks, which ignores a missing screen without a message.
    legal->TOSAndPrivacyGO = TermsScreen(canvas, *legal);
    legal->CoppaGO = AgeScreen(canvas, *legal);
    legalObject->SetActive(true);
    if (options.showBetaNotice)
        BetaNotice(canvas, legal);

    // Created without a parent, so neither object depends on the startup canvas.
    GameObject::Create("GPGSAndGCManager")->AddComponent<GPGSAndGCManager>();
    GameObject::Create("AttPermissionRequest")->AddComponent<AttPermissionRequest>();
}

void StartupScene::Register(std::string_view sceneName, StartupSceneOptions options) {
    // The builder runs later, at the scene's load, so it carries its own copy of the options, and
    // the name is copied into a string.
    SceneManager::Register(std::string(sceneName), [options](Scene) { Build(options); });
}

}  // namespace Korvane
