// The server error path: "s_send_error" through the socket layer to the
// error box, the folding of the internal-failure keys, the error code and
// the messages that forget the stored account, and the restart through the
// "connection" scene from the box's button.

#include <string>

#include <gmock/gmock.h>

#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/CredentialStore.h"
#include "platform/ui/UITree.h"
#include "tests/errors/ErrorsFixture.h"

namespace ErrorsTest {
namespace {

using Korvane::GameState;
using Korvane::Localization::LocalizationManager;
using Platform::UITree::Click;
using Platform::UITree::ReadText;

// Tree path used both to read the label and to press the button, so the two checks are about the
// same control.
constexpr const char* K_BUTTON = "MessageBox/Box/Button";

// One row of the table: the map the server sends and what must follow from it. The two forgotten
// flags name different moments, and the test joins them with "or" for its checks after the press.
struct ErrorCase {
    const char* name;
    // Kept as raw JSON text and parsed in the test, so that a row can leave out a field or give it
    // null or a wrong type.
    const char* map;
    // The localization key whose text the box shows.
    const char* shownKey;
    // In the table "BLUE" goes with the rows that restart and "WHITE" with the rows whose button
    // just closes the box.
    const char* color;
    // The button restarts through "connection".
    bool restarts;
    // The stored account is gone as soon as the error arrives...
    bool forgottenAtOnce;
    // ... or once the button was pressed.
    bool forgottenAfterPress;
};

class ServerErrorCases : public ErrorsFixture, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // The socket must be connected before the test can deliver through it. The account is saved as
    // well as set, so that its later absence on the disk shows a deletion and not that it was
    // never written.
    void SetUp() override {
        ErrorsFixture::SetUp();
        Connect();
        GameState::SetUserId("u-501");
        GameState::SetUserPassword("pw-501");
        GameState::SaveState();
    }

    // Takes the color from the newest "dialog_shown" trace line. With no such line, or no color in
    // it, a marker text comes back, so the comparison fails with a readable value instead of an
    // exception.
    static std::string ColorOfLastBox(const Platform::TraceCapture& trace) {
        auto lines = trace.Lines("dialog_shown");
        if (lines.empty())
            return "<no box>";
        return Json::parse(lines.back()).value("color", "<none>");
    }
    // A user id a new process would read from the disk.
    bool StoredOnDisk() const {
        // A second store opened on the same file sees what was written, not what GameState still
        // holds in memory.
        Platform::KeyValueStore disk;
        disk.Open(DataDir() / Platform::KeyValueStore::kFileName);
        // The id is kept in protected form. A missing entry, one that cannot be unprotected and
        // one that unprotects to an empty text all count as not stored.
        auto plain = Platform::CredentialStore::Unprotect("user_id", disk.GetString("user_id", ""));
        return plain && !plain->empty();
    }
};

// Follows one error in order: delivery, the box and what is forgotten at once, a wait without a
// press, then the press with its forgetting and its restart. The checks on both sides of the press
// are what tell the two kinds of forgetting apart.
TEST_P(ServerErrorCases, ShowsTheBoxAndHandlesAccountAndRestart) {
    const ErrorCase& c = GetParam();
    // The waiting display is put up first, so that finding it inactive later proves that the error
    // took it down.
    Korvane::WaitingUI::GetInstance()->ShowWaitingUI(true);
    Platform::TraceCapture trace;

    Socket().Deliver("s_send_error", Json::parse(c.map));

    EXPECT_FALSE(Korvane::WaitingUI::GetInstance()->IsActive());
    // Ends the test here when there is no box, as the reads and the press below need one.
    ASSERT_TRUE(Korvane::Utils::m_box);
    EXPECT_EQ(ReadText("MessageBox/Box/Title"), LocalizationManager::GetLocalizedValue("#ERROR"));
    EXPECT_EQ(ReadText("MessageBox/Box/Text"), LocalizationManager::GetLocalizedValue(c.shownKey));
    EXPECT_EQ(ReadText(K_BUTTON), LocalizationManager::GetLocalizedValue("#OK"));
    EXPECT_EQ(ColorOfLastBox(trace), c.color);
    // Checked before the press. A wrong password with a restart must still have its account here
    // and lose it at the click, while error code 21 must have cleared it already.
    EXPECT_EQ(GameState::GetUserId().empty(), c.forgottenAtOnce);
    EXPECT_EQ(GameState::GetUserPassword().empty(), c.forgottenAtOnce);
    if (c.forgottenAtOnce) {
        EXPECT_FALSE(StoredOnDisk());
    }
    // The box does not hold the protocol up: nothing restarts before the press.
    Advance(2.0);
    EXPECT_EQ(connectionLoads, 0);

    ASSERT_TRUE(Click(K_BUTTON));
    // Either flag leaves the account gone from now on. With both false, memory and disk must still
    // hold it after the press.
    const bool forgotten = c.forgottenAtOnce || c.forgottenAfterPress;
    EXPECT_EQ(GameState::GetUserId().empty(), forgotten);
    EXPECT_EQ(GameState::GetUserPassword().empty(), forgotten);
    EXPECT_EQ(StoredOnDisk(), !forgotten);
    // The loads are counted after a further six seconds, so that a restart that takes time is seen
    // and a second one would break the expected count of 1.
    Advance(6.0);
    EXPECT_EQ(connectionLoads, c.restarts ? 1 : 0);
    EXPECT_FALSE(Korvane::MessageBox::s_isMessageBoxActive);
}

// The rows vary the message, the error code and the restart flag. The leading "#" matters:
// "#ERR_CHARACTER_NOT_FOUND" folds into the generic text and keeps the account, while
// "ERR_CHARACTER_NOT_FOUND" shows its own text and forgets on the press. Such a message forgets
// only together with a restart, whereas code 21, as a number or as text, forgets without one. A
// restart flag that is missing or unreadable counts as false. Row names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerErrorCases,
    ::testing::Values(
        ErrorCase{"NegativeGoldFoldsIntoGenericAndOnlyCloses",
                  R"({"message": "#ERR_NEGATIVE_GOLD", "must_reboot": false})", "#ERR_GENERIC",
                  "WHITE", false, false, false},
        ErrorCase{"WrongPasswordForgetsTheAccountAndRestarts",
                  R"({"message": "ERR_WRONG_PASSWORD", "must_reboot": true})",
                  "#ERR_WRONG_PASSWORD", "BLUE", true, false, true},
        ErrorCase{"FoldedCharacterNotFoundRestartsButKeepsTheAccount",
                  R"({"message": "#ERR_CHARACTER_NOT_FOUND", "must_reboot": true})", "#ERR_GENERIC",
                  "BLUE", true, false, false},
        ErrorCase{"Code21ForgetsAtOnceWithoutRestart",
                  R"({"message": "#ERR_GENERIC", "error_code": 21, "must_reboot": false})",
                  "#ERR_GENERIC", "WHITE", false, true, false},
        ErrorCase{"Code21AsTextWithRestart",
                  R"({"message": "#ERR_USER_SAVE", "error_code": "21", "must_reboot": "True"})",
                  "#ERR_GENERIC", "BLUE", true, true, false},
        ErrorCase{"NoErrorCodeHandlesAsNone",
                  R"({"message": "#ERR_GENERIC", "must_reboot": false})", "#ERR_GENERIC", "WHITE",
                  false, false, false},
        ErrorCase{"OtherCodesChangeNothing",
                  R"({"message": "#ERR_ITEM_NOT_FOUND", "error_code": 22, "must_reboot": true})",
                  "#ERR_GENERIC", "BLUE", true, false, false},
        ErrorCase{"UserNotFoundForgets",
                  R"({"message": "ERR_USER_NOT_FOUND", "must_reboot": true})",
                  "#ERR_USER_NOT_FOUND", "BLUE", true, false, true},
        ErrorCase{"CharacterNotFoundForUserForgets",
                  R"({"message": "ERR_CHARACTER_NOT_FOUND_FOR_USER", "must_reboot": true})",
                  "#ERR_CHARACTER_NOT_FOUND_FOR_USER", "BLUE", true, false, true},
        ErrorCase{"UnfoldedCharacterNotFoundForgets",
                  R"({"message": "ERR_CHARACTER_NOT_FOUND", "must_reboot": true})",
                  "#ERR_CHARACTER_NOT_FOUND", "BLUE", true, false, true},
        ErrorCase{"ForgettingMessageWithoutRebootOnlyCloses",
                  R"({"message": "ERR_WRONG_PASSWORD", "must_reboot": false})",
                  "#ERR_WRONG_PASSWORD", "WHITE", false, false, false},
        ErrorCase{"UnreadableRebootFlagDoesNotRestart",
                  R"({"message": "#ERR_GENERIC", "must_reboot": "maybe"})", "#ERR_GENERIC", "WHITE",
                  false, false, false},
        ErrorCase{"MissingRebootFlagDoesNotRestart", R"({"message": "#ERR_GENERIC"})",
                  "#ERR_GENERIC", "WHITE", false, false, false},
        ErrorCase{"MissingMessageShowsTheGenericError",
                  R"({"must_reboot": false, "error_code": null})", "#ERR_GENERIC", "WHITE", false,
                  false, false},
        ErrorCase{"MessageOfTheWrongTypeShowsTheGenericError",
                  R"({"message": {"key": "#ERR_USER_SAVE"}, "must_reboot": false})", "#ERR_GENERIC",
                  "WHITE", false, false, false}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Has no connection or saved account of its own, unlike the table's fixture. A test that uses the
// socket calls Connect first.
class ServerErrorTest : public ErrorsFixture {};

// The folding compares the whole key exactly, and a key outside the list comes back unchanged.
TEST_F(ServerErrorTest, FoldsExactlyTheEightInternalFailures) {
    for (const char* key : {"#ERR_USER_SAVE", "#ERR_CHARACTER_SAVE", "#ERR_ITEM_NOT_FOUND",
                            "#ERR_CREATING_CHARACTER", "#ERR_CREATING_USER", "#ERR_ENEMY_NOT_FOUND",
                            "#ERR_CHARACTER_NOT_FOUND", "#ERR_NEGATIVE_GOLD"}) {
        EXPECT_EQ(Korvane::Utils::ParseError(key), "#ERR_GENERIC") << key;
    }
    // Near misses of a folded key: without the "#", in lower case and with a trailing space. The
    // empty key and two ordinary ones must pass through as well.
    for (const char* key : {"#ERR_WRONG_PASSWORD", "ERR_NEGATIVE_GOLD", "#err_negative_gold",
                            "#ERR_NEGATIVE_GOLD ", "", "#ERR_EMAIL_NOT_VALID"}) {
        EXPECT_EQ(Korvane::Utils::ParseError(key), key) << key;
    }
}

// A code finds its text with or without the leading "#": "ERR_NOT_ENOUGH_ENERGY" shows the text of
// "#ERR_NOT_ENOUGH_ENERGY". A code without a text is shown itself, with the "#" removed, and is
// logged.
TEST_F(ServerErrorTest, ACodeShowsItsTextInThePlayersLanguageAndOnlyAnUnknownOneItself) {
    struct Case {
        const char* message;
        Korvane::Localization::Language language;
        const char* shown;  // a key, or the very text expected
        bool logged;
    };
    using Korvane::Localization::Language;
    const std::vector<Case> cases = {
        {"ERR_NOT_ENOUGH_ENERGY", Language::English, "#ERR_NOT_ENOUGH_ENERGY", false},
        {"ERR_QUEST_NOT_COMPLETED", Language::German, "#ERR_QUEST_NOT_COMPLETED", false},
        {"#ERR_NOT_ENOUGH_ENERGY", Language::Japanese, "#ERR_NOT_ENOUGH_ENERGY", false},
        {"ERR_NOBODY_WROTE_THIS", Language::French, "ERR_NOBODY_WROTE_THIS", true},
        {"#ERR_NOBODY_WROTE_THIS", Language::English, "ERR_NOBODY_WROTE_THIS", true},
    };
    for (const Case& c : cases) {
        // The language is loaded before the error, so that the box and the expected text below are
        // looked up in the same one.
        LocalizationManager::LoadLanguage(c.language);
        // A new capture for each row, so that a line logged for one code cannot count for the
        // next.
        Platform::LogCapture log;
        core->R_OnErrorReceived(Json{{"message", c.message}, {"must_reboot", false}});
        // A leading "#" marks a key to look up; without it the row holds the literal text.
        const std::string expected = c.shown[0] == '#'
                                         ? LocalizationManager::GetLocalizedValue(c.shown)
                                         : std::string(c.shown);
        // Guards the lookup itself. If it gave the key back for want of a text, the comparison
        // with the box could pass without any translation; a literal row is just checked for not
        // being empty.
        EXPECT_NE(expected, c.shown[0] == '#' ? std::string(c.shown) : std::string()) << c.message;
        EXPECT_EQ(ReadText("MessageBox/Box/Text"), expected) << c.message;
        EXPECT_EQ(log.Contains("no text for the error"), c.logged) << c.message;
        // The box is closed before the next row, so that each row reads its own box.
        ASSERT_TRUE(Click(K_BUTTON));
        Step();
    }
    LocalizationManager::LoadLanguage(Language::English);
}

// The color does not follow the restart flag here: an error raised by the client without a restart
// is "BLUE", where the same case from the server is "WHITE".
TEST_F(ServerErrorTest, ClientRaisedErrorIsAlwaysBlueAndRestartsOnlyWhenAsked) {
    Platform::TraceCapture trace;
    // This path folds keys too, so the creation failure shows the generic text.
    Korvane::Utils::Error("#ERR_CREATING_USER", false);
    EXPECT_EQ(ReadText("MessageBox/Box/Text"),
              LocalizationManager::GetLocalizedValue("#ERR_GENERIC"));
    EXPECT_EQ(Json::parse(trace.Lines("dialog_shown").back()).value("color", ""), "BLUE");
    ASSERT_TRUE(Click(K_BUTTON));
    Advance(6.0);
    EXPECT_EQ(connectionLoads, 0);

    // Set only now, after the first box is closed, so that the empty id below comes from the
    // second press.
    GameState::SetUserId("u-7");
    Korvane::Utils::Error("ERR_USER_NOT_FOUND", true);
    ASSERT_TRUE(Click(K_BUTTON));
    EXPECT_TRUE(GameState::GetUserId().empty());
    Advance(6.0);
    EXPECT_EQ(connectionLoads, 1);
}

// The action gets its parameter as std::any. An empty one must neither restart nor forget the
// account, so the id is checked along with the load count.
TEST_F(ServerErrorTest, RestartActionWithoutParameterDoesNothing) {
    GameState::SetUserId("u-9");
    Korvane::Utils::LoadConnectionScene(std::any());
    Advance(6.0);
    EXPECT_EQ(connectionLoads, 0);
    EXPECT_EQ(GameState::GetUserId(), "u-9");
}

// The box is left open with its restart pending, and a command issued meanwhile must still be sent
// and buffered.
TEST_F(ServerErrorTest, ErrorKeepsTheCommandStreamFlowing) {
    Connect();
    Socket().Deliver("s_login", Json{{"seq", 1}});
    Socket().Deliver("s_send_error", Json{{"message", "#ERR_GENERIC"}, {"must_reboot", true}});
    // Drops what was sent up to here, and the buffer size is taken after the error, so that both
    // checks count just the one new command.
    emits.clear();
    const size_t buffered = core->GetCommandsBuffer().Size();
    core->C_GetMyCharacter();
    EXPECT_EQ(Sent("c_get_my_character").size(), 1u);
    EXPECT_EQ(core->GetCommandsBuffer().Size(), buffered + 1);
}

TEST_F(ServerErrorTest, LogsTheErrorMapWithoutSecretsAndTheShownKey) {
    // Debug lines are let through as well, so that a password written at that level would be
    // caught. The level goes back to Info before the checks.
    Platform::Log::SetMinLevel(Platform::LogLevel::Debug);
    Platform::LogCapture log;
    core->R_OnErrorReceived(
        Json{{"message", "#ERR_CHARACTER_SAVE"}, {"must_reboot", false}, {"password", "pw-x"}});
    Platform::Log::SetMinLevel(Platform::LogLevel::Info);
    // The log names the key after folding: "#ERR_CHARACTER_SAVE" arrived, "#ERR_GENERIC" is shown.
    EXPECT_TRUE(log.Contains("Showing Error message box. : #ERR_GENERIC"));
    EXPECT_TRUE(log.Contains("R_OnErrorReceived"));
    EXPECT_FALSE(log.Contains("pw-x"));
}

}  // namespace
}  // namespace ErrorsTest
