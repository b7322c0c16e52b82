#pragma once
// GameSounds: the music and effects the game plays (SoundController
// implements it). Each call reads the stored "Music" / "Sound" switch at the
// moment it is made. `current` names the live controller, or is null when no
// scene has brought one (callers skip the sound then).
namespace cd {

class GameSounds {
  public:
    static inline GameSounds* current = nullptr;

    virtual void playBGMainMenu() = 0;
    virtual void playBGGamePlay() = 0;
    virtual void levelCompleteSound() = 0;
    virtual void levelFailSound() = 0;
    virtual void hornSound() = 0;
    virtual void playNormalClickSound() = 0;
    virtual void playHitSound() = 0;
    virtual void playTimeIncSound() = 0;

  protected:
    ~GameSounds() = default;
};

}  // namespace cd
