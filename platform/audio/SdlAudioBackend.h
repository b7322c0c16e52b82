#pragma once
// SdlAudioBackend: the desktop sound device, SDL's own audio with a small
// mixer of ours. The game only plays clips it has in memory, so the mixer is
// a sum: every playing source adds its clip (16-bit mono, at the device's
// rate) times its volume into both channels, clamped to 16 bits.
//
// Threads: SDL calls the mixer on its audio thread; every call here runs on
// the main thread and changes the mixer's state under SDL's device lock.
// Clips handed over while a worker still makes them (LoadBakedClip) are
// made by the worker straight into the mixer's form, and taken in at their
// first Play, or sooner once made.
//
// Destroying it closes the device (SDL's disk driver then flushes its file).
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cd {

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the sound device. When no device opens, SDL's audio is restarted
    // with the dummy driver (sound is mixed and dropped, timing stays real).
    // Returns nullptr, with an error line, when even that fails.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "sdl_audio"; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    const std::string& Driver() const { return driver_; }
    // Samples per second the mixer runs at.
    int rate() const { return rate_; }

    bool LoadClip(ClipId id, const PcmClip& clip) override;
    bool takesBakedClips() const override { return true; }
    std::shared_ptr<BakeJob> LoadBakedClip(ClipId id, std::string name,
                                           std::function<PcmClip()> make) override;
    SourceId CreateSource() override;
    void DestroySource(SourceId source) override;
    void Play(SourceId source, ClipId clip, bool loop) override;
    void Pause(SourceId source) override;
    void UnPause(SourceId source) override;
    void Stop(SourceId source) override;
    void SetVolume(SourceId source, float volume) override;
    bool IsPlaying(SourceId source) const override;
    void SetGlobalPause(bool paused) override;

  private:
    SdlAudioBackend() = default;

    // A clip's samples as the mixer plays them: mono, 16 bits, the device's rate.
    using Samples = std::vector<int16_t>;
    struct Clip {
        Samples samples;
        std::shared_ptr<Baked<Samples>> baked;  // still to be taken in
        bool loaded = false;
    };
    struct Channel {
        bool alive = false;
        bool playing = false;  // a sound that has not ended or been stopped
        bool paused = false;   // by the source's own Pause
        bool loop = false;
        ClipId clip = kNoClip;
        size_t position = 0;  // next sample of the clip
        int volume = kFullVolume;
    };
    static constexpr int kFullVolume = 128;

    static void Callback(void* self, Uint8* stream, int bytes);
    void Mix(int16_t* out, int frames);
    // The clip's samples converted for a device running at `rate`.
    static Samples Convert(const PcmClip& clip, int rate);
    void Store(ClipId id, Samples samples);
    // Takes in baked clip `id` (waiting for it if need be), and any other
    // that is made by now.
    void TakeBaked(ClipId id);
    Channel* Find(SourceId source);
    const Channel* Find(SourceId source) const;

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::vector<Clip> clips_;
    std::vector<Channel> channels_;
    std::vector<int32_t> mix_;  // the callback's sum, two per frame
    bool globalPause_ = false;
    std::string driver_;
};

}  // namespace cd
