/*
 * Gives a test a clean localization state over its own temporary asset root. Set-up runs the
 * engine's set-up, points the asset root at the folder and shuts the manager down, so a test
 * writes its language files first and loads them afterwards. Tear-down shuts the manager down
 * before the engine goes.
 */
#pragma once
// Localization tests run on the engine (labels are components) with their own
// text assets, written per test into a fresh assets folder.

#include <filesystem>
#include <string_view>

#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {

class LocalizationTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(m_assets.Path() / "Localization");
        Platform::Assets::SetRoot(m_assets.Path());
        Localization::LocalizationManager::Shutdown();
    }
    void TearDown() override {
        Localization::LocalizationManager::Shutdown();
        EngineTest::TearDown();
    }

    void WriteAsset(std::string_view language, std::string_view text) {
        // ASSERT_TRUE leaves this helper alone: on a failed write the calling test is marked
        // failed but runs on.
        ASSERT_TRUE(Platform::Files::WriteAtomically(
            m_assets.Path() / "Localization" / (std::string(language) + ".txt"), text));
    }

    // English and Spanish loaded, Spanish current.
    void LoadEnglishAndSpanish() {
        // The key sets differ on purpose: english_only and plural_S are absent from Spanish,
        // no_symbol from English.
        WriteAsset("english",
                   "#both=English both\n#english_only=Only in English\n#plural={%} swords\n"
                   "#plural_S={%} sword\n#count=Count {%}");
        WriteAsset("spanish",
                   "#both=Ambos\n#plural={%} espadas\n#count=Cuenta {%}\n#no_symbol=Fijo");
        Localization::LocalizationManager::LoadHelperEnglishLanguage();
        Localization::LocalizationManager::LoadLanguage(Localization::Language::Spanish);
    }

private:
    Platform::Testing::TempFolder m_assets;
};

}  // namespace Korvane::Testing
