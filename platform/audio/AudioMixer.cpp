/*
 * Holds a tree of volume groups and a table of parameter names that point into it. Load builds
 * both from JSON, entry by entry, through AddGroup and ExposeVolume. SetFloat and ClearFloat then
 * write a group's decibels through the table, and GetGain multiplies up the parent chain whenever
 * it is asked. The mixer owns the groups, which refer to it and to their parents by raw pointer,
 * so none of them may be used after it is gone.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Platform {
namespace {
constexpr const char* K_TAG = "AudioMixer";
}  // namespace

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : m_mixer(&mixer), m_name(std::move(name)), m_parent(parent) {}

// Decibels add along the chain, so linear gains multiply: a group at -20 dB under a Master at -20
// dB gives 0.1 * 0.1 = 0.01. One parent at -80 dB turns the whole product to 0.
float AudioMixerGroup::GetGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->m_parent)
        gain *= AudioMixer::DbToGain(g->m_volumeDb);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : m_name(std::move(name)) {
    // Must stay the first element, because Master() returns the front of the list.
    m_groups.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    // std::make_shared cannot reach the private constructor. Shared ownership from the start is
    // what lets FindGroup call shared_from_this.
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    if (name.empty() || Group(name))
        return nullptr;
    // A parent in another mixer could be destroyed while this group still points to it.
    if (parent && &parent->GetMixer() != this)
        return nullptr;
    // Growing the vector moves the unique_ptrs and not the groups, so pointers handed out earlier
    // stay valid.
    m_groups.push_back(
        std::make_unique<AudioMixerGroup>(*this, std::move(name), parent ? parent : &Master()));
    return m_groups.back().get();
}

AudioMixerGroup* AudioMixer::Group(std::string_view name) const {
    for (const auto& g : m_groups) {
        if (g->GetName() == name)
            return g.get();
    }
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    AudioMixerGroup* group = Group(name);
    if (!group)
        return nullptr;
    // Shares the mixer's ownership but points at the group, so holding the group keeps its parents
    // alive too.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
}

bool AudioMixer::ExposeVolume(std::string parameter, std::string_view groupName) {
    AudioMixerGroup* group = Group(groupName);
    if (!group || parameter.empty() || m_exposed.count(parameter))
        return false;
    // The volume at this moment becomes the default that ClearFloat restores.
    m_exposed.emplace(std::move(parameter), Exposed{group, group->m_volumeDb});
    return true;
}

bool AudioMixer::HasParameter(std::string_view parameter) const {
    return m_exposed.find(parameter) != m_exposed.end();
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = m_exposed.find(parameter);
    if (it == m_exposed.end()) {
        Log::Error(K_TAG, "mixer \"" + m_name + "\" has no exposed parameter \"" +
                              std::string(parameter) + "\"");
        return false;
    }
    if (std::isnan(value)) {
        Log::Error(K_TAG, "refused NaN for \"" + std::string(parameter) + "\"");
        return false;
    }
    const float db = std::clamp(value, K_MIN_DB, K_MAX_DB);
    it->second.group->m_volumeDb = db;
    if (Trace::Active()) {
        Trace::Emit("mixer_set",
                    {{"mixer", m_name}, {"parameter", std::string(parameter)}, {"db", db}});
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto it = m_exposed.find(parameter);
    if (it == m_exposed.end())
        return std::nullopt;
    return it->second.group->m_volumeDb;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = m_exposed.find(parameter);
    if (it == m_exposed.end())
        return false;
    it->second.group->m_volumeDb = it->second.defaultDb;
    return true;
}

float AudioMixer::DbToGain(float db) {
    // The negated test also sends NaN to 0. Without this cut, -80 dB would still give a gain of
    // 0.0001.
    if (!(db > K_MIN_DB))
        return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view key) {
    auto text = Assets::ReadText(key);
    if (!text) {
        Log::Error(K_TAG, "mixer \"" + std::string(key) + "\" not found");
        return nullptr;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which fails the object test
    // below.
    const auto data = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!data.is_object()) {
        Log::Error(K_TAG, "mixer \"" + std::string(key) + "\" is not a JSON object");
        return nullptr;
    }
    std::string name = std::string(key);
    if (auto n = data.find("name"); n != data.end() && n->is_string())
        name = n->get<std::string>();
    auto mixer = Create(std::move(name));

    auto groups = data.find("groups");
    if (groups == data.end() || !groups->is_array())
        return mixer;
    for (const auto& entry : *groups) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::Warning(K_TAG,
                         "skipped a mixer group without a name in \"" + std::string(key) + "\"");
            continue;
        }
        const std::string groupName = entry["name"].get<std::string>();
        AudioMixerGroup* parent = nullptr;
        if (auto p = entry.find("parent"); p != entry.end() && p->is_string()) {
            // Finds only groups already added, so a parent has to be listed before its children.
            parent = mixer->Group(p->get<std::string>());
            if (!parent) {
                Log::Warning(K_TAG,
                             "group \"" + groupName + "\" names an unknown parent; under Master");
            }
        }
        // Master exists from construction, so its entry can only set its volume and expose it; a
        // parent given there has no effect.
        AudioMixerGroup* group =
            groupName == "Master" ? &mixer->Master() : mixer->AddGroup(groupName, parent);
        if (!group) {
            Log::Warning(K_TAG, "skipped the repeated mixer group \"" + groupName + "\"");
            continue;
        }
        // Has to come before the exposing step, which records this volume as the default.
        if (auto v = entry.find("volume"); v != entry.end() && v->is_number()) {
            const float db = v->get<float>();
            if (!std::isnan(db))
                group->m_volumeDb = std::clamp(db, K_MIN_DB, K_MAX_DB);
        }
        if (auto e = entry.find("exposed"); e != entry.end() && e->is_string()) {
            if (!mixer->ExposeVolume(e->get<std::string>(), groupName)) {
                Log::Warning(K_TAG, "could not expose \"" + e->get<std::string>() + "\"");
            }
        }
    }
    return mixer;
}

}  // namespace Platform
