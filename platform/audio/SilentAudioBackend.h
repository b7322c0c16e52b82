#pragma once
// SilentAudioBackend: plays nothing, used with --headless and when no sound
// device opens. It keeps just enough state to answer IsPlaying: a sound
// "plays" from Play until Stop (a silent device has no clock to end it).
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cd {

class SilentAudioBackend : public AudioBackend {
  public:
    const char* Name() const override { return "silent"; }
    bool LoadClip(ClipId id, const PcmClip& clip) override;
    bool readsSamples() const override { return false; }
    SourceId CreateSource() override;
    void DestroySource(SourceId source) override;
    void Play(SourceId source, ClipId clip, bool loop) override;
    void Pause(SourceId source) override;
    void UnPause(SourceId source) override;
    void Stop(SourceId source) override;
    void SetVolume(SourceId, float) override {}
    bool IsPlaying(SourceId source) const override;
    void SetGlobalPause(bool) override {}

  private:
    struct Source {
        bool alive = false;
        bool playing = false;
        bool paused = false;
    };
    Source* Find(SourceId source);
    const Source* Find(SourceId source) const;

    std::vector<Source> sources_;
    std::vector<bool> clips_;
};

}  // namespace cd
