/*
 * Feeds JSON command lines to a ControlRunner and checks both the answers and what the commands
 * did to widgets, touches, keys, scenes and files. Answers come back as trace lines of the kind
 * "control", so one TraceCapture serves for reading them and for the trace lines that wait
 * commands look for. Commands run in the order received as Step and Advance move the frames on,
 * and one that waits holds back those behind it. The line reader is tested alone on raw text, and
 * the pipe test replaces the fixture's runner with the channel's own. Durations are measured in
 * frames of 1/60 s.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/control/ControlChannel.h"
#include "platform/control/ControlLineReader.h"
#include "platform/control/ControlRunner.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchInputModule.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Platform;
using namespace Platform::Control;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;

// Each test starts with a fresh runner and an empty capture. The event system's state is static,
// so it is reset on both sides of a test to keep one test's state out of the next.
class ControlTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventSystem::Reset();
        // The capture exists before the runner and outlives it in TearDown, so it covers the
        // runner's whole life.
        capture = std::make_unique<TraceCapture>();
        runner = std::make_unique<ControlRunner>();
    }
    void TearDown() override {
        runner.reset();
        capture.reset();
        EventSystem::Reset();
        EngineTest::TearDown();
    }

    // Parses the answers since the last Clear, oldest first. The indices used in the tests
    // therefore count from that Clear, or from set-up where there was none.
    std::vector<Json> Answers() const {
        std::vector<Json> out;
        for (const std::string& line : trace().Lines("control")) out.push_back(Json::parse(line));
        return out;
    }
    // Gives a null Json when nothing was answered. Comparing one of its fields then fails the
    // check, where back() on an empty vector would be undefined.
    Json LastAnswer() const {
        auto all = Answers();
        return all.empty() ? Json() : all.back();
    }
    void Send(const std::string& line) { runner->Receive(line); }

    // A canvas with a higher order lies over one with a lower order; the dialog tests use 100 over
    // the default 0.
    Ref<GameObject> MakeCanvas(const char* name, int order = 0) {
        return Ref<GameObject>(UIFactory::CreateCanvas(name, order)->GetGameObject());
    }

    std::unique_ptr<TraceCapture> capture;
    TraceCapture& trace() const { return *capture; }
    std::unique_ptr<ControlRunner> runner;
};

// Records the touches each frame shows, as a touch reader sees them.
class TouchRecorder : public Component {
public:
    // One entry per finger and frame, so two fingers down in the same frame give two entries. The
    // frame number lets the tests turn the distance between two entries into seconds.
    struct Seen {
        int64_t frame;
        int finger;
        ETouchPhase phase;
        glm::vec2 position;
    };
    std::vector<Seen> seen;

protected:
    void Update() override {
        for (const Touch& t : Input::Touches())
            seen.push_back({Time::FrameCount(), t.fingerId, t.phase, t.position});
    }
};

TEST(ControlLineReaderTest, SplitsLinesAndSkipsAnOverlongOneToItsNewline) {
    ControlLineReader reader;
    std::vector<ControlLine> lines;
    // One piece holds a full line ended by CR LF, an empty line, a line of blanks and the start of
    // another command. Only the first comes out, without its CR; the unfinished part is kept for
    // the next Feed.
    reader.Feed("{\"cmd\":\"dump\"}\r\n\n  \n{\"cmd\":", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "{\"cmd\":\"dump\"}");
    reader.Feed("\"quit\"}\n", lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "{\"cmd\":\"quit\"}");

    // Over the limit in pieces: one too-long line, then the next line whole.
    const std::string big(ControlLineReader::kMaxLineBytes, 'x');
    // These bytes fill the limit exactly and have no newline yet, so nothing comes out. The "yy"
    // after them goes over the limit, but the line is reported only once its newline arrives.
    reader.Feed(big, lines);
    reader.Feed("yy", lines);
    EXPECT_EQ(lines.size(), 2u);
    // "zz" still belongs to the overlong line, whose newline adds one entry with tooLong set and
    // no text. "next" then comes out whole, and "last" is held until Finish, as no newline follows
    // it.
    reader.Feed("zz\nnext\nlast", lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[2].tooLong);
    EXPECT_TRUE(lines[2].text.empty());
    EXPECT_EQ(lines[3].text, "next");
    reader.Finish(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].text, "last");

    // Exactly at the limit is still a line.
    std::vector<ControlLine> edge;
    ControlLineReader exact;
    // The newline does not count towards the limit: kMaxLineBytes characters plus "\n" pass as an
    // ordinary line.
    exact.Feed(big + "\n", edge);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_FALSE(edge[0].tooLong);
}

// A command line and a part of the error text it must be answered with. The check is for a
// substring, so the full message may say more.
struct BadLine {
    const char* line;
    const char* error;
};

TEST_F(ControlTest, BadLinesAreAnsweredWithTheReasonAndTheNextCommandStillRuns) {
    // Twenty nested arrays are not an object either, yet the answer below is "nested too deep":
    // the depth is judged before the kind of value.
    const std::string deep = std::string(20, '[') + std::string(20, ']');
    const BadLine cases[] = {
        {"this is not json", "not JSON"},
        {"[1, 2]", "not an object"},
        {"\"click\"", "not an object"},
        {"{\"cmd\":\"x\",\"deep\":[[[[[[[[[[1]]]]]]]]]]}", "nested too deep"},
        {"{\"id\":1}", "missing \"cmd\""},
        {"{\"id\":{\"a\":1},\"cmd\":\"dump\"}", "\"id\" must be a string or a number"},
        {"{\"cmd\":7}", "\"cmd\" must be a string"},
        {"{\"cmd\":\"fly\"}", "unknown command \"fly\""},
        {"{\"cmd\":\"click\"}", "missing \"path\""},
        {"{\"cmd\":\"click\",\"path\":5}", "\"path\" must be a string"},
        {"{\"cmd\":\"click\",\"path\":\"\"}", "\"path\" is empty"},
        {"{\"cmd\":\"type\",\"path\":\"Name\"}", "missing \"text\""},
        {"{\"cmd\":\"type\",\"path\":\"Name\",\"text\":\"a\",\"submit\":1}",
         "\"submit\" must be true or false"},
        {"{\"cmd\":\"tap\",\"x\":\"10\",\"y\":10}", "\"x\" must be a number"},
        {"{\"cmd\":\"tap\",\"x\":1e999,\"y\":10}", "not JSON"},  // no double holds it
        {"{\"cmd\":\"tap\",\"x\":5000,\"y\":10}", "off the screen"},
        {"{\"cmd\":\"tap\",\"x\":10,\"y\":-1}", "off the screen"},
        {"{\"cmd\":\"tap\",\"x\":10,\"y\":10,\"finger\":1.5}", "\"finger\" must be a whole number"},
        {"{\"cmd\":\"tap\",\"x\":10,\"y\":10,\"finger\":10}", "between 0 and 9"},
        {"{\"cmd\":\"touch\",\"phase\":\"down\",\"x\":1,\"y\":1}", "missing \"finger\""},
        {"{\"cmd\":\"touch\",\"finger\":0,\"phase\":\"hover\",\"x\":1,\"y\":1}",
         "\"phase\" must be"},
        {"{\"cmd\":\"touch\",\"finger\":0,\"phase\":\"up\",\"x\":1,\"y\":1}",
         "finger 0 is not down"},
        {"{\"cmd\":\"swipe\",\"from\":[1],\"to\":[2,2],\"seconds\":0.2}",
         "\"from\" must be [x, y]"},
        {"{\"cmd\":\"swipe\",\"from\":[1,1],\"to\":{\"x\":2,\"y\":9999},\"seconds\":0.2}",
         "\"to\" is off the screen"},
        {"{\"cmd\":\"hold\",\"x\":1,\"y\":1}", "missing \"seconds\""},
        {"{\"cmd\":\"wait\",\"path\":\"A\",\"timeout_s\":301}", "between 0 and 300"},
        {"{\"cmd\":\"wait\",\"path\":\"A\",\"timeout_s\":-1}", "between 0 and 300"},
        {"{\"cmd\":\"wait\"}", "wait needs one of"},
        {"{\"cmd\":\"wait\",\"path\":\"A\",\"scene\":\"B\"}", "wait needs one of"},
        {"{\"cmd\":\"wait\",\"trace\":\"x\",\"fields\":[1]}", "\"fields\" must be an object"},
        {"{\"cmd\":\"sleep\",\"seconds\":null}", "\"seconds\" must be a number"},
        {"{\"cmd\":\"read\"}", "missing \"path\""},
    };
    int id = 0;
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        // Clearing for each case leaves exactly two answers to look at: the refusal at index 0 and
        // the dump at index 1.
        trace().Clear();
        Send(c.line);
        // The dump carries a new id in every round, 1 for the first case, so its answer cannot be
        // mistaken for that of another command.
        Send("{\"id\":" + std::to_string(++id) + ",\"cmd\":\"dump\"}");
        Step();
        const auto answers = Answers();
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_FALSE(answers[0]["ok"].get<bool>());
        EXPECT_THAT(answers[0]["error"].get<std::string>(), HasSubstr(c.error));
        EXPECT_TRUE(answers[1]["ok"].get<bool>());
        EXPECT_EQ(answers[1]["id"], id);
    }

    // Deep nesting and an overlong line too.
    trace().Clear();
    Send(deep);
    // This is the form in which the line reader hands over an overlong line: no text, only the
    // flag. It takes its place in the queue and is answered after the deep one.
    runner->Receive(ControlLine{{}, true});
    Step();
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["error"], "nested too deep");
    EXPECT_EQ(answers[1]["error"], "line over 64 KiB");
}

TEST_F(ControlTest, AWaitForAPathNeverShownTimesOutOnFrameTimeThenTheNextRuns) {
    Send(R"({"id":"w","cmd":"wait","path":"Nowhere/Button","timeout_s":1})");
    Send(R"({"id":"d","cmd":"dump"})");
    // At 0.98 s the 1 s limit is not yet reached. The next 0.05 s brings the time to 1.03 s, which
    // ends the wait and leaves a frame for the dump.
    Advance(0.98);
    EXPECT_TRUE(Answers().empty());  // the wait holds the dump, not the frames
    Advance(0.05);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["id"], "w");
    EXPECT_EQ(answers[0]["cmd"], "wait");
    EXPECT_FALSE(answers[0]["ok"].get<bool>());
    EXPECT_EQ(answers[0]["error"], "timeout");
    EXPECT_EQ(answers[1]["id"], "d");
    EXPECT_TRUE(answers[1]["ok"].get<bool>());

    // Without a time-out the default is ten seconds.
    trace().Clear();
    Send(R"({"cmd":"wait","path":"Nowhere"})");
    // 9.9 s is just short of the default and the 0.2 s after it makes 10.1 s, so a default
    // differing by more than about 0.1 s would fail one of the two checks.
    Advance(9.9);
    EXPECT_TRUE(Answers().empty());
    Advance(0.2);
    EXPECT_EQ(LastAnswer()["error"], "timeout");
}

TEST_F(ControlTest, WaitsEndWhenThePathShowsTheSceneLoadsOrATraceLineMatches) {
    Send(R"({"id":1,"cmd":"wait","path":"Menu/Play","timeout_s":5})");
    Step();
    EXPECT_TRUE(Answers().empty());
    auto menu = MakeCanvas("Menu");
    auto play = UIFactory::CreateButton("Play", menu, "GUI/Blue", "PLAY");
    play->GetGameObject().SetActive(false);
    Step();
    EXPECT_TRUE(Answers().empty());  // there but hidden
    play->GetGameObject().SetActive(true);
    Step();
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(LastAnswer()["path"], "Menu/Play");

    // The builder does nothing: the wait looks at the scene's name, not at any object in it.
    SceneManager::Register("arena00", [](Scene) {});
    Send(R"({"id":2,"cmd":"wait","scene":"arena00"})");
    Step();
    EXPECT_EQ(Answers().size(), 1u);
    SceneManager::LoadScene("arena00");
    Step();
    Step();
    ASSERT_EQ(Answers().size(), 2u);
    EXPECT_EQ(LastAnswer()["scene"], "arena00");

    Send(R"({"id":3,"cmd":"wait","trace":"combat_log","fields":{"attacker":"Player"}})");
    Step();
    // Neither of these lines ends the wait: the first has the right kind but another attacker, the
    // second the right attacker but another kind.
    Trace::Emit("combat_log", {{"attacker", "Enemy"}});
    Trace::Emit("other", {{"attacker", "Player"}});
    Step();
    EXPECT_EQ(Answers().size(), 2u);
    // The extra "damage" does no harm, since only the fields named in the command are compared.
    // The answer returns the whole line, including the fields not asked for.
    Trace::Emit("combat_log", {{"attacker", "Player"}, {"damage", 12}});
    Step();
    ASSERT_EQ(Answers().size(), 3u);
    EXPECT_TRUE(LastAnswer()["ok"].get<bool>());
    EXPECT_EQ(LastAnswer()["line"]["damage"], 12);

    // A line written after the previous answer and before the wait arrived
    // counts; one from before that answer does not.
    Trace::Emit("combat_started", {{"n", 1}});
    Send(R"({"id":4,"cmd":"dump"})");
    Step();
    Trace::Emit("combat_ended", {{"winner", "player"}});
    Step();
    Send(R"({"id":5,"cmd":"wait","trace":"combat_ended","timeout_s":1})");
    Send(R"({"id":6,"cmd":"wait","trace":"combat_started","timeout_s":0.5})");
    // The line for wait 5 is already there, so that wait ends early and the 0.5 s of wait 6 fit
    // into this one second.
    Advance(1.0);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[4]["line"]["winner"], "player");
    EXPECT_EQ(answers[5]["error"], "timeout");
}

TEST_F(ControlTest, AClickUnderAnOpenDialogIsCoveredAndSaysByWhat) {
    auto menu = MakeCanvas("Menu");
    auto play = UIFactory::CreateButton("Play", menu, "GUI/Blue", "PLAY");
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    auto dialog = MakeCanvas("Dialog", 100);
    auto blocker = UIFactory::CreateStretched("Blocker", dialog);
    // The image fills the dialog's canvas and is no button itself; it only has to lie over Play to
    // take the click away from it.
    blocker->AddComponent<Image>();
    Step();

    // "Play" names the button by the last part of its path; the answer to a successful click gives
    // the full "Menu/Play". Without "timeout_s" the click is tried once, so both commands are
    // answered within the one Step.
    Send(R"({"id":1,"cmd":"click","path":"Play"})");
    Send(R"({"id":2,"cmd":"click","path":"Missing"})");
    Step();
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["error"], "covered by Dialog/Blocker");
    EXPECT_EQ(answers[0]["covered_by"], "Dialog/Blocker");
    EXPECT_EQ(answers[1]["error"], "not found");
    EXPECT_EQ(clicks, 0);

    // Kept trying: the dialog closes within the time-out and the click lands.
    Send(R"({"id":3,"cmd":"click","path":"Play","timeout_s":2})");
    // A quarter of the 2 s passes with the dialog open. The answer count stays at 2, so a covered
    // click with a time-out is not answered as a failure straight away.
    Advance(0.5);
    EXPECT_EQ(Answers().size(), 2u);
    dialog->SetActive(false);
    Step();
    ASSERT_EQ(Answers().size(), 3u);
    EXPECT_TRUE(LastAnswer()["ok"].get<bool>());
    EXPECT_EQ(LastAnswer()["path"], "Menu/Play");
    EXPECT_EQ(clicks, 1);

    play->SetInteractable(false);
    Send(R"({"cmd":"click","path":"Play"})");
    Step();
    EXPECT_EQ(LastAnswer()["error"], "not interactable");
    // The button is still not interactable, but with no area left it is reported as hidden: that
    // reason comes first.
    play->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    Send(R"({"cmd":"click","path":"Play"})");
    Step();
    EXPECT_EQ(LastAnswer()["error"], "hidden");
}

TEST_F(ControlTest, TenCommandsAtOnceAreAnsweredInOrder) {
    auto menu = MakeCanvas("Menu");
    UIFactory::CreateText("Title", menu, "HELLO");
    const char* kinds[] = {"dump", "read", "sleep", "back", "tap"};
    // Each of the five kinds comes up twice, as i % 5 repeats after five: "read" has the ids 1 and
    // 6, for example. The ids equal the positions, which is what the order check below relies on.
    for (int i = 0; i < 10; ++i) {
        const std::string kind = kinds[i % 5];
        std::string line = "{\"id\":" + std::to_string(i) + ",\"cmd\":\"" + kind + "\"";
        if (kind == "read")
            line += ",\"path\":\"Title\"";
        if (kind == "sleep")
            line += ",\"seconds\":0.05";
        if (kind == "tap")
            line += ",\"x\":100,\"y\":100";
        Send(line + "}");
    }
    // The two sleeps take 0.05 s each, so one second leaves ample room for them and the two taps.
    Advance(1.0);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(answers[static_cast<size_t>(i)]["id"], i);
        EXPECT_TRUE(answers[static_cast<size_t>(i)]["ok"].get<bool>())
            << answers[static_cast<size_t>(i)].dump();
    }
    EXPECT_EQ(answers[1]["text"], "HELLO");
    EXPECT_TRUE(runner->Idle());
}

TEST_F(ControlTest, TypingIsAnsweredWithTheLengthAndSecretsStayMasked) {
    auto menu = MakeCanvas("Login");
    auto object = UIFactory::CreateImage("Password", menu, "GUI/Field", {300, 60});
    auto field = object->GetGameObject().AddComponent<InputField>();
    auto label = UIFactory::CreateText("Text", Ref<GameObject>(object->GetGameObject()), "");
    // The field shows its content through this label. The label is a child object with no input
    // field of its own, which the last command of the test makes use of.
    field->SetTextComponent(label.Get());
    field->SetContentType(InputField::ContentType::Password);
    std::vector<std::string> submitted;
    field->onSubmit.AddListener([&](const std::string& v) { submitted.push_back(v); });
    Step();

    // The é is one character but two bytes in UTF-8, so the expected length 8 counts characters;
    // counting bytes would give 9. The masked text has one star per character, also eight.
    Send(R"({"id":1,"cmd":"type","path":"Password","text":"hunter2é","submit":true})");
    Send(R"({"id":2,"cmd":"read","path":"Password"})");
    Send(R"({"id":3,"cmd":"dump"})");
    Step();
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0]["ok"].get<bool>());
    EXPECT_EQ(answers[0]["length"], 8);
    EXPECT_EQ(answers[1]["text"], "********");
    EXPECT_EQ(field->GetText(), "hunter2é");
    EXPECT_EQ(submitted.size(), 1u);
    // Every captured line is searched, whatever its kind, so the typed text may not appear in an
    // event's trace either.
    for (const auto& entry : trace().Entries()) EXPECT_THAT(entry.line, Not(HasSubstr("hunter2")));

    // The path leads to the label inside the field. The command does not go up to the parent, so
    // it finds no input field there.
    Send(R"({"cmd":"type","path":"Password/Text","text":"x"})");
    Step();
    EXPECT_EQ(LastAnswer()["error"], "no input field");
}

TEST_F(ControlTest, GesturesFollowTheFrameClock) {
    auto recorder = GameObject::Create("Recorder")->AddComponent<TouchRecorder>();
    // A frame passes first so that the recorder is running before any touch arrives.
    Step();

    // A tap: down one frame, up the next.
    Send(R"({"id":1,"cmd":"tap","x":1500,"y":540})");
    Step();  // injected
    Step();  // BEGAN
    Step();  // ENDED
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0].phase, ETouchPhase::BEGAN);
    EXPECT_EQ(recorder->seen[1].phase, ETouchPhase::ENDED);
    EXPECT_EQ(recorder->seen[1].frame, recorder->seen[0].frame + 1);
    EXPECT_EQ(recorder->seen[0].position, glm::vec2(1500, 540));
    EXPECT_EQ(Answers().size(), 1u);

    // A 0.2 s swipe moves a step every frame for 0.2 s, then lifts at the end.
    recorder->seen.clear();
    Send(R"({"id":2,"cmd":"swipe","from":[100,500],"to":[400,500],"seconds":0.2,"finger":1})");
    Advance(0.4);
    // 0.2 s at 60 frames a second is 12 frames, so there must be at least 12 entries from BEGAN to
    // ENDED.
    ASSERT_GE(recorder->seen.size(), 12u);
    EXPECT_EQ(recorder->seen.front().phase, ETouchPhase::BEGAN);
    EXPECT_EQ(recorder->seen.back().phase, ETouchPhase::ENDED);
    EXPECT_EQ(recorder->seen.back().position, glm::vec2(400, 500));
    EXPECT_EQ(recorder->seen.back().finger, 1);
    // The first and last entries are left out, as they are BEGAN and ENDED. Each one between must
    // lie further right than the one before it, so a frame in which the finger stands still fails.
    for (size_t i = 1; i + 1 < recorder->seen.size(); ++i) {
        EXPECT_EQ(recorder->seen[i].phase, ETouchPhase::MOVED) << i;
        EXPECT_GT(recorder->seen[i].position.x, recorder->seen[i - 1].position.x) << i;
    }
    const double swipeFrames =
        static_cast<double>(recorder->seen.back().frame - recorder->seen.front().frame);
    // The tolerance is one and a half frames: 11, 12 or 13 frames pass for 0.2 s.
    EXPECT_NEAR(swipeFrames / 60.0, 0.2, 1.5 / 60.0);

    // A hold stays down that long.
    recorder->seen.clear();
    Send(R"({"id":3,"cmd":"hold","x":300,"y":300,"seconds":0.6})");
    Advance(1.0);
    ASSERT_FALSE(recorder->seen.empty());
    const double held =
        static_cast<double>(recorder->seen.back().frame - recorder->seen.front().frame) / 60.0;
    // 0.6 s is 36 frames, and the same tolerance lets 35 to 37 pass.
    EXPECT_NEAR(held, 0.6, 1.5 / 60.0);
    for (size_t i = 1; i + 1 < recorder->seen.size(); ++i)
        EXPECT_EQ(recorder->seen[i].phase, ETouchPhase::STATIONARY);

    // Touch by touch: each phase its own frame; a second finger at the same time.
    recorder->seen.clear();
    Send(R"({"cmd":"touch","finger":0,"phase":"down","x":200,"y":200})");
    Send(R"({"cmd":"touch","finger":0,"phase":"move","x":260,"y":200})");
    // Finger 0 is still down here, so this command is refused. The commands after it run as if it
    // had not been sent, and the finger stays down until its "up".
    Send(R"({"cmd":"touch","finger":0,"phase":"down","x":200,"y":200})");
    Send(R"({"cmd":"tap","finger":1,"x":1500,"y":200})");
    Send(R"({"cmd":"touch","finger":0,"phase":"up","x":260,"y":200})");
    Advance(0.3);
    const auto answers = Answers();
    // The tap, the swipe and the hold above hold indices 0 to 2, so these five commands are at 3
    // to 7 and the refused one is at 5.
    ASSERT_EQ(answers.size(), 8u);
    EXPECT_EQ(answers[5]["error"], "finger 0 is already down");
    for (size_t i : {3u, 4u, 6u, 7u}) EXPECT_TRUE(answers[i]["ok"].get<bool>()) << i;
    std::vector<ETouchPhase> finger0;
    // The tap of finger 1 falls between the touches of finger 0, so its entries are taken out
    // before the phases are compared.
    for (const auto& s : recorder->seen)
        if (s.finger == 0)
            finger0.push_back(s.phase);
    EXPECT_EQ(finger0.front(), ETouchPhase::BEGAN);
    EXPECT_EQ(finger0[1], ETouchPhase::MOVED);
    EXPECT_EQ(finger0.back(), ETouchPhase::ENDED);
}

// Records when a press on its widget went down and came up (a tap target,
// as a long-press button is).
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    // -1 means that no such event has come yet, which lets a test tell a press that never happened
    // from one in an early frame.
    int64_t downFrame = -1, upFrame = -1;
    glm::vec2 downAt{0.0f};
    void OnPointerDown(PointerEventData& e) override {
        downFrame = Time::FrameCount();
        downAt = e.position;
    }
    void OnPointerUp(PointerEventData&) override { upFrame = Time::FrameCount(); }
    void OnPointerClick(PointerEventData&) override {}
};

// The tests so far press a point; here the hold names a widget. It has to find the widget and be
// able to reach it before the finger goes down, and only then does the holding time begin.
TEST_F(ControlTest, AHoldOnAWidgetWaitsUntilItCanBeTappedThenPressesItsCentreThatLong) {
    auto menu = MakeCanvas("Menu");
    auto tile = UIFactory::CreateImage("Tile", menu, "GUI/Tile", {200, 200});
    tile->GetRectTransform()->SetAnchoredPosition({300, 100});
    auto recorder = tile->GetGameObject().AddComponent<PressRecorder>();
    auto dialog = MakeCanvas("Dialog", 100);
    UIFactory::CreateStretched("Blocker", dialog)->AddComponent<Image>();
    // Touches reach the interface as in the executable.
    TouchInputModule::Install();
    Step();

    Send(R"({"id":1,"cmd":"hold","path":"Missing","seconds":0.5})");
    Send(R"({"id":2,"cmd":"hold","path":"Tile","seconds":0.5})");
    Step();
    ASSERT_EQ(Answers().size(), 2u);
    EXPECT_EQ(Answers()[0]["error"], "not found");
    EXPECT_EQ(Answers()[1]["covered_by"], "Dialog/Blocker");
    // The covered hold was refused before any touch was made, so the tile has seen no press.
    EXPECT_EQ(recorder->downFrame, -1);

    Send(R"({"id":3,"cmd":"hold","path":"Tile","seconds":0.6,"timeout_s":2})");
    // The dialog stays open for the first 0.5 s of the 2 s time-out. Once it is gone, the
    // following 1.0 s has room for the full 0.6 s hold.
    Advance(0.5);
    dialog->SetActive(false);
    Advance(1.0);
    ASSERT_EQ(Answers().size(), 3u);
    EXPECT_TRUE(LastAnswer()["ok"].get<bool>()) << LastAnswer().dump();
    EXPECT_EQ(LastAnswer()["path"], "Menu/Tile");
    ASSERT_GE(recorder->downFrame, 0);
    ASSERT_GT(recorder->upFrame, recorder->downFrame);
    // Held the whole time after the wait, not shortened by it.
    EXPECT_NEAR(static_cast<double>(recorder->upFrame - recorder->downFrame) / 60.0, 0.6,
                1.5 / 60.0);
    const glm::vec2 centre = tile->GetRectTransform()->GetScreenRect().Center();
    // The press position must equal the centre of the tile's rectangle on the screen exactly, with
    // no tolerance.
    EXPECT_EQ(recorder->downAt, centre);

    // A point is still a point; neither is an error.
    Send(R"({"cmd":"hold","seconds":0.5})");
    Step();
    // Without "path" the command is taken as one for a point, so the missing "x" is what gets
    // reported. An answer without "error" gives an empty string here and fails the match.
    EXPECT_THAT(LastAnswer().value("error", ""), HasSubstr("\"x\""));
    TouchInputModule::Uninstall();
}

TEST_F(ControlTest, BackIsTheBackKeyForOneFrame) {
    int downs = 0, heldFrames = 0;
    // A local class cannot use the local variables of the function around it, so the counters are
    // reached through pointers. Both are set before the next frame, since Update writes through
    // them unchecked.
    class BackReader : public Component {
    public:
        int* downs = nullptr;
        int* held = nullptr;

    protected:
        void Update() override {
            *downs += Input::GetKeyDown(EKeyCode::ESCAPE);
            *held += Input::GetKey(EKeyCode::ESCAPE);
        }
    };
    auto reader = GameObject::Create("Back")->AddComponent<BackReader>();
    reader->downs = &downs;
    reader->held = &heldFrames;
    Send(R"({"cmd":"back"})");
    // 0.2 s is about 12 frames. A key held for longer than one frame would raise heldFrames above
    // 1, and a repeated press would raise downs.
    Advance(0.2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(heldFrames, 1);
    EXPECT_TRUE(LastAnswer()["ok"].get<bool>());
}

// The live targets go to the data folder's "targets" folder as PNG under
// their own names made safe; a target without storage is left out.
TEST_F(ControlTest, LiveTargetsAreWrittenAsPngIntoTheDataFolderOnly) {
    auto head = std::make_shared<RenderTexture>(4, 2);
    head->SetName("Model.HeadDiffuse");
    head->Clear(Color{1, 0, 0, 1});
    // One blue pixel in a red picture, in the far corner from pixel 0, shows whether size and
    // pixel order survive the way through the PNG. Its index is 1 * 4 + 3 = 7, the one read back
    // below.
    head->SetPixel32(3, 1, Color32{0, 0, 255, 255});
    auto escaping = std::make_shared<RenderTexture>(2, 2);
    // Followed from the "targets" folder, this name would lead to the folder above the data
    // folder. That is the place where the last check of the test looks for "outside.png".
    escaping->SetName("../../outside");
    escaping->Create();
    auto released = std::make_shared<RenderTexture>(2, 2);
    // The name matches the prefix of the first command, so only the lack of storage keeps this
    // target out of the answer with exactly one entry.
    released->SetName("Model.Released");

    Send(R"({"id":1,"cmd":"write_targets","prefix":"Model."})");
    Send(R"({"id":2,"cmd":"write_targets"})");
    for (int i = 0; i < 3; ++i) Step();
    const std::vector<Json> answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0]["ok"]) << answers[0].dump();
    ASSERT_EQ(answers[0]["targets"].size(), 1u);
    EXPECT_EQ(answers[0]["targets"][0]["file"], "Model.HeadDiffuse.png");

    const std::filesystem::path folder = DataFolder::Get() / "targets";
    EXPECT_EQ(answers[1]["folder"], folder.string());
    for (const Json& written : answers[1]["targets"]) {
        // A file name without a slash stays directly in the folder, whatever the target was
        // called.
        const std::string file = written["file"];
        EXPECT_EQ(file.find('/'), std::string::npos) << file;
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
        EXPECT_NE(written["name"], "Model.Released");
    }
    const auto bytes = Files::ReadAll(folder / "Model.HeadDiffuse.png");
    ASSERT_TRUE(bytes);
    // The 1 by 1 size is only a start; loading the picture replaces it, as the width and height
    // checks show.
    Texture2D read(1, 1);
    ASSERT_TRUE(
        read.LoadImage(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())));
    EXPECT_EQ(read.GetWidth(), 4);
    EXPECT_EQ(read.GetHeight(), 2);
    EXPECT_EQ(read.GetPixels32()[7].b, 255);
    EXPECT_EQ(read.GetPixels32()[0].r, 255);
    EXPECT_FALSE(std::filesystem::exists(DataFolder::Get().parent_path() / "outside.png"));
}

TEST_F(ControlTest, QuitIsTheApplicationsOwnAndTheEndOfInputIsAnnouncedOnce) {
    Send(R"({"id":1,"cmd":"sleep","seconds":0.1})");
    // The input ends while a command is still running. The runner finishes that command first and
    // only then writes control_closed, once, however many frames follow.
    runner->EndOfInput();
    Step();
    EXPECT_EQ(trace().Count("control_closed"), 0u);  // the sleep is still running
    Advance(0.2);
    EXPECT_EQ(trace().Count("control_closed"), 1u);
    Advance(0.2);
    EXPECT_EQ(trace().Count("control_closed"), 1u);
    // The end of the input does not ask the application to quit; that takes the "quit" command.
    EXPECT_FALSE(Application::IsQuitRequested());

    // The old runner has been told that its input is over, so the quit is tried on a new one. The
    // capture stays, and with it the answer to the sleep.
    runner.reset();
    runner = std::make_unique<ControlRunner>();
    Send(R"({"id":9,"cmd":"quit"})");
    Send(R"({"id":10,"cmd":"dump"})");
    Step();
    // The last answer is the one to the quit: the dump behind it is no longer answered in this
    // frame.
    EXPECT_EQ(LastAnswer()["id"], 9);
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(ControlTest, TheChannelReadsAPipeWithoutBlockingAFrame) {
    runner.reset();  // the channel has its own
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The channel gets the read end of the pipe and the test writes to the other end, as a
    // controlling program would.
    Control::Start(fds[0]);
    Step();  // nothing written: the frame goes on
    // One write holds a whole command, a line that is not JSON and the first half of a command.
    // Two answers follow; the half waits for its remainder.
    const std::string lines = "{\"id\":1,\"cmd\":\"dump\"}\nnot json\n{\"id\":2,\"cmd\":";
    ASSERT_EQ(::write(fds[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    Step();
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["id"], 1);
    EXPECT_EQ(answers[1]["error"], "not JSON");
    // The remainder has no newline. Closing the write end is what lets the channel see the end of
    // the input, and with it the end of this last line.
    const std::string rest = "\"dump\"}";
    ASSERT_EQ(::write(fds[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::close(fds[1]);
    Step();
    answers = Answers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2]["id"], 2);  // the last line needs no newline
    EXPECT_EQ(trace().Count("control_closed"), 1u);
    EXPECT_TRUE(Trace::Enabled());
    // The channel is stopped while its descriptor is still open; the test opened the read end and
    // closes it itself afterwards.
    Control::Stop();
    ::close(fds[0]);
}

}  // namespace
