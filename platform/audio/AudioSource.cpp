/*
 * Drives one device source through whichever back end AudioSystem holds now. Source() makes that
 * source on demand and stamps it with the current generation. Code that must not create a source
 * compares the stamp itself before using source_, since an id means nothing to another device.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

AudioSource::~AudioSource() {
    // On a newer device the same id could belong to another player, so the source is destroyed
    // just when the generations match.
    if (source_ != kNoSource && generation_ == AudioSystem::Generation())
        AudioSystem::Backend().DestroySource(source_);
}

SourceId AudioSource::Source() {
    if (source_ == kNoSource || generation_ != AudioSystem::Generation()) {
        // A stale id is overwritten without being destroyed, because its device has already been
        // closed.
        source_ = AudioSystem::Backend().CreateSource();
        generation_ = AudioSystem::Generation();
    }
    return source_;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    paused_ = false;
    if (source_ != kNoSource && generation_ == AudioSystem::Generation())
        AudioSystem::Backend().Stop(source_);
}

void AudioSource::Play() {
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    paused_ = false;
    SourceId s = Source();
    ClipId id = clip.id();
    if (id == kNoClip) {
        AudioSystem::Backend().Stop(s);  // a player given no clip falls silent
        return;
    }
    // Sent before each start, as the source may be new; this is also where a changed mute takes
    // effect.
    AudioSystem::Backend().SetVolume(s, Loudness());
    AudioSystem::Backend().Play(s, id, loop);
}

void AudioSource::Pause() {
    if (source_ == kNoSource) return;
    paused_ = true;
    AudioSystem::Backend().Pause(Source());
}

void AudioSource::UnPause() {
    if (source_ == kNoSource) return;
    paused_ = false;
    AudioSystem::Backend().UnPause(Source());
}

void AudioSource::Stop() {
    paused_ = false;
    if (source_ != kNoSource) AudioSystem::Backend().Stop(Source());
}

void AudioSource::SetVolume(float v) {
    // NaN would pass through std::clamp, so non-finite input becomes 0; 1.7 becomes 1.
    volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (source_ != kNoSource) AudioSystem::Backend().SetVolume(Source(), Loudness());
}

bool AudioSource::isPlaying() const {
    return source_ != kNoSource && generation_ == AudioSystem::Generation() &&
           AudioSystem::Backend().IsPlaying(source_);
}

// Volume is a property so that writes go through SetVolume; clip and loop are plain fields, read
// at the next Play.
void AudioSource::Register() {
    TypeRegistry::Get()
        .Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Property<float>(
            "volume", [](AudioSource& a) { return a.volume; },
            [](AudioSource& a, const float& v) { a.SetVolume(v); })
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop)
        .Method("isPlaying", &AudioSource::isPlaying);
}

}  // namespace cd
