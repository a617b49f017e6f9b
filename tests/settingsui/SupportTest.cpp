// The support tab's tree and feedback, the support mail and the rating
// prompt.

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizedUIText.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "menu/settings/EmailSender.h"
#include "menu/settings/RateScreenUI.h"
#include "menu/settings/SettingsSectionSupportButton.h"
#include "menu/settings/SettingsSupport.h"
#include "menu/settings/SettingsSupportScreens.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "tests/settingsui/SettingsFixture.h"

namespace SettingsTest {
namespace {

using Part = SettingsSupport::EScreenPart;

// Root 0 with a way to section 3, a canned feedback and a free one; section
// 3 with a mail line.
Json Tree() {
    return {{"sections", Json::array({{{"excel_id", "0"}, {"literal", "#sup_title_root"}},
                                      {{"excel_id", "3"}, {"literal", "#sup_title_game"}}})},
            {"lines",
             Json::array({{{"excel_id", "1"},
                           {"literal", "#sup_line_game"},
                           {"action", "go_to_section"},
                           {"section", "3"}},
                          {{"excel_id", "2"},
                           {"literal", "#sup_line_like"},
                           {"action", "send_canned_feedback"},
                           {"feedback_type", "like"},
                           {"end_screen_title", "#sup_thanks_title"},
                           {"end_screen_msg", "#sup_thank_5_stars_review"}},
                          {{"excel_id", "4"},
                           {"literal", "#sup_line_idea"},
                           {"action", "send_free_feedback"},
                           {"feedback_type", "idea"},
                           {"send_text_screen_msg", "#sup_write_idea"},
                           {"end_screen_title", "#sup_thanks_title"},
                           {"end_screen_msg", "#sup_thanks_idea"}},
                          {{"excel_id", "5"},
                           {"literal", "#sup_line_mail"},
                           {"action", "send_email"},
                           {"send_text_screen_msg", "#sup_mail_info"},
                           {"end_screen_title", "#sup_thanks_title"},
                           {"end_screen_msg", "#sup_mail_sent"}},
                          {{"excel_id", "6"}, {"literal", "#sup_line_x"}, {"action", "dance"}}})},
            {"sections_lines", Json::array({{{"section_id", "0"}, {"line_id", "1"}},
                                            {{"section_id", "0"}, {"line_id", "2"}},
                                            {{"section_id", "0"}, {"line_id", "4"}},
                                            {{"section_id", "3"}, {"line_id", "5"}},
                                            {{"section_id", "3"}, {"line_id", "6"}}})}};
}

// Opening the tab without data sends a request and shows LOADING until the tree arrives, then
// SECTIONS. From there a line leads to another section, to a text or mail screen, or straight to a
// send. A sent feedback waits in LOADING for "s_ok" and then shows CONFIRMATION; a timeout or a
// refusal leads back to the root.
class SupportTab : public SettingsFixture {
protected:
    SettingsSupport& Support() { return Page<SettingsSupport>(); }
    // Leaves the tree undelivered, so a test can look at the loading state or send a broken tree
    // before calling SendTree.
    void OpenSupport() {
        Open();
        Tab(SettingsUI::K_SUPPORT_TAB);
    }
    void SendTree(const Json& tree = Tree()) {
        DeliverOne("s_update_support_options", {{"support_options", tree}});
    }
    // The shown lines' label keys, in order.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& b : Support().buttonsActive) out.push_back(b->line.literal);
        return out;
    }
    // Returns right after the click, because a click can change the section and rebuild
    // buttonsActive while the loop still walks it. A missing line is reported as a failure instead
    // of being passed over.
    void PressLine(const std::string& literal) {
        for (const auto& b : Support().buttonsActive)
            if (b->line.literal == literal) {
                b->Click();
                Step();
                return;
            }
        ADD_FAILURE() << "no line " << literal;
    }
    // Compares the key and not the shown text, so the checks don't depend on the language or its
    // wording.
    std::string ConfirmationText() {
        return Support().confirmationScreen->localizedText->localizationKey;
    }
    bool BackShown() { return Support().backButton->GetGameObject().ActiveSelf(); }
};

// The version the project itself declares to the build.
std::string ProjectVersion() {
    // Reads the number from the build file, so the expected label follows a version change without
    // an edit here.
    std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/CMakeLists.txt");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::smatch match;
    EXPECT_TRUE(
        std::regex_search(text, match, std::regex(R"(project\(korvane VERSION ([0-9.]+))")));
    // Group 1 holds just the digits and dots after "VERSION". When nothing matched, "none" keeps
    // the later comparison readable.
    return match.size() > 1 ? match[1].str() : std::string("none");
}

TEST_F(SupportTab, TheTreeIsAskedForOnceAndItsRootShown) {
    OpenSupport();
    EXPECT_EQ(Sent("c_get_support_options").size(), 1u);
    EXPECT_EQ(Support().ShownPart(), Part::LOADING);
    // The label joins the platform, the project version and, in brackets, the game version, the
    // same 30 that goes out with a feedback.
    EXPECT_EQ(Support().versionText->GetText(), "Android " + ProjectVersion() + " (30)");
    SendTree();
    EXPECT_EQ(Support().ShownPart(), Part::SECTIONS);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"#sup_line_game", "#sup_line_like", "#sup_line_idea"}));
    EXPECT_FALSE(BackShown());
    Tab(0);
    // Drops the first request from the record, so the check below sees only what coming back to
    // the tab sends: nothing, as the tree is already held.
    ClearSent();
    Tab(SettingsUI::K_SUPPORT_TAB);
    EXPECT_TRUE(Sent("c_get_support_options").empty());
    EXPECT_EQ(Support().ShownPart(), Part::SECTIONS);
}

TEST_F(SupportTab, ABrokenLinkLeavesTheLoadingAndTheTreeIsAskedForAgain) {
    OpenSupport();
    Json tree = Tree();
    // Section 9 doesn't exist. One such link refuses the whole tree, even though the other links
    // are sound, so no half-built list is shown.
    tree["sections_lines"].push_back({{"section_id", "9"}, {"line_id", "1"}});
    SendTree(tree);
    EXPECT_FALSE(Support().hasData);
    EXPECT_EQ(Support().ShownPart(), Part::LOADING);
    EXPECT_TRUE(Support().buttonsActive.empty());
    // hasData stayed false, so entering the tab again sends a new request, and a good tree is then
    // accepted as usual.
    Tab(0);
    ClearSent();
    Tab(SettingsUI::K_SUPPORT_TAB);
    EXPECT_EQ(Sent("c_get_support_options").size(), 1u);
    SendTree();
    EXPECT_TRUE(Support().hasData);
}

TEST_F(SupportTab, BrokenTreesAreRefused) {
    struct Case {
        const char* what;
        Json tree;
    };
    // Each case spoils one spot in an otherwise good tree, so a refusal can only come from that
    // spot.
    Json textLink = Tree();
    textLink["sections_lines"][1]["line_id"] = "two";
    Json lineWithoutId = Tree();
    lineWithoutId["lines"][0]["excel_id"] = "x";
    Json noSection = Tree();
    noSection["sections_lines"][0].erase("section_id");
    const Case cases[] = {{"a link to a line by text", textLink},
                          {"a line without an integer id", lineWithoutId},
                          {"a link without its section", noSection}};
    OpenSupport();
    // The cases share one opening: a refused tree leaves the tab in LOADING and still open to the
    // next one.
    for (const Case& c : cases) {
        SendTree(c.tree);
        EXPECT_FALSE(Support().hasData) << c.what;
        EXPECT_EQ(Support().ShownPart(), Part::LOADING) << c.what;
    }
}

TEST_F(SupportTab, JunkInTheTreeNeverBreaksTheTab) {
    struct Case {
        const char* what;
        Json tree;
        bool read;
    };
    Json numbers = Tree();
    numbers["sections"][0]["excel_id"] = 0;
    numbers["sections_lines"][0] = {{"section_id", 0}, {"line_id", 1}};
    Json huge = Tree();
    // Twenty digits exceed even an unsigned 64-bit integer, so the text is all digits and still
    // not a usable id. It has to be refused, not wrapped into some other id.
    huge["sections_lines"][0]["line_id"] = "99999999999999999999";
    Json notMaps = Tree();
    notMaps["sections"].push_back("x");
    notMaps["lines"].push_back(nullptr);
    // The level of the junk decides. A list of the wrong type counts as empty, so that tree is
    // read and simply has no lines. A wrong element inside a list, or a top level that is no map,
    // refuses the tree.
    const Case cases[] = {
        {"numbers instead of texts", numbers, true},
        {"a number too big for an id", huge, false},
        {"elements that are no maps", notMaps, false},
        {"no lists at all", {{"sections", 5}, {"lines", "x"}, {"sections_lines", nullptr}}, true},
        {"not a map", Json::array({1, 2}), false},
    };
    OpenSupport();
    for (const Case& c : cases) {
        // An accepted tree leaves hasData true, which the next case would inherit. Clearing it and
        // asking again starts each case from an unanswered request.
        Support().hasData = false;
        Support().QueryData();
        SendTree(c.tree);
        EXPECT_EQ(Support().hasData, c.read) << c.what;
        EXPECT_EQ(Support().ShownPart(), c.read ? Part::SECTIONS : Part::LOADING) << c.what;
    }
}

TEST_F(SupportTab, SectionsAreReplacedByIdAndTheBackButtonComesLastOutsideTheRoot) {
    OpenSupport();
    SendTree();
    PressLine("#sup_line_game");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"#sup_line_mail", "#sup_line_x"}));
    ASSERT_TRUE(BackShown());
    const auto& siblings = Support().sectionHolder->Children();
    // The back button lives in the same holder as the line buttons. It has to be moved behind them
    // whenever a section is filled, or the new lines would come after it.
    EXPECT_EQ(siblings.back(), Support().backButton.Get());
    // An unknown action goes back to the root.
    PressLine("#sup_line_x");
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_FALSE(BackShown());
    // A second tree replaces the sections but keeps lines it does not name.
    Json second = Tree();
    second["sections"] = Json::array({{{"excel_id", "0"}, {"literal", "#sup_title_game"}}});
    second["lines"] = Json::array();
    second["sections_lines"] = Json::array({{{"section_id", "0"}, {"line_id", "5"}}});
    SendTree(second);
    // The new root shows without a press or a change of tab: a tree that arrives while sections
    // are on screen redraws them.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"#sup_line_mail"}));
    EXPECT_EQ(Support().sectionTitle->localizationKey, "#sup_title_game");
}

TEST_F(SupportTab, ACannedFeedbackIsSentAtOnceAndConfirmedOnlyAfterOk) {
    OpenSupport();
    SendTree();
    // Comes before any feedback was sent, so it must not be kept as an answer to the later press,
    // which still has to wait in LOADING.
    DeliverOne("s_ok");
    PressLine("#sup_line_like");
    EXPECT_EQ(Sent("c_send_support_feedback"), (std::vector<Json>{{{"game_version", 30},
                                                                   {"platform", "android"},
                                                                   {"feedback_type", "like"},
                                                                   {"free_feedback", ""}}}));
    EXPECT_EQ(Support().ShownPart(), Part::LOADING);
    DeliverOne("s_ok");
    EXPECT_EQ(Support().ShownPart(), Part::CONFIRMATION);
    EXPECT_EQ(ConfirmationText(), "#sup_thank_5_stars_review");
    // The thanks for a like offers the rating button in place of OK. The mail confirmation further
    // down shows OK.
    EXPECT_TRUE(Support().confirmationScreen->rateButton->ActiveSelf());
    EXPECT_FALSE(Support().confirmationScreen->okButton->ActiveSelf());
    EXPECT_FALSE(Support().IsWaitingForOk());
}

TEST_F(SupportTab, OkCountsOnlyFromTheSendUntilTheWaitEndsOrTheTabIsLeft) {
    struct Case {
        const char* when;
        float wait;       // seconds after the send before "s_ok"
        bool leaveFirst;  // the tab is left before "s_ok"
        bool confirmed;
    };
    // The waits lie on both sides of K_OK_WAIT_SECONDS. Wait moves in half-second steps, so 14
    // seconds are 28 steps and 15.5 seconds are 31. Leaving the tab ends the wait long before the
    // time is up.
    const Case cases[] = {
        {"in time", 14.0f, false, true},
        {"after the wait", 15.5f, false, false},
        {"after leaving", 1.0f, true, false},
    };
    for (const Case& c : cases) {
        OpenSupport();
        // The tree survives Close, so only the first case has to deliver it; later ones open
        // straight on the sections.
        if (!Support().hasData)
            SendTree();
        PressLine("#sup_line_idea");
        ASSERT_EQ(Support().ShownPart(), Part::FREE_TEXT) << c.when;
        Support().freeTextScreen->inputField->SetText("more arenas");
        ClearSent();
        Support().freeTextScreen->OnButtonPress();
        Step();
        EXPECT_EQ(Sent("c_send_support_feedback"),
                  (std::vector<Json>{{{"game_version", 30},
                                      {"platform", "android"},
                                      {"feedback_type", "idea"},
                                      {"free_feedback", "more arenas"}}}))
            << c.when;
        Wait(c.wait);
        if (c.leaveFirst)
            Tab(0);
        // When the time runs out, the tab reports the missing answer and returns to the root by
        // itself. The box is closed here so that it doesn't stay open into the next case.
        if (c.wait > SettingsSupport::K_OK_WAIT_SECONDS) {
            EXPECT_EQ(MessageText(), Localized("#server_no_answer")) << c.when;
            EXPECT_EQ(Support().ShownPart(), Part::SECTIONS) << c.when;
            MessageBox::CloseMessageBox();
            Step();
        }
        // Sent in every case, also after the wait has ended: a late answer must change neither the
        // root nor a tab that was left, which stays at NONE.
        DeliverOne("s_ok");
        if (!c.leaveFirst)
            EXPECT_EQ(Support().ShownPart() == Part::CONFIRMATION, c.confirmed) << c.when;
        else
            EXPECT_EQ(Support().ShownPart(), Part::NONE) << c.when;
        EXPECT_FALSE(Support().IsWaitingForOk()) << c.when;
        Close();
    }
}

// A feedback the server refuses goes back to the root at once, where the
// player can try again; no box of a missing answer follows the server's.
TEST_F(SupportTab, ARefusedFeedbackGoesBackToTheRootAtOnce) {
    OpenSupport();
    SendTree();
    PressLine("#sup_line_like");
    ASSERT_EQ(Support().ShownPart(), Part::LOADING);
    // The refusal is a socket event of its own, not a subcommand in a numbered pack, so it
    // bypasses the fixture's Deliver.
    socket->Deliver("s_send_error",
                    Json::array({Json{{"message", "ERR_GENERIC"}, {"error_code", 1}}}));
    Step();
    EXPECT_EQ(Support().ShownPart(), Part::SECTIONS);
    EXPECT_FALSE(Support().IsWaitingForOk());
    MessageBox::CloseMessageBox();
    Step();
    // Runs past the full wait. If the refusal had left the timer going, its box would appear now;
    // the server's own box was closed above, so an empty text means no second one came.
    Wait(SettingsSupport::K_OK_WAIT_SECONDS + 1.0f);
    EXPECT_EQ(MessageText(), "");
    EXPECT_EQ(Support().ShownPart(), Part::SECTIONS);
}

TEST_F(SupportTab, TheMailLineConfirmsAndOpensTheSupportMail) {
    OpenSupport();
    SendTree();
    PressLine("#sup_line_game");
    PressLine("#sup_line_mail");
    EXPECT_EQ(Support().ShownPart(), Part::SEND_EMAIL);
    // A mail needs no answer from the server, so the confirmation follows at once without LOADING
    // in between.
    Support().sendEmailScreen->OnPressButton();
    Step();
    EXPECT_EQ(Support().ShownPart(), Part::CONFIRMATION);
    EXPECT_EQ(ConfirmationText(), "#sup_mail_sent");
    EXPECT_TRUE(Support().confirmationScreen->okButton->ActiveSelf());
    ASSERT_EQ(Platform::Application::OpenedUrls().size(), 1u);
    // rfind from position 0 can match only at the start, so this checks a prefix. The body after
    // it is compared in the SupportMail test.
    EXPECT_EQ(Platform::Application::OpenedUrls()[0].rfind("mailto:support@korvane.example?subject="
                                                           "Tharnite%20Support&body=",
                                                           0),
              0u);
}

TEST(EmailSender, SpacesAndLineBreaksArePercentEncodedNeverPlus) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping works on bytes: the two UTF-8 bytes of one accented letter become %C3%A9. In a
    // mailto address a plus is a literal plus and not a space, so a space must be %20 and a real
    // plus %2B. An unescaped & or = would end a field early.
    const Case cases[] = {
        {"A B", "A%20B"},           {"line\nbreak", "line%0Abreak"}, {"a+b", "a%2Bb"},
        {"x&y=z?", "x%26y%3Dz%3F"}, {"\xC3\xA9", "%C3%A9"},
    };
    for (const Case& c : cases) EXPECT_EQ(EmailSender::Escape(c.text), c.escaped) << c.text;
    const std::string address = EmailSender::MailAddress("A B", "one two\nthree");
    // Only the subject and body values are escaped; the ?, = and & that join the fields stay as
    // they are.
    EXPECT_EQ(address, "mailto:support@korvane.example?subject=A%20B&body=one%20two%0Athree");
    EXPECT_EQ(address.find('+'), std::string::npos);
}

class SupportMail : public SettingsFixture {};

TEST_F(SupportMail, TheBodyNamesTheAccountInOrder) {
    // Compared as one string, which fixes the labels, their order and the lack of a line break at
    // the end. The name and ids are those set on the player in the fixture's SetUp.
    EXPECT_EQ(EmailSender::Body(),
              "Character Name: Brakka#1234\nCharacter id: C-42\nUser id: U-7\nGame Version: "
              "30\nPlatform: Android\nStore: google_play");
    Open();
    Settings().OnSupportButtonPressed();
    ASSERT_EQ(Platform::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Platform::Application::OpenedUrls()[0],
              EmailSender::MailAddress("Tharnite Support", EmailSender::Body()));
}

class RatingPrompt : public SettingsFixture {
protected:
    // The menu decides on the prompt in its start; the tests decide after it.
    void SetUp() override {
        SettingsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Runs until the menu has started, so its own decision on the prompt is over before a test
        // makes one. The limit of 600 steps turns a menu that never starts into a failed ASSERT
        // instead of an endless loop.
        for (int i = 0; i < 600 && !menu->IsStarted(); ++i) Step();
        ASSERT_TRUE(menu->IsStarted());
    }
    RateScreenUI& Rate() { return *menu->m_rateScreenUI; }
    bool Shown() { return Rate().GetGameObject().ActiveSelf(); }
};

TEST_F(RatingPrompt, ShowsAfterMoreThanFiveWonFightsWhenNotRated) {
    struct Case {
        int fights;
        bool rated;
        bool shown;
    };
    // The limit is strict: 5 fights don't show the prompt, 6 do. A player who has rated isn't
    // asked, even with 6.
    const Case cases[] = {{5, false, false}, {6, false, true}, {6, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        GameState::SetFightsPlayedForRating(c.fights);
        GameState::SetHasUserRatedApp(c.rated);
        Rate().ShowRatingIfNeeded();
        Step();
        EXPECT_EQ(Shown(), c.shown) << c.fights << (c.rated ? " rated" : "");
        // An open prompt would carry over to the next case, where it is expected to be hidden. A
        // fresh prompt starts on the info panel with the rate panel off.
        if (Shown()) {
            EXPECT_TRUE(Rate().m_infoPanel->ActiveSelf());
            EXPECT_FALSE(Rate().m_ratePanel->ActiveSelf());
            Rate().ShowCanvas(false);
            Step();
        }
    }
}

TEST_F(RatingPrompt, NoOpensTheSettingsOnSupportOnceAndTellsTheServer) {
    GameState::SetFightsPlayedForRating(6);
    Rate().ShowRatingIfNeeded();
    Step();
    Rate().OnNoButtonClick();
    Step();
    EXPECT_FALSE(Shown());
    // A No is reported with has_user_rated_app set to true, although no rating was given.
    EXPECT_EQ(Sent("c_user_rate_app"), (std::vector<Json>{{{"has_user_rated_app", true}}}));
    auto support = Platform::GameObject::Find("SettingsCanvas/Pages/Support");
    ASSERT_TRUE(support);
    EXPECT_TRUE(support->ActiveInHierarchy());
    // The prompt uses the one-time switch to Support, so the next ordinary opening is back on
    // General.
    Close();
    Open();
    EXPECT_TRUE(Platform::GameObject::Find("SettingsCanvas/Pages/General")->ActiveInHierarchy());
}

TEST_F(RatingPrompt, LaterStartsTheCountAgainAndRateOpensTheStore) {
    GameState::SetFightsPlayedForRating(9);
    Rate().ShowRatingIfNeeded();
    Step();
    Rate().OnLaterButtonClick();
    Step();
    EXPECT_FALSE(Shown());
    // Later puts the count back to 0 and sends nothing, so more than five won fights are needed
    // before the prompt shows again.
    EXPECT_EQ(GameState::GetFightsPlayedForRating(), 0);
    EXPECT_TRUE(Sent("c_user_rate_app").empty());

    // The reset above would keep the prompt hidden, so the count is raised over the limit again.
    GameState::SetFightsPlayedForRating(6);
    Rate().ShowRatingIfNeeded();
    Step();
    // Yes only swaps the info panel for the rate panel; the prompt stays open until RateApp closes
    // it and opens the store page.
    Rate().OnYesButtonClick();
    EXPECT_FALSE(Rate().m_infoPanel->ActiveSelf());
    EXPECT_TRUE(Rate().m_ratePanel->ActiveSelf());
    Rate().RateApp();
    Step();
    EXPECT_FALSE(Shown());
    // Counts over both halves of the test, as nothing was cleared in between: Later added no
    // command, so the one here belongs to the rating.
    EXPECT_EQ(Sent("c_user_rate_app").size(), 1u);
    ASSERT_EQ(Platform::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Platform::Application::OpenedUrls()[0], Constants::STORE_GOOGLE_PLAY_LINK);
}

}  // namespace
}  // namespace SettingsTest
