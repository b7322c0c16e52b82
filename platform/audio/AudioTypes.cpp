/*
 * Runs each audio type's own Register, the player before the listener.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace cd {

void RegisterAudioTypes() {
    AudioSource::Register();
    AudioListener::Register();
}

}  // namespace cd
