#pragma once
// SoundController: the game's music and sound effects, from the first scene
// until the app quits. Two players: the music player `audioSourceBG` (set in
// the scene) and the effects player `audioSource` (the first AudioSource on
// the controller's own object, taken on its first frame). Each play
// operation reads the stored switch ("Music" or "Sound", on at exactly 1) at
// the moment it is called. Playing sets the player's clip and starts it, so
// a new effect cuts off the one playing; music and one effect can sound
// together.
//
// Lifetime: on its first frame the controller keeps its object across scene
// loads and becomes `instance` (the newest controller takes over; an older
// one stays). Callers go through `instance` and skip the call when there is
// none. A controller that is destroyed stops being `instance`.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "state/GameSounds.h"

namespace cd {

class SoundController : public Component, public GameSounds {
  public:
    AudioClip bgMainMenu;
    AudioClip bgGamePlay;
    AudioClip levelComplete;
    AudioClip normalClick;
    AudioClip levelFail;
    AudioClip horn;
    AudioClip hitSound;
    AudioClip timeIncSound;
    Ref<AudioSource> audioSourceBG;
    Ref<AudioSource> audioSource;

    static inline SoundController* instance = nullptr;

    void Start() override;
    void OnDestroy() override;

    // Music (when "Music" is on).
    void playBGMainMenu() override;
    void playBGGamePlay() override;
    void StopMusic();
    void pauseBGSound();
    void resumeBGSound();
    void setBGSound(float volume);
    // Effects (when "Sound" is on).
    void levelCompleteSound() override;
    void levelFailSound() override;
    void hornSound() override;
    void playNormalClickSound() override;
    void playHitSound() override;
    void playTimeIncSound() override;
    void StopSound();

    static void Register();

  private:
    void PlayMusic(const AudioClip& clip);
    void PlayEffect(const AudioClip& clip);
};

}  // namespace cd
