/*
 * Simulates playback with plain vectors, where source and clip ids are indexes into sources_ and
 * clips_. Calls on a source that is not alive change nothing and log nothing; the others update
 * the state first and then append an Event. Sounds progress only when Advance is called, which
 * ends one-shots without logging anything. The queries read the same state, apart from PlayCount,
 * which reads the log.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace cd {

bool RecordingAudioBackend::LoadClip(ClipId id, const PcmClip& clip) {
    if (id < 0) return false;
    if (static_cast<size_t>(id) >= clips_.size()) clips_.resize(static_cast<size_t>(id) + 1);
    // Stored before Record runs, because Record looks the name up in clips_. Ids may arrive in any
    // order: loading id 3 first grows the table to four entries, and 0 to 2 stay not loaded.
    clips_[static_cast<size_t>(id)] = Clip{clip.name, clip.Length(), true};
    Record(Op::LoadClip, kNoSource, id);
    return true;
}

SourceId RecordingAudioBackend::CreateSource() {
    SourceId id = -1;
    // The lowest dead slot is reused before the list grows, so an id can come back for a new
    // source after DestroySource.
    for (size_t i = 0; i < sources_.size() && id < 0; ++i)
        if (!sources_[i].alive) id = static_cast<SourceId>(i);
    if (id < 0) {
        sources_.emplace_back();
        id = static_cast<SourceId>(sources_.size() - 1);
    }
    sources_[static_cast<size_t>(id)] = Source{};
    sources_[static_cast<size_t>(id)].alive = true;
    Record(Op::CreateSource, id);
    return id;
}

// The pointer leads into sources_, so it holds only until CreateSource grows the vector.
RecordingAudioBackend::Source* RecordingAudioBackend::Find(SourceId source) {
    if (source < 0 || static_cast<size_t>(source) >= sources_.size()) return nullptr;
    Source& s = sources_[static_cast<size_t>(source)];
    return s.alive ? &s : nullptr;
}

const RecordingAudioBackend::Source* RecordingAudioBackend::Find(SourceId source) const {
    return const_cast<RecordingAudioBackend*>(this)->Find(source);
}

std::string RecordingAudioBackend::ClipName(ClipId clip) const {
    if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return {};
    return clips_[static_cast<size_t>(clip)].name;
}

bool RecordingAudioBackend::Loaded(ClipId clip) const {
    return clip >= 0 && static_cast<size_t>(clip) < clips_.size() &&
           clips_[static_cast<size_t>(clip)].loaded;
}

// The name is copied at call time, so loading another clip under the same id later leaves old
// events as they were.
void RecordingAudioBackend::Record(Op op, SourceId source, ClipId clip, bool loop, float value) {
    events_.push_back(Event{op, source, clip, ClipName(clip), loop, value});
}

void RecordingAudioBackend::DestroySource(SourceId source) {
    auto* s = Find(source);
    if (!s) return;
    *s = Source{};
    Record(Op::DestroySource, source);
}

void RecordingAudioBackend::Play(SourceId source, ClipId clip, bool loop) {
    auto* s = Find(source);
    if (!s) return;
    // A clip that is not loaded still replaces the old sound and leaves the source silent, while
    // the event keeps the id that was asked for.
    bool known = Loaded(clip);
    s->clip = known ? clip : kNoClip;
    s->playing = known;
    s->paused = false;
    s->loop = loop;
    s->played = 0;
    Record(Op::Play, source, clip, loop);
}

void RecordingAudioBackend::Pause(SourceId source) {
    auto* s = Find(source);
    if (!s) return;
    s->paused = s->playing;
    Record(Op::Pause, source, s->clip);
}

void RecordingAudioBackend::UnPause(SourceId source) {
    auto* s = Find(source);
    if (!s) return;
    s->paused = false;
    Record(Op::UnPause, source, s->clip);
}

void RecordingAudioBackend::Stop(SourceId source) {
    auto* s = Find(source);
    if (!s) return;
    // Kept so the event can name the clip that was cut off.
    ClipId was = s->clip;
    s->playing = s->paused = false;
    s->clip = kNoClip;
    Record(Op::Stop, source, was);
}

void RecordingAudioBackend::SetVolume(SourceId source, float volume) {
    auto* s = Find(source);
    if (!s) return;
    s->volume = std::clamp(volume, 0.0f, 1.0f);
    Record(Op::SetVolume, source, s->clip, false, s->volume);
}

bool RecordingAudioBackend::IsPlaying(SourceId source) const {
    const auto* s = Find(source);
    return s && s->playing && !s->paused;
}

void RecordingAudioBackend::SetGlobalPause(bool paused) {
    globalPause_ = paused;
    Record(Op::GlobalPause, kNoSource, kNoClip, false, paused ? 1.0f : 0.0f);
}

int RecordingAudioBackend::PlayCount(const std::string& clipName) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.op == Op::Play && e.clipName == clipName;
    }));
}

std::string RecordingAudioBackend::PlayingClip(SourceId source) const {
    const auto* s = Find(source);
    return s && s->playing ? ClipName(s->clip) : std::string();
}

float RecordingAudioBackend::Volume(SourceId source) const {
    const auto* s = Find(source);
    return s ? s->volume : 0.0f;
}

bool RecordingAudioBackend::Looping(SourceId source) const {
    const auto* s = Find(source);
    return s && s->loop;
}

bool RecordingAudioBackend::Paused(SourceId source) const {
    const auto* s = Find(source);
    return s && s->paused;
}

void RecordingAudioBackend::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (globalPause_ || !(seconds > 0)) return;
    for (auto& s : sources_) {
        if (!s.alive || !s.playing || s.paused) continue;
        s.played += seconds;
        if (s.loop) continue;
        double length = Loaded(s.clip) ? clips_[static_cast<size_t>(s.clip)].length : 0.0;
        // With a clip of 0.5 s, Advance(0.3) leaves played at 0.3 and a second one brings it to
        // 0.6, which ends the sound.
        if (s.played >= length) {
            s.playing = false;
            s.clip = kNoClip;
        }
    }
}

}  // namespace cd
