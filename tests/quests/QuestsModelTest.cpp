// The quest model against the real dispatcher: full lists and one-slot
// updates, the active quest, the end of a quest (its listeners still read it)
// and replies it cannot read.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/quests/QuestsSlotsData.h"
#include "tests/quests/QuestsFixture.h"

namespace QuestsTest {
namespace {

using Korvane::QuestsSlotsData;

// Runs the quest model with listeners attached and without building the quest screen. Replies
// delivered through the fixture change the model's slot list and active quest; the tests then read
// that data, the two events and the commands sent in answer. A full list makes the model ask for
// the active quest, and the reply to that raises OnDataFilled. The end of a quest raises
// OnQuestEnded and asks for new offers.
class QuestsModelTest : public QuestsFixture {
protected:
    void SetUp() override {
        QuestsFixture::SetUp();
        auto object = Platform::GameObject::Create("Quests");
        model = object->AddComponent<QuestsSlotsData>();
        model->OnDataFilled.Add([this] { ++filled; });
        // The reward is read inside the callback on purpose: if the model cleared the quest before
        // telling its listeners, the 250 expected later would be lost.
        model->OnQuestEnded.Add([this](std::optional<int> status) {
            ended.push_back(status);
            rewardSeenAtEnd = model->activeCharacterQuest.rewardQuantity;
        });
    }

    // Three offers and quest 2 running in slot 1, commands forgotten.
    void FillThreeSlots() {
        // The order follows the server's: the list triggers the request for the active quest, and
        // its reply raises the fill event. Both traces are wiped so that a test counts just its
        // own.
        DeliverSlots(Json::array({Quest(1), Quest(2), Quest(3)}));
        DeliverActive(Active(2, 1, 600));
        TakeCommands();
        filled = 0;
    }

    std::vector<int> SlotIds() const {
        std::vector<int> ids;
        for (const auto& q : model->currentQuestsSlotsData()) ids.push_back(q.id);
        return ids;
    }

    Platform::Ref<QuestsSlotsData> model;
    int filled = 0;
    std::vector<std::optional<int>> ended;
    // -1 means that no listener has run since the last reset.
    int rewardSeenAtEnd = -1;
};

TEST_F(QuestsModelTest, AFullListIsTakenThenTheActiveQuestIsAskedForAndFillsIt) {
    DeliverSlots(Json::array({Quest(1), Quest(2), Quest(3)}));
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, 2, 3}));
    // An offer's place in the list is its slot. The slot field stays 0 in a full list, so it can't
    // be used to find the card.
    for (const auto& q : model->currentQuestsSlotsData()) EXPECT_EQ(q.slot, 0);
    EXPECT_EQ(TakeCommandNames(), std::vector<std::string>{"c_get_active_character_quest"});
    EXPECT_EQ(filled, 0) << "the active-quest reply raises it";
    DeliverActive(Active(2, 1, 600, 2));
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(model->activeCharacterQuest.id, 2);
    EXPECT_EQ(model->activeCharacterQuest.slot, 1);
    EXPECT_EQ(model->activeCharacterQuest.numAdsViewed, 2);
}

TEST_F(QuestsModelTest, ListReplies) {
    struct Case {
        const char* name;
        Json slots;
        std::vector<int> ids;
        std::vector<std::string> commands;
        int filled;
    };
    // The length of the list decides how it is read. One element updates the slot it names and
    // raises the fill at once; none, or two and more, replace the whole list and leave the fill to
    // the active-quest reply.
    Json oneSlot = Quest(9);
    oneSlot["slot"] = 2;
    // With three slots the valid indexes are 0 to 2, so 3 is the first one outside.
    Json outside = Quest(9);
    outside["slot"] = 3;
    Json negative = Quest(9);
    negative["slot"] = -1;
    Json badOne = Quest(9);
    // Slot 0 is valid, so the missing risk is the one reason to ignore this update.
    badOne["slot"] = 0;
    badOne.erase("risk");
    Json badInList = Quest(9);
    badInList["id"] = "nine";
    const Case cases[] = {
        {"one element replaces only its slot", Json::array({oneSlot}), {1, 2, 9}, {}, 1},
        {"an empty list empties it and asks",
         Json::array(),
         {},
         {"c_get_active_character_quest"},
         0},
        {"two elements are a full list",
         Json::array({Quest(4), Quest(5)}),
         {4, 5},
         {"c_get_active_character_quest"},
         0},
        {"one slot past the list is ignored", Json::array({outside}), {1, 2, 3}, {}, 0},
        {"a negative slot is ignored", Json::array({negative}), {1, 2, 3}, {}, 0},
        {"an unreadable one-slot update is ignored", Json::array({badOne}), {1, 2, 3}, {}, 0},
        {"a list with an unreadable quest is refused",
         Json::array({Quest(4), badInList}),
         {1, 2, 3},
         {},
         0},
        {"no list at all is refused", Json::object({{"id", 1}}), {1, 2, 3}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, since some of them replace or empty the list.
        FillThreeSlots();
        DeliverSlots(c.slots);
        EXPECT_EQ(SlotIds(), c.ids);
        EXPECT_EQ(TakeCommandNames(), c.commands);
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(model->activeCharacterQuest.id, 2) << "the active quest stays";
    }
}

TEST_F(QuestsModelTest, AnActiveQuestReplyThatIsNoReadableMapKeepsTheQuestAndStillFills) {
    FillThreeSlots();
    // Quest 3 in slot 2 lacks one key. Seeing id 2 and slot 1 afterwards shows that the reply was
    // dropped whole, not copied in part.
    Json noAds = Active(3, 2, 60);
    noAds.erase("num_ads_viewed");
    for (const Json& reply : {Json(nullptr), Json(""), Json::array(), noAds}) {
        SCOPED_TRACE(reply.dump());
        filled = 0;
        DeliverActive(reply);
        EXPECT_EQ(model->activeCharacterQuest.id, 2);
        EXPECT_EQ(model->activeCharacterQuest.slot, 1);
        EXPECT_EQ(filled, 1);
    }
}

TEST_F(QuestsModelTest, TheEndOfAQuest) {
    struct Case {
        const char* name;
        Json status;
        std::optional<int> raised;
        bool reset;
    };
    // Any whole number ends the quest, even as text: "2" is raised as 2. A missing, non-numeric or
    // fractional status is raised as empty and the quest is kept.
    const Case cases[] = {
        {"success", 1, 1, true},
        {"defeat", 2, 2, true},
        {"another status", 7, 7, true},
        {"a status as text", "2", 2, true},
        {"no status", nullptr, std::nullopt, false},
        {"a status that is no integer", "won", std::nullopt, false},
        {"a fractional status", 1.5, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillThreeSlots();
        ended.clear();
        rewardSeenAtEnd = -1;
        DeliverEnded(c.status);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0], c.raised);
        EXPECT_EQ(rewardSeenAtEnd, 250) << "listeners read the ended quest";
        EXPECT_EQ(model->activeCharacterQuest.IsEmpty(), c.reset);
        const std::vector<Json> sent = TakeCommands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["command"], "c_get_current_server_quests");
        // The slot is sent even when the quest has been reset, so it has to be read before the
        // reset.
        EXPECT_EQ(sent[0]["data"], Json({{"slot", 1}})) << "the ended quest's slot";
        if (!c.reset)
            DeliverEnded(1);  // ends it for the next case
    }
}

TEST_F(QuestsModelTest, AnEndWithNoKnownSlotAsksForEverySlot) {
    DeliverSlots(Json::array({Quest(1), Quest(2)}));
    // With no active quest there is no slot to name, and the request carries an empty object,
    // which asks for all of them.
    DeliverActive(nullptr);
    TakeCommands();
    DeliverEnded(1);
    const std::vector<Json> sent = TakeCommands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["command"], "c_get_current_server_quests");
    EXPECT_EQ(sent[0]["data"], Json::object()) << "no slot -1";
}

TEST_F(QuestsModelTest, TheDurationFollowsTheMembershipAtParseTime) {
    DeliverSlots(Json::array({Quest(1), Quest(2)}));
    SetMember(true);
    // The membership changed after the list was read, so the offer keeps 5400 s. Delivered again,
    // the same offer is read at half that, 2700 s, for a member.
    EXPECT_EQ(model->currentQuestsSlotsData()[0].duration, 5400);
    DeliverSlots(Json::array({Quest(1), Quest(2)}));
    EXPECT_EQ(model->currentQuestsSlotsData()[0].duration, 2700);
}

TEST_F(QuestsModelTest, HiddenItHearsNothing) {
    FillThreeSlots();
    // Each of the three replies below would leave a mark on a visible model: an emptied list, a
    // fill, or an ended quest.
    model->GetGameObject().SetActive(false);
    DeliverSlots(Json::array());
    DeliverActive(nullptr);
    DeliverEnded(1);
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model->activeCharacterQuest.id, 2);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(filled, 0);
    EXPECT_TRUE(TakeCommands().empty());
}

}  // namespace
}  // namespace QuestsTest
