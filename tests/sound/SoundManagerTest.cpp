// SoundManager: the player pool, banks by label, playlists, layered music,
// fades and delayed releases, all on the manual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/sound/ButtonAudioUI.h"
#include "foundation/sound/MenuAudioListener.h"
#include "foundation/sound/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Korvane;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::TraceCapture;

// Runs one sound manager through play, stop, fade, load and release requests and compares the
// state of its players and banks with hand-computed times. The fixture writes a mixer file, clips
// and a manager resource into a temporary folder, then obtains the manager through its singleton
// accessor, so those files have to exist before that call. A bank has to be loaded before its
// label can sound, which is why tests usually call the load helper first and then move the clock.
// Results are read from the player list, from the bank structs, or from captured trace and log
// lines. The last tests cover the menu listener and the button component that plays a click.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so every test starts with its own asset folder. A
// test describes its banks as a table and reaches the manager through Make.
class SoundManagerTest : public Platform::Testing::EngineTest {
protected:
    // label -> clip lengths in seconds (clip i of "LABEL" is "Sounds/LABEL_i").
    using Table = std::vector<std::pair<std::string, std::vector<double>>>;

    // The base set-up runs first and the asset root is set after it. The mixer is written here
    // rather than in Make, so it is present even in the test that never writes a manager resource.
    // The group and exposed names are the ones later tests look up.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(m_assets.Path());
        std::filesystem::create_directories(m_assets.Path() / "Singletons");
        std::ofstream(m_assets.Path() / "Mixer.json") << R"({"groups": [
            {"name": "Music", "exposed": "MusicVol"}, {"name": "GUI", "exposed": "GUIVol"},
            {"name": "CombatFX", "exposed": "CombatFXVol"}]})";
    }

    // Writes every clip and the manager resource, then asks for the singleton. A manager that
    // already exists would not come from this table, so a test that calls Make again must destroy
    // the previous one first. The fixed seed makes random clip choices repeatable.
    SoundManager& Make(const Table& table, const std::string& extra = "") {
        // The ordered variant keeps keys in insertion order, so the text has a predictable layout
        // for the insertion below.
        nlohmann::ordered_json doc;
        doc["audioMixer"] = "Mixer";
        nlohmann::ordered_json banks = nlohmann::ordered_json::array();
        for (const auto& [label, lengths] : table) {
            nlohmann::ordered_json paths = nlohmann::ordered_json::array();
            for (size_t i = 0; i < lengths.size(); ++i) {
                const std::string key = "Sounds/" + label + "_" + std::to_string(i);
                Korvane::Testing::WriteClip(m_assets.Path(), key + ".wav", lengths[i]);
                paths.push_back(key);
            }
            banks.push_back({{"label", label}, {"clipsPaths", paths}});
        }
        doc["soundsArray"] = banks;
        std::string text = doc.dump();
        // Position 1 is just after the opening brace, so extra has to be one or more complete
        // "key": value members without a trailing comma. The document always holds audioMixer and
        // soundsArray, so the added comma is always followed by another member.
        if (!extra.empty())
            text.insert(1, extra + ",");
        std::ofstream(m_assets.Path() / "Singletons/SoundManager.json") << text;
        SoundManager* manager = SoundManager::GetInstance();
        EXPECT_NE(manager, nullptr);
        manager->SetRandomSeed(1234);
        return *manager;
    }

    // Steps until the load task is done, at most 20 times, so a stuck load fails instead of
    // hanging. A failed ASSERT returns from this helper only; the calling test carries on.
    void Load(SoundManager& manager, const std::string& label) {
        auto task = manager.LoadSound(label);
        for (int i = 0; i < 20 && !task.IsDone(); ++i) Step();
        ASSERT_TRUE(task.IsCompleted()) << task.ErrorMessage();
    }

    // The clip a player holds, "" for none.
    static std::string ClipOf(const AudioSourceInfo& info) {
        const auto& clip = info.audioSource->GetClip();
        return clip ? clip->GetName() : "";
    }

    // Clip names of every "audio_play" line, in order.
    static std::vector<std::string> Played(const TraceCapture& trace) {
        // A play without a clip carries a null in its trace line and is kept as "", so positions
        // in the result still match the order of the plays.
        std::vector<std::string> out;
        for (const auto& line : trace.Lines("audio_play")) {
            auto json = nlohmann::json::parse(line);
            out.push_back(json["clip"].is_string() ? json["clip"].get<std::string>() : "");
        }
        return out;
    }

    // Counts a player only when it both carries the label and is sounding. Two players share a
    // label while layers blend, so the count tells a running blend from a finished one.
    static size_t PlayingCount(const SoundManager& manager, const std::string& label) {
        size_t n = 0;
        for (const auto& info : manager.GetAudioSources())
            n += info.soundLabelPlaying == label && info.audioSource->IsPlaying();
        return n;
    }

private:
    Platform::Testing::TempFolder m_assets;
};

TEST_F(SoundManagerTest, VolumesAreDecibelsWithTheMixersSilenceAsFloor) {
    // The expected values follow 20 * log10(volume): 0.5 gives -6.0206 and 0.0001 gives exactly
    // -80. 0.00009 would give about -80.9 and is held at -80, as are zero, negative numbers and
    // NaN, for which the logarithm has no usable result.
    const std::pair<float, float> cases[] = {
        {1.0f, 0.0f},     {0.5f, -6.0206f},  {0.1f, -20.0f},
        {0.001f, -60.0f}, {0.0001f, -80.0f}, {0.00009f, -80.0f},
        {0.0f, -80.0f},   {-1.0f, -80.0f},   {std::numeric_limits<float>::quiet_NaN(), -80.0f},
    };
    for (const auto& [volume, db] : cases) {
        SCOPED_TRACE(volume);
        EXPECT_NEAR(SoundManager::VolumeToDecibels(volume), db, 1e-3f);
        EXPECT_TRUE(std::isfinite(SoundManager::VolumeToDecibels(volume)));
    }

    // An empty table is enough here, because volumes go to the mixer and need no bank.
    auto& manager = Make({});
    LogCapture log;
    manager.SetMusicVolume(0.0f);
    manager.SetGUIVolume(0.5f);
    manager.SetCombatFXVolume(0.1f);
    EXPECT_EQ(manager.GetAudioMixer()->GetFloat("MusicVol"), -80.0f);
    EXPECT_NEAR(*manager.GetAudioMixer()->GetFloat("GUIVol"), -6.0206f, 1e-3f);
    EXPECT_NEAR(*manager.GetAudioMixer()->GetFloat("CombatFXVol"), -20.0f, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The pool starts with three players when the resource gives no count. It grows by one when a play
// finds none free, and finished players are taken again in order from the front.
TEST_F(SoundManagerTest, PlayersAreReusedAndOnlyAddedWhenAllAreBusy) {
    auto& manager = Make({{"FX", {0.5}}});
    Load(manager, "FX");
    ASSERT_EQ(manager.GetAudioSources().size(), 3u);
    EXPECT_EQ(manager.GetAudioSources()[0].audioSource->GetGameObject().GetName(), "audioSource0");

    manager.PlayFX("FX", false, 0.0f, EVolumeType::GUI);  // volume 0: nothing at all
    for (const auto& info : manager.GetAudioSources()) EXPECT_EQ(info.soundLabelPlaying, "");

    // The first three plays fill the pool and the fourth has to add a player, named after its
    // index.
    for (int i = 0; i < 4; ++i) manager.PlayFX("FX", false, 1.0f, EVolumeType::GUI);
    ASSERT_EQ(manager.GetAudioSources().size(), 4u);
    const auto& fourth = manager.GetAudioSources()[3];
    EXPECT_EQ(fourth.audioSource->GetGameObject().GetName(), "audioSource3");
    EXPECT_TRUE(fourth.audioSource->IsPlaying());
    EXPECT_EQ(fourth.audioSource->GetOutputAudioMixerGroup()->GetName(), "GUI");
    EXPECT_EQ(fourth.audioSource->GetSpatialBlend(), 0.0f);

    // The clips last 0.5 s, so at 0.6 s all four players are free again and the next play must
    // take player 0 without growing the pool.
    Advance(0.6);  // all four finished
    manager.Play3DFX("FX", {1, 2, 3}, false, 1.0f, EVolumeType::CombatFX);
    EXPECT_EQ(manager.GetAudioSources().size(), 4u);
    const auto& first = manager.GetAudioSources()[0];
    EXPECT_TRUE(first.audioSource->IsPlaying());
    EXPECT_EQ(first.audioSource->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(first.audioSource->GetSpatialBlend(), 1.0f);
    EXPECT_EQ(first.audioSource->GetOutputAudioMixerGroup()->GetName(), "CombatFX");

    manager.K_SOUND_IS_ON = false;
    // Player 0 is still sounding, so player 1 is the one this call would have taken if sound were
    // on.
    manager.PlayMusic("FX");
    EXPECT_FALSE(manager.GetAudioSources()[1].audioSource->IsPlaying());
}

TEST_F(SoundManagerTest, UnknownAndUnloadedLabelsAreLoggedAndPlayNothing) {
    auto& manager = Make({{"FX", {0.5}}});
    // The capture starts after Make, so it holds only messages from the calls under test.
    LogCapture log;
    manager.PlayFX("NOPE");
    EXPECT_TRUE(log.Contains("Sound type NOPE does not exist"));
    // The label marks a player as taken, so a rejected request must leave it empty or the pool
    // would lose a player.
    EXPECT_EQ(manager.GetAudioSources()[0].soundLabelPlaying, "");  // the player stays free

    manager.PlayFX("FX");
    EXPECT_TRUE(log.Contains("Sound type FX needs to be loaded before it's played!"));
    EXPECT_FALSE(manager.GetAudioSources()[0].audioSource->IsPlaying());

    // A label outside the table completes at once without loading.
    auto task = manager.LoadSound("NOPE");
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(SoundManagerTest, ClipChoiceBySpecificIndexOrAtRandom) {
    auto& manager = Make({{"HIT", {0.1, 0.1, 0.1}}});
    Load(manager, "HIT");
    // This pointer is kept across later plays, so the test relies on the bank staying at the same
    // address while its lastIndex changes.
    const Sounds* bank = manager.GetSounds("HIT");
    manager.PlaySound("HIT", false, false, {}, 1.0f, 2, 0.0f, 0.0f, EVolumeType::CombatFX);
    EXPECT_EQ(bank->lastIndex, 2);
    EXPECT_EQ(ClipOf(manager.GetAudioSources()[0]), "HIT_2");

    std::set<int> seen;
    // With three clips the valid indices are 0 to 2, so -1, 3 and 99 all fall outside and lead to
    // a random choice. The list repeats four times to give twelve draws, enough to expect more
    // than one clip.
    for (int index : {-1, 3, 99, -1, 3, 99, -1, 3, 99, -1, 3, 99}) {
        // The clips last 0.1 s, so the wait frees player 0 and every draw can be read from it.
        Advance(0.2);
        manager.PlaySound("HIT", false, false, {}, 1.0f, index, 0.0f, 0.0f, EVolumeType::CombatFX);
        ASSERT_GE(bank->lastIndex, 0);
        ASSERT_LT(bank->lastIndex, 3);
        EXPECT_EQ(ClipOf(manager.GetAudioSources()[0]), "HIT_" + std::to_string(bank->lastIndex));
        seen.insert(bank->lastIndex);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(SoundManagerTest, OffsetStartsAtTheRoundedSample) {
    auto& manager = Make({{"M", {2.0}}});
    Load(manager, "M");
    manager.PlaySound("M", false, false, {}, 1.0f, 0, 0.4567f, 0.0f, EVolumeType::MUSIC);
    // 0.4567 s comes to 456.7 samples at the 1000 samples per second this number implies. Rounding
    // gives 457, where cutting off the fraction would give 456.
    EXPECT_EQ(manager.GetAudioSources()[0].audioSource->GetTimeSamples(), 457);
}

// After the opening clip the choice is among clips 1 to 3, minus the one just played. Five seeds
// are tried because a single sequence could satisfy the rule by chance.
TEST_F(SoundManagerTest, PlaylistNeverRepeatsTheFirstOrThePreviousClip) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        auto& manager = Make({{"MENU_MUSIC", {0.5, 0.5, 0.5, 0.5}}});
        // Replaces the fixed seed set by Make, so each round follows its own random sequence.
        manager.SetRandomSeed(seed);
        Load(manager, "MENU_MUSIC");
        TraceCapture trace;
        manager.PlayMusicPlaylistFirstClipAndThenRandom("MENU_MUSIC", false);
        EXPECT_TRUE(manager.IsPlaylistPlaying());
        EXPECT_TRUE(manager.GetAudioSources()[0].isPlaylist);
        // A second request while the playlist runs must be ignored. Were it to start over, clip 0
        // would appear again in the trace and fail the checks below.
        manager.PlayMusicPlaylistFirstClipAndThenRandom("MENU_MUSIC", false);  // already running
        Advance(10.0);
        const auto played = Played(trace);
        // Twenty clips of 0.5 s fit into 10 s. One fewer is accepted, since each handover can lose
        // part of a frame.
        ASSERT_GE(played.size(), 19u);
        EXPECT_EQ(played[0], "MENU_MUSIC_0");
        std::set<std::string> distinct;
        for (size_t i = 1; i < played.size(); ++i) {
            EXPECT_NE(played[i], "MENU_MUSIC_0");
            EXPECT_NE(played[i], played[i - 1]);
            distinct.insert(played[i]);
        }
        EXPECT_EQ(distinct.size(), 3u);
        // One player does it all: each clip has ended when the next starts.
        EXPECT_EQ(manager.GetAudioSources().size(), 3u);
        manager.StopAllSounds();
        // The singleton must be gone before the next round, or Make would get this manager back
        // instead of one made from the new files. The step afterwards lets the destruction take
        // effect.
        Platform::Destroy(manager.GetGameObject());
        Step();
    }
}

// With two clips, leaving out the first leaves only clip 1, so the rule against repeating the
// previous clip gives way. With one clip there is nothing left to choose and the playlist ends.
TEST_F(SoundManagerTest, PlaylistOfTwoRepeatsTheSecondAndOfOneEnds) {
    auto& manager = Make({{"TWO", {0.5, 0.5}}, {"ONE", {0.5}}});
    Load(manager, "TWO");
    Load(manager, "ONE");
    TraceCapture trace;
    manager.PlayMusicPlaylistFirstClipAndThenRandom("TWO", false);
    // Clips start at about 0, 0.5, 1.0, 1.5 and 2.0 s, which makes five plays by 2.2 s.
    Advance(2.2);
    EXPECT_EQ(Played(trace),
              (std::vector<std::string>{"TWO_0", "TWO_1", "TWO_1", "TWO_1", "TWO_1"}));

    manager.StopSound("TWO");
    // Gives anything still waiting from the first playlist time to run out before the trace is
    // cleared, so the next comparison sees only plays of ONE.
    Advance(1.0);
    trace.Clear();
    EXPECT_FALSE(manager.IsPlaylistPlaying());
    manager.PlayMusicPlaylistFirstClipAndThenRandom("ONE", false);
    Advance(2.0);
    EXPECT_EQ(Played(trace), std::vector<std::string>{"ONE_0"});
    EXPECT_FALSE(manager.IsPlaylistPlaying());  // over: a new one may start
}

TEST_F(SoundManagerTest, SkipFirstStartsWithALaterClipAtOnce) {
    auto& manager = Make({{"MENU_MUSIC", {0.5, 0.5, 0.5}}});
    Load(manager, "MENU_MUSIC");
    TraceCapture trace;
    manager.PlayMusicPlaylistFirstClipAndThenRandom("MENU_MUSIC", true);
    // The id reads 0 right after the call, although the clip that plays is not clip 0. It
    // therefore does not tell which clip was picked at this point.
    EXPECT_EQ(manager.GetCurrentPlaylistPlayingId(), 0);
    Step();
    Step();
    const auto played = Played(trace);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0], "MENU_MUSIC_0");
}

// Stopping any label that a player holds also ends the playlist, even when that player is not the
// playlist's own. The current clip plays out and no further one follows.
TEST_F(SoundManagerTest, StoppingAnUnrelatedSoundEndsThePlaylistAfterItsClip) {
    auto& manager = Make({{"MENU_MUSIC", {1.0, 1.0, 1.0}}, {"FX", {2.0}}});
    Load(manager, "MENU_MUSIC");
    Load(manager, "FX");
    TraceCapture trace;
    manager.PlayMusicPlaylistFirstClipAndThenRandom("MENU_MUSIC", false);
    manager.PlayFX("FX");
    Advance(0.5);
    manager.StopSound("FX");
    EXPECT_FALSE(manager.IsPlaylistPlaying());
    EXPECT_TRUE(manager.GetAudioSources()[0].audioSource->IsPlaying());  // the clip goes on
    // The 1 s clip had half a second left, so 3 s would leave room for several more clips if the
    // playlist were still alive.
    Advance(3.0);
    EXPECT_EQ(Played(trace), (std::vector<std::string>{"MENU_MUSIC_0", "FX_0"}));

    // Stopping a label nobody plays changes nothing.
    manager.PlayMusicPlaylistFirstClipAndThenRandom("MENU_MUSIC", false);
    // FX no longer sits on any player, so this call finds nothing to stop and the new playlist
    // keeps running.
    manager.StopSound("FX");
    EXPECT_TRUE(manager.IsPlaylistPlaying());
}

// The bank's clips are layers, and lastIndex is the current one. The flag asks for one layer up or
// down, and the last number is the blend time in seconds. A request made during a blend is
// postponed, not dropped.
TEST_F(SoundManagerTest, LayeredMusicBlendsOnTheBeatAndRetriesDuringABlend) {
    auto& manager = Make({{"INGAME_MUSIC", {8.0, 8.0, 8.0}}});
    Load(manager, "INGAME_MUSIC");
    const auto& players = manager.GetAudioSources();

    manager.PlayIncrementalMusic("INGAME_MUSIC", 3.555f, true, 0.3f);
    EXPECT_EQ(ClipOf(players[0]), "INGAME_MUSIC_0");
    EXPECT_TRUE(players[0].audioSource->GetLoop());
    Advance(5.0);

    // One layer up: the old one fades out, the new one fades in at the same
    // place within the beat.
    const double position = players[0].audioSource->GetTime();
    manager.PlayIncrementalMusic("INGAME_MUSIC", 3.555f, true, 0.3f);
    EXPECT_EQ(ClipOf(players[1]), "INGAME_MUSIC_1");
    // The new layer starts at the old position modulo the 3.555 s beat length. After about 5 s
    // that is 5.0 - 3.555 = 1.445 s.
    EXPECT_NEAR(players[1].audioSource->GetTime(), std::fmod(position, 3.555), 0.002);
    EXPECT_LT(players[1].audioSource->GetVolume(), 0.1f);
    EXPECT_EQ(PlayingCount(manager, "INGAME_MUSIC"), 2u);

    // Asked again during the blend: waits half the blend and asks again.
    manager.PlayIncrementalMusic("INGAME_MUSIC", 3.555f, true, 0.3f);
    EXPECT_EQ(PlayingCount(manager, "INGAME_MUSIC"), 2u);
    // The postponed request tries again after 0.15 s, but the blend lasts 0.3 s. The extra frame
    // makes sure that first retry has happened, and the layer must still be 1.
    Advance(0.15 + kFrame);
    EXPECT_EQ(manager.GetSounds("INGAME_MUSIC")->lastIndex, 1);  // still blending: waits again
    EXPECT_EQ(PlayingCount(manager, "INGAME_MUSIC"), 2u);
    // Brings the total to about 0.37 s, past the end of the blend at 0.3 s and the second retry
    // near the same moment.
    Advance(0.2);
    // The first blend is over; the retry moved one layer up on the freed player.
    EXPECT_EQ(manager.GetSounds("INGAME_MUSIC")->lastIndex, 2);
    EXPECT_EQ(ClipOf(players[0]), "INGAME_MUSIC_2");
    EXPECT_EQ(ClipOf(players[1]), "INGAME_MUSIC_1");  // fading out
    // Covers the whole second blend of 0.3 s, after which only the top layer sounds, at full
    // volume.
    Advance(0.5);
    EXPECT_EQ(PlayingCount(manager, "INGAME_MUSIC"), 1u);
    EXPECT_EQ(players[0].audioSource->GetVolume(), 1.0f);

    // At the top layer a request changes nothing.
    TraceCapture trace;
    manager.PlayIncrementalMusic("INGAME_MUSIC", 3.555f, true, 0.3f);
    Advance(0.5);
    EXPECT_EQ(trace.Count("audio_play"), 0u);
    EXPECT_EQ(trace.Count("audio_stop"), 0u);

    // Down again.
    manager.PlayIncrementalMusic("INGAME_MUSIC", 3.555f, false, 0.0f);
    EXPECT_EQ(manager.GetSounds("INGAME_MUSIC")->lastIndex, 1);
    EXPECT_EQ(PlayingCount(manager, "INGAME_MUSIC"), 1u);
}

// When no layer is playing yet, the direction picks the starting point: downwards begins at the
// last clip, here index 2, while the test above shows upwards beginning at index 0.
TEST_F(SoundManagerTest, LayeredMusicStartsAtTheBottomOrTheTop) {
    auto& manager = Make({{"INGAME_MUSIC", {4.0, 4.0, 4.0}}});
    Load(manager, "INGAME_MUSIC");
    manager.PlayIncrementalMusic("INGAME_MUSIC", 3.555f, false, 0.3f);
    EXPECT_EQ(ClipOf(manager.GetAudioSources()[0]), "INGAME_MUSIC_2");
    LogCapture log;
    manager.PlayIncrementalMusic("OTHER", 3.555f, true, 0.3f);
    EXPECT_TRUE(log.Contains("Sound type OTHER does not exist"));
}

TEST_F(SoundManagerTest, FadeInFollowsScaledTimeAndFadeOutFreesThePlayer) {
    auto& manager = Make({{"M", {10.0}}, {"P", {10.0, 10.0}}});
    Load(manager, "M");
    Load(manager, "P");
    const auto& players = manager.GetAudioSources();
    // At half speed, advancing 1.0 s moves the 1 s fade only half way, so the volume is 0.5 * 0.8
    // = 0.4. After 2.1 s the fade has had 1.05 scaled seconds and rests at its target of 0.8.
    Platform::Time::SetTimeScale(0.5f);
    manager.PlaySound("M", true, false, {}, 0.8f, 0, 0.0f, 1.0f, EVolumeType::MUSIC);
    Advance(1.0);
    EXPECT_NEAR(players[0].audioSource->GetVolume(), 0.4f, 0.02f);  // half way at half speed
    Advance(1.1);
    EXPECT_FLOAT_EQ(players[0].audioSource->GetVolume(), 0.8f);
    // Back to normal speed, so the fade-out times below can be read directly.
    Platform::Time::SetTimeScale(1.0f);

    // M is 10 s long and still holds player 0, so the playlist takes player 1.
    manager.PlayMusicPlaylistFirstClipAndThenRandom("P", false);
    EXPECT_TRUE(players[1].isPlaylist);
    manager.FadeOutAllSounds(0.5f);
    Advance(0.25);
    // Half of a 0.5 s fade from full volume. One frame changes the volume by about 0.033, which
    // the tolerance of 0.04 allows for.
    EXPECT_NEAR(players[1].audioSource->GetVolume(), 0.5f, 0.04f);
    Advance(0.3);
    // Finishing a fade-out must clear the label and playlist mark as well as stop the sound,
    // otherwise the player would not count as free.
    for (const auto& info : players) {
        EXPECT_FALSE(info.audioSource->IsPlaying());
        EXPECT_EQ(info.soundLabelPlaying, "");
        EXPECT_FALSE(info.isPlaylist);
    }
    EXPECT_FALSE(manager.IsPlaylistPlaying());
}

// A fade runs over many frames and can outlive the sound it was started for. It must notice that
// its player has moved on to another sound.
TEST_F(SoundManagerTest, AFadeLeavesAReusedPlayerAlone) {
    auto& manager = Make({{"A", {5.0}}, {"B", {5.0}}});
    Load(manager, "A");
    Load(manager, "B");
    manager.PlayFX("A");
    manager.FadeOutAllSounds(1.0f);
    Advance(0.3);
    manager.StopSound("A");
    manager.PlayFX("B");  // takes the same player
    // The fade for A would have ended 0.7 s into B. A fade still acting on the player would have
    // lowered B's volume or stopped it by now.
    Advance(1.0);
    const auto& first = manager.GetAudioSources()[0];
    EXPECT_EQ(first.soundLabelPlaying, "B");
    EXPECT_TRUE(first.audioSource->IsPlaying());
    EXPECT_EQ(first.audioSource->GetVolume(), 1.0f);
}

// Muting and stopping by label act on the first matching player only, so the second A stays
// audible until everything is stopped.
TEST_F(SoundManagerTest, StopMuteAndStopAll) {
    auto& manager = Make({{"A", {5.0}}, {"B", {5.0}}});
    Load(manager, "A");
    Load(manager, "B");
    manager.PlayFX("A");
    manager.PlayFX("A");
    manager.PlayFX("B");
    const auto& players = manager.GetAudioSources();
    manager.MuteSound("A", true);
    EXPECT_TRUE(players[0].audioSource->GetMute());
    EXPECT_FALSE(players[1].audioSource->GetMute());
    manager.StopSound("A");  // the first only
    EXPECT_EQ(players[0].soundLabelPlaying, "");
    EXPECT_EQ(players[0].audioSource->GetClip(), nullptr);
    EXPECT_TRUE(players[1].audioSource->IsPlaying());
    manager.StopAllSounds();
    for (const auto& info : players) {
        EXPECT_FALSE(info.audioSource->IsPlaying());
        EXPECT_EQ(info.soundLabelPlaying, "");
    }
}

TEST_F(SoundManagerTest, BanksLoadClipByClipAndCountAsLoadedAtOnce) {
    auto& manager = Make({{"B", {0.1, 0.1, 0.1}}});
    // The file goes after Make has listed it in the resource and before the load starts, so the
    // bank has three places but only two clips that can be read.
    std::filesystem::remove(Platform::Assets::Root() / "Sounds/B_1.wav");
    LogCapture log;
    auto task = manager.LoadSound("B");
    const Sounds* bank = manager.GetSounds("B");
    // A bank counts as loaded once it has a place for each clip, even while those places are null.
    // Code that plays from a loaded bank must therefore cope with a null clip.
    EXPECT_TRUE(bank->IsLoaded());
    ASSERT_EQ(bank->clips.size(), 3u);
    EXPECT_EQ(bank->clips[0], nullptr);  // arrives later

    // Played before its clip arrived: the player stays silent.
    manager.PlaySound("B", false, false, {}, 1.0f, 0, 0.0f, 0.0f, EVolumeType::GUI);
    EXPECT_FALSE(manager.GetAudioSources()[0].audioSource->IsPlaying());

    // The second request completes at once and does not wait for the first. Its completion says
    // nothing about whether the clips have arrived.
    auto again = manager.LoadSound("B");  // already has its places
    EXPECT_TRUE(again.IsCompleted());
    for (int i = 0; i < 10 && !task.IsDone(); ++i) Step();
    // A missing clip faults the task but does not cut the load short: the clip after it still
    // arrives and only its own place stays null.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_NE(task.ErrorMessage().find("B_1"), std::string::npos);
    EXPECT_NE(bank->clips[0], nullptr);
    EXPECT_EQ(bank->clips[1], nullptr);
    EXPECT_NE(bank->clips[2], nullptr);
}

// With true, a bank whose one-shot is still sounding is released when that sound would end, while
// looping and idle banks go at once. With false, nothing waits.
TEST_F(SoundManagerTest, ReleasingWaitsForOneShotsAndALoadKeepsTheBank) {
    auto& manager = Make({{"SHOT", {2.0}}, {"LOOP", {2.0}}, {"IDLE", {2.0}}});
    for (const char* label : {"SHOT", "LOOP", "IDLE"}) Load(manager, label);
    manager.PlayFX("SHOT");
    manager.PlayMusic("LOOP", true);
    Advance(0.5);

    manager.UnloadAllSounds(true);
    EXPECT_FALSE(manager.GetSounds("LOOP")->IsLoaded());  // looping: at once
    EXPECT_FALSE(manager.GetSounds("IDLE")->IsLoaded());
    EXPECT_FALSE(manager.GetAudioSources()[1].audioSource->IsPlaying());
    const Sounds* shot = manager.GetSounds("SHOT");
    EXPECT_TRUE(shot->IsLoaded());
    EXPECT_TRUE(shot->delayedUnloadActive);
    // The 2 s shot has played for 0.5 s, so its release is due in 1.5 s. It must still be loaded
    // after 1.4 s and gone after 1.55 s.
    Advance(1.4);
    EXPECT_TRUE(shot->IsLoaded());
    Advance(0.15);
    EXPECT_FALSE(shot->IsLoaded());
    EXPECT_FALSE(shot->delayedUnloadActive);
    // Checks the clip itself as well as the bank, since a reference left on a player would keep it
    // in memory.
    EXPECT_EQ(Platform::AudioClip::FindLoaded("Sounds/SHOT_0.wav"), nullptr);

    // Loaded again while the release is pending: kept.
    Load(manager, "SHOT");
    manager.PlayFX("SHOT");
    Advance(0.5);
    manager.UnloadAllSounds(true);
    Advance(0.5);
    // A load during the wait cancels the pending release. The 2 s that follow run well past the
    // moment it was due.
    Load(manager, "SHOT");
    Advance(2.0);
    EXPECT_TRUE(shot->IsLoaded());
    EXPECT_FALSE(shot->delayedUnloadActive);

    manager.UnloadAllSounds(false);
    EXPECT_FALSE(shot->IsLoaded());
    EXPECT_EQ(Platform::AudioClip::LoadedCount(), 0u);
}

TEST_F(SoundManagerTest, ABankReleasedWhileLoadingKeepsNothing) {
    auto& manager = Make({{"B", {0.1, 0.1}}});
    auto task = manager.LoadSound("B");
    manager.UnloadAllSounds(false);
    for (int i = 0; i < 5; ++i) Step();
    // Only asks that the task ends, whichever way. The steps before it give late clips the chance
    // to arrive, and they must not refill the released bank.
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(manager.GetSounds("B")->IsLoaded());
    EXPECT_TRUE(manager.GetSounds("B")->clips.empty());
}

TEST_F(SoundManagerTest, OneManagerMadeFromItsResourceSurvivesSceneLoads) {
    Platform::SceneManager::Register("other", [](Platform::Scene) {});
    // Captured before Make, because the repeated label is reported while the manager is being
    // created.
    LogCapture log;
    auto& manager =
        Make({{"A", {1.0}}, {"A", {1.0, 1.0}}}, R"("numInitialAudioSourceInstances": 2)");
    EXPECT_TRUE(log.Contains("Sound label A is repeated"));
    EXPECT_EQ(manager.GetSounds("A")->clipsPaths.size(), 2u);  // the later bank wins
    EXPECT_EQ(manager.GetAudioSources().size(), 2u);
    EXPECT_EQ(SoundManager::GetInstance(), &manager);
    // The step after the load lets the scene change happen. Both the manager and its players must
    // outlive it.
    Platform::SceneManager::LoadScene("other");
    Step();
    EXPECT_EQ(SoundManager::Instance(), &manager);
    EXPECT_TRUE(manager.GetAudioSources()[0].audioSource);
}

// Make is not called, so the manager's resource file does not exist. The accessor must still
// return a usable object, so that callers need no null check, and report the failure in the log.
TEST_F(SoundManagerTest, AMissingResourceGivesAQuietManager) {
    LogCapture log;
    SoundManager* manager = SoundManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_GT(log.Count(LogLevel::Error), 0u);
    manager->PlayFX("UI_BUTTON_CLICK");
    manager->SetMusicVolume(0.5f);
    EXPECT_TRUE(log.Contains("does not exist"));
}

TEST_F(SoundManagerTest, TheMenuListenerIsOneAndPersistent) {
    auto listener = MenuAudioListener::GetAudioListener();
    ASSERT_TRUE(listener);
    EXPECT_EQ(MenuAudioListener::GetAudioListener(), listener);
    EXPECT_EQ(Platform::AudioListener::ActiveCount(), 1u);
    auto copy = Platform::GameObject::Create("copy");
    // A second listener removes its whole game object, so the handle tests false after a step and
    // the first listener remains the shared one.
    copy->AddComponent<MenuAudioListener>();
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(MenuAudioListener::GetAudioListener(), listener);
    Platform::SceneManager::Register("other", [](Platform::Scene) {});
    Platform::SceneManager::LoadScene("other");
    Step();
    EXPECT_TRUE(listener);
}

TEST_F(SoundManagerTest, AButtonWithAudioClicksThroughTheInterfaceGroup) {
    auto& manager = Make({{"UI_BUTTON_CLICK", {0.2}}});
    Load(manager, "UI_BUTTON_CLICK");
    auto object = Platform::GameObject::Create("OK");
    auto button = object->AddComponent<Platform::Button>();
    auto audio = object->AddComponent<ButtonAudioUI>();
    button->onClick.Invoke();
    const auto& player = manager.GetAudioSources()[0];
    EXPECT_EQ(player.soundLabelPlaying, "UI_BUTTON_CLICK");
    EXPECT_TRUE(player.audioSource->IsPlaying());
    EXPECT_EQ(player.audioSource->GetOutputAudioMixerGroup()->GetName(), "GUI");
    EXPECT_FALSE(player.audioSource->GetLoop());

    // Gone with its component: the button clicks in silence.
    Platform::Destroy(audio);
    // The wait lets the destruction take effect and the 0.2 s click run out. Without it, the
    // player could still be sounding from the first click and the last check would prove nothing.
    Advance(0.3);
    button->onClick.Invoke();
    EXPECT_FALSE(player.audioSource->IsPlaying());
}

}  // namespace
