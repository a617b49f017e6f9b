#pragma once
// The settings' support tab: a tree the server sends, of sections holding
// buttons (lines); a line opens another section, asks for a free-text
// feedback, sends a canned feedback at once or offers a support mail, and
// every path ends on a confirmation. The tree is asked for once per scene,
// until one has been read whole; a tree with a broken section link is
// refused and asked for again at the next opening.
//
// A feedback waits for the server's "s_ok" from its send on, for at most
// K_OK_WAIT_SECONDS; an "s_ok" before the send, after that wait or after the
// tab was left belongs to something else and is ignored. A server error for
// it goes back to the root at once.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/ServerWait.h"

#include "foundation/util/GameObjectPool.h"
#include "menu/settings/SettingsSection.h"
#include "platform/core/Routine.h"

namespace Platform {
class Text;
}

namespace Korvane {

namespace Localization {
class LocalizedUIText;
}

class SettingsSectionSupportButton;
class SettingsSupportConfirmationScreen;
class SettingsSupportSendEmailScreen;
class SettingsSupportSendFreeFeedbackScreen;

class SettingsSupport : public SettingsSection {
public:
    enum class LineAction : int {
        GoToSection = 0,
        SendFreeFeedback = 1,
        SendCannedFeedback = 2,
        SendEmail = 3,
    };
    struct Section {
        int id = 0;
        std::string literal;
        std::vector<int> sectionLinesIds;
    };
    struct Line {
        int id = 0;
        std::string literal;
        LineAction action = LineAction::GoToSection;
        int section = 0;
        std::string feedbackType;
        std::string sendTextScreenMsg;
        std::string endScreenTitle;
        std::string endScreenMsg;
    };
    // The five parts, in the order of screenParts.
    enum class EScreenPart : int {
        NONE = -1,
        SECTIONS = 0,
        CONFIRMATION = 1,
        LOADING = 2,
        FREE_TEXT = 3,
        SEND_EMAIL = 4,
    };

    static constexpr float K_OK_WAIT_SECONDS = 15.0f;
    static constexpr std::string_view K_PLATFORM_NAME = "Android";
    static constexpr std::string_view K_SUPPORT_BUTTON_TEMPLATE = "Settings/SupportButton";

    std::map<int, Section> sectionsById;
    std::map<int, Line> linesById;
    bool hasData = false;
    std::vector<Platform::Ref<SettingsSectionSupportButton>> buttonsActive;
    Platform::Ref<Platform::Transform> backButton;
    Platform::Ref<Platform::Transform> sectionHolder;
    Platform::Ref<Platform::Transform> poolHolder;
    Platform::Ref<Localization::LocalizedUIText> sectionTitle;
    Platform::Ref<Platform::GameObject> sectionsScreen;
    Platform::Ref<Platform::GameObject> loadingScreen;
    Platform::Ref<SettingsSupportConfirmationScreen> confirmationScreen;
    Platform::Ref<SettingsSupportSendFreeFeedbackScreen> freeTextScreen;
    Platform::Ref<SettingsSupportSendEmailScreen> sendEmailScreen;
    Platform::Ref<Platform::Text> versionText;

    void ShowSection(int id);
    void ShowFirstSection() { ShowSection(0); }
    void ShowLoading() { ShowScreenPart(EScreenPart::LOADING); }
    void ShowFreeFeedbackScreen(const std::string& type, const std::string& literalFirstScreen,
                                const std::string& titleLiteralEndScreen,
                                const std::string& literalEndScreen);
    void ShowSendEmailScreen(const std::string& literalFirstScreen,
                             const std::string& titleLiteralEndScreen,
                             const std::string& literalEndScreen);
    void ShowConfirmationScreen(const std::string& titleLiteral, const std::string& literal);
    void ShowScreenPart(EScreenPart part);
    void ClearSection();
    void QueryData();
    void FillDataFromServer(const nlohmann::ordered_json& map);
    void SetVersionText();

    // Sends a feedback and shows the loading part; the confirmation with
    // these keys follows the server's "s_ok".
    void SendFeedback(const std::string& type, const std::string& text, const std::string& endTitle,
                      const std::string& endMessage);
    bool IsWaitingForOk() const { return m_okListener != 0; }
    EScreenPart ShownPart() const;

    static std::string VersionText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOk();
    void StopWaitingForOk();
    void OkTimedOut();

    std::unique_ptr<GameObjectPool<SettingsSectionSupportButton>> m_buttonsPool;
    std::vector<Platform::Ref<Platform::GameObject>> m_screenParts;
    int m_optionsListener = 0;
    int m_okListener = 0;
    std::string m_endTitle;
    std::string m_endMessage;
    // The feedback's wait: its end on the server's error, the time-out or
    // the tab's leaving.
    ServerWait m_feedbackWait{"support feedback"};
};

}  // namespace Korvane
