// Server text overrides, the labels they refresh, and the start-up language.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "tests/localization/LocalizationTest.h"

namespace Korvane::Localization {
namespace {

using Json = nlohmann::ordered_json;
using M = LocalizationManager;
using Testing::LocalizationTest;

class ServerTexts : public LocalizationTest {
protected:
    // A label on a new object that records what it shows.
    LocalizedUIText& MakeLabel(const std::string& key, std::vector<std::string>& shown) {
        auto object = Platform::GameObject::Create("Label " + key);
        auto label = object->AddComponent<LocalizedUIText>();
        label->localizationKey = key;
        // The sink keeps a reference to the caller's vector, so the vector must outlive the
        // label's last refresh. Each shown text is appended, which lets a test count refreshes by
        // size.
        label->SetTextSink([&shown](const std::string& text) { shown.push_back(text); });
        return *label;
    }
};

// Later entries overwrite earlier ones here, so "#x" ends as "second"; in the asset parser the
// first one wins. A number is stored as its text, and an entry without text stores "". The entry
// without a key and the elements that are not maps must get through without throwing.
TEST_F(ServerTexts, EntriesApplyInOrderAndLastUntilTheNextLoad) {
    LoadEnglishAndSpanish();
    int raised = 0;
    // The listener captures a local, so its id is kept to remove it before the test ends.
    const int id = M::AddLanguageChangedListener([&] { ++raised; });
    M::UpdateServerLocalization(Json::parse(R"([
        {"key": "#x", "text": "first"},
        {"key": "#x", "text": "second"},
        {"key": "#both", "text": "Servidor"},
        {"key": "#number", "text": 12},
        {"key": "#no_text"},
        {"text": "no key"},
        "not a map", 7, null
    ])"));
    // Raised once for the whole list, not once per entry.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(M::GetLocalizedValue("#x"), "second");
    EXPECT_EQ(M::GetLocalizedValue("#both"), "Servidor");
    EXPECT_EQ(M::GetLocalizedValue("#number"), "12");
    EXPECT_EQ(M::GetLocalizedValue("#no_text"), "");
    EXPECT_EQ(M::GetLocalizedValue("#english_only"), "Only in English");

    // Loading a language, even the current one, drops the server texts: "#x" is unknown again and
    // "#both" returns to the asset's text. The count checked further down shows that this load
    // does not raise the listener either.
    M::LoadLanguage(Language::Spanish);
    EXPECT_EQ(M::GetLocalizedValue("#x"), "#x");
    EXPECT_EQ(M::GetLocalizedValue("#both"), "Ambos");

    // A list that is not one changes nothing and raises nothing.
    M::UpdateServerLocalization(Json::parse(R"({"key": "#x", "text": "y"})"));
    EXPECT_EQ(raised, 1);
    M::RemoveLanguageChangedListener(id);
    // An empty array is still a valid list, so the unchanged count proves the listener was
    // removed.
    M::UpdateServerLocalization(Json::array());
    EXPECT_EQ(raised, 1);
}

TEST_F(ServerTexts, RegisteredLabelsChangeAtOnce) {
    LoadEnglishAndSpanish();
    std::vector<std::string> shownX, shownCount;
    auto& labelX = MakeLabel("#x", shownX);
    auto& labelCount = MakeLabel("#count", shownCount);
    labelCount.suffix = "!";
    // The stored value fills {%} at the first refresh: "Cuenta {%}" becomes "Cuenta 4", then the
    // suffix makes it "Cuenta 4!".
    labelCount.lastReplacedText = "4";
    Step();  // Start: first refresh, then registration
    EXPECT_EQ(shownX, std::vector<std::string>{"#x"});
    EXPECT_EQ(shownCount, std::vector<std::string>{"Cuenta 4!"});
    EXPECT_TRUE(M::IsTextLabelSubscribed(&labelX));

    // No Step follows: registered labels have to show the new texts before this call returns.
    M::UpdateServerLocalization(Json::parse(R"([{"key": "#x", "text": "from server"},
                                               {"key": "#count", "text": "{%} left"}])"));
    EXPECT_EQ(shownX.back(), "from server");
    EXPECT_EQ(shownCount.back(), "4 left!");

    // SetValues replaces key, value and suffix together and refreshes at once.
    labelX.SetValues("#both", std::nullopt, " >");
    EXPECT_EQ(shownX.back(), "Ambos >");
    // No suffix is passed, so the earlier "!" disappears. The value "1" picks the English
    // singular, as in a direct lookup.
    labelCount.SetValues("#plural", std::string_view("1"));
    EXPECT_EQ(shownCount.back(), "1 sword");
    // For a label an empty value means no insertion, so {%} stays visible.
    // GetLocalizedValueWithSymbolReplace would put the empty text in its place.
    labelCount.SetValues("#plural", std::string_view(""));
    EXPECT_EQ(shownCount.back(), "{%} espadas");

    // A destroyed label leaves the registry.
    Platform::Destroy(labelX.GetGameObject());
    // Lets the engine finish the destruction before the next refresh goes through the registry.
    Step();
    M::UpdateServerLocalization(Json::array());
    // Four texts came before: the start, the server update and two SetValues calls. The empty list
    // adds one more refresh.
    EXPECT_EQ(shownCount.size(), 4u + 1u);
}

TEST_F(ServerTexts, RegistryRefusesDuplicatesAndSurvivesLabelsRemovedDuringRefresh) {
    // A bare label that counts its refreshes and can run a hook in the middle of one.
    struct Probe : LocalizedLabel {
        std::function<void()> onRefresh;
        int refreshed = 0;
        void UpdateLocalizedText() override {
            ++refreshed;
            if (onRefresh)
                onRefresh();
        }
    };
    Probe first, second, third;
    M::SubscribeTextLabel(&first);
    M::SubscribeTextLabel(&second);
    M::SubscribeTextLabel(&third);
    {
        Platform::LogCapture log;
        M::SubscribeTextLabel(&first);
        EXPECT_TRUE(log.Contains(
            "Warning: Trying to subscribe a label for localization events more than one time"));
    }
    // The hook removes the second label while the registry is being walked. The second must then
    // be skipped, and the third must still be reached even though the list shrank under the walk.
    // The count of 1 for the first also shows that its second subscription was refused.
    first.onRefresh = [&] { M::UnsubscribeTextLabel(&second); };
    M::UpdateServerLocalization(Json::array());
    EXPECT_EQ(first.refreshed, 1);
    EXPECT_EQ(second.refreshed, 0);
    EXPECT_EQ(third.refreshed, 1);
    M::UnsubscribeTextLabel(&first);
    // Unsubscribing a label that is already gone must do no harm. The probes are locals, so none
    // may stay registered past the end of the test.
    M::UnsubscribeTextLabel(&first);
    M::UnsubscribeTextLabel(&third);
}

TEST_F(ServerTexts, LabelWithoutATextWidgetWarnsAndShowsNothing) {
    LoadEnglishAndSpanish();
    auto object = Platform::GameObject::Create("Bare");
    auto label = object->AddComponent<LocalizedUIText>();
    label->localizationKey = "#both";
    Platform::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("no text widget on Bare"));

    // The UI layer's finder gives later labels their widget.
    std::string shown;
    // The label found no sink during Step; its next refresh asks the finder and shows the text.
    LocalizedUIText::SetTextSinkFinder([&shown](Platform::GameObject&) {
        return [&shown](const std::string& text) { shown = text; };
    });
    label->UpdateLocalizedText();
    EXPECT_EQ(shown, "Ambos");
    // The finder is static and captures the local string, so it has to be cleared before the test
    // returns.
    LocalizedUIText::SetTextSinkFinder(nullptr);
}

class StartUpLanguage : public LocalizationTest {
protected:
    void SetUp() override {
        // Comes first because WriteAsset needs the folder that the base set-up creates.
        LocalizationTest::SetUp();
        for (const char* language : {"english", "spanish", "chinese"}) {
            WriteAsset(language, std::string("#hello=hello in ") + language);
        }
    }
};

TEST_F(StartUpLanguage, SystemLanguageOnAFreshInstall) {
    struct Case {
        const char* system;
        Language expected;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"Catalan", Language::Spanish, "hello in spanish"},
        {"Basque", Language::Spanish, "hello in spanish"},
        {"ChineseTraditional", Language::Chinese, "hello in chinese"},
        {"Dutch", Language::English, "hello in english"},
        {"Korean", Language::Korean, "hello in english"},  // no Korean texts
    };
    for (const auto& c : cases) {
        // Clears the language saved by the previous case, which would otherwise win over the
        // system name.
        Platform::KeyValueStore::Instance().DeleteAll();
        Platform::KeyValueStore::Instance().Save();
        EXPECT_EQ(Localization::Start(c.system), c.expected) << c.system;
        EXPECT_EQ(M::GetLocalizedValue("#hello"), c.text) << c.system;
        // Stored and already on disk.
        Platform::KeyValueStore disk;
        // A second store opened on the same file reads what was written to disk, not what the live
        // instance holds in memory. The default -5 matches no expected language, so a missing
        // entry fails the check.
        disk.Open(Platform::KeyValueStore::Instance().FilePath());
        EXPECT_EQ(disk.GetInt("game_language", -5), static_cast<int>(c.expected)) << c.system;
    }
    // Five starts still leave ten names, so repeated starts add no duplicates.
    EXPECT_EQ(M::GetLanguageDisplayNames().size(), 10u);
}

TEST_F(StartUpLanguage, SavedLanguageWinsOverTheSystemOne) {
    GameState::SetLanguage(Language::Chinese);
    EXPECT_EQ(Localization::Start("Catalan"), Language::Chinese);
    EXPECT_EQ(M::GetCurrentLanguage(), Language::Chinese);
    // A stored -1 is a saved choice that reads as English.
    Platform::KeyValueStore::Instance().SetInt("game_language", -1);
    // The saved -1 keeps "Catalan" from being used, and the start writes the value back as 0, the
    // number of English.
    EXPECT_EQ(Localization::Start("Catalan"), Language::English);
    EXPECT_EQ(GameState::GetLanguage(), Language::English);
    EXPECT_EQ(Platform::KeyValueStore::Instance().GetInt("game_language", -5), 0);
}

TEST_F(StartUpLanguage, TheComponentAsksTheInstalledSourceForTheDeviceLanguage) {
    Localization::SetSystemLanguageSource([] { return std::string("ChineseSimplified"); });
    auto object = Platform::GameObject::Create("Localization");
    // Adding the component is enough to choose and load the language; no Step is needed.
    object->AddComponent<Localization>();
    EXPECT_EQ(M::GetCurrentLanguage(), Language::Chinese);
    EXPECT_EQ(M::GetLocalizedValue("#hello"), "hello in chinese");
    // Clearing the source also keeps it from leaking into later tests. Without one the device
    // language reads as "English".
    Localization::SetSystemLanguageSource(nullptr);
    EXPECT_EQ(Localization::SystemLanguage(), "English");
}

TEST_F(StartUpLanguage, ServerEntriesAreGoneAfterTheStartUpRunsAgain) {
    Localization::Start("Spanish");
    M::UpdateServerLocalization(Json::parse(R"([{"key": "#hello", "text": "server hello"}])"));
    EXPECT_EQ(M::GetLocalizedValue("#hello"), "server hello");
    // The same language is loaded again rather than skipped, which is what removes the server
    // text.
    Localization::Start("Spanish");
    EXPECT_EQ(M::GetLocalizedValue("#hello"), "hello in spanish");
}

}  // namespace
}  // namespace Korvane::Localization
