/*
 * Drives the support tab from a tree sent by the server. OnEnable listens for the options, then
 * shows the root section or asks for the tree; FillDataFromServer parses it into sections and
 * lines and shows section 0. ShowSection builds pooled buttons for a section's lines, and their
 * presses come back into the Show methods or SendFeedback. SendFeedback opens a timed wait that
 * ends through OnOk, a time-out, a server error or OnDisable. Awake has to run before these, as it
 * creates the pool, the list of parts and the wait's end handler.
 */
#include "menu/settings/SettingsSupport.h"

#include <charconv>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "menu/settings/SettingsSectionSupportButton.h"
#include "menu/settings/SettingsSupportScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* K_TAG = "SettingsSupport";

// The tree's numbers are integer texts; a number is taken too.
std::optional<int> Integer(const Json& map, const char* key) {
    if (!map.is_object())
        return std::nullopt;
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    const Json& value = *found;
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        // The range is checked before the cast: 3000000000 fits a long long but not an int, so it
        // gives no value instead of a wrapped one.
        if (n < INT32_MIN || n > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(n);
    }
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    int out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use, so the whole text must have been
    // consumed. "12" gives 12; "12a" stops after the 2 and is refused, and so is " 12", as leading
    // spaces are not skipped.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return out;
}

std::string Text(const Json& map, const char* key) {
    // A missing key or a value that is not a string gives an empty text, so one absent label does
    // not refuse the tree.
    if (!map.is_object())
        return "";
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string())
        return "";
    return found->get<std::string>();
}

const Json* List(const Json& map, const char* key) {
    if (!map.is_object())
        return nullptr;
    const auto found = map.find(key);
    // The pointer leads into map and is valid only as long as map is. A null makes
    // FillDataFromServer skip that list without refusing the tree.
    return found != map.end() && found->is_array() ? &*found : nullptr;
}

SettingsSupport::Line ReadLine(const Json& element, int id) {
    using Action = SettingsSupport::LineAction;
    SettingsSupport::Line line;
    line.id = id;
    line.literal = Text(element, "literal");
    const std::string action = Text(element, "action");
    if (action == "go_to_section") {
        line.action = Action::GoToSection;
        // A missing or unreadable section number leads to 0, the root.
        line.section = Integer(element, "section").value_or(0);
    } else if (action == "send_free_feedback" || action == "send_canned_feedback" ||
               action == "send_email") {
        line.action = action == "send_free_feedback"     ? Action::SendFreeFeedback
                      : action == "send_canned_feedback" ? Action::SendCannedFeedback
                                                         : Action::SendEmail;
        // Only the fields the action uses are read: a mail has no feedback type, and a canned
        // feedback has no screen to write on.
        if (line.action != Action::SendEmail)
            line.feedbackType = Text(element, "feedback_type");
        if (line.action != Action::SendCannedFeedback)
            line.sendTextScreenMsg = Text(element, "send_text_screen_msg");
        line.endScreenTitle = Text(element, "end_screen_title");
        line.endScreenMsg = Text(element, "end_screen_msg");
    } else {
        // An action this client does not know leads back to the root.
        line.action = Action::GoToSection;
        line.section = 0;
    }
    return line;
}

// The build's project version.
constexpr std::string_view K_APPLICATION_VERSION = KORVANE_APPLICATION_VERSION;

}  // namespace

std::string SettingsSupport::VersionText() {
    return std::string(K_PLATFORM_NAME) + " " + std::string(K_APPLICATION_VERSION) + " (" +
           std::to_string(Constants::GAME_VERSION) + ")";
}

void SettingsSupport::Awake() {
    m_feedbackWait.owner = Platform::Ref<Platform::Component>(*this);
    m_feedbackWait.timeoutSeconds = K_OK_WAIT_SECONDS;
    m_feedbackWait.onEnd = [this](ServerWait::EEnd end) {
        // Other ends need nothing here: OnOk and StopWaitingForOk carry on by themselves after
        // ending the wait.
        if (end == ServerWait::EEnd::TIMEOUT) {
            OkTimedOut();
        } else if (end == ServerWait::EEnd::ERROR) {
            // The server's box tells why; the root lets the player try again.
            StopWaitingForOk();
            ShowSection(0);
        }
    };
    m_buttonsPool = std::make_unique<GameObjectPool<SettingsSectionSupportButton>>(
        std::string(K_SUPPORT_BUTTON_TEMPLATE), 0, poolHolder.Get());
    // The order must match EScreenPart, because ShowScreenPart compares the index with the enum's
    // value: the loading screen sits at index 2, as LOADING does. A missing screen still takes a
    // slot with an empty Ref, so the parts after it keep their index.
    m_screenParts = {
        sectionsScreen,
        confirmationScreen
            ? Platform::Ref<Platform::GameObject>(confirmationScreen->GetGameObject())
            : Platform::Ref<Platform::GameObject>(),
        loadingScreen,
        freeTextScreen ? Platform::Ref<Platform::GameObject>(freeTextScreen->GetGameObject())
                       : Platform::Ref<Platform::GameObject>(),
        sendEmailScreen ? Platform::Ref<Platform::GameObject>(sendEmailScreen->GetGameObject())
                        : Platform::Ref<Platform::GameObject>()};
}

void SettingsSupport::OnEnable() {
    const Platform::Ref<SettingsSupport> self(*this);
    // Registered before QueryData runs below, so the listener is in place when the answer comes.
    m_optionsListener = CoreManager::OnSupportOptionsReceived.Add([self](const Json& map) {
        if (SettingsSupport* tab = self.Get())
            tab->FillDataFromServer(map);
    });
    SetVersionText();
    if (hasData)
        ShowSection(0);
    else
        QueryData();
}

void SettingsSupport::OnDisable() {
    CoreManager::OnSupportOptionsReceived.Remove(m_optionsListener);
    m_optionsListener = 0;
    // A feedback's answer that comes after the tab was left is not shown.
    StopWaitingForOk();
    ClearSection();
    // NONE is -1 and matches no index, so every part is hidden.
    ShowScreenPart(EScreenPart::NONE);
}

void SettingsSupport::SetVersionText() {
    if (Platform::Text* text = versionText.Get())
        text->SetText(VersionText());
}

void SettingsSupport::QueryData() {
    ShowScreenPart(EScreenPart::LOADING);
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetSupportOptions();
}

void SettingsSupport::FillDataFromServer(const Json& map) {
    sectionsById.clear();
    if (const Json* sections = List(map, "sections")) {
        for (const Json& element : *sections) {
            Section section;
            // A section without a readable id counts as 0, the root. When an id repeats, the later
            // section replaces the earlier one.
            section.id = Integer(element, "excel_id").value_or(0);
            section.literal = Text(element, "literal");
            sectionsById[section.id] = std::move(section);
        }
    }
    if (const Json* lines = List(map, "lines")) {
        for (const Json& element : *lines) {
            const std::optional<int> id = Integer(element, "excel_id");
            if (!id) {
                Platform::Log::Warning(K_TAG, "a support line without an integer id; tree refused");
                return;
            }
            linesById[*id] = ReadLine(element, *id);
        }
    }
    if (const Json* links = List(map, "sections_lines")) {
        for (const Json& element : *links) {
            const std::optional<int> section = Integer(element, "section_id");
            const std::optional<int> line = Integer(element, "line_id");
            // An unreadable section id and an unknown one both end up as end(), so the single test
            // below covers them. Sections must therefore be read before links.
            const auto target = section ? sectionsById.find(*section) : sectionsById.end();
            if (!line || target == sectionsById.end()) {
                Platform::Log::Warning(K_TAG, "a broken section link; tree refused");
                return;
            }
            // The order of the links is the order of the buttons. The line id is not looked up
            // here; ShowSection skips ids that have no line.
            target->second.sectionLinesIds.push_back(*line);
        }
    }
    // Set only after all three lists went through, as the early returns above leave before this
    // point. OnEnable relies on it to choose between showing the root and asking again.
    hasData = true;
    ShowSection(0);
}

void SettingsSupport::ShowScreenPart(EScreenPart part) {
    // Every part is set, not just the wanted one, so whichever was showing before is hidden in the
    // same pass.
    for (size_t i = 0; i < m_screenParts.size(); ++i)
        SetShown(m_screenParts[i], static_cast<int>(i) == static_cast<int>(part));
}

SettingsSupport::EScreenPart SettingsSupport::ShownPart() const {
    for (size_t i = 0; i < m_screenParts.size(); ++i)
        if (const Platform::GameObject* part = m_screenParts[i].Get())
            if (part->ActiveSelf())
                return static_cast<EScreenPart>(i);
    return EScreenPart::NONE;
}

void SettingsSupport::ClearSection() {
    // The buttons go back to the pool before the list is emptied, since the list is what tells
    // which ones are in use. The pool is null until Awake has run.
    if (m_buttonsPool)
        for (const auto& button : buttonsActive) m_buttonsPool->Release(button, poolHolder.Get());
    buttonsActive.clear();
}

void SettingsSupport::ShowSection(int id) {
    ClearSection();
    const auto found = sectionsById.find(id);
    if (found != sectionsById.end() && m_buttonsPool) {
        if (Localization::LocalizedUIText* title = sectionTitle.Get())
            title->SetValues(found->second.literal);
        for (int lineId : found->second.sectionLinesIds) {
            const auto line = linesById.find(lineId);
            if (line == linesById.end())
                continue;
            Platform::Ref<SettingsSectionSupportButton> button = m_buttonsPool->Get();
            if (!button)
                continue;
            button->SetValues(*this, line->second);
            // Lines are told apart by name (the control's paths, the UI dump).
            button->GetGameObject().SetName("Line" + std::to_string(lineId));
            Platform::Transform& transform = button->GetTransform();
            // A pooled button may come from poolHolder or an earlier section, so its parent,
            // position and scale are set afresh before it is activated.
            transform.SetParent(sectionHolder.Get(), false);
            transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
            transform.SetLocalScale({1.0f, 1.0f, 1.0f});
            button->GetGameObject().SetActive(true);
            buttonsActive.push_back(button);
        }
    }
    if (Platform::Transform* back = backButton.Get()) {
        // Done after the loop, once the buttons are attached, so that the back button comes last
        // among its siblings. The root has nowhere to go back to and hides it.
        back->SetAsLastSibling();
        back->GetGameObject().SetActive(id != 0);
    }
    ShowScreenPart(EScreenPart::SECTIONS);
}

void SettingsSupport::ShowFreeFeedbackScreen(const std::string& type,
                                             const std::string& literalFirstScreen,
                                             const std::string& titleLiteralEndScreen,
                                             const std::string& literalEndScreen) {
    if (SettingsSupportSendFreeFeedbackScreen* screen = freeTextScreen.Get()) {
        screen->settingsSectionSupport = Platform::Ref<SettingsSupport>(*this);
        screen->feedbackType = type;
        screen->nextScreenTitleLiteral = titleLiteralEndScreen;
        screen->nextScreenLiteral = literalEndScreen;
        // Emptied so that text from an earlier visit does not reappear.
        if (Platform::InputField* input = screen->inputField.Get())
            input->SetTextWithoutNotify("");
        if (Localization::LocalizedUIText* label = screen->localizedText.Get())
            label->SetValues(literalFirstScreen);
    }
    ShowScreenPart(EScreenPart::FREE_TEXT);
}

void SettingsSupport::ShowSendEmailScreen(const std::string& literalFirstScreen,
                                          const std::string& titleLiteralEndScreen,
                                          const std::string& literalEndScreen) {
    if (SettingsSupportSendEmailScreen* screen = sendEmailScreen.Get()) {
        screen->settingsSectionSupport = Platform::Ref<SettingsSupport>(*this);
        screen->nextScreenTitleLiteral = titleLiteralEndScreen;
        screen->nextScreenLiteral = literalEndScreen;
        if (Localization::LocalizedUIText* label = screen->localizedText.Get())
            label->SetValues(literalFirstScreen);
    }
    ShowScreenPart(EScreenPart::SEND_EMAIL);
}

void SettingsSupport::ShowConfirmationScreen(const std::string& titleLiteral,
                                             const std::string& literal) {
    if (SettingsSupportConfirmationScreen* screen = confirmationScreen.Get())
        screen->SetValues(titleLiteral, literal);
    ShowScreenPart(EScreenPart::CONFIRMATION);
}

void SettingsSupport::SendFeedback(const std::string& type, const std::string& text,
                                   const std::string& endTitle, const std::string& endMessage) {
    // Checked before anything changes, so without a hub the current screen stays and no wait is
    // opened.
    CoreManager* core = ExistingCoreManager();
    if (!core) {
        Platform::Log::Warning(K_TAG, "no protocol hub; the feedback was not sent");
        return;
    }
    // Any earlier wait is closed first. m_okListener holds a single id, so overwriting it would
    // leave the old listener registered with no way to remove it.
    StopWaitingForOk();
    m_endTitle = endTitle;
    m_endMessage = endMessage;
    const Platform::Ref<SettingsSupport> self(*this);
    m_okListener = CoreManager::OnOkReceived.Add([self] {
        if (SettingsSupport* tab = self.Get())
            tab->OnOk();
    });
    // The lambda borrows core, type and text by reference, so it is valid only while this call is
    // running.
    m_feedbackWait.Begin([&] {
        core->C_SendSupportFeedback(type, text);
        return true;
    });
    ShowScreenPart(EScreenPart::LOADING);
}

void SettingsSupport::StopWaitingForOk() {
    // Can be called with no wait open, as OnDisable and SendFeedback do without checking. Clearing
    // the id also makes IsWaitingForOk false.
    CoreManager::OnOkReceived.Remove(m_okListener);
    m_okListener = 0;
    if (m_feedbackWait.IsOpen())
        m_feedbackWait.Cancel();
}

void SettingsSupport::OnOk() {
    // Answer comes first, so the wait ends as answered and not through the Cancel in
    // StopWaitingForOk.
    m_feedbackWait.Answer();
    StopWaitingForOk();
    ShowConfirmationScreen(m_endTitle, m_endMessage);
}

void SettingsSupport::OkTimedOut() {
    Platform::Log::Warning(K_TAG, "no answer to the feedback");
    // Only the listener is dropped here, since this runs from the wait's own end handler. A late
    // "s_ok" then finds nothing to call.
    CoreManager::OnOkReceived.Remove(m_okListener);
    m_okListener = 0;
    // Back to the root, from where the player can try again.
    ShowSection(0);
    const auto localized = [](std::string_view key) {
        return Localization::LocalizationManager::GetLocalizedValue(key);
    };
    MessageBox::ShowMessageBox(localized("#ERROR"), localized("#server_no_answer"),
                               localized("#OK"), EColor::RED);
}

}  // namespace Korvane
