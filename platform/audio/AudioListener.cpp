/*
 * Passes the audio pause flag between AudioSystem, which holds it, and C++ callers or scripts;
 * nothing is stored here, so a read gives whatever AudioSystem holds at that moment.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Reflection.h"

namespace cd {
namespace {
bool GetPause() {
    return AudioSystem::Paused();
}
void SetPauseFlag(bool p) {
    AudioSystem::SetPaused(p);
}
}  // namespace

bool AudioListener::pause() {
    return AudioSystem::Paused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::SetPaused(paused);
}

void AudioListener::Register() {
    TypeRegistry::Get()
        .Static<AudioListener>("AudioListener")
        .StaticMethod("pause", &GetPause)
        .StaticMethod("SetPause", &SetPauseFlag);
}

}  // namespace cd
