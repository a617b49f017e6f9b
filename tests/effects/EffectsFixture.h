#pragma once
// Two fighters under a running fight controller with the shipped sound bank,
// each with its sounds player, particles and a composer fake that gives the
// head bone; the sounds a fighter plays are read from the sound manager's
// trace lines.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appearance/CharacterComposer.h"
#include "combat/EffectsComponentTypes.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/PickableObject.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "tests/support/FightPairTest.h"

namespace Korvane::Testing {

struct PlayedSound {
    std::string label;
    std::string group;
    bool positioned = false;
    float volume = 0;
};

class EffectsTest : public FightPairTest {
protected:
    void SetUp() override {
        RegisterEffectsComponentTypes();
        FightPairTest::SetUp();
        sound = SoundManager::GetInstance();
        ASSERT_NE(sound, nullptr);
        sound->SetRandomSeed(7);
        // After the engine's set-up, which drops every trace hook.
        capture = std::make_unique<Platform::TraceCapture>();
    }
    void TearDown() override {
        capture.reset();
        FightPairTest::TearDown();
    }

    FightCharacter* MakeFighter(const std::string& name, int index,
                                CharacterData& record) override {
        auto object = Platform::GameObject::Create(name);
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        auto head = Platform::GameObject::Create("Head", object);
        head->GetTransform().SetLocalPosition({0, 1.8f, 0});
        object->AddComponent<CharacterComposer>()->headBoneTransform =
            Platform::Ref<Platform::Transform>(&head->GetTransform());
        object->AddComponent<FightCharacterSoundsPlayer>();
        object->AddComponent<FightCharacterParticlesController>();
        fighter->m_characterIndex = index;
        fighter->SetCharacterData(&record);
        return fighter;
    }

    // A held object of that kind and material in a hand, at that place.
    static PickableObject* Hold(FightCharacter* fighter, bool rightHand, EPickableObjectType type,
                                EItemMaterialType material, glm::vec3 at) {
        auto object = Platform::GameObject::Create(rightHand ? "RightHeld" : "LeftHeld",
                                                   &fighter->GetTransform());
        object->GetTransform().SetPosition(at);
        auto* held = object->AddComponent<PickableObject>().Get();
        held->m_pickableObjectType = type;
        held->m_materialType = material;
        if (rightHand)
            fighter->SetRightPObject(held);
        else
            fighter->SetLeftPObject(held);
        return held;
    }

    static FightCharacterSoundsPlayer& SoundsOf(FightCharacter* fighter) {
        return *fighter->GetComponent<FightCharacterSoundsPlayer>();
    }

    // Loads the labels through the sound manager, running frames until done.
    void Load(const std::vector<std::string>& labels) {
        for (const auto& label : labels) {
            auto task = sound->LoadSound(label);
            for (int i = 0; i < 30 && !task.IsDone(); ++i) Step();
            ASSERT_TRUE(task.IsCompleted()) << label << ": " << task.ErrorMessage();
        }
    }

    std::vector<PlayedSound> Played() const {
        std::vector<PlayedSound> out;
        for (const auto& line : capture->Lines("sound_play")) {
            auto json = nlohmann::json::parse(line);
            out.push_back({json.value("label", ""), json.value("group", ""),
                           json.value("positioned", false), json.value("volume", 0.0f)});
        }
        return out;
    }
    std::vector<std::string> PlayedLabels() const {
        std::vector<std::string> out;
        for (const auto& played : Played()) out.push_back(played.label);
        return out;
    }

    // Where the player of the label now playing stands.
    glm::vec3 PositionOf(const std::string& label) const {
        for (const auto& info : sound->GetAudioSources()) {
            if (info.soundLabelPlaying == label && info.audioSource)
                return info.audioSource->GetTransform().GetPosition();
        }
        ADD_FAILURE() << label << " is not playing";
        return glm::vec3(-1000.0f);
    }

    SoundManager* sound = nullptr;
    std::unique_ptr<Platform::TraceCapture> capture;
};

}  // namespace Korvane::Testing
