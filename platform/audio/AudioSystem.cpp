#include "platform/audio/AudioSystem.h"

#include <vector>

#include "platform/audio/GameClips.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    std::vector<PcmClip> clips;
    bool paused = false;
    int generation = 0;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool AudioSystem::OpenDevice() {
    // Close the current device first: SDL_mixer has only one.
    UseSilent();
    auto device = SdlMixerAudioBackend::Open();
    if (!device) return false;
    UseBackend(std::move(device));
    return true;
}

void AudioSystem::UseSilent() {
    UseBackend(nullptr);
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    auto& s = S();
    s.backend.reset();  // the old device closes before the new one is used
    s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    for (size_t i = 0; i < s.clips.size(); ++i)
        s.backend->LoadClip(static_cast<ClipId>(i), s.clips[i]);
    if (s.paused) s.backend->SetGlobalPause(true);
    ++s.generation;
}

AudioBackend& AudioSystem::Backend() {
    return *S().backend;
}
int AudioSystem::Generation() {
    return S().generation;
}

void AudioSystem::Shutdown() {
    auto& s = S();
    s.backend.reset();
    int generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

ClipId AudioSystem::AddClip(PcmClip clip) {
    auto& s = S();
    ClipId id = FindClip(clip.name);
    if (id == kNoClip) {
        id = static_cast<ClipId>(s.clips.size());
        s.clips.push_back(std::move(clip));
    } else {
        s.clips[static_cast<size_t>(id)] = std::move(clip);
    }
    if (!s.backend->LoadClip(id, s.clips[static_cast<size_t>(id)]))
        DevLog::Warning("Audio: the sound device refused clip \"" +
                        s.clips[static_cast<size_t>(id)].name + "\"");
    return id;
}

ClipId AudioSystem::FindClip(std::string_view name) {
    const auto& clips = S().clips;
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<ClipId>(i);
    return kNoClip;
}

const PcmClip* AudioSystem::Clip(ClipId id) {
    const auto& clips = S().clips;
    if (id < 0 || static_cast<size_t>(id) >= clips.size()) return nullptr;
    return &clips[static_cast<size_t>(id)];
}

void AudioSystem::AddGameClips() {
    for (const auto& name : GameClips::Names())
        if (FindClip(name) == kNoClip) AddClip(GameClips::Synthesize(name));
}

void AudioSystem::SetPaused(bool paused) {
    auto& s = S();
    s.paused = paused;
    s.backend->SetGlobalPause(paused);
}

bool AudioSystem::Paused() {
    return S().paused;
}

}  // namespace cd
