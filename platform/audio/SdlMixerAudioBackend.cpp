/*
 * Drives SDL_mixer so that a source id is also its mixer channel number and an index into
 * channels_, while chunks_ owns the converted clips by clip id. Open is the only way to get an
 * object. Play goes through Start, either at once or, during the global pause, later from
 * SetGlobalPause. Each channel keeps its own paused flag beside the shared globalPause_, because
 * the mixer has one pause state per channel and cannot tell the two reasons apart.
 */
#include "platform/audio/SdlMixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/services/DevLog.h"

namespace cd {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency at 44.1 kHz
bool g_open = false;

bool OpenDevice(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kChunkSamples) != 0) {
        error = Mix_GetError();
        // SDL picks its audio driver when the subsystem starts, so it is released here to let a
        // second call come up with another driver. The error text is copied first.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit PCM WAV file image of the clip.
std::vector<uint8_t> WavImage(const PcmClip& clip) {
    // Three samples make 6 data bytes, a RIFF size of 42 and an image of 50 bytes; the RIFF size
    // leaves out its own tag and size field.
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(clip.sampleRate));
    Put32(out, static_cast<uint32_t>(clip.sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (float s : clip.samples) {
        // Non-finite samples become silence before the clamp, since lround has no usable result
        // for NaN. 1.0 maps to 32767 and -1.0 to -32767, written low byte first as 01 80.
        float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    assert(!g_open && "only one SdlMixerAudioBackend may be open");
    std::string error;
    if (!OpenDevice(error)) {
        DevLog::Warning("Audio: no sound device (" + error + "), using SDL's dummy audio driver");
        // The hint outranks an SDL_AUDIODRIVER environment value that named the failing driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool ok = OpenDevice(error);
        // The driver is already chosen by now, so clearing the hint does not touch the open
        // device.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) {
            DevLog::Error("Audio: cannot open SDL's dummy audio driver: " + error);
            return nullptr;
        }
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "";
    // The mixer opens with some channels of its own; dropping them lets CreateSource grow the
    // count in step with channels_.
    Mix_AllocateChannels(0);
    g_open = true;
    DevLog::Info("Audio: sound device open (" + backend->driver_ + ")");
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Order matters: sounds stop before their chunks are freed, and chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool SdlMixerAudioBackend::LoadClip(ClipId id, const PcmClip& clip) {
    if (id < 0 || clip.sampleRate <= 0) return false;
    // This buffer only has to outlive the load call, because the mixer decodes it into a chunk
    // with its own memory.
    std::vector<uint8_t> wav = WavImage(clip);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        DevLog::Error("Audio: cannot load clip \"" + clip.name + "\": " + Mix_GetError());
        return false;
    }
    // The old chunk is touched only after the new one has loaded, so a failed load keeps the
    // earlier clip usable.
    if (static_cast<size_t>(id) >= chunks_.size())
        chunks_.resize(static_cast<size_t>(id) + 1, nullptr);
    // Freeing a chunk halts the channels that play it.
    if (chunks_[static_cast<size_t>(id)]) Mix_FreeChunk(chunks_[static_cast<size_t>(id)]);
    chunks_[static_cast<size_t>(id)] = chunk;
    return true;
}

Mix_Chunk* SdlMixerAudioBackend::Chunk(ClipId clip) const {
    if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size()) return nullptr;
    return chunks_[static_cast<size_t>(clip)];
}

SourceId SdlMixerAudioBackend::CreateSource() {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].alive) {
            channels_[i] = Channel{};
            channels_[i].alive = true;
            // A reused channel still has its former source's volume in the mixer.
            Mix_Volume(static_cast<int>(i), MIX_MAX_VOLUME);
            return static_cast<SourceId>(i);
        }
    channels_.emplace_back();
    channels_.back().alive = true;
    Mix_AllocateChannels(static_cast<int>(channels_.size()));
    auto id = static_cast<SourceId>(channels_.size() - 1);
    Mix_Volume(id, MIX_MAX_VOLUME);
    return id;
}

SdlMixerAudioBackend::Channel* SdlMixerAudioBackend::Find(SourceId source) {
    if (source < 0 || static_cast<size_t>(source) >= channels_.size()) return nullptr;
    Channel& c = channels_[static_cast<size_t>(source)];
    return c.alive ? &c : nullptr;
}

const SdlMixerAudioBackend::Channel* SdlMixerAudioBackend::Find(SourceId source) const {
    return const_cast<SdlMixerAudioBackend*>(this)->Find(source);
}

void SdlMixerAudioBackend::DestroySource(SourceId source) {
    auto* c = Find(source);
    if (!c) return;
    Mix_HaltChannel(source);
    *c = Channel{};
}

void SdlMixerAudioBackend::Start(SourceId source, Channel& c) {
    c.pendingStart = false;
    Mix_Chunk* chunk = Chunk(c.clip);
    if (!chunk) return;
    if (Mix_PlayChannel(source, chunk, c.loop ? -1 : 0) < 0)
        DevLog::Warning(std::string("Audio: cannot play: ") + Mix_GetError());
    // Starting a channel clears the mixer's pause on it, so a Pause made while the start was
    // pending is applied here.
    if (c.paused) Mix_Pause(source);
}

void SdlMixerAudioBackend::Play(SourceId source, ClipId clip, bool loop) {
    auto* c = Find(source);
    if (!c) return;
    // Halted first, so an unknown clip or a start held back by the global pause still cuts off the
    // old sound.
    Mix_HaltChannel(source);
    c->clip = Chunk(clip) ? clip : kNoClip;
    c->loop = loop;
    c->paused = false;
    // During the global pause the sound starts when the pause ends, so not a
    // single buffer of it slips out before the mixer sees a pause request.
    if (globalPause_)
        c->pendingStart = c->clip != kNoClip;
    else
        Start(source, *c);
}

void SdlMixerAudioBackend::Pause(SourceId source) {
    auto* c = Find(source);
    if (!c) return;
    c->paused = true;
    Mix_Pause(source);
}

void SdlMixerAudioBackend::UnPause(SourceId source) {
    auto* c = Find(source);
    if (!c) return;
    c->paused = false;
    // During the global pause only the flag changes; SetGlobalPause resumes the channel later
    // because it finds the flag cleared.
    if (!globalPause_) Mix_Resume(source);
}

void SdlMixerAudioBackend::Stop(SourceId source) {
    auto* c = Find(source);
    if (!c) return;
    Mix_HaltChannel(source);
    c->pendingStart = false;
    c->paused = false;
    c->clip = kNoClip;
}

void SdlMixerAudioBackend::SetVolume(SourceId source, float volume) {
    if (!Find(source)) return;
    float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    Mix_Volume(source, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

bool SdlMixerAudioBackend::IsPlaying(SourceId source) const {
    const auto* c = Find(source);
    if (!c || c->paused) return false;
    // Mix_Playing counts paused channels too, so the global pause alone does not make this false.
    return c->pendingStart || Mix_Playing(source) != 0;
}

void SdlMixerAudioBackend::SetGlobalPause(bool paused) {
    if (paused == globalPause_) return;
    globalPause_ = paused;
    // When the pause ends, take A that was sounding, B paused on its own and C played in the
    // meantime: A resumes, B stays paused and C starts from its beginning.
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        auto id = static_cast<SourceId>(i);
        if (!c.alive) continue;
        if (paused) {
            Mix_Pause(id);
        } else if (c.pendingStart) {
            // Tested before the paused flag, since a source paused while pending must still be
            // started; otherwise UnPause would have no sound to resume.
            Start(id, c);
        } else if (!c.paused) {
            Mix_Resume(id);
        }
    }
}

}  // namespace cd
