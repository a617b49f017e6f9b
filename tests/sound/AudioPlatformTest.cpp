// The engine's audio stand-in: WAVE headers, clips by key, sources that move
// through their clip with the frame clock, the mixer's exposed parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavHeader.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Platform;
using Korvane::Testing::WriteClip;
using Korvane::Testing::WriteWav;

// Overwrites four bytes in little-endian order, as WAVE files store numbers: 40 becomes 28 00 00
// 00 in hex. The string must already reach to at + 3.
void PutU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// Builds a complete file of silence. The data size follows from the arguments: 100 stereo frames
// of 16 bits take 100 * 2 * 16 / 8 = 400 bytes. The other cases start from such a file and damage
// one field.
std::string Pcm(int channels, int rate, int bits, int64_t frames) {
    std::string bytes = WavHeader::MakePcmHeader(channels, rate, bits, frames);
    bytes.append(static_cast<size_t>(frames * channels * bits / 8), '\0');
    return bytes;
}

// One file and what the parser should make of it. The frames, rate and truncated fields are
// compared only when ok is true.
struct WavCase {
    const char* name;
    std::string bytes;
    bool ok;
    int64_t frames;
    int rate;
    bool truncated;
};

TEST(WavHeaderTest, ReadsOrRejectsEachShapeOfFile) {
    // 16-bit stereo 22050 Hz with a "LIST" chunk of odd size (padded) before the data.
    std::string withList = Pcm(2, 22050, 16, 100);
    {
        std::string list = "LIST";
        list += std::string(4, '\0');
        // The size field holds 3, the length without the pad byte, so a reader that trusts it
        // alone would look for the next chunk one byte too early.
        PutU32(list, 4, 3);
        list += "abc";
        list += '\0';  // pad byte
        // Offset 36 is where the data chunk starts: 12 bytes of RIFF header, then the format chunk
        // with 8 bytes of heading and 16 of content.
        withList.insert(36, list);
        // The RIFF size leaves out its own first 8 bytes and has to grow with the inserted chunk.
        PutU32(withList, 4, static_cast<uint32_t>(withList.size() - 8));
    }
    std::string truncated = Pcm(1, 8000, 8, 1000);
    // The header still promises 1000 frames of one byte each, but only 600 follow its 44 bytes.
    // The parser takes the 600 and sets the truncated flag.
    truncated.resize(44 + 600);
    std::string extensibleFloat = Pcm(1, 48000, 32, 10);
    {
        // Turn the 16-byte format chunk into a 40-byte extensible one with IEEE float.
        std::string ext(24, '\0');
        // The extension counts 22 bytes after its own two-byte size field, which makes up the 24
        // added here. The real sample format sits at offset 8 of the extension.
        PutU16(ext, 0, 22);
        PutU16(ext, 8, 3);
        extensibleFloat.insert(36, ext);
        PutU32(extensibleFloat, 16, 40);
        PutU16(extensibleFloat, 20, 0xFFFE);
    }
    std::string badAlign = Pcm(2, 8000, 16, 10);
    // The field at 32 is the block size. Two channels of 16 bits need 4 bytes a frame, so 3
    // contradicts the other fields.
    PutU16(badAlign, 32, 3);
    std::string noChannels = Pcm(1, 8000, 8, 10);
    PutU16(noChannels, 22, 0);
    std::string zeroRate = Pcm(1, 8000, 8, 10);
    PutU32(zeroRate, 24, 0);
    std::string compressed = Pcm(1, 8000, 8, 10);
    // Plain PCM has format tag 1; tag 2 stands for a compressed format.
    PutU16(compressed, 20, 2);
    std::string hugeChunk = Pcm(1, 8000, 8, 10);
    // Placed before the data, so the parser has to get past a chunk whose size reaches far beyond
    // the file. Unlike an oversized data chunk, this is an error.
    hugeChunk.insert(36, std::string("junk\xff\xff\xff\xff", 8));
    std::string dataFirst = "RIFF\0\0\0\0WAVEdata\0\0\0\0" + std::string("fmt ");
    std::string hugeData = Pcm(1, 8000, 8, 10);
    // The field at 40 is the data size. The claim is cut down to the 10 frames present and
    // reported as truncated.
    PutU32(hugeData, 40, 0xFFFFFFFFu);

    const WavCase cases[] = {
        {"mono 8-bit", Pcm(1, 8000, 8, 800), true, 800, 8000, false},
        {"stereo 16-bit after an odd chunk", withList, true, 100, 22050, false},
        {"extensible float", extensibleFloat, true, 10, 48000, false},
        {"data cut short", truncated, true, 600, 8000, true},
        {"data size beyond the file", hugeData, true, 10, 8000, true},
        {"empty", "", false, 0, 0, false},
        {"not RIFF", "RIFX" + Pcm(1, 8000, 8, 10).substr(4), false, 0, 0, false},
        {"block size mismatch", badAlign, false, 0, 0, false},
        {"no channels", noChannels, false, 0, 0, false},
        {"zero rate", zeroRate, false, 0, 0, false},
        {"compressed format", compressed, false, 0, 0, false},
        {"unknown chunk claiming 4 GB", hugeChunk, false, 0, 0, false},
        {"data before format", dataFirst, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto header = WavHeader::Parse(c.bytes, &error);
        // Has to be an ASSERT, because the checks below read the header, which is empty after a
        // failed parse.
        ASSERT_EQ(header.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(header->sampleFrames, c.frames);
        EXPECT_EQ(header->sampleRate, c.rate);
        EXPECT_EQ(header->truncated, c.truncated);
    }
}

// Gives each test its own empty asset folder, so clip keys resolve to files the test has written
// itself.
class AudioTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(m_assets.Path());
    }
    const std::filesystem::path& AssetsDir() const { return m_assets.Path(); }

    Ref<AudioSource> MakeSource(const std::string& clipKey) {
        auto object = GameObject::Create("speaker");
        auto source = object->AddComponent<AudioSource>();
        // Keeps the source quiet until the test calls Play, so positions count from a known frame.
        source->SetPlayOnAwake(false);
        if (!clipKey.empty())
            source->SetClip(AudioClip::Load(clipKey));
        return source;
    }

private:
    Testing::TempFolder m_assets;
};

TEST_F(AudioTest, ClipsLoadByKeyOnceAndGoWhenReleased) {
    WriteWav(AssetsDir(), "Sounds/a.wav", 8000, 16000);
    LogCapture log;
    {
        // This scope holds the clip's only owner. The second load returns the same object, and
        // once the scope ends the loaded count is back at 0, so the lookup table does not keep
        // clips alive.
        auto clip = AudioClip::Load("Sounds/a.wav");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->GetName(), "a");
        EXPECT_EQ(clip->GetSamples(), 16000);
        EXPECT_EQ(clip->GetFrequency(), 8000);
        EXPECT_DOUBLE_EQ(clip->GetLength(), 2.0);
        EXPECT_EQ(AudioClip::Load("Sounds/a.wav"), clip);
        EXPECT_EQ(AudioClip::LoadedCount(), 1u);
    }
    EXPECT_EQ(AudioClip::LoadedCount(), 0u);
    EXPECT_FALSE(AudioClip::FindLoaded("Sounds/a.wav"));

    std::filesystem::create_directories(AssetsDir() / "Sounds");
    // The opening marks are right but no format or data chunk follows, so the file is found and
    // then rejected.
    std::ofstream(AssetsDir() / "Sounds/broken.wav") << "RIFF....WAVEjunk";
    EXPECT_FALSE(AudioClip::Load("Sounds/missing.wav"));
    EXPECT_FALSE(AudioClip::Load("Sounds/broken.wav"));
    // A key may not climb out of the asset folder. Together with the missing and the broken file
    // this makes three failures with one logged error each.
    EXPECT_FALSE(AudioClip::Load("../Sounds/a.wav"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(AudioTest, ShippedClipsAreRealWaveFiles) {
    // Leaves the temporary folder for the source tree, because this test reads the real assets.
    Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    auto click = AudioClip::Load("Sounds/UI/ui_click.wav");
    auto layer = AudioClip::Load("Sounds/Music/ingame_0.wav");
    ASSERT_TRUE(click && layer);
    EXPECT_EQ(click->GetFrequency(), 8000);
    EXPECT_EQ(click->GetSamples(), 640);
    EXPECT_NEAR(layer->GetLength(), 3.555, 0.001);
}

TEST_F(AudioTest, PositionFollowsTheUnscaledClockAndTheClipEnds) {
    WriteClip(AssetsDir(), "c.wav", 1.0);
    auto source = MakeSource("c.wav");
    Step();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetTimeSamples(), 0);

    Time::SetTimeScale(0.0f);  // a paused game does not hold the sound
    Step(0.25);
    // A one-second clip has 1000 samples here, so a quarter of a second moves the position by 250
    // although the time scale is 0.
    EXPECT_EQ(source->GetTimeSamples(), 250);
    EXPECT_DOUBLE_EQ(source->GetTime(), 0.25);

    source->SetPitch(2.0f);
    Step(0.25);
    // Pitch multiplies the speed: 0.25 s at pitch 2 adds 500 to the 250 already played.
    EXPECT_EQ(source->GetTimeSamples(), 750);

    TraceCapture trace;
    // Another 500 would lead to 1250, past the end at 1000. Without looping the source stops, goes
    // back to 0 and traces the end once.
    Step(0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTimeSamples(), 0);
    EXPECT_EQ(trace.Count("audio_end"), 1u);
}

TEST_F(AudioTest, LoopingWrapsPauseHoldsAndStartPositionIsKept) {
    WriteClip(AssetsDir(), "c.wav", 1.0);
    auto source = MakeSource("c.wav");
    source->SetLoop(true);
    // A position set before Play is where playback starts. 900 plus 300 samples is 1200, which
    // wraps to 200.
    source->SetTimeSamples(900);
    source->Play();
    Step(0.3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetTimeSamples(), 200);

    source->Pause();
    Step(0.5);
    // A paused source does not count as playing; IsPaused tells it from a stopped one, and its
    // position holds for the half second.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_EQ(source->GetTimeSamples(), 200);
    source->UnPause();
    Step(0.1);
    EXPECT_EQ(source->GetTimeSamples(), 300);

    source->Stop();
    EXPECT_EQ(source->GetTimeSamples(), 0);
    LogCapture log;
    source->SetTimeSamples(5000);  // beyond the clip: brought inside, logged
    // The last valid position of a 1000-sample clip is 999.
    EXPECT_EQ(source->GetTimeSamples(), 999);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AudioTest, PlayingWithoutAClipIsSilentAndDisablingStops) {
    WriteClip(AssetsDir(), "c.wav", 1.0);
    auto empty = MakeSource("");
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());

    auto source = MakeSource("c.wav");
    source->Play();
    Step(0.1);
    // Disabling ends playback at once, without waiting for a frame.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());

    // A new clip stops the old one.
    source->SetEnabled(true);
    source->Play();
    // The source still holds the clip, so loading the key again returns the same object.
    source->SetClip(AudioClip::Load("c.wav"));
    EXPECT_TRUE(source->IsPlaying());  // the same clip: nothing changes
    source->SetClip(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, MixerParametersInDecibelsScaleWhatIsHeard) {
    std::ofstream(AssetsDir() / "Mixer.json") << R"({"name": "Main", "groups": [
        {"name": "Music", "exposed": "MusicVol"},
        {"name": "GUI", "parent": "Master", "exposed": "GUIVol", "volume": -6},
        {"name": "GUI"},
        {"nameless": true},
        {"name": "Stingers", "parent": "Music"}]})";
    LogCapture log;
    auto mixer = AudioMixer::Load("Mixer.json");
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->GetName(), "Main");
    EXPECT_EQ(mixer->Groups().size(), 4u);  // Master, Music, GUI, Stingers
    // Two entries are refused with a warning each: the second GUI, whose name is taken, and the
    // one without a name. Master counts as a group although the file does not list it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(mixer->GetFloat("GUIVol"), -6.0f);

    TraceCapture trace;
    EXPECT_TRUE(mixer->SetFloat("MusicVol", -20.0f));
    EXPECT_EQ(trace.Count("mixer_set"), 1u);
    // Stingers has no volume of its own and takes its parent's: -20 dB is 10^(-20/20) = 0.1.
    EXPECT_NEAR(mixer->FindGroup("Stingers")->GetGain(), 0.1f, 1e-6f);
    EXPECT_TRUE(mixer->SetFloat("MusicVol", -1000.0f));
    EXPECT_EQ(mixer->GetFloat("MusicVol"), AudioMixer::K_MIN_DB);
    // A value out of range is accepted and clamped. At the lower limit the gain is exactly 0, true
    // silence and not just a very small factor.
    EXPECT_EQ(mixer->FindGroup("Music")->GetGain(), 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVol", 100.0f));
    EXPECT_EQ(mixer->GetFloat("MusicVol"), AudioMixer::K_MAX_DB);
    // NaN cannot be clamped to either limit, so it is refused, as is an unknown parameter.
    EXPECT_FALSE(mixer->SetFloat("MusicVol", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("Nope"));
    EXPECT_TRUE(mixer->ClearFloat("MusicVol"));
    // Clearing drops the value set from code; the file gives Music no volume, so it returns to 0
    // dB.
    EXPECT_EQ(mixer->GetFloat("MusicVol"), 0.0f);

    WriteClip(AssetsDir(), "c.wav", 1.0);
    auto source = MakeSource("c.wav");
    source->SetOutputAudioMixerGroup(mixer->FindGroup("GUI"));
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_EQ(source->GetAudibleVolume(), 0.0f);  // no listener yet
    auto ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    // The source's volume and the group's gain multiply: 0.5 times about 0.501 for -6 dB gives
    // about 0.251.
    EXPECT_NEAR(source->GetAudibleVolume(), 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
    source->SetMute(true);
    EXPECT_EQ(source->GetAudibleVolume(), 0.0f);

    // A group handle keeps its mixer alive.
    auto group = mixer->FindGroup("GUI");
    // Drops the test's own handle, so only the group and the source's output can still hold the
    // mixer.
    mixer.reset();
    EXPECT_EQ(group->GetName(), "GUI");
    EXPECT_EQ(group->GetMixer().GetName(), "Main");
}

TEST_F(AudioTest, ASecondListenerIsReported) {
    LogCapture log;
    auto a = GameObject::Create("a");
    a->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::ActiveCount(), 1u);
    auto b = GameObject::Create("b");
    b->AddComponent<AudioListener>();
    // The second listener is reported but still counts as active.
    EXPECT_EQ(AudioListener::ActiveCount(), 2u);
    EXPECT_TRUE(log.Contains("audio listeners"));
    Destroy(b);
    // The destroyed object leaves with the frame, so the count is read after a step.
    Step();
    EXPECT_EQ(AudioListener::ActiveCount(), 1u);
}

}  // namespace
