// The currency bar: layouts, slot cycles, counters with their timers, the
// amount widget and the taps, through the bar's template on the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrencyEvents.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/IMainMenuRoute.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Prefabs.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using C = Currency;

// Creates the currency bar from its template and drives it on the manual clock. Layouts, or direct
// calls to a slot, decide which currencies a slot cycles through; a slot swaps two counters, and
// the one in front shows the amount read from CharacterManager::Player. That player is static
// state shared between tests, so it is reset on both sides of each one. Tests change the player
// first and then let a layout, an event or passing time refresh the bar.
class CurrenciesUITest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
        CharacterManager::Player = CharacterData{};
        // The template must be registered before Instantiate can find it by its key.
        CurrenciesUI::RegisterTemplate();
        auto object = Platform::Prefabs::Instantiate(CurrenciesUI::K_TEMPLATE);
        ASSERT_TRUE(object);
        m_bar = object->GetComponent<CurrenciesUI>();
        ASSERT_TRUE(m_bar);
        for (auto* slot : Slots()) {
            // Fixed times that the Advance calls below are worked out from: a swap every 3 s with
            // a blend of 0.5 s.
            slot->blendTime = 0.5f;
            slot->timeInScreen = 3.0f;
        }
    }
    // Undoes SetUp in reverse, with the engine last.
    void TearDown() override {
        CharacterManager::Player = CharacterData{};
        Localization::LocalizationManager::Shutdown();
        EngineTest::TearDown();
    }

    // Borrowed pointers in screen order. The indices start at 0, whereas GetList counts the slots
    // from 1.
    std::vector<CurrencyScoreBlender*> Slots() const {
        return {m_bar->currencyScoreBlender1.Get(), m_bar->currencyScoreBlender2.Get(),
                m_bar->currencyScoreBlender3.Get()};
    }
    // The currency each slot shows in front.
    std::vector<C> Front() const {
        std::vector<C> out;
        for (auto* slot : Slots()) out.push_back(slot->GetForeground()->GetCurrency());
        return out;
    }
    static std::string TextOf(const CurrencyScore& score) {
        return score.currencyAmount->amountText->GetText();
    }

    Platform::Ref<CurrenciesUI> m_bar;
};

TEST_F(CurrenciesUITest, TheBarFollowsTheLayoutTable) {
    using L = EInfoButtonLayout;
    struct Case {
        L layout;
        std::vector<C> slots;
    };
    // The value 11 and NONE both give Energy, Gold and Gems, the same as the main menu. NONE must
    // not be the first row: a fresh bar is already in it, and a repeated layout is ignored, so the
    // bar would stay hidden.
    const Case cases[] = {
        {L::MAIN_MENU, {C::Energy, C::Gold, C::Gems}},
        {L::INVENTORY, {C::Tharnite, C::Gold, C::Gems}},
        {L::AFTER_CAMPAIGN_COMBAT, {C::Energy, C::Gold, C::Gems}},
        {L::INVENTORY_CONSUMABLES, {C::Energy, C::Mana, C::Gems}},
        {L::ARENA_MODE, {C::Mana, C::Medals, C::Gems}},
        {L::VILLAGE, {C::Tharnite, C::Gold, C::Gems}},
        {L::SHOP_CHESTS, {C::Medals, C::Gold, C::Gems}},
        {L::SHOP_CONSUMABLES, {C::Energy, C::Mana, C::Gems}},
        {L::FORGE, {C::Gold, C::Runes, C::Gems}},
        {L::TREASURE_CRYPT, {C::Medals, C::Gold, C::Gems}},
        {static_cast<L>(11), {C::Energy, C::Gold, C::Gems}},
        {L::NONE, {C::Energy, C::Gold, C::Gems}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        // Hiding first makes the IsShown check below prove that SetLayout brings the bar back.
        m_bar->Hide();
        m_bar->SetLayout(c.layout);
        EXPECT_TRUE(m_bar->IsShown());
        EXPECT_EQ(m_bar->GetCurrentLayout(), c.layout);
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(m_bar->GetList(slot), std::vector<C>{c.slots[slot - 1]});
        // Longer than the 0.5 s blend, so the new counters are in front by then.
        Advance(1.0);
        EXPECT_EQ(Front(), c.slots);
    }
}

TEST_F(CurrenciesUITest, ARepeatedLayoutChangesNothing) {
    // A fresh bar is in NONE already.
    m_bar->Hide();
    m_bar->SetLayout(EInfoButtonLayout::NONE);
    EXPECT_FALSE(m_bar->IsShown());
    // The call was ignored as a whole: it did not fill the lists either.
    EXPECT_TRUE(m_bar->GetList(1).empty());

    m_bar->SetLayout(EInfoButtonLayout::FORGE);
    Advance(1.0);
    m_bar->Hide();
    // Hide keeps the current layout, so asking for the same one again is still a repeat and does
    // not show the bar. A caller that wants it back has to pass a different layout.
    m_bar->SetLayout(EInfoButtonLayout::FORGE);
    EXPECT_FALSE(m_bar->IsShown());
    m_bar->SetLayout(EInfoButtonLayout::VILLAGE);
    EXPECT_TRUE(m_bar->IsShown());
}

TEST_F(CurrenciesUITest, SlotsCycleWithCrossFadesOrStayWithOneCurrency) {
    auto* one = Slots()[0];
    auto* two = Slots()[1];
    // The first currency of the list is in front at full alpha straight away, without a blend.
    one->SetCurrenciesToShow({C::Gold}, true);
    two->SetCurrenciesToShow({C::Energy, C::Mana}, true);
    EXPECT_EQ(two->GetForeground()->GetCurrency(), C::Energy);
    auto* first = two->GetForeground().Get();
    EXPECT_EQ(first->canvasGroup->GetAlpha(), 1.0f);

    // At 3.05 s the blend has run for 0.05 s of its 0.5 s, so the incoming alpha is above zero but
    // still low.
    Advance(3.05);  // one time in screen: the other counter blends in
    EXPECT_EQ(two->GetForeground()->GetCurrency(), C::Mana);
    auto* second = two->GetForeground().Get();
    EXPECT_NE(second, first);
    EXPECT_GT(second->canvasGroup->GetAlpha(), 0.0f);
    EXPECT_LT(second->canvasGroup->GetAlpha(), 0.3f);
    // The incoming counter becomes the last child of its parent.
    EXPECT_EQ(&second->GetTransform().GetParent()->Children().back()->GetGameObject(),
              &second->GetGameObject());
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());  // fades out in the second half
    // Now at 3.65 s, past the end of the blend at 3.5 s: the new counter is opaque and the old one
    // is switched off.
    Advance(0.6);
    EXPECT_FLOAT_EQ(second->canvasGroup->GetAlpha(), 1.0f);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());

    // The blend is part of the 3 s and does not add to them, so swaps come at about 3, 6 and 9 s.
    // At 6.65 s Energy is back and at 9.65 s Mana. If the wait began after the blend, the third
    // swap would come at 10 s and the last check would still see Energy.
    Advance(3.0);
    EXPECT_EQ(two->GetForeground()->GetCurrency(), C::Energy);
    Advance(3.0);
    EXPECT_EQ(two->GetForeground()->GetCurrency(), C::Mana);

    // A list with one currency has nothing to swap to, so the front counter and its index stay put
    // over several periods.
    for (int i = 0; i < 3; ++i) {
        Advance(3.0);
        EXPECT_EQ(one->GetForeground()->GetCurrency(), C::Gold);
        EXPECT_EQ(one->GetCurrencyIndex(), 0);
    }
}

TEST_F(CurrenciesUITest, CountersReadThePlayersAmounts) {
    auto& player = CharacterManager::Player;
    player.SetCurrencyQuantity(C::Gold, 1234567);
    player.SetCurrencyQuantity(C::ProtectionTime2, 3);
    player.MaxEnergy = 20;
    player.SecondsToRecoverOneEnergyUnit = 60;
    player.SetCurrencyQuantity(C::Energy, 1234);
    // A full time in the past means no regeneration is under way, so the stored amount is shown.
    player.TimeWhenEnergyIsFull = RealTimeClock::Now() - 1.0f;

    auto* slot = Slots()[0];
    slot->SetCurrenciesToShow({C::Energy}, true);
    // An amount above the maximum is not capped: 1234 of 20 reads as it is, with thousands
    // grouped.
    EXPECT_EQ(TextOf(*slot->GetForeground()), "1,234/20");
    slot->SetCurrenciesToShow({C::Gold}, true);
    EXPECT_EQ(TextOf(*slot->GetForeground()), "1,234,567");
    EXPECT_EQ(slot->GetForeground()->currencyAmount->currencyImage->GetSprite(),
              "GUI/Currencies/icon_1");
    EXPECT_EQ(slot->GetForeground()->backgroundImage->GetSprite(), "GUI/Currencies/background_1");
    slot->SetCurrenciesToShow({C::ProtectionTime2}, true);
    // Protection times carry a unit word after the number, taken from the loaded language.
    EXPECT_EQ(TextOf(*slot->GetForeground()),
              "3 " + Localization::LocalizationManager::GetLocalizedValue("#hours"));

    // A number outside the picture lists keeps the previous icon and background.
    auto* counter = slot->currencyScoreA.Get();
    // The first Show sets picture 16, so there is something to keep when 40 has no picture. The
    // amount does follow the new currency and reads 0.
    counter->Show(C::ProtectionTime2, 0.0f);
    counter->Show(static_cast<C>(40), 0.0f);
    EXPECT_EQ(counter->currencyAmount->currencyImage->GetSprite(), "GUI/Currencies/icon_16");
    EXPECT_EQ(counter->backgroundImage->GetSprite(), "GUI/Currencies/background_16");
    EXPECT_EQ(TextOf(*counter), "0");

    // Spanish groups with dots.
    Localization::LocalizationManager::LoadLanguage(Localization::Language::Spanish);
    // Setting the list again redraws the amount, which picks up the separators of the new
    // language.
    slot->SetCurrenciesToShow({C::Gold}, true);
    EXPECT_EQ(TextOf(*slot->GetForeground()), "1.234.567");
}

TEST_F(CurrenciesUITest, TheRegenerationTimerCountsToTheNextUnitAndRefreshesOnAWrap) {
    auto& player = CharacterManager::Player;
    player.MaxEnergy = 20;
    player.SecondsToRecoverOneEnergyUnit = 60;
    // With 60 s a unit, 90 s to full means two units are missing, one of them partly regrown: 20 -
    // 2 = 18.
    player.TimeWhenEnergyIsFull = RealTimeClock::Now() + 90.0f;  // reads 18

    auto* slot = Slots()[0];
    slot->SetCurrenciesToShow({C::Energy}, true);
    auto& score = *slot->GetForeground();
    auto& timer = *score.currencyTimer;
    EXPECT_EQ(TextOf(score), "18/20");
    // The timer text is written during a frame. 90 s leaves 30 s to the next unit, and the frame
    // itself takes a little of that, hence "00:29".
    Step();
    EXPECT_TRUE(timer.GetGameObject().ActiveSelf());
    EXPECT_EQ(timer.text->GetText(), "00:29");

    Platform::TraceCapture trace;
    // Stops just short of the unit's end, to show that the amount does not change early.
    Advance(29.9);
    EXPECT_EQ(TextOf(score), "18/20");
    // Just under 60 s remain to full, so one unit is missing and the amount is 19. The jump of the
    // timer from 0 to 59 is what triggers the refresh; no currency event is sent here.
    Advance(0.2);  // wrapped from 0 to 59: one unit more, quietly
    EXPECT_EQ(TextOf(score), "19/20");
    EXPECT_EQ(timer.text->GetText(), "00:59");
    // Regrowth goes without the sound that an update by event makes.
    EXPECT_EQ(trace.Count("audio_play"), 0u);

    Advance(60.0);  // full: the timer hides itself and the last unit shows
    EXPECT_FALSE(timer.GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf(score), "20/20");
    EXPECT_EQ(trace.Count("audio_play"), 0u);

    // Another currency has no timer; a period of 0 does not divide.
    slot->SetCurrenciesToShow({C::Gold}, true);
    EXPECT_FALSE(slot->GetForeground()->currencyTimer->GetGameObject().ActiveSelf());
    // Without a unit length the timer shows the time left to full: 30 s less one frame.
    player.SecondsToRecoverOneEnergyUnit = 0;
    player.TimeWhenEnergyIsFull = RealTimeClock::Now() + 30.0f;
    slot->SetCurrenciesToShow({C::Energy}, true);
    Step();
    EXPECT_EQ(slot->GetForeground()->currencyTimer->text->GetText(), "00:29");
}

TEST_F(CurrenciesUITest, UpdatesPopTheAmountAndPlayTheGoldSound) {
    auto* sound = SoundManager::GetInstance();
    // The sound has to be loaded before an update can be expected to play it, so the test stops
    // here if loading has not finished.
    auto load = sound->LoadSound("UI_GOLD");
    Advance(0.2);
    ASSERT_TRUE(load.IsCompleted());
    auto& player = CharacterManager::Player;
    // A starting amount that is on screen before the trace begins; the update to 250 is then a
    // rise from 100.
    player.SetCurrencyQuantity(C::Gold, 100);
    auto* slot = Slots()[1];
    slot->SetCurrenciesToShow({C::Gold}, true);
    auto& score = *slot->GetForeground();
    auto& text = score.currencyAmount->amountText->GetTransform();

    Platform::TraceCapture trace;
    player.SetCurrencyQuantity(C::Gold, 250);
    // The event carries the currency and not the amount. The counter reads the amount from the
    // player, so the player must be changed before the event is sent.
    CurrencyEvents::OnCurrencyUpdated.Invoke(C::Gold);
    EXPECT_EQ(TextOf(score), "250");
    EXPECT_EQ(trace.Count("audio_play"), 1u);
    EXPECT_EQ(sound->GetAudioSources()[0].soundLabelPlaying, "UI_GOLD");
    float largest = 0.0f;
    // Goes frame by frame to catch the peak: the text grows to 1.25 and is back at 1 by the end,
    // which a single long Advance would miss.
    for (int i = 0; i < 40; ++i) {
        Step();
        largest = std::max(largest, text.GetLocalScale().x);
    }
    EXPECT_NEAR(largest, 1.25f, 0.001f);
    EXPECT_NEAR(text.GetLocalScale().x, 1.0f, 0.001f);

    // The same amount, another currency, or zero: no pop.
    CurrencyEvents::OnCurrencyUpdated.Invoke(C::Gold);
    // This slot shows Gold, so an event for Gems does not touch it.
    CurrencyEvents::OnCurrencyUpdated.Invoke(C::Gems);
    player.SetCurrencyQuantity(C::Gold, 0);
    m_bar->UpdateCurrency(C::Gold);
    // A drop to zero still updates the text; just the pop and the sound are left out, so the count
    // below stays at 1.
    EXPECT_EQ(TextOf(score), "0");
    EXPECT_EQ(trace.Count("audio_play"), 1u);

    // Later, by scaled time.
    player.SetCurrencyQuantity(C::Gold, 7);
    // The delay is in milliseconds. The player already holds 7, yet the counter shows 0 after 0.4
    // s and changes by 0.6 s.
    auto delayed = m_bar->UpdateCurrencyWithDelay(C::Gold, 500);
    Advance(0.4);
    EXPECT_EQ(TextOf(score), "0");
    Advance(0.2);
    EXPECT_TRUE(delayed.IsCompleted());
    EXPECT_EQ(TextOf(score), "7");

    // A disabled counter stops listening.
    m_bar->Hide();
    player.SetCurrencyQuantity(C::Gold, 9);
    CurrencyEvents::OnCurrencyUpdated.Invoke(C::Gold);
    // The counter missed the event while the bar was hidden, so it keeps 7 although the player has
    // 9.
    EXPECT_EQ(TextOf(score), "7");
}

// VILLAGE puts Tharnite, Gold and Gems into slots 1 to 3, and a currency is looked up by the slot
// that lists it. Keys is in none of them and gets the position of the third slot, so a caller
// receives a usable position in that case too.
TEST_F(CurrenciesUITest, PositionsOfTheSlots) {
    m_bar->SetLayout(EInfoButtonLayout::VILLAGE);
    const auto p1 = m_bar->currencyScoreBlender1->GetTransform().GetPosition();
    const auto p2 = m_bar->currencyScoreBlender2->GetTransform().GetPosition();
    const auto p3 = m_bar->currencyScoreBlender3->GetTransform().GetPosition();
    EXPECT_EQ(m_bar->GetCurrencyScorePosition(C::Tharnite), p1);
    EXPECT_EQ(m_bar->GetCurrencyScorePosition(C::Gold), p2);
    EXPECT_EQ(m_bar->GetCurrencyScorePosition(C::Gems), p3);
    EXPECT_EQ(m_bar->GetCurrencyScorePosition(C::Keys), p3);
}

TEST_F(CurrenciesUITest, TapsOpenTheShopTabOrTheInformation) {
    auto registry = Platform::GameObject::Create("SceneReferences");
    auto shopObject = Platform::GameObject::Create("Shop");
    auto shop = shopObject->AddComponent<ShopScreen>();
    // Starts inactive, so that the first tap has to be what turns the shop on.
    shopObject->SetActive(false);
    // The tap finds the shop through this registry, so it must be filled before the first press.
    registry->AddComponent<SceneReferences>()->shopScreen = shop;

    struct Case {
        C currency;
        int tab;
    };
    // Energy, Mana and their packs share tab 3, while Gems and Gold have tabs of their own.
    const Case shopCases[] = {{C::Gems, 0}, {C::Gold, 1},        {C::Energy, 3},
                              {C::Mana, 3}, {C::EnergyPack1, 3}, {C::ManaPack3, 3}};
    auto* score = Slots()[0]->currencyScoreA.Get();
    for (const auto& c : shopCases) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        // Show decides which currency the next press acts on, so it comes before each
        // OnButtonPressed.
        score->Show(c.currency, 0.0f);
        score->OnButtonPressed();
        EXPECT_EQ(shop->GetShownSection(), c.tab);
        EXPECT_TRUE(shopObject->ActiveSelf());
    }

    // With the main menu: routed to its store first, then the shop's own tab.
    struct Menu : IMainMenuRoute {
        // Kept in call order, so that one comparison finds a wrong route as well as an extra one.
        std::vector<std::string> routes;
        void RouteToStore() override { routes.push_back("store"); }
        void RouteToHome() override { routes.push_back("home"); }
        void ShowSettings() override { routes.push_back("settings"); }
    } menu;
    IMainMenuRoute::SetInstance(&menu);
    score->Show(C::Gold, 0.0f);
    score->OnButtonPressed();
    // The instance is a plain pointer to a local object. It is cleared before that object goes out
    // of scope, and so that the taps below run without a menu.
    IMainMenuRoute::SetInstance(nullptr);
    EXPECT_EQ(menu.routes, std::vector<std::string>{"store"});
    // The last case of the table left the shop on tab 3, so 1 shows that the shop's tab is set in
    // addition to the menu's route.
    EXPECT_EQ(shop->GetShownSection(), 1);

    // Information boxes, and nothing at all.
    DialogTemplates::Register();
    Platform::TraceCapture trace;
    // These currencies open an information box and not the shop.
    for (C c : {C::Medals, C::Tharnite, C::Runes}) {
        score->Show(c, 0.0f);
        score->OnButtonPressed();
    }
    const auto dialogs = trace.Lines("dialog_shown");
    // Fatal, because the checks below index the three lines. The lines follow the order of the
    // loop: Medals, Tharnite, Runes.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_NE(dialogs[0].find(Korvane::Localization::LocalizationManager::GetLocalizedValue(
                  "#how_to_obtain_medals")),
              std::string::npos);
    EXPECT_NE(dialogs[0].find("Information"), std::string::npos);
    EXPECT_NE(dialogs[1].find(Korvane::Localization::LocalizationManager::GetLocalizedValue(
                  "#melt_obtain_tharnite")),
              std::string::npos);
    EXPECT_NE(dialogs[2].find(Korvane::Localization::LocalizationManager::GetLocalizedValue(
                  "#how_to_obtain_runes")),
              std::string::npos);
    // A press does nothing for these: the number of dialogs stays at 3 and the shop keeps the tab
    // of the Gold tap.
    for (C c : {C::Keys, C::Rage, C::None}) {
        score->Show(c, 0.0f);
        score->OnButtonPressed();
    }
    EXPECT_EQ(trace.Count("dialog_shown"), 3u);
    EXPECT_EQ(shop->GetShownSection(), 1);
    DialogTemplates::Unregister();
    // InformationOf returns the localization key itself, whereas the dialogs above hold the text
    // looked up from it.
    EXPECT_STREQ(CurrencyScore::InformationOf(C::Medals), "#how_to_obtain_medals");
    EXPECT_STREQ(CurrencyScore::InformationOf(C::Tharnite), "#melt_obtain_tharnite");
    EXPECT_STREQ(CurrencyScore::InformationOf(C::Runes), "#how_to_obtain_runes");
    EXPECT_STREQ(CurrencyScore::InformationOf(C::Keys), "");
}

}  // namespace
