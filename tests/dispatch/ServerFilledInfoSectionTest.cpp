// Server-filled tab pages: shown unfilled they clear themselves, send their
// request once and show their loading object; every reply fills them again;
// shown filled they send nothing; hidden they keep their content.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "connection/CoreManager.h"
#include "foundation/ui/ServerFilledInfoSection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/dispatch/DispatchFixture.h"

namespace DispatchTest {
namespace {

using Korvane::CoreManager;
using Korvane::ServerFilledInfoSection;

// The arena's attack list, as that page is built: it listens while enabled
// and asks with "c_get_arena_attack_list".
class AttackListPage : public ServerFilledInfoSection {
public:
    // Joins the content and the tag in one string, so a single vector comparison checks how many
    // fills came, in what order and with what. An empty tag leaves a bare bar at the end, as in
    // ["rival-1"]|.
    void FillInfo(const Json& replyInfo, const std::string& tag) override {
        fills.push_back(replyInfo.dump() + "|" + tag);
    }
    void ClearPreviousData() override { ++clears; }
    // Without a connection manager nothing is sent, and Requests() would stay at its old count.
    void AskServerForInfo() override {
        if (auto* manager = Korvane::ConnectionManager::Instance())
            manager->GetCoreManager()->C_GetArenaAttackList();
    }

    std::vector<std::string> fills;
    int clears = 0;

protected:
    // The returned handle is kept because several pages can listen at once, and OnDisable must
    // remove this page's listener and leave the others.
    void OnEnable() override {
        m_listener = CoreManager::ArenaAttackListReceived.Add(
            [this](const Json& info, const std::string& tag) { InfoUpdated(info, tag); });
    }
    // The listener captures this, so it must not outlast the enabled time of the page. A hidden
    // page gets no reply for the same reason.
    void OnDisable() override { CoreManager::ArenaAttackListReceived.Remove(m_listener); }

private:
    int m_listener = 0;
};

class ServerFilledInfoSectionTest : public DispatchFixture {
protected:
    // A hidden page with its loading and content objects.
    AttackListPage& MakePage(const std::string& name) {
        auto object = Platform::GameObject::Create(name);
        // Must come before AddComponent: on an active object the page would be enabled at once and
        // would listen before any test showed it.
        object->SetActive(false);
        auto page = object->AddComponent<AttackListPage>();
        page->loading = Platform::GameObject::Create("Loading", object);
        page->info = Platform::GameObject::Create("Info", object);
        // The list holds references to components, so the returned page stays valid when a later
        // call makes the list grow, as in the test with three pages.
        pages.push_back(page);
        return *page;
    }
    // Sends one subcommand that carries its payload under "data" and no tag, which is why the
    // recorded fills end in an empty tag.
    void Reply(const Json& data) {
        DeliverSubcommands(Json::array({Sub("s_arena_attack_list", {{"data", data}})}));
    }
    size_t Requests() const {
        size_t n = 0;
        // Each comparison adds 0 or 1, so other commands in the record do not disturb the count.
        for (const auto& name : CommandsSent()) n += name == "c_get_arena_attack_list";
        return n;
    }
    std::vector<Platform::Ref<AttackListPage>> pages;
};

TEST_F(ServerFilledInfoSectionTest, ShownUnfilledItAsksOnceAndShowsItsLoadingObject) {
    AttackListPage& page = MakePage("ArenaAttack");
    page.Show(true);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(page.clears, 1);
    EXPECT_TRUE(page.GetGameObject().ActiveSelf());
    EXPECT_TRUE(page.loading->ActiveSelf());
    EXPECT_FALSE(page.info->ActiveSelf());
    // Being shown is not being filled: the flag waits for the reply, and until then the loading
    // object stands in for the content.
    EXPECT_FALSE(page.IsInfoUpdated());
}

TEST_F(ServerFilledInfoSectionTest, EveryReplyFillsItAgainWithoutANewRequest) {
    AttackListPage& page = MakePage("ArenaAttack");
    page.Show(true);
    Reply(Json::array({"rival-1"}));
    EXPECT_TRUE(page.IsInfoUpdated());
    EXPECT_FALSE(page.loading->ActiveSelf());
    EXPECT_TRUE(page.info->ActiveSelf());
    // The page is already filled here, yet the listener still passes the new list on. The expected
    // fills hold both replies in order, and the request count stays at one.
    Reply(Json::array({"rival-2", "rival-3"}));
    EXPECT_EQ(page.fills,
              (std::vector<std::string>{"[\"rival-1\"]|", "[\"rival-2\",\"rival-3\"]|"}));
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(ServerFilledInfoSectionTest, ShowingAFilledPageSendsNothing) {
    AttackListPage& page = MakePage("ArenaAttack");
    page.Show(true);
    // An empty list is a valid answer and marks the page filled, so the next Show must not ask
    // again.
    Reply(Json::array());
    page.Show(true);
    EXPECT_EQ(Requests(), 1u);
    // Clearing goes together with asking. The second Show does neither, or it would wipe content
    // that no new reply replaces.
    EXPECT_EQ(page.clears, 1);
    EXPECT_TRUE(page.info->ActiveSelf());
}

TEST_F(ServerFilledInfoSectionTest, HidingNeverAsksAndKeepsTheContent) {
    AttackListPage& page = MakePage("ArenaAttack");
    // The page is hidden already, so this checks that Show(false) on an unfilled page does not
    // reach the request.
    page.Show(false);
    EXPECT_EQ(Requests(), 0u);
    page.Show(true);
    Reply(Json::array());
    page.Show(false);
    EXPECT_FALSE(page.GetGameObject().ActiveSelf());
    EXPECT_TRUE(page.IsInfoUpdated());
    // The filled mark outlived the hiding, so the total stays at the one request made by the first
    // Show(true).
    page.Show(true);
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(ServerFilledInfoSectionTest, ResetAndShowOnAHiddenPageAsksAfresh) {
    AttackListPage& page = MakePage("ArenaAttack");
    page.Show(true);
    Reply(Json::array());
    page.Show(false);
    // Forgets the earlier reply, unlike Show(true): the page clears and asks a second time, and
    // the loading object replaces the content until a new reply comes.
    page.ResetAndShow();
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(page.clears, 2);
    EXPECT_TRUE(page.GetGameObject().ActiveSelf());
    EXPECT_TRUE(page.loading->ActiveSelf());
    EXPECT_FALSE(page.info->ActiveSelf());
}

TEST_F(ServerFilledInfoSectionTest, OneReplyFillsEveryEnabledPage) {
    AttackListPage& first = MakePage("AttackA");
    AttackListPage& second = MakePage("AttackB");
    // Never shown, so its OnEnable has not run and it has no listener when the reply arrives.
    AttackListPage& hidden = MakePage("AttackC");
    first.Show(true);
    second.Show(true);
    Reply(Json::array({"rival"}));
    EXPECT_EQ(first.fills.size(), 1u);
    EXPECT_EQ(second.fills.size(), 1u);
    EXPECT_TRUE(hidden.fills.empty());
    EXPECT_FALSE(hidden.IsInfoUpdated());
}

TEST_F(ServerFilledInfoSectionTest, AReplyWithNoPageListeningIsDropped) {
    // No page exists yet. The reply is not stored for later either: a page shown afterwards stays
    // unfilled until its own reply.
    EXPECT_NO_FATAL_FAILURE(Reply(Json::array({"nobody"})));
    AttackListPage& page = MakePage("ArenaAttack");
    page.Show(true);
    EXPECT_FALSE(page.IsInfoUpdated());
    EXPECT_TRUE(page.fills.empty());
}

TEST_F(ServerFilledInfoSectionTest, RowsKeepTheirWorldPositionFlatAndUnscaled) {
    auto parent = Platform::GameObject::Create("Rows");
    parent->GetTransform().SetPosition({10, 20, 30});
    auto row = Platform::GameObject::Create("Row");
    row->GetTransform().SetPosition({11, 22, 35});
    row->GetTransform().SetLocalScale({3, 3, 3});
    // The parent must be positioned first, since the local position is the offset from it: 11 - 10
    // = 1 and 22 - 20 = 2, while the depth offset 35 - 30 = 5 is flattened to 0. The scale of 3 is
    // reset to 1.
    ServerFilledInfoSection::SetTransformValues(row->GetTransform(), parent->GetTransform());
    EXPECT_EQ(row->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_EQ(row->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(row->GetTransform().GetLocalScale(), glm::vec3(1, 1, 1));
}

}  // namespace
}  // namespace DispatchTest
