/*
 * Answers audio calls from flags alone, with no sound made. A SourceId is an index into sources_
 * and a ClipId an index into clips_, where true means loaded. Calls on an existing source go
 * through Find, which gives null for an id out of range or a slot not alive, so those calls do
 * nothing and IsPlaying reads false.
 */
#include "platform/audio/SilentAudioBackend.h"

namespace cd {

bool SilentAudioBackend::LoadClip(ClipId id, const PcmClip&) {
    if (id < 0) return false;
    // Loading id 5 first gives six slots, with 0 to 4 still reading as not loaded.
    if (static_cast<size_t>(id) >= clips_.size()) clips_.resize(static_cast<size_t>(id) + 1);
    clips_[static_cast<size_t>(id)] = true;
    return true;
}

SourceId SilentAudioBackend::CreateSource() {
    // The first dead slot is reused before the array grows, so a destroyed source's id can come
    // back.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (!sources_[i].alive) {
            sources_[i] = Source{true, false, false};
            return static_cast<SourceId>(i);
        }
    sources_.push_back(Source{true, false, false});
    return static_cast<SourceId>(sources_.size() - 1);
}

SilentAudioBackend::Source* SilentAudioBackend::Find(SourceId source) {
    if (source < 0 || static_cast<size_t>(source) >= sources_.size()) return nullptr;
    Source& s = sources_[static_cast<size_t>(source)];
    return s.alive ? &s : nullptr;
}

const SilentAudioBackend::Source* SilentAudioBackend::Find(SourceId source) const {
    return const_cast<SilentAudioBackend*>(this)->Find(source);
}

void SilentAudioBackend::DestroySource(SourceId source) {
    if (auto* s = Find(source)) *s = Source{};
}

void SilentAudioBackend::Play(SourceId source, ClipId clip, bool) {
    auto* s = Find(source);
    if (!s) return;
    bool known =
        clip >= 0 && static_cast<size_t>(clip) < clips_.size() && clips_[static_cast<size_t>(clip)];
    // An id that was not loaded also ends whatever the source was playing before.
    s->playing = known;
    s->paused = false;
}

void SilentAudioBackend::Pause(SourceId source) {
    if (auto* s = Find(source)) s->paused = s->playing;
}

void SilentAudioBackend::UnPause(SourceId source) {
    if (auto* s = Find(source)) s->paused = false;
}

void SilentAudioBackend::Stop(SourceId source) {
    if (auto* s = Find(source)) s->playing = s->paused = false;
}

bool SilentAudioBackend::IsPlaying(SourceId source) const {
    const auto* s = Find(source);
    return s && s->playing && !s->paused;
}

}  // namespace cd
