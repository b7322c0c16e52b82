/*
 * Plays mono 16-bit clips through one SDL output device by mixing them in software. Control calls
 * change a table of channels and a table of clips, and SDL's audio thread reads both in Mix, so
 * changes the mixer could see are made under DeviceLock. Clips arrive converted through LoadClip,
 * or as jobs through LoadBakedClip whose result Play collects with TakeBaked. Slow work, meaning
 * synthesis and resampling, stays outside the lock so that the callback is not held up.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/BakedClip.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency at 44.1 kHz

// Starts SDL's audio and opens the default device as 16-bit stereo at 44.1
// kHz (SDL converts when the hardware differs). 0 with `error` set on failure.
SDL_AudioDeviceID OpenDevice(SDL_AudioCallback callback, void* self, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = kChunkSamples;
    want.callback = callback;
    want.userdata = self;
    SDL_AudioSpec have{};
    // The last argument allows no changes to the requested format, so the callback can rely on
    // 44.1 kHz 16-bit stereo whatever the hardware uses.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        // SDL picks its driver when the subsystem starts, so it has to be shut down here for
        // Open's second attempt to pick up the dummy driver hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

// Locks the device for the scope: the callback is not running meanwhile.
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    std::string error;
    // SDL keeps this raw pointer for the callback, so the object must stay at its heap address
    // until the device is closed; moving the unique_ptr does not disturb it.
    backend->device_ = OpenDevice(&SdlAudioBackend::Callback, backend.get(), error);
    if (!backend->device_) {
        DevLog::Warning("Audio: no sound device (" + error + "), using SDL's dummy audio driver");
        // The hint outranks an SDL_AUDIODRIVER environment value that named the failing driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        backend->device_ = OpenDevice(&SdlAudioBackend::Callback, backend.get(), error);
        // The override is needed only while the driver is chosen; left in place it would force the
        // dummy driver on later audio starts too.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!backend->device_) {
            DevLog::Error("Audio: cannot open SDL's dummy audio driver: " + error);
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "";
    backend->rate_ = kDeviceRate;
    // SDL opens devices paused, so the callback first runs after this line, when the fields above
    // are already set.
    SDL_PauseAudioDevice(backend->device_, 0);
    DevLog::Info("Audio: sound device open (" + backend->driver_ + ")");
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!device_) return;
    // Closing comes first because it ends the callback, which uses the channel and clip tables
    // that are destroyed after this body.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A frame is two bytes for each of two channels, so 4096 bytes make 1024 frames.
    backend->Mix(reinterpret_cast<int16_t*>(stream), bytes / (2 * kDeviceChannels));
}

// Audio thread, with the device locked.
void SdlAudioBackend::Mix(int16_t* out, int frames) {
    const auto count = static_cast<size_t>(frames);
    // Grows only, so once the buffer has reached the device's chunk size the audio thread stops
    // allocating here.
    if (mix_.size() < 2 * count) mix_.resize(2 * count);
    std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(2 * count), 0);
    // Under the global pause the zeroed buffer goes out as silence and no position moves, so each
    // sound later resumes at the sample where it stopped.
    if (!globalPause_) {
        for (Channel& c : channels_) {
            if (!c.alive || !c.playing || c.paused || c.clip == kNoClip) continue;
            const std::vector<int16_t>& s = clips_[static_cast<size_t>(c.clip)].samples;
            // Without this check a looping clip with no samples would wrap to position 0 and read
            // past the end.
            if (s.empty()) {
                c.playing = false;
                continue;
            }
            for (size_t f = 0; f < count; ++f) {
                if (c.position >= s.size()) {
                    if (!c.loop) {
                        c.playing = false;
                        break;
                    }
                    c.position = 0;
                }
                // The mono sample goes equally to both sides. Sums are kept in 32 bits and clamped
                // only at the end: two voices at 30000 add up to 60000 and come out as 32767.
                const int32_t v = s[c.position++] * c.volume / kFullVolume;
                mix_[2 * f] += v;
                mix_[2 * f + 1] += v;
            }
            // Catches a one-shot that ends exactly with the buffer, such as 1024 samples in a
            // 1024-frame chunk, so IsPlaying turns false now and not one callback later.
            if (!c.loop && c.position >= s.size()) c.playing = false;
        }
    }
    for (size_t i = 0; i < 2 * count; ++i)
        out[i] = static_cast<int16_t>(std::clamp(mix_[i], -32768, 32767));
}

SdlAudioBackend::Samples SdlAudioBackend::Convert(const PcmClip& clip, int rate) {
    auto sample = [](float s) {
        // Infinite and NaN samples become silence, since clamp would let NaN through to the
        // integer conversion.
        const float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
        return static_cast<int16_t>(std::lround(c * 32767.0f));
    };
    Samples out;
    if (clip.sampleRate == rate) {
        out.resize(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), out.begin(), sample);
        return out;
    }
    // Another rate: linear interpolation to the device's.
    const double step = static_cast<double>(clip.sampleRate) / rate;
    // A 22050 Hz clip gives a step of 0.5, so 100 samples become 200. Output 3 reads position 1.5,
    // halfway between samples 1 and 2.
    const auto n = static_cast<size_t>(static_cast<double>(clip.samples.size()) / step);
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto a = static_cast<size_t>(at);
        // The last outputs can fall beyond the final sample, which is then used for both ends. An
        // empty clip has n = 0 and never gets here.
        const size_t b = std::min(a + 1, clip.samples.size() - 1);
        const auto t = static_cast<float>(at - static_cast<double>(a));
        out[i] = sample(clip.samples[a] * (1 - t) + clip.samples[b] * t);
    }
    return out;
}

void SdlAudioBackend::Store(ClipId id, Samples samples) {
    // The resize and the swap of samples below could otherwise move or free memory the mixer is
    // reading.
    const DeviceLock lock(device_);
    const auto i = static_cast<size_t>(id);
    if (i >= clips_.size()) clips_.resize(i + 1);
    // A clip replaced under a playing source ends that sound.
    for (Channel& c : channels_)
        if (c.clip == id) c.playing = false;
    clips_[i].samples = std::move(samples);
    clips_[i].loaded = true;
}

bool SdlAudioBackend::LoadClip(ClipId id, const PcmClip& clip) {
    if (id < 0 || clip.sampleRate <= 0) return false;
    Store(id, Convert(clip, rate_));
    // Drops a job still pending for this id; otherwise a later TakeBaked would overwrite the
    // samples just stored.
    clips_[static_cast<size_t>(id)].baked.reset();
    return true;
}

std::shared_ptr<BakeJob> SdlAudioBackend::LoadBakedClip(ClipId id, std::string name,
                                                        std::function<PcmClip()> make) {
    if (id < 0 || !make) return nullptr;
    // The float samples live only while the job makes this one clip.
    auto baked =
        std::make_shared<Baked<Samples>>(std::move(name), [make = std::move(make), rate = rate_] {
            const PcmClip clip = make();
            return clip.sampleRate > 0 ? Convert(clip, rate) : Samples{};
        });
    // Registers the id as loaded but empty, which also ends any sound using the old clip. Play
    // fills in the samples before it starts the source.
    Store(id, {});
    clips_[static_cast<size_t>(id)].baked = baked;
    return baked;
}

void SdlAudioBackend::TakeBaked(ClipId id) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        std::shared_ptr<Baked<Samples>>& baked = clips_[i].baked;
        // Waits only for the clip asked for. Others are collected if already made, so playing a
        // click does not wait for unfinished music.
        if (!baked || (static_cast<ClipId>(i) != id && !baked->ready())) continue;
        // Take() may synthesise or block, and it finishes before Store takes the device lock, so
        // sounds already playing carry on.
        Store(static_cast<ClipId>(i), baked->Take());
        baked.reset();
    }
}

SourceId SdlAudioBackend::CreateSource() {
    const DeviceLock lock(device_);
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].alive) {
            // Ids are reused: after source 0 is destroyed the next source gets id 0 again, with
            // default settings, so holders must drop an id once they destroy it.
            channels_[i] = Channel{};
            channels_[i].alive = true;
            return static_cast<SourceId>(i);
        }
    channels_.emplace_back();
    channels_.back().alive = true;
    return static_cast<SourceId>(channels_.size() - 1);
}

SdlAudioBackend::Channel* SdlAudioBackend::Find(SourceId source) {
    if (source < 0 || static_cast<size_t>(source) >= channels_.size()) return nullptr;
    Channel& c = channels_[static_cast<size_t>(source)];
    return c.alive ? &c : nullptr;
}

const SdlAudioBackend::Channel* SdlAudioBackend::Find(SourceId source) const {
    return const_cast<SdlAudioBackend*>(this)->Find(source);
}

void SdlAudioBackend::DestroySource(SourceId source) {
    const DeviceLock lock(device_);
    if (Channel* c = Find(source)) *c = Channel{};
}

void SdlAudioBackend::Play(SourceId source, ClipId clip, bool loop) {
    if (!Find(source)) return;
    // Must come before the lock and before the loaded check, because it can take as long as
    // synthesising the clip.
    TakeBaked(clip);
    const DeviceLock lock(device_);
    Channel& c = *Find(source);
    const bool known = clip >= 0 && static_cast<size_t>(clip) < clips_.size() &&
                       clips_[static_cast<size_t>(clip)].loaded;
    // An unknown clip still replaces the source's previous sound, leaving it silent.
    c.clip = known ? clip : kNoClip;
    c.loop = loop;
    c.paused = false;
    c.position = 0;
    // During the global pause the sound waits for its end: the mixer sees
    // the pause and the start together, so not a sample slips out.
    c.playing = known;
}

void SdlAudioBackend::Pause(SourceId source) {
    const DeviceLock lock(device_);
    // Only the flag changes; clip and position stay, so UnPause continues from the same sample.
    if (Channel* c = Find(source)) c->paused = true;
}

void SdlAudioBackend::UnPause(SourceId source) {
    const DeviceLock lock(device_);
    if (Channel* c = Find(source)) c->paused = false;
}

void SdlAudioBackend::Stop(SourceId source) {
    const DeviceLock lock(device_);
    if (Channel* c = Find(source)) {
        c->playing = false;
        c->paused = false;
        c->clip = kNoClip;
    }
}

void SdlAudioBackend::SetVolume(SourceId source, float volume) {
    // Infinite and NaN volumes count as 0, the rest is limited to 0..1 before scaling to the
    // mixer's integer range.
    const float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    const DeviceLock lock(device_);
    if (Channel* c = Find(source)) c->volume = static_cast<int>(std::lround(v * kFullVolume));
}

bool SdlAudioBackend::IsPlaying(SourceId source) const {
    const DeviceLock lock(device_);
    const Channel* c = Find(source);
    // False for a source paused on its own, but a sound held by the global pause still counts as
    // playing, so players do not take it for finished.
    return c && !c->paused && c->playing;
}

void SdlAudioBackend::SetGlobalPause(bool paused) {
    const DeviceLock lock(device_);
    globalPause_ = paused;
}

}  // namespace cd
