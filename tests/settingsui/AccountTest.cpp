// The Account tab, the name-change pop-up and the language buttons.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "connection/ConnectionManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/util/TextColorUtils.h"
#include "foundation/util/Utils.h"
#include "menu/settings/ChangeNameUI.h"
#include "menu/settings/LanguageButton.h"
#include "menu/settings/SettingsSectionAccount.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tests/settingsui/SettingsFixture.h"

namespace SettingsTest {
namespace {

constexpr int K_ACCOUNT_TAB = 2;
constexpr int K_LANGUAGE_TAB = 3;

class AccountTab : public SettingsFixture {
protected:
    void BeforeBuild() override { ConnectionManager::email = "old@example.test"; }
    // The email is static and outlives the screen, so without this the next test would start with
    // the address left by this one.
    void TearDown() override {
        ConnectionManager::email.clear();
        SettingsFixture::TearDown();
    }
    SettingsSectionAccount& Account() { return *Settings().settingsAccount; }
    void OpenAccount() {
        Open();
        Tab(K_ACCOUNT_TAB);
    }
    // Presses the change button before typing, so a test can call it again after a send has put
    // the current address back on show.
    void TypeEmail(const std::string& email) {
        Account().OnChangeEmailButtonPressed();
        Account().m_emailInput->SetText(email);
        Step();
    }
    std::string Info() { return Account().m_infoText->GetText(); }
    // The colour comes from the GradientColor component beside the text, so tests compare it with
    // the first colour of a gradient and not with the text's own colour.
    glm::vec4 InfoColor() {
        return Account().m_infoText->GetGameObject().GetComponent<GradientColor>()->GetFirstColor();
    }
};

TEST_F(AccountTab, ShowsTheNameIdAndCurrentEmail) {
    OpenAccount();
    EXPECT_EQ(Account().m_nameText->GetText(), Utils::GetNameWithCodeColor("Brakka#1234"));
    EXPECT_EQ(Account().m_idText->GetText(), "C-42");
    // Exactly one of the two email parts is shown: the current address when one is known, the
    // entry for a new one otherwise.
    EXPECT_TRUE(Account().m_currentEmail->ActiveSelf());
    EXPECT_FALSE(Account().m_newEmail->ActiveSelf());
    EXPECT_EQ(Account().m_currentEmailText->GetText(), "old@example.test");
    Account().CopyIdToClipboard();
    EXPECT_EQ(Platform::Application::ClipboardText(), "C-42");
}

TEST_F(AccountTab, TheCurrentEmailSendsNothingAndANewOneAsksForVerification) {
    OpenAccount();
    TypeEmail("old@example.test");
    Account().OnSendButtonPressed();
    // Sending the address already in use is dropped without a message, and the tab goes back to
    // showing it.
    EXPECT_TRUE(Sent("c_send_verification_email").empty());
    EXPECT_TRUE(Account().m_currentEmail->ActiveSelf());
    TypeEmail("new@example.test");
    EXPECT_TRUE(Account().m_saveButton->IsInteractable());
    Account().OnSendButtonPressed();
    // Comparing the whole list also proves that the first attempt added nothing later.
    EXPECT_EQ(Sent("c_send_verification_email"),
              (std::vector<Json>{{{"email", "new@example.test"}}}));
    TypeEmail("");
    EXPECT_FALSE(Account().m_saveButton->IsInteractable());
}

TEST_F(AccountTab, OnlyARealAnswerCountsAsASentMail) {
    const auto red = TextColorUtils::GetGradientColors(EColor::RED)->first;
    struct Case {
        std::optional<std::string> response;  // nullopt: the key is absent
        bool sent;
        std::string info;
    };
    // Known error keys are shown as their own text. An absent or empty answer and the unknown
    // "#ERR_X" all fall back to the generic error, so a missing answer can never pass for success.
    const Case cases[] = {
        {std::nullopt, false, Localized("#ERR_GENERIC")},
        {"", false, Localized("#ERR_GENERIC")},
        {"#ERR_EMAIL_ALREADY_IN_USE", false, Localized("#ERR_EMAIL_ALREADY_IN_USE")},
        {"#ERR_EMAIL_NOT_VALID", false, Localized("#ERR_EMAIL_NOT_VALID")},
        {"#ERR_X", false, Localized("#ERR_GENERIC")},
        {"sent", true, Localized("#check_email_verification")},
    };
    OpenAccount();
    for (const Case& c : cases) {
        const std::string label = c.response ? "\"" + *c.response + "\"" : "absent";
        TypeEmail("new@example.test");
        Json payload = Json::object();
        // For nullopt the key is left out altogether, which is a different payload from one with
        // an empty string.
        if (c.response)
            payload["response_type"] = *c.response;
        DeliverOne("s_update_verification_email", payload);
        EXPECT_EQ(Info(), c.info) << label;
        if (c.sent) {
            EXPECT_EQ(MessageText(), Localized("#email_verification_sent")) << label;
            EXPECT_NE(InfoColor(), red) << label;
            // Failed rows expect no message box, so a row placed after a successful one needs this
            // box closed first.
            MessageBox::CloseMessageBox();
            Step();
        } else {
            // A failure shows only in the red info text and opens no box.
            EXPECT_EQ(MessageText(), "") << label;
            EXPECT_EQ(InfoColor(), red) << label;
        }
    }
}

TEST_F(AccountTab, TheServersNewEmailShowsAsCurrent) {
    // Undoes the address set in BeforeBuild before the tab opens, so the tab starts on the entry
    // for a new one.
    ConnectionManager::email.clear();
    OpenAccount();
    EXPECT_TRUE(Account().m_newEmail->ActiveSelf());
    DeliverOne("s_update_email", {{"email", "fresh@example.test"}});
    EXPECT_TRUE(Account().m_currentEmail->ActiveSelf());
    EXPECT_EQ(Account().m_currentEmailText->GetText(), "fresh@example.test");
    EXPECT_EQ(Info(), Localized("#UPDATED_EMAIL"));
}

TEST_F(AccountTab, LogoutNeedsTwoYes) {
    OpenAccount();
    // Round 0 says no to the first question; round 1 says yes to the first and no to the second.
    // Neither may start the logout or send anything.
    for (int noAt = 0; noAt < 2; ++noAt) {
        Account().OnLogoutButtonPressed();
        if (noAt == 1)
            Answer(true);
        Answer(false);
        EXPECT_FALSE(manager->IsLogoutPending()) << "no at " << noAt;
        EXPECT_TRUE(Sent("c_delete_device_info").empty()) << "no at " << noAt;
    }
    Account().OnLogoutButtonPressed();
    // The yes given in the last refused round does not carry over: a new press starts again at the
    // first question.
    EXPECT_EQ(YesNoQuestion(), Localized("#logout_confirmation"));
    Answer(true);
    EXPECT_EQ(YesNoQuestion(), Localized("#logout_second_confirmation"));
    Answer(true);
    EXPECT_TRUE(manager->IsLogoutPending());
}

TEST_F(AccountTab, DeletionNeedsThreeYesWithLocalizedTexts) {
    OpenAccount();
    for (int noAt = 1; noAt <= 3; ++noAt) {
        Account().TryDeleteAccount();
        // Says yes to the questions before the one to be refused. With noAt 3 that is two times
        // yes, then the third question is checked and answered with no.
        for (int step = 1; step < noAt; ++step) Answer(true);
        EXPECT_EQ(YesNoQuestion(), Localized("#delete_account_question_" + std::to_string(noAt)));
        // The check before this would also hold if both sides were the bare key, so this one
        // demands a real text.
        EXPECT_NE(YesNoQuestion(), "#delete_account_question_" + std::to_string(noAt));
        Answer(false);
        EXPECT_TRUE(Sent("c_delete_account").empty()) << "no at " << noAt;
    }
    Account().TryDeleteAccount();
    for (int step = 1; step <= 3; ++step) Answer(true);
    EXPECT_EQ(Sent("c_delete_account"), (std::vector<Json>{Json::object()}));
    // The third yes only sends the request and covers the screen. The logout begins with the
    // server's answer, not with the player's.
    EXPECT_TRUE(OverlayShown());
    DeliverOne("s_delete_account");
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(manager->IsLogoutPending());
}

TEST_F(AccountTab, ADeletionWithoutAnswerGivesTheScreenBackAndALateAnswerStillApplies) {
    OpenAccount();
    Account().TryDeleteAccount();
    for (int step = 1; step <= 3; ++step) Answer(true);
    // The two waits put the limit between 19 and 20.5 seconds: the overlay must still be there
    // after the first and gone after the second.
    Wait(19.0f);
    EXPECT_TRUE(OverlayShown());
    Wait(1.5f);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(MessageText(), Localized("#server_no_answer"));
    // Giving the screen back does not withdraw the request. The server may have deleted the
    // account all the same, so its late answer must still log the player out.
    DeliverOne("s_delete_account");
    EXPECT_TRUE(manager->IsLogoutPending());
}

class NameChange : public SettingsFixture {
protected:
    // Small fixed limits, so that the expected texts below can be worked out by hand.
    void BeforeBuild() override {
        GlobalInfo::GetInstance().MaxCharacterNameLimit = 8;
        GlobalInfo::GetInstance().NotValidNameCharacters = "<>#@";
    }
    ChangeNameUI& Popup() { return *SceneReferences::Instance()->changeNameUI; }
    Platform::InputField& Input() { return *Popup().m_nameInput; }
    void ShowPopup() {
        Popup().Show();
        Step();
    }
    // Takes a petition up to the point where it has been sent: the name goes out only after the
    // confirmation is answered with yes.
    void Request(const std::string& name) {
        ShowPopup();
        Input().SetText(name);
        Popup().SendChangeName();
        Step();
        Answer(true);
    }
};

TEST_F(NameChange, ForbiddenCharactersNeverEnterTheInputTypedOrPasted) {
    ShowPopup();
    EXPECT_FALSE(Popup().sendButton->IsInteractable());
    Input().Type("a<b#c");
    EXPECT_EQ(Input().GetText(), "abc");
    EXPECT_TRUE(Popup().sendButton->IsInteractable());
    // A paste: the field cuts it to the limit, then the forbidden ones go.
    Input().SetText("x@y>zlonger-than-eight");
    // The cut to 8 characters gives "x@y>zlon", and dropping "@" and ">" leaves these six.
    // Filtering before cutting would give "xyzlonge" instead, so the order of the two steps shows
    // in the result.
    EXPECT_EQ(Input().GetText(), "xyzlon");
    Input().SetText("#@<>");
    EXPECT_EQ(Input().GetText(), "");
    // The send button follows the filtered text: four forbidden characters leave nothing to send.
    EXPECT_FALSE(Popup().sendButton->IsInteractable());
}

TEST_F(NameChange, TheCurrentNameIsRefusedHere) {
    ShowPopup();
    Input().SetText("Brakka");
    // This is the name that SendChangeName compares the input with.
    CharacterManager::Player.NameVisible = "Brakka";
    Popup().SendChangeName();
    Step();
    EXPECT_EQ(MessageText(), Localized("#choose_different_name"));
    // The refusal comes before the confirmation question, so there is nothing to answer and
    // nothing is sent.
    EXPECT_FALSE(YesNoShown());
    EXPECT_TRUE(Sent("c_change_name_petition").empty());
}

TEST_F(NameChange, ATakenNameGivesTheInputBackAndAFreeOneClosesThePopup) {
    Request("Taken");
    EXPECT_EQ(Sent("c_change_name_petition"), (std::vector<Json>{{{"name_visible", "Taken"}}}));
    EXPECT_TRUE(OverlayShown());
    // The input is locked while the petition waits, so the name cannot change under the answer.
    EXPECT_FALSE(Input().IsInteractable());
    DeliverOne("s_update_change_name_petition", {{"success", false}});
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Input().IsInteractable());
    EXPECT_TRUE(Popup().errorNameTakenMessage->ActiveSelf());
    EXPECT_TRUE(Popup().sendButton->GetGameObject().ActiveSelf());
    // The popup stayed open after the refusal, so the second try types and sends without showing
    // it again.
    Input().SetText("Free");
    Popup().SendChangeName();
    Step();
    Answer(true);
    DeliverOne("s_update_change_name_petition", {{"success", true}});
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Popup().GetGameObject().ActiveSelf());
}

TEST_F(NameChange, APetitionWithoutAnswerGivesTheInputBackAfterTwentySeconds) {
    Request("Slow");
    Wait(19.0f);
    EXPECT_TRUE(OverlayShown());
    Wait(1.5f);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Input().IsInteractable());
    EXPECT_EQ(MessageText(), Localized("#server_no_answer"));
    MessageBox::CloseMessageBox();
    Step();
    // A success that arrives after the wait has run out still closes the popup.
    DeliverOne("s_update_change_name_petition", {{"success", true}});
    EXPECT_FALSE(Popup().GetGameObject().ActiveSelf());
}

// A petition the server refuses gives the input back at once, under the
// server's error alone; a popup closed while it waits leaves no overlay.
TEST_F(NameChange, ARefusedPetitionGivesTheInputBackAtOnceAndAClosedPopupLeavesNoOverlay) {
    Request("Refused");
    ASSERT_TRUE(OverlayShown());
    // The refusal comes as the server's general error message, not as an answer to the petition,
    // and must end the wait all the same.
    socket->Deliver("s_send_error",
                    Json::array({Json{{"message", "ERR_GENERIC"}, {"error_code", 1}}}));
    Step();
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Input().IsInteractable());
    EXPECT_TRUE(Popup().sendButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Popup().loading->ActiveSelf());
    // Closes the server's error box, so that any box found after the wait below would be a second
    // one.
    MessageBox::CloseMessageBox();
    Step();
    // Waits past the full limit to show that the refusal also ended the timer, which would
    // otherwise report a missing answer.
    Wait(ChangeNameUI::K_ANSWER_WAIT_SECONDS + 1.0f);
    EXPECT_EQ(MessageText(), "") << "no second box for the same petition";

    Request("Closed");
    ASSERT_TRUE(OverlayShown());
    // Hides the popup while its petition is still unanswered. The overlay covers the whole screen,
    // so if it stayed the player would be locked out.
    Popup().GetGameObject().SetActive(false);
    Step();
    EXPECT_FALSE(OverlayShown());
    Wait(ChangeNameUI::K_ANSWER_WAIT_SECONDS + 1.0f);
    EXPECT_EQ(MessageText(), "");
}

class LanguageTab : public SettingsFixture {};

TEST_F(LanguageTab, AButtonSwitchesTextsSavesSendsAndKeepsTheChatChannel) {
    // The starting channel is checked first, because the test ends by showing that the switch to
    // Spanish left it alone.
    ASSERT_EQ(GameState::GetLanguageChatChannelId(), "english");
    Open();
    Tab(K_LANGUAGE_TAB);
    auto spanish = Platform::GameObject::Find("SettingsCanvas/Pages/Language/Spanish")
                       ->GetComponent<LanguageButton>();
    EXPECT_EQ(spanish->m_text->GetText(), Localization::LocalizationManager::GetLanguageDisplayName(
                                              Localization::Language::Spanish));
    spanish->OnClick();
    Step();
    EXPECT_EQ(Localization::LocalizationManager::GetCurrentLanguage(),
              Localization::Language::Spanish);
    EXPECT_EQ(GameState::GetLanguage(), Localization::Language::Spanish);
    // The server is told the language as a number, which is 1 for Spanish.
    EXPECT_EQ(Sent("c_set_language"), (std::vector<Json>{{{"language", 1}}}));
    EXPECT_EQ(GameState::GetLanguageChatChannelId(), "english");
    // Compared with the literal Spanish text, since comparing two localized texts would also pass
    // if the table had not switched.
    EXPECT_EQ(Localized("#delete_account"), "Eliminar cuenta");
}

}  // namespace
}  // namespace SettingsTest
