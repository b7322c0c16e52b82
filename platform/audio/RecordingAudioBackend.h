#pragma once
// RecordingAudioBackend: a sound device for tests. It plays nothing, writes
// every call down in order, and keeps the state a listener would hear: which
// clip each source plays, at what volume, looping or not, paused or not.
// Advance(seconds) moves its clock so one-shot sounds end after their length.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cd {

class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Op {
        LoadClip,
        CreateSource,
        DestroySource,
        Play,
        Pause,
        UnPause,
        Stop,
        SetVolume,
        GlobalPause
    };

    struct Event {
        Op op;
        SourceId source = kNoSource;
        ClipId clip = kNoClip;
        std::string clipName;  // of `clip`, empty when none
        bool loop = false;     // Play
        float value = 0;       // SetVolume: the volume; GlobalPause: 1 paused, 0 running
    };

    const char* Name() const override { return "recording"; }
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

    // Every call since construction or ClearEvents, oldest first.
    const std::vector<Event>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Play calls of the named clip among Events().
    int PlayCount(const std::string& clipName) const;

    // Name of the clip the source holds now (empty when none or stopped).
    std::string PlayingClip(SourceId source) const;
    float Volume(SourceId source) const;
    bool Looping(SourceId source) const;
    bool Paused(SourceId source) const;
    bool GlobalPaused() const { return globalPause_; }

    // Moves the clock: a one-shot sound that is neither paused nor held by the
    // global pause ends once its clip length has played.
    void Advance(double seconds);

  private:
    struct Source {
        bool alive = false;
        ClipId clip = kNoClip;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 1;
        double played = 0;  // seconds of the current sound heard so far
    };
    struct Clip {
        std::string name;
        double length = 0;
        bool loaded = false;
    };
    Source* Find(SourceId source);
    const Source* Find(SourceId source) const;
    std::string ClipName(ClipId clip) const;
    bool Loaded(ClipId clip) const;
    void Record(Op op, SourceId source, ClipId clip = kNoClip, bool loop = false, float value = 0);

    std::vector<Source> sources_;
    std::vector<Clip> clips_;
    std::vector<Event> events_;
    bool globalPause_ = false;
};

}  // namespace cd
