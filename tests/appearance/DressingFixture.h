/*
 * Gives dressing tests a known starting state and the means to build, wait for and inspect a
 * fighter. SetUp points the engine at the shipped assets, resets the shared managers and fills
 * both records, after which Fighter creates a character on one of them. Tests then start a load,
 * hand its task to Await so that frames run until it ends, and read the outcome through SlotNames.
 * AddParts moves the assets root, so it must come before loading a part it adds.
 */
#pragma once
// A fighter from the shipped template on the manual clock, with the server
// fixture's catalogues and shared items; extra part templates can be laid
// beside the shipped ones for a test (a temporary assets root that links
// the shipped folders and parts).

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "appearance/CharacterComposer.h"
#include "appearance/FacialController.h"
#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FighterTemplate.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {

class DressingTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetShippedAssets();
        CharacterManager::ResetForTesting();
        CustomizationDatabase::ResetForTesting();
        // Follows the reset, which would otherwise discard the database just created.
        CustomizationDatabase::Create();
        CharacterParser::ResetForTesting();
        LoadItemCatalogues();
        FillSharedItems(CharacterManager::Player);
        FillSharedItems(CharacterManager::Enemy);
    }
    void TearDown() override {
        // Managers are cleared before the engine goes down, so one test's records and catalogues
        // do not reach the next.
        ResetItemCatalogues();
        CharacterManager::ResetForTesting();
        CustomizationDatabase::ResetForTesting();
        EngineTest::TearDown();
    }

    // Extra part templates by name, beside every shipped one.
    void AddParts(const std::map<std::string, std::string>& parts) {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(KORVANE_SOURCE_DIR) / "assets";
        const fs::path root = m_parts.Path() / "assets";
        // A real folder, not a link, so new parts are written here and not into the shipped
        // assets. Creating a link that already exists throws, so call AddParts once per test.
        fs::create_directories(root / "CharacterParts");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "CharacterParts")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "CharacterParts"))
            fs::create_symlink(entry.path(), root / "CharacterParts" / entry.path().filename());
        for (const auto& [name, text] : parts) {
            // Names must be new: opening a name that is already linked would write through to the
            // shipped part.
            std::ofstream out(root / "CharacterParts" / (name + ".json"));
            out << text;
        }
        // Switched last, when the new root is complete.
        Platform::Assets::SetRoot(root);
    }

    FightCharacter* Fighter(int index = 0) {
        // Index 0 is the player; any other index uses the enemy's record.
        CharacterData& record = index == 0 ? CharacterManager::Player : CharacterManager::Enemy;
        FightCharacter* fighter =
            InstantiateFighter(index == 0 ? "Player" : "Enemy", index, record);
        Step();
        return fighter;
    }

    // Frames until the task ends (at most 5 s of them).
    template <class T>
    void Await(const Platform::Task<T>& task) {
        // 300 frames for 5 s means 60 frames a second.
        for (int i = 0; i < 300 && !task.IsDone(); ++i) Step();
        // A failed ASSERT leaves only Await; the calling test goes on.
        ASSERT_TRUE(task.IsDone());
        ASSERT_FALSE(task.IsFaulted());
    }

    static CharacterComposer& ComposerOf(FightCharacter* f) { return *f->GetComposer(); }
    // Skips objects waiting for destruction, so a replaced part is not counted beside its
    // successor. Skinned parts come first, by mesh name, with "?" for a missing mesh.
    static std::vector<std::string> SlotNames(CharacterComposer& composer, EObjectSlot slot) {
        std::vector<std::string> names;
        auto found = composer.skinnedObjects.find(slot);
        if (found != composer.skinnedObjects.end())
            for (auto& r : found->second)
                if (r && !r->GetGameObject().IsPendingDestroy())
                    names.push_back(r->GetSharedMesh() ? r->GetSharedMesh()->GetName() : "?");
        // A slot holds at most one rigid object, named by its game object, which is why
        // instantiated copies show "(Clone)".
        if (auto rigid = composer.notSkinnedObjects.find(slot);
            rigid != composer.notSkinnedObjects.end() && rigid->second &&
            !rigid->second->GetGameObject().IsPendingDestroy())
            names.push_back(rigid->second->GetGameObject().GetName());
        return names;
    }

private:
    // Holds the temporary root for the whole test, as the assets root may still point into it.
    Platform::Testing::TempFolder m_parts;
};

}  // namespace Korvane::Testing
