#pragma once
// SdlMixerAudioBackend: the desktop sound device, one SDL_mixer channel per
// source. Clips are handed to the mixer as in-memory WAV data, so the mixer
// converts them to whatever format the device opened with.
//
// Only one may be open at a time (SDL_mixer has one device). Destroying it
// halts every sound and closes the device.
#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cd {

class SdlMixerAudioBackend : public AudioBackend {
  public:
    // Opens the sound device. When no device opens, SDL's audio is restarted
    // with the dummy driver (sound is mixed and dropped, timing stays real).
    // Returns nullptr, with an error line, when even that fails.
    static std::unique_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    const char* Name() const override { return "sdl_mixer"; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    const std::string& Driver() const { return driver_; }

    bool LoadClip(ClipId id, const PcmClip& clip) override;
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
    SdlMixerAudioBackend() = default;

    struct Channel {
        bool alive = false;
        bool paused = false;        // by the source's own Pause
        bool pendingStart = false;  // Play arrived during the global pause
        ClipId clip = kNoClip;
        bool loop = false;
    };
    Channel* Find(SourceId source);
    const Channel* Find(SourceId source) const;
    Mix_Chunk* Chunk(ClipId clip) const;
    void Start(SourceId source, Channel& c);

    std::vector<Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    bool globalPause_ = false;
    std::string driver_;
};

}  // namespace cd
