#pragma once
// Two fighters facing each other in a running fight, on the manual clock:
// "Player" (index 0) and "Enemy" (index 1), each with its motion driver,
// sounds and particles, bound to the two character records; a fight
// controller whose fight is active; fight data given per side as JSON.
// The HUD, the composer and the cameras are fakes a test adds when it looks
// at them; without them the fighter must simply skip those calls.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/ICharacterComposer.h"
#include "combat/ICombatBuffManagerUI.h"
#include "combat/ICombatUI.h"
#include "combat/IFightCameraController.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FightPairTest.h"
#include "tests/support/RecordingFighterParts.h"

namespace Korvane::Testing {

using Json = nlohmann::ordered_json;

// The HUD: floating texts with the game time they appeared, and icons.
class FakeHud : public ICombatUI, public ICombatPlayerInfoUI, public ICombatBuffManagerUI {
public:
    struct Text {
        int index;
        glm::vec3 position;
        int value;
        bool critical;
        std::string message;
        double time;
    };
    struct Buff {
        EType type;
        int index;
        ECondition condition;
        float duration;
    };

    FakeHud() {
        ICombatUI::SetInstance(this);
        ICombatBuffManagerUI::SetInstance(this);
    }
    ~FakeHud() {
        ICombatUI::SetInstance(nullptr);
        ICombatBuffManagerUI::SetInstance(nullptr);
    }

    ICombatPlayerInfoUI* GetPlayerInfo(int) override { return this; }
    void SpawnUIText(int index, glm::vec3 position, int value, bool critical, EUIInfoTextType,
                     const std::string& message) override {
        texts.push_back(
            {index, position, value, critical, message, Platform::Time::TimeSinceLevelLoad()});
    }
    void ShowBuff(EType type, int index, ECondition condition, float duration) override {
        buffs.push_back({type, index, condition, duration});
    }
    void HideBuff(ECondition, int) override {}

    std::vector<Text> texts;
    std::vector<Buff> buffs;
};

class FakeComposer : public ICharacterComposer {
public:
    void SetBloodDecals(float lifeLeft) override { bloodDecals.push_back(lifeLeft); }
    glm::vec3 GetHeadBonePosition() const override { return head; }
    void SetPickableObjectInUse(bool rightHand, bool inUse, bool, bool) override {
        handsOff.push_back(rightHand && !inUse ? "right off" : "left off");
    }

    glm::vec3 head{0.0f, 1.8f, 0.0f};
    std::vector<float> bloodDecals;
    std::vector<std::string> handsOff;
};

class FakeCamera : public IFightCameraController {
public:
    Platform::Routine Shake() override {
        ++shakes;
        co_return;
    }
    int shakes = 0;
};

class FighterTest : public FightPairTest {
protected:
    // Fight data for both sides (the common map empty), then both fighters
    // initialised from it as the fight's set-up does.
    void SetSides(const Json& playerSide, const Json& enemySide) {
        Json message = {
            {"data", {{"player", playerSide}, {"enemy", enemySide}, {"common", Json::object()}}}};
        ASSERT_TRUE(CombatDataManager::GetInstance()->SetData(message));
        player->Init(true);
        enemy->Init(true);
    }

    FightCharacter* MakeFighter(const std::string& name, int index,
                                CharacterData& record) override {
        auto object = Platform::GameObject::Create(name);
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        object->AddComponent<RecordingFightCharacterController>();
        object->AddComponent<RecordingSoundsPlayer>();
        object->AddComponent<RecordingParticlesController>();
        fighter->m_characterIndex = index;
        fighter->SetCharacterData(&record);
        return fighter;
    }

    static FightCharacterController& ControllerOf(FightCharacter* fighter) {
        return *fighter->GetComponent<FightCharacterController>();
    }
    // The reactions, sounds and effects asked of the fighter, in order.
    static std::vector<std::string>& ReactionsOf(FightCharacter* fighter) {
        return fighter->GetComponent<RecordingFightCharacterController>()->calls;
    }
    static std::vector<std::string>& SoundsOf(FightCharacter* fighter) {
        return fighter->GetComponent<RecordingSoundsPlayer>()->calls;
    }
    static std::vector<std::string>& ParticlesOf(FightCharacter* fighter) {
        return fighter->GetComponent<RecordingParticlesController>()->calls;
    }
    static Json& Log() { return CombatActionsLogger::GetInstance()->GetLogsList(); }
    static std::vector<Json> LogOfType(const std::string& type) {
        std::vector<Json> found;
        for (const auto& entry : Log()) {
            if (entry.value("type", "") == type)
                found.push_back(entry);
        }
        return found;
    }
};

}  // namespace Korvane::Testing
