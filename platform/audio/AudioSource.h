#pragma once
// AudioSource: one audio player on a scene object: a clip, a volume, a loop
// switch. One sound at a time: Play starts the clip from the beginning and
// cuts off what was playing. Sounds hold while the global audio pause is on.
//
// The player's device source is made on first use and remade when the
// AudioSystem's device changes, so a player never follows a stale source.
// Deactivating the object stops its sound; a disabled player ignores Play.
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace cd {

class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;  // starts `clip` when the object first becomes active
    bool mute = false;

    ~AudioSource() override;
    void Awake() override;
    void OnDisable() override;

    // Starts the clip from its beginning (nothing when there is no clip).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Sets and applies the volume (clamped to 0..1).
    void SetVolume(float v);
    bool isPlaying() const;
    // True between Pause and the next Play, UnPause or Stop.
    bool isPaused() const { return paused_; }
    // The device source this player uses now; kNoSource before its first use.
    SourceId deviceSource() const {
        return generation_ == AudioSystem::Generation() ? source_ : kNoSource;
    }

    static void Register();

  private:
    SourceId Source();
    float Loudness() const { return mute ? 0.0f : volume; }

    SourceId source_ = kNoSource;
    int generation_ = -1;  // AudioSystem generation `source_` belongs to
    bool paused_ = false;
};

}  // namespace cd
