#pragma once
// The mixer: named groups that sources play through, each with a volume in
// decibels, nested under "Master", and exposed parameters that game code sets
// by name ("MusicVol" -> the Music group's volume).
//
//   auto mixer = AudioMixer::Load("Audio/MainMixer.json");
//   source->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));   // keeps the mixer alive
//   mixer->SetFloat("MusicVol", -6.0f);     // traced as "mixer_set"
//
// Volumes are kept within -80 dB (silence) and +20 dB as the engine's mixer
// does; a value that is not a number is refused. Nothing is mixed: a
// source's audible volume is computed from its group chain on demand.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& GetName() const { return m_name; }
    AudioMixer& GetMixer() const { return *m_mixer; }
    AudioMixerGroup* GetParent() const { return m_parent; }

    float GetVolumeDb() const { return m_volumeDb; }
    // Linear gain of this group and every parent (1 at 0 dB, 0 at -80 dB).
    float GetGain() const;

private:
    friend class AudioMixer;
    AudioMixer* m_mixer;
    std::string m_name;
    AudioMixerGroup* m_parent;
    float m_volumeDb = 0.0f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float K_MIN_DB = -80.0f;
    static constexpr float K_MAX_DB = 20.0f;

    static std::shared_ptr<AudioMixer> Create(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A mixer from a JSON asset:
    //   {"name": "Main", "groups": [{"name": "Music", "parent": "Master",
    //    "volume": 0, "exposed": "MusicVol"}, ...]}
    // Null and logged when the asset is missing or unreadable; bad entries are skipped.
    static std::shared_ptr<AudioMixer> Load(std::string_view key);

    const std::string& GetName() const { return m_name; }

    // The root group, always present.
    AudioMixerGroup& Master() { return *m_groups.front(); }
    // Adds a group under parent (Master when null); null when the name is taken.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // A handle that keeps the mixer alive while a source plays through the group.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return m_groups; }

    // Exposes a group's volume under a parameter name; false when either is unknown or taken.
    bool ExposeVolume(std::string parameter, std::string_view groupName);
    bool HasParameter(std::string_view parameter) const;

    // Sets an exposed parameter (clamped to the dB range); false (logged) for
    // an unknown parameter or a value that is not a number.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;
    // Back to the value the mixer was made with.
    bool ClearFloat(std::string_view parameter);

    // Decibels to a linear gain, with everything at or below K_MIN_DB as 0.
    static float DbToGain(float db);

private:
    explicit AudioMixer(std::string name);
    AudioMixerGroup* Group(std::string_view name) const;

    std::string m_name;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    struct Exposed {
        AudioMixerGroup* group;
        float defaultDb;
    };
    std::map<std::string, Exposed, std::less<>> m_exposed;
};

}  // namespace Platform
