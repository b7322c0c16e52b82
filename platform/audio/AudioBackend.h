#pragma once
// AudioBackend: what the game's audio players need from a sound device.
// Clips are loaded once under the ids the AudioSystem gives them; a source is
// one player (one sound at a time, as a channel of a mixer).
//
// Source ids come from CreateSource and stay valid until DestroySource; an
// unknown source or clip id is ignored. Volumes are linear in [0, 1].
// The global pause holds every source without losing its own pause state.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/BakedClip.h"
#include "platform/audio/PcmClip.h"

namespace cd {

using ClipId = int;
using SourceId = int;
constexpr ClipId kNoClip = -1;
constexpr SourceId kNoSource = -1;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Short name for log lines ("sdl_audio", "silent", "recording").
    virtual const char* Name() const = 0;

    // Takes a copy of the clip under `id` (replacing an earlier clip of that id).
    // Returns false when the device refused it.
    virtual bool LoadClip(ClipId id, const PcmClip& clip) = 0;
    // False for a device that never reads a clip's samples (it may then be
    // given a clip without them).
    virtual bool readsSamples() const { return true; }
    // True for a device that takes a clip a worker is still making
    // (LoadBakedClip) and reads its samples when it first needs them.
    virtual bool takesBakedClips() const { return false; }
    // Takes the clip `make` gives under `id` while it is still to be made,
    // and returns the job that makes it (in the form the device keeps) for a
    // worker to run, or nullptr when it refused the clip. A device that does
    // not take baked clips makes it here (and returns nullptr).
    virtual std::shared_ptr<BakeJob> LoadBakedClip(ClipId id, std::string name,
                                                   std::function<PcmClip()> make) {
        (void)name;
        LoadClip(id, make());
        return nullptr;
    }

    virtual SourceId CreateSource() = 0;
    virtual void DestroySource(SourceId source) = 0;

    // Starts `clip` from its beginning on `source`, cutting off what it played.
    virtual void Play(SourceId source, ClipId clip, bool loop) = 0;
    // Holds the source where it is; UnPause continues from there.
    virtual void Pause(SourceId source) = 0;
    virtual void UnPause(SourceId source) = 0;
    // Ends the sound; the source is free for the next Play.
    virtual void Stop(SourceId source) = 0;
    virtual void SetVolume(SourceId source, float volume) = 0;

    // True while the source has a sound that has not ended, been stopped or
    // paused by its own Pause. The global pause does not change it.
    virtual bool IsPlaying(SourceId source) const = 0;

    // The global audio pause: every source holds while it is on.
    virtual void SetGlobalPause(bool paused) = 0;
};

}  // namespace cd
