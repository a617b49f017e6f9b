// The item screens' stand-ins as the rest of the client relies on them: the
// treasure crypt's confirmed close, a pop-up that stays on the stack until it
// removes itself. (The reward pop-ups' queues are tested with the items.)

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/data/TreasureCryptUI.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;

class TreasureCryptTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
        Open(menu);
        refs = canvas->AddComponent<SceneReferences>();
        DialogTemplates::CreateSceneDialogs(*refs, &canvas->GetTransform());
        auto object = UIFactory::CreateImage("Crypt", canvas, "GUI/Crypt", {1200, 900});
        // Hidden before the components are added, so the crypt starts out inactive. The test with
        // unusable offers relies on this when it checks that the object is still inactive.
        object->GetGameObject().SetActive(false);
        auto info = object->GetGameObject().AddComponent<ScreenTypeInfo>();
        info->screenType = EScreenType::POP_UP;
        crypt = object->GetGameObject().AddComponent<TreasureCryptUI>();
        crypt->screenInfo = info;
        Ref<TreasureCryptUI> self = crypt;
        // The close event is optional and has to be created before a listener can be added. With
        // it in place, a request to close goes to OnCloseRequested, which asks the player first.
        info->onCloseEvent.emplace();
        info->onCloseEvent->AddPersistentListener(*crypt, [self] { self->OnCloseRequested(); });
        refs->treasureCryptUI = crypt;
    }
    Ref<ScreenTypeInfo> menu;
    Ref<SceneReferences> refs;
    Ref<TreasureCryptUI> crypt;
};

TEST_F(TreasureCryptTest, ShowReadsTheOfferAndBlocksTheBackKey) {
    // The offer mixes strings and numbers: "20" and 90 are both read as prices, "True" counts as
    // true, and the consumable "1" gives Gold.
    crypt->Show(
        Json::parse(R"({"show_treasure_crypt":"True","single_card_price":"20","all_cards_price":90,
                                "possible_rewards":[{"consumable":2,"quantity":"5"},{"consumable":"1","quantity":100}]})"));
    EXPECT_EQ(crypt->SingleCardPrice(), 20);
    EXPECT_EQ(crypt->AllCardsPrice(), 90);
    ASSERT_EQ(crypt->PossibleRewards().size(), 2u);
    EXPECT_EQ(crypt->PossibleRewards()[1].consumable, Currency::Gold);
    EXPECT_EQ(crypt->PossibleRewards()[1].quantity, 100);
    // While the crypt is open the back key is blocked through this global flag, so whatever closes
    // the crypt has to release it again.
    EXPECT_TRUE(GlobalInfo::GetInstance().BlockBack);
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Crypt"));
}

TEST_F(TreasureCryptTest, OtherInfoDoesNothing) {
    // Besides a plain refusal the list holds JSON that is not an object. Looking up a text key in
    // an array or a string throws in this library, so the type has to be checked before the
    // fields.
    for (const char* info : {R"({"show_treasure_crypt":false})", "{}", "[]", R"("yes")", "null"}) {
        crypt->Show(Json::parse(info));
        EXPECT_FALSE(crypt->GetGameObject().ActiveSelf()) << info;
    }
    EXPECT_FALSE(GlobalInfo::GetInstance().BlockBack);
}

TEST_F(TreasureCryptTest, CloseAsksFirstAndOnlyAConfirmedCloseLeavesTheStack) {
    crypt->Show(Json::parse(R"({"show_treasure_crypt":true})"));
    // The signal asks the top of the stack to close. The crypt stays and the question is put above
    // it, which makes three entries.
    SignalBus<SignalScreenClose>::Fire({});
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Crypt", "YesNoBox"));
    EXPECT_TRUE(UITree::Click("YesNoBox/Panel/NoButton"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Crypt"));
    // No removes just the question, so the crypt can be asked to close again below.
    EXPECT_TRUE(crypt->GetGameObject().ActiveSelf());

    SignalBus<SignalScreenClose>::Fire({});
    EXPECT_TRUE(UITree::Click("YesNoBox/Panel/YesButton"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    EXPECT_FALSE(crypt->GetGameObject().ActiveSelf());
    // The block goes with the crypt; left set, it would keep the back key dead on the menu.
    EXPECT_FALSE(GlobalInfo::GetInstance().BlockBack);
    EXPECT_TRUE(IsOpen(menu));
}

}  // namespace
}  // namespace Korvane::Testing
