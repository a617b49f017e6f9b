/*
 * Gives a texture test its own assets root, in which the shipped folders are linked and the
 * Textures folder starts empty. A test writes one-colour pictures into it with Picture, takes a
 * generator from Generator, and steps the manual clock through Await until the layer loads are
 * done. Generators made in one test share the composer that Composer creates on first use, so they
 * draw into the same targets. SetUp has to run first, since it points the assets root at the
 * temporary folder and makes a fresh customization database.
 */
#pragma once
// Texture generators on the manual clock: the shipped generator template,
// one-colour layer pictures written for the test (a temporary assets root
// beside the shipped folders), and a bare composer that owns the targets.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appearance/CharacterComposer.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/TextureGenerationController.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLoader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {

class TextureTest : public Platform::Testing::EngineTest {
protected:
    using Tag = CustomizedTextureGenerator::ETextureTag;
    using Layer = CustomizedTextureGenerator::Layer;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterFighterComponentTypes();
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(KORVANE_SOURCE_DIR) / "assets";
        m_assets = m_root.Path() / "assets";
        fs::create_directories(m_assets / "Textures");
        // Textures is left out of the links because it must be a real folder here: a picture
        // written through a link would land among the shipped ones.
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Textures")
                fs::create_directory_symlink(entry.path(), m_assets / entry.path().filename());
        Platform::Assets::SetRoot(m_assets);
        // Tests write into PlayerData, so each one starts from a new database and leaves none
        // behind in TearDown.
        CustomizationDatabase::ResetForTesting();
        CustomizationDatabase::Create();
        Platform::TextureLoader::ResetCounts();
    }
    void TearDown() override {
        CustomizationDatabase::ResetForTesting();
        EngineTest::TearDown();
    }

    // A one-colour picture under the key.
    void Picture(const std::string& key, Platform::Color32 colour, int size = 512) {
        Platform::Texture2D texture(size, size, Platform::TextureFormat::RGBA32, false);
        texture.SetPixels32(
            std::vector<Platform::Color32>(static_cast<size_t>(size) * size, colour));
        const std::vector<uint8_t> png = texture.EncodeToPNG();
        // Binary mode keeps the PNG bytes as they are, with no newline translation on platforms
        // that do it.
        std::ofstream out(m_assets / "Textures" / (key + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
    }

    CharacterComposer* Composer() {
        if (!m_composer) {
            auto model = Platform::GameObject::Create("Model");
            m_composer = model->AddComponent<CharacterComposer>();
            // One frame lets the new component start up before a test reads its targets.
            Step();
        }
        return m_composer.Get();
    }

    // Does by hand what the controller does for a real fighter: instantiates the template, then
    // sets slot, map kind and composer. A missing template is reported and gives nullptr, since a
    // fatal assertion can't be used in a function that returns a value.
    CustomizedTextureGenerator* Generator(EObjectSlot slot, bool normal = false) {
        auto asset =
            Platform::PrefabLoader::Load(TextureGenerationController::K_GENERATOR_TEMPLATE);
        EXPECT_TRUE(asset);
        if (!asset)
            return nullptr;
        // The holder's name turns up in the generator's log messages, and a hair test looks for
        // it.
        auto holder = Platform::GameObject::Create("Holder");
        Platform::PrefabInstantiateOptions options;
        options.parent = &holder->GetTransform();
        auto object = asset->Instantiate(options);
        auto* generator = object->GetComponent<CustomizedTextureGenerator>().Get();
        EXPECT_TRUE(generator);
        generator->m_slot = slot;
        generator->m_normalMap = normal;
        generator->m_characterComposer = Platform::Ref<CharacterComposer>(*Composer());
        return generator;
    }

    // Gives a task at most 120 frames. A fatal failure here returns from Await alone, so the
    // calling test goes on.
    template <class T>
    void Await(const Platform::Task<T>& task) {
        for (int i = 0; i < 120 && !task.IsDone(); ++i) Step();
        ASSERT_TRUE(task.IsDone());
        task.Result();
    }

    // Compares channel by channel. Blending can round either way, as with 127.5, so a difference
    // of 1 passes by default.
    static bool Near(Platform::Color32 a, Platform::Color32 b, int tolerance = 1) {
        auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    }

    Platform::Testing::TempFolder m_root;
    std::filesystem::path m_assets;
    Platform::Ref<CharacterComposer> m_composer;
};

}  // namespace Korvane::Testing
