#pragma once
// The quests tests' fixture: a signed-in client on a scripted socket (the
// real dispatcher) with the quests screen and home widget built as the menu
// scene builds them, on the manual clock. Quest maps are made by Quest() and
// edited per case.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/AdsService.h"
#include "progression/quests/QuestsScreen.h"
#include "tests/support/DispatchSupport.h"

namespace QuestsTest {

using Json = nlohmann::ordered_json;

// A quest map as the server sends it; seconds to its end.
inline Json Quest(int id, int seconds = 3600, int level = 1) {
    return Json{{"id", id},
                {"level_needed", level},
                {"quest_duration", 5400},
                {"quest_duration_subs", 2700},
                {"risk", 0.05},
                {"reward_currency_id", 1},
                {"reward_quantity", 250},
                {"seconds_to_end_date", seconds}};
}

inline Json Active(int id, int slot, int seconds, int ads = 0) {
    Json quest = Quest(id, seconds);
    quest["slot"] = slot;
    quest["num_ads_viewed"] = ads;
    return quest;
}

class QuestsFixture : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        Korvane::CharacterManager::Player.Level = 10;
        Korvane::CharacterManager::Player.ShowQuestsAnnouncer = false;
    }

    void SetMember(bool member) {
        Korvane::CharacterManager::Player.SubscriptionExpirationTime = member ? 1e9f : 0.0f;
    }

    // The screen and widget of the menu scene, started.
    void BuildScreen() {
        auto refsObject = Platform::GameObject::Create("SceneReferences");
        refs = refsObject->AddComponent<Korvane::SceneReferences>();
        Korvane::DialogTemplates::CreateSceneDialogs(*refs);
        player = Platform::GameObject::Create("MenuFighter");
        quests = Korvane::QuestsScreen::Build(*refs, {}, player);
        // A fresh ads service: an ad of each kind ready, watched to the end.
        Platform::Ads::SetService(nullptr);
        ads = Korvane::AdsManager::Instance();
        Step();
    }

    void DeliverSlots(const Json& slots) {
        Deliver(Json::array({Sub("s_update_quest_slots", {{"current_slots", slots}})}));
    }
    void DeliverActive(const Json& quest) {
        Deliver(Json::array(
            {Sub("s_update_active_character_quest", {{"current_character_quest", quest}})}));
    }
    void DeliverEnded(const Json& status) {
        Deliver(Json::array({Sub("s_trigger_quest_ended", {{"character_quest_status", status}})}));
    }

    Platform::Ref<Korvane::SceneReferences> refs;
    Platform::Ref<Platform::GameObject> player;
    Korvane::QuestsScreen::Objects quests;
    Korvane::AdsManager* ads = nullptr;
};

}  // namespace QuestsTest
