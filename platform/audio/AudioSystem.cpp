#include "platform/audio/AudioSystem.h"

#include <vector>

#include "platform/audio/ClipBaker.h"
#include "platform/audio/GameClips.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

struct State {
    // Workers still making clips for the device; they go before the device does.
    std::vector<std::unique_ptr<ClipBaker>> bakers;
    std::vector<std::shared_ptr<BakeJob>> toBake;  // handed to the next baker
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    std::vector<PcmClip> clips;
    // Per clip: one of the game's (made again from its name when needed), and
    // whether its samples are held now.
    std::vector<bool> game, held;
    bool paused = false;
    int generation = 0;
};

State& S() {
    static State state;
    return state;
}

void Make(State& s, size_t i) {
    if (s.held[i]) return;
    s.clips[i] = GameClips::Synthesize(s.clips[i].name);
    s.held[i] = true;
}

// Loads clip `i` into the device. A device that reads samples gets a game
// clip made and keeps a copy of its own, so the table lets go of them; one
// that takes baked clips gets the clip to be made by the next baker.
bool Load(State& s, size_t i) {
    const bool reads = s.backend->readsSamples();
    if (reads && s.game[i] && !s.held[i] && s.backend->takesBakedClips()) {
        std::string name = s.clips[i].name;
        auto job = s.backend->LoadBakedClip(static_cast<ClipId>(i), name,
                                            [name] { return GameClips::Synthesize(name); });
        if (!job) return false;  // refused
        s.toBake.push_back(std::move(job));
        return true;
    }
    if (reads) Make(s, i);
    const bool ok = s.backend->LoadClip(static_cast<ClipId>(i), s.clips[i]);
    if (reads && s.game[i]) {
        s.clips[i].samples = std::vector<float>();
        s.held[i] = false;
    }
    return ok;
}

// Starts a worker on the clips handed to the device since the last one.
void StartBaking(State& s) {
    if (s.toBake.empty()) return;
    s.bakers.push_back(std::make_unique<ClipBaker>(std::move(s.toBake)));
    s.toBake.clear();
}

}  // namespace

bool AudioSystem::OpenDevice() {
    // Close the current device first: SDL's default device is opened once.
    UseSilent();
    auto device = SdlAudioBackend::Open();
    if (!device) return false;
    UseBackend(std::move(device));
    return true;
}

void AudioSystem::UseSilent() {
    UseBackend(nullptr);
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    auto& s = S();
    s.bakers.clear();
    s.backend.reset();  // the old device closes before the new one is used
    s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    for (size_t i = 0; i < s.clips.size(); ++i)
        Load(s, i);
    StartBaking(s);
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
    s.bakers.clear();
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
        s.game.push_back(false);
        s.held.push_back(true);
    } else {
        const auto i = static_cast<size_t>(id);
        s.clips[i] = std::move(clip);
        s.game[i] = false;
        s.held[i] = true;
    }
    const auto i = static_cast<size_t>(id);
    const std::string name = s.clips[i].name;
    if (!Load(s, i)) DevLog::Warning("Audio: the sound device refused clip \"" + name + "\"");
    return id;
}

ClipId AudioSystem::FindClip(std::string_view name) {
    const auto& clips = S().clips;
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<ClipId>(i);
    return kNoClip;
}

const PcmClip* AudioSystem::Clip(ClipId id) {
    auto& s = S();
    if (id < 0 || static_cast<size_t>(id) >= s.clips.size()) return nullptr;
    Make(s, static_cast<size_t>(id));
    return &s.clips[static_cast<size_t>(id)];
}

void AudioSystem::AddGameClips() {
    auto& s = S();
    for (const auto& name : GameClips::Names()) {
        if (FindClip(name) != kNoClip) continue;
        PcmClip unmade;
        unmade.name = name;
        s.clips.push_back(std::move(unmade));
        s.game.push_back(true);
        s.held.push_back(false);
        if (!Load(s, s.clips.size() - 1))
            DevLog::Warning("Audio: the sound device refused clip \"" + name + "\"");
    }
    StartBaking(s);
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
