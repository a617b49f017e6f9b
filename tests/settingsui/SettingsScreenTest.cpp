// The settings screen: which tab opens, the General tab's switches, the
// audio sliders and the community link.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CheckboxItem.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/settings/SettingsSectionAudio.h"
#include "menu/settings/SettingsSectionGeneral.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "tests/settingsui/SettingsFixture.h"

namespace SettingsTest {
namespace {

// Drives the built settings screen through the fixture and checks what is visible, what was sent
// to the server and what ended up stored. Starting state is written to GameState, GlobalInfo or
// the player before the screen opens, because the pages take it up on opening. The General tab's
// options then travel as a command and are stored only when a server pack brings them back. The
// audio sliders have no such round trip and reach both the mixer and the store at once.
class SettingsScreen : public SettingsFixture {};

// Asks for ActiveInHierarchy because a page can stay switched on under a closed canvas. A page
// that isn't found also gives false, so EXPECT_FALSE alone doesn't prove that the name exists.
bool PageShown(const char* name) {
    auto page = Platform::GameObject::Find("SettingsCanvas/Pages/" + std::string(name));
    return page && page->ActiveInHierarchy();
}

TEST_F(SettingsScreen, OpensOnTheSupportTabOnceAfterItWasAskedFor) {
    Open();
    EXPECT_TRUE(PageShown("General"));
    Close();
    // The settings instance outlives Close, so the flag can be set between two openings. The next
    // Open uses it up: it shows Support and leaves the flag false, and the opening after that
    // lands on General again.
    Settings().SetNextTimeOpenInSupport(true);
    Open();
    EXPECT_TRUE(PageShown("Support"));
    EXPECT_FALSE(PageShown("General"));
    EXPECT_FALSE(Settings().GetNextTimeOpenInSupport());
    Close();
    Open();
    EXPECT_TRUE(PageShown("General"));
}

TEST_F(SettingsScreen, ClosingGivesTheBottomBarItsSettingsButtonBack) {
    Open();
    // Puts the bar into its back-button state first. Without this the settings button could still
    // be active from before, and the check after Close would prove nothing.
    menu->m_downMenuUI->SetBackButtonActive();
    Close();
    EXPECT_TRUE(menu->m_downMenuUI->m_settingsButton->ActiveSelf());
}

TEST_F(SettingsScreen, OnlyAnHttpsAddressWithAHostOpens) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"http://a.example", false},
        {"javascript:x", false},
        {"https://a.example/x", true},
        {"HTTPS://A.example", true},
        {"https://", false},
        {"https:///x", false},
        {"https://good.example@evil.example/", false},
        {"https://a.example/x y", false},
        {"https://[2001:db8::1]:8443/x?y=1", true},
        {"https://a.example:8443/x", true},
        {"file:///etc/passwd", false},
        {"", false},
    };
    Open();
    for (const Case& c : cases) {
        // Opened addresses pile up in Application, so the list is emptied for each case and the
        // size counts this press alone.
        Platform::Application::ClearOpenedUrls();
        GlobalInfo::GetInstance().DiscordLink = c.link;
        Settings().OnDiscordButtonPressed();
        if (c.opens) {
            ASSERT_EQ(Platform::Application::OpenedUrls().size(), 1u) << c.link;
            EXPECT_EQ(Platform::Application::OpenedUrls()[0], c.link);
        } else {
            EXPECT_TRUE(Platform::Application::OpenedUrls().empty()) << c.link;
        }
    }
}

class GeneralTab : public SettingsFixture {
protected:
    SettingsSectionGeneral& General() { return *Settings().settingsGeneral; }
    // Takes a path below the General page, so a nested box needs its parent too, as in
    // "ChatSection/ChatNotifications". The click handlers are invoked directly, without checking
    // that the button is visible or can be pressed.
    void Press(const char* row) {
        auto button = Platform::GameObject::Find("SettingsCanvas/Pages/General/" + std::string(row))
                          ->GetComponent<Platform::Button>();
        button->onClick.Invoke();
        Step();
    }
};

TEST_F(GeneralTab, WithoutChatTheChatBlockIsHiddenAndTheOtherBoxesStay) {
    GlobalInfo::GetInstance().ChatEnabled = false;
    Open();
    EXPECT_FALSE(General().chatSectionGO->ActiveSelf());
    EXPECT_TRUE(General().arenaNotificationsCheck->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(General().showChatCheck->GetGameObject().ActiveInHierarchy());
    // ChatEnabled is changed while the screen is closed, and the second Open has to pick it up; a
    // block hidden once must be able to come back.
    Close();
    GlobalInfo::GetInstance().ChatEnabled = true;
    Open();
    EXPECT_TRUE(General().chatSectionGO->ActiveSelf());
    EXPECT_TRUE(General().chatNotificationsCheck->GetGameObject().ActiveInHierarchy());
}

TEST_F(GeneralTab, BoxesStartFromTheStoredOptions) {
    // The stored values are mixed, so a section that ignored the store and gave the three boxes
    // one common default would fail.
    GameState::SetChatNotifications(false);
    GameState::SetArenaNotifications(true);
    GameState::SetShowChat(false);
    Open();
    EXPECT_FALSE(General().chatNotificationsCheck->IsChecked());
    EXPECT_TRUE(General().arenaNotificationsCheck->IsChecked());
    EXPECT_FALSE(General().showChatCheck->IsChecked());
}

TEST_F(GeneralTab, UntickingShowChatHidesTheChatAtOnceButStoresOnlyTheServersAnswer) {
    GlobalInfo::GetInstance().ChatEnabled = true;
    Open();
    Press("ShowChat");
    EXPECT_FALSE(menu->m_downMenuUI->m_chatButton->ActiveSelf());
    EXPECT_FALSE(menu->m_dropDownMenuUI->m_chatPreviewGO->ActiveSelf());
    EXPECT_EQ(Sent("c_update_user_options"), (std::vector<Json>{{{"chat_notifications", true},
                                                                 {"arena_notifications", true},
                                                                 {"show_chat", false}}}));
    // Still true after the click: the view runs ahead of the store, and only the user_options in
    // the server's answer write it. If the click stored the value itself, this line would fail.
    EXPECT_TRUE(GameState::GetShowChat());
    DeliverOne("s_update_user_options", {{"user_options", {{"show_chat", false}}}});
    EXPECT_FALSE(GameState::GetShowChat());
    // The way back on is just as immediate: the chat button and the preview return before any
    // server answer to this second press.
    Press("ShowChat");
    EXPECT_TRUE(menu->m_downMenuUI->m_chatButton->ActiveSelf());
    EXPECT_TRUE(menu->m_dropDownMenuUI->m_chatPreviewGO->ActiveSelf());
}

TEST_F(GeneralTab, AnyBoxSendsAllThreeStates) {
    GlobalInfo::GetInstance().ChatEnabled = true;
    Open();
    Press("ArenaNotifications");
    // No answer arrives between the two presses, yet the second command still carries
    // arena_notifications as false. The states are therefore taken from the boxes, not from
    // GameState, which would still say true.
    Press("ChatSection/ChatNotifications");
    EXPECT_EQ(
        Sent("c_update_user_options"),
        (std::vector<Json>{
            {{"chat_notifications", true}, {"arena_notifications", false}, {"show_chat", true}},
            {{"chat_notifications", false}, {"arena_notifications", false}, {"show_chat", true}}}));
}

TEST_F(GeneralTab, UnblockIsSentOnlyAfterYesAndItsAnswerShowsOnlyWhileTheTabIsOpen) {
    Open();
    General().UnblockAllCharacters();
    EXPECT_EQ(YesNoQuestion(), Localized("#unblock_all_characters_confirmation"));
    // A No drops the request, so the question has to be raised again before a Yes can send it.
    Answer(false);
    EXPECT_TRUE(Sent("c_unblock_all_blocked_characters").empty());
    General().UnblockAllCharacters();
    Answer(true);
    EXPECT_EQ(Sent("c_unblock_all_blocked_characters").size(), 1u);
    DeliverOne("s_unblock_all_blocked_characters");
    EXPECT_TRUE(General().successUnblockText->ActiveSelf());
    // Leaving the tab clears the success text, and the second answer, arriving while the audio tab
    // is open, must not switch it on behind the player's back.
    Tab(1);
    EXPECT_FALSE(General().successUnblockText->ActiveSelf());
    DeliverOne("s_unblock_all_blocked_characters");
    EXPECT_FALSE(General().successUnblockText->ActiveSelf());
}

TEST_F(GeneralTab, TheMembershipBlockNeedsAnActiveWebMembershipAndGoesAfterTheCancel) {
    auto& player = CharacterManager::Player;
    // An expiry this far ahead keeps the membership active whatever the clock says. Only the store
    // then differs between the two openings: google_play hides the block, xsolla shows it.
    player.SubscriptionExpirationTime = 1e12f;
    player.WebSubscriptionActive = true;
    GlobalInfo::GetInstance().StoreToUse = "google_play";
    Open();
    EXPECT_FALSE(General().subscriptionSectionGO->ActiveSelf());
    Close();
    GlobalInfo::GetInstance().StoreToUse = "xsolla";
    Open();
    ASSERT_TRUE(General().subscriptionSectionGO->ActiveSelf());
    General().TryCancelXsollaSubscription();
    Answer(true);
    EXPECT_EQ(Sent("c_cancel_xsolla_subscription").size(), 1u);
    // From the Yes until the server's answer the button is locked and the loading sign runs, so
    // the cancel can't be sent twice.
    EXPECT_FALSE(General().cancelSubscriptionButton->IsInteractable());
    EXPECT_TRUE(General().cancelSubscriptionLoading->ActiveSelf());
    // The pack reports the membership as no longer active, which ends the wait: button and loading
    // sign go, and the success text takes their place.
    DeliverOne("s_update_xsolla_info", {{"user_jwt", "t"},
                                        {"subscription_payment_url", "https://pay.example"},
                                        {"subscription_active", false},
                                        {"has_bought_any_subscription", true}});
    EXPECT_FALSE(General().cancelSubscriptionButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(General().cancelSubscriptionLoading->ActiveSelf());
    EXPECT_TRUE(General().cancelSubscriptionSuccessText->ActiveSelf());
}

class AudioTab : public SettingsFixture {
protected:
    SettingsSectionAudio& Audio() { return Page<SettingsSectionAudio>(); }
    // Gives 1.0 when the mixer or the parameter is missing. The tests expect 0, -20 or -80, so a
    // failed lookup can't pass for a real level.
    float Decibels(std::string_view parameter) {
        const auto& mixer = SoundManager::GetInstance()->GetAudioMixer();
        EXPECT_TRUE(mixer);
        return mixer ? mixer->GetFloat(parameter).value_or(1.0f) : 1.0f;
    }
};

TEST_F(AudioTab, ASliderAtZeroSilencesItsGroupAndIsStored) {
    Open();
    Tab(1);
    struct Case {
        Platform::Slider* slider;
        std::string_view parameter;
        float (*stored)();
    };
    const Case cases[] = {
        {Audio().musicSlider.Get(), SoundManager::K_MUSIC_VOLUME, &GameState::GetMusicVolume},
        {Audio().guiSlider.Get(), SoundManager::K_GUI_VOLUME, &GameState::GetGUIVolume},
        {Audio().combatFXSlider.Get(), SoundManager::K_COMBAT_FX_VOLUME,
         &GameState::GetCombatFXVolume},
    };
    // Volumes are linear and mixer levels are decibels: 1 gives 0 dB, while 0 has no finite
    // logarithm and gets the floor of -80. Starting from 1 makes the silence a real change. No
    // step runs in between, so mixer and store must follow within SetValue.
    for (const Case& c : cases) {
        c.slider->SetValue(1.0f);
        EXPECT_FLOAT_EQ(Decibels(c.parameter), 0.0f) << c.parameter;
        c.slider->SetValue(0.0f);
        EXPECT_FLOAT_EQ(Decibels(c.parameter), -80.0f) << c.parameter;
        EXPECT_EQ(c.stored(), 0.0f) << c.parameter;
    }
}

// The mixer may hold other levels meanwhile (a slider moved and put back in
// another session): the tab's sliders and the mixer agree once it opens.
TEST_F(AudioTab, TheSlidersTakeTheStoredVolumesAndSoDoesTheMixer) {
    GameState::SetMusicVolume(0.0f);
    GameState::SetGUIVolume(1.0f);
    GameState::SetCombatFXVolume(0.1f);
    SoundManager* sound = SoundManager::GetInstance();
    // These calls must leave the stored volumes alone, or opening the tab would read 0.5 back. 0.5
    // is about -6 dB, which matches none of the expected levels. The stored 0.1 gives 20 *
    // log10(0.1) = -20 dB.
    sound->SetMusicVolume(0.5f);
    sound->SetGUIVolume(0.5f);
    sound->SetCombatFXVolume(0.5f);
    Open();
    Tab(1);
    EXPECT_EQ(Audio().musicSlider->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(Decibels(SoundManager::K_MUSIC_VOLUME), -80.0f);
    EXPECT_FLOAT_EQ(Decibels(SoundManager::K_GUI_VOLUME), 0.0f);
    EXPECT_FLOAT_EQ(Decibels(SoundManager::K_COMBAT_FX_VOLUME), -20.0f);
}

TEST_F(AudioTab, AStoredVolumeOutOfRangeIsPutBackInRange) {
    GameState::SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    GameState::SetGUIVolume(7.0f);
    GameState::SetCombatFXVolume(-2.0f);
    Open();
    Tab(1);
    // NaN has no nearest bound, so it is replaced by 0.25, while 7 is cut to 1 and -2 is raised to
    // 0. The repaired values are also written back to GameState, so the bad ones don't return at
    // the next opening.
    EXPECT_EQ(Audio().musicSlider->GetValue(), 0.25f);
    EXPECT_EQ(Audio().guiSlider->GetValue(), 1.0f);
    EXPECT_EQ(Audio().combatFXSlider->GetValue(), 0.0f);
    EXPECT_EQ(GameState::GetMusicVolume(), 0.25f);
    EXPECT_EQ(GameState::GetGUIVolume(), 1.0f);
    EXPECT_EQ(GameState::GetCombatFXVolume(), 0.0f);
}

}  // namespace
}  // namespace SettingsTest
