/*
 * Play calls funnel into PlayMusic or PlayEffect, which hold the tests for the switch and for a
 * missing player, so the public play methods only choose a clip. Stop, pause and volume calls
 * leave the switch out. The object is published through two pointers, `instance` for the menu code
 * and GameSounds::current for code that knows only that interface, and both are claimed and
 * released together.
 */
#include "menus/SoundController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "state/Constants.h"

namespace cd {

void SoundController::Start() {
    DontDestroyOnLoad(gameObject());
    ClaimInstance(this, instance, GameSounds::current);
    // This lookup replaces whatever the registered audioSource field held before the first frame.
    audioSource = GetComponent<AudioSource>();
}

void SoundController::OnDestroy() {
    // Both pointers are raw, so one left set after destruction would send callers to a dead
    // object.
    ReleaseInstance(this, instance, GameSounds::current);
}

void SoundController::PlayMusic(const AudioClip& clip) {
    // With music off the method returns before the clip is set, so the player keeps its earlier
    // clip, and a later resumeBGSound would start that one.
    if (Constants::IsMusicOn() != 1) return;
    AudioSource* player = audioSourceBG.get();
    if (!player) return;
    player->clip = clip;
    player->Play();
}

void SoundController::PlayEffect(const AudioClip& clip) {
    if (Constants::IsSoundOn() != 1) return;
    AudioSource* player = audioSource.get();
    if (!player) return;
    // There is one clip per player, so setting it replaces the effect that was last played.
    player->clip = clip;
    player->Play();
}

void SoundController::playBGMainMenu() {
    PlayMusic(bgMainMenu);
}
void SoundController::playBGGamePlay() {
    PlayMusic(bgGamePlay);
}

// There is no switch test here on purpose of order: SettingsScript stores 0 before it calls this,
// and a test would leave the music running.
void SoundController::StopMusic() {
    if (AudioSource* p = audioSourceBG.get()) p->Stop();
}

void SoundController::pauseBGSound() {
    if (AudioSource* p = audioSourceBG.get()) p->Pause();
}

void SoundController::resumeBGSound() {
    // Music that was switched off while paused stays silent when the game resumes.
    if (Constants::IsMusicOn() != 1) return;
    AudioSource* p = audioSourceBG.get();
    if (!p) return;
    // Again from where it was held; from the start when it was not held.
    if (p->isPaused())
        p->UnPause();
    else
        p->Play();
}

void SoundController::setBGSound(float volume) {
    // The volume is passed on unchanged, and it is set even while music is switched off.
    if (AudioSource* p = audioSourceBG.get()) p->SetVolume(volume);
}

void SoundController::levelCompleteSound() {
    PlayEffect(levelComplete);
}
void SoundController::levelFailSound() {
    PlayEffect(levelFail);
}
void SoundController::hornSound() {
    PlayEffect(horn);
}
void SoundController::playNormalClickSound() {
    PlayEffect(normalClick);
}
void SoundController::playHitSound() {
    PlayEffect(hitSound);
}
void SoundController::playTimeIncSound() {
    PlayEffect(timeIncSound);
}

void SoundController::StopSound() {
    // Stops the effects player only; music goes on.
    if (AudioSource* p = audioSource.get()) p->Stop();
}

// Instance receives the address of the static pointer, not its value, since the pointer is null
// until a controller has started.
void SoundController::Register() {
    TypeRegistry::Get()
        .Component<SoundController>("SoundController")
        .Field("bgMainMenu", &SoundController::bgMainMenu)
        .Field("bgGamePlay", &SoundController::bgGamePlay)
        .Field("levelComplete", &SoundController::levelComplete)
        .Field("normalClick", &SoundController::normalClick)
        .Field("levelFail", &SoundController::levelFail)
        .Field("horn", &SoundController::horn)
        .Field("hitSound", &SoundController::hitSound)
        .Field("timeIncSound", &SoundController::timeIncSound)
        .Field("audioSourceBG", &SoundController::audioSourceBG)
        .Field("audioSource", &SoundController::audioSource)
        .Method("playBGMainMenu", &SoundController::playBGMainMenu)
        .Method("playBGGamePlay", &SoundController::playBGGamePlay)
        .Method("StopMusic", &SoundController::StopMusic)
        .Method("pauseBGSound", &SoundController::pauseBGSound)
        .Method("resumeBGSound", &SoundController::resumeBGSound)
        .Method("setBGSound", &SoundController::setBGSound)
        .Method("levelCompleteSound", &SoundController::levelCompleteSound)
        .Method("levelFailSound", &SoundController::levelFailSound)
        .Method("hornSound", &SoundController::hornSound)
        .Method("playNormalClickSound", &SoundController::playNormalClickSound)
        .Method("playHitSound", &SoundController::playHitSound)
        .Method("playTimeIncSound", &SoundController::playTimeIncSound)
        .Method("StopSound", &SoundController::StopSound)
        .Instance(&SoundController::instance);
}

}  // namespace cd
