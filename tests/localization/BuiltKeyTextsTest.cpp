// Texts the UI factory builds with a "#key": they show the key's text, follow
// the language, and give way for good once the code writes its own text.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/UISetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/localization/LocalizationTest.h"

namespace Korvane::Localization {
namespace {

using Json = nlohmann::ordered_json;
using M = LocalizationManager;
using Platform::Ref;
using Platform::Text;
namespace UIFactory = Platform::UIFactory;

// Checks what happens to a text built from a "#key" over its life. Installing the UI framework is
// what makes the factory resolve such keys, so set-up installs it before anything is built. Most
// tests run four ways of making a text through Makers, then change the server's texts or the
// language and read the same widget again. The loaded texts are static state shared by the passes
// of a loop, so a pass has to leave them as the next one expects them.
class BuiltKeyTexts : public Testing::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UISetup::Install();
        root = UIFactory::CreateRect("Root", {});
    }
    void TearDown() override {
        // Lets go of the root while the framework is still installed, undoing set-up in reverse
        // order.
        root = {};
        UISetup::Uninstall();
        LocalizationTest::TearDown();
    }

    // The label sits on a child object; passing true includes inactive ones.
    static Text& LabelOf(const Ref<Platform::Button>& button) {
        return *button->GetGameObject().GetComponentInChildren<Text>(true);
    }

    // Every way the factory makes a text, returning the text widget.
    std::vector<std::pair<const char*, std::function<Text&(const std::string&)>>> Makers() {
        return {
            {"CreateText", [this](const std::string& s) -> Text& {
                 return *UIFactory::CreateText("T", root, s);
             }},
            {"CreateLabel", [this](const std::string& s) -> Text& {
                 return *UIFactory::CreateLabel("L", root, s, {0, 0}, {300, 60}, 30);
             }},
            {"CreateButton", [this](const std::string& s) -> Text& {
                 return LabelOf(UIFactory::CreateButton("B", root, "GUI/Button", s));
             }},
            {"CreateAction", [this](const std::string& s) -> Text& {
                 return LabelOf(UIFactory::CreateAction("A", root, "GUI/Button", s, {0, 0},
                                                        {300, 90}, *UIFactory::RectOf(root), [] {}));
             }},
        };
    }

    static void ChangeTexts(const char* json) { M::UpdateServerLocalization(Json::parse(json)); }

    Ref<Platform::GameObject> root;
};

TEST_F(BuiltKeyTexts, ShowTheKeysTextAndFollowTheLanguage) {
    LoadEnglishAndSpanish();
    for (const auto& [maker, make] : Makers()) {
        Text& built = make("#both");
        EXPECT_EQ(built.GetText(), "Ambos") << maker;
        // Spanish is in use and lacks this key, so the English text steps in.
        Text& englishOnly = make("#english_only");
        EXPECT_EQ(englishOnly.GetText(), "Only in English") << maker;
        Step();
        ChangeTexts(R"([{"key": "#both", "text": "Los dos"}])");
        EXPECT_EQ(built.GetText(), "Los dos") << maker;

        M::LoadLanguage(Language::English);
        // An empty list brings no texts of its own, so the label shows the one from the English
        // file.
        ChangeTexts("[]");
        EXPECT_EQ(built.GetText(), "English both") << maker;
        // The next pass expects a fresh label to read "Ambos" again.
        M::LoadLanguage(Language::Spanish);
    }
}

TEST_F(BuiltKeyTexts, ATextTheCodeWroteOutlivesLanguageChanges) {
    LoadEnglishAndSpanish();
    ChangeTexts(R"([{"key": "#combat", "text": "Combate"}])");
    for (const auto& [maker, make] : Makers()) {
        // Written right after building, before the label's first frame.
        Text& early = make("#combat");
        early.SetText("Combat 1/2");
        // Written once the label showed its text.
        Text& late = make("#combat");
        Step();
        EXPECT_EQ(late.GetText(), "Combate") << maker;
        late.SetText("Combat 1/2");
        Step();
        // A label still following its key would now read "Pelea".
        ChangeTexts(R"([{"key": "#combat", "text": "Pelea"}])");
        EXPECT_EQ(early.GetText(), "Combat 1/2") << maker;
        EXPECT_EQ(late.GetText(), "Combat 1/2") << maker;

        // Even when the code later writes back what the label once showed.
        late.SetText("Combate");
        // Comparing the widget's text with the label's last one would take it for untouched and
        // put "Lucha" in its place.
        ChangeTexts(R"([{"key": "#combat", "text": "Lucha"}])");
        EXPECT_EQ(late.GetText(), "Combate") << maker;
        // Puts back the text that the next pass expects its late label to show.
        ChangeTexts(R"([{"key": "#combat", "text": "Combate"}])");
    }
}

TEST_F(BuiltKeyTexts, AMissingKeyShowsItselfWithTheWarning) {
    LoadEnglishAndSpanish();
    // Has to exist before the text is built, because the warning is logged during building.
    Platform::LogCapture log;
    auto text = UIFactory::CreateText("T", root, "#nowhere");
    EXPECT_EQ(text->GetText(), "#nowhere");
    EXPECT_TRUE(log.Contains("Warning: Localization key \"#nowhere\" not found"));
    Step();
    EXPECT_EQ(text->GetText(), "#nowhere");
    // The label keeps its key although the first lookup failed.
    ChangeTexts(R"([{"key": "#nowhere", "text": "Aqui"}])");
    EXPECT_EQ(text->GetText(), "Aqui") << "a key the server adds later shows";
}

TEST_F(BuiltKeyTexts, OtherTextsAndUnloadedTextsStayAsBuilt) {
    struct Case {
        const char* name;
        bool loaded;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"plain text", true, "both"},
        {"empty", true, ""},
        {"nothing loaded", false, "#both"},
    };
    for (const auto& c : cases) {
        // Drops what an earlier case loaded; otherwise the last case would find "#both" and show
        // its text.
        M::Shutdown();
        if (c.loaded)
            LoadEnglishAndSpanish();
        for (const auto& [maker, make] : Makers()) {
            Text& built = make(c.text);
            EXPECT_EQ(built.GetText(), c.text) << c.name << " " << maker;
            // These texts get no localizing component at all, so nothing attached to them follows
            // a key.
            EXPECT_FALSE(built.GetGameObject().GetComponent<LocalizedUIText>())
                << c.name << " " << maker;
            Step();
            EXPECT_EQ(built.GetText(), c.text) << c.name << " " << maker;
        }
    }
}

TEST_F(BuiltKeyTexts, NothingIsResolvedOnceTheFrameworkIsUninstalled) {
    LoadEnglishAndSpanish();
    // The languages stay loaded, so the key stays unresolved because of the missing framework
    // alone.
    UISetup::Uninstall();
    auto text = UIFactory::CreateText("T", root, "#both");
    EXPECT_EQ(text->GetText(), "#both");
    // Installs it again because tear-down uninstalls it once more.
    UISetup::Install();
}

}  // namespace
}  // namespace Korvane::Localization
