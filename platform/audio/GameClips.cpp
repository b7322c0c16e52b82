/*
 * Composes the game's sounds from synthesiser notes and noise, one builder function per clip, and
 * hands them out by name. A builder creates a ClipSynth of fixed length, adds its voices at times
 * in seconds, and returns Finish, which scales the loudest sample to the given peak; amp values
 * therefore matter just in relation to the other voices of the same clip. Names() is the list of
 * clips and Synthesize maps a name to its builder, so a new clip needs an entry in both.
 */
#include "platform/audio/GameClips.h"

#include <array>

#include "platform/audio/ClipSynth.h"

namespace cd {
namespace {

using Note = ClipSynth::Note;
using Noise = ClipSynth::Noise;
using Wave = ClipSynth::Wave;

struct Chord {
    int bass;                  // MIDI note of the bass root
    // Listed from low to high in varying inversions: the F chord of the menu tune is 57, 60, 65,
    // with A at the bottom, so tones[0] is not always the root.
    std::array<int, 3> tones;  // MIDI notes of the triad
};

// LevelComplete also uses this struct, but fills beat and beats with seconds.
struct MelodyNote {
    int midi;
    double beat;   // start, in beats from the start of the phrase
    double beats;  // length in beats
};

// Calm menu tune: 100 bpm, C - Am - F - G twice; a bell arpeggio over a soft
// pad, the melody enters in the second half.
PcmClip MenuMusic() {
    // A beat lasts 0.6 s and a bar 2.4 s, so the eight bars make a 19.2 s loop.
    constexpr double beat = 60.0 / 100.0;
    constexpr double bar = 4 * beat;
    const std::array<Chord, 4> chords = {Chord{48, {60, 64, 67}}, Chord{45, {57, 60, 64}},
                                         Chord{41, {57, 60, 65}}, Chord{43, {55, 59, 62}}};
    // Looping matters for the notes near the end: their releases wrap round and sound under the
    // first bar.
    ClipSynth s(std::string(GameClips::kMenuMusic), 8 * bar, true);
    for (int b = 0; b < 8; ++b) {
        // The modulo plays the four chords twice; bar 5, counted from 0, takes chords[1] again.
        const Chord& c = chords[static_cast<size_t>(b % 4)];
        const double t0 = b * bar;
        // Each pad note is held for 2.25 s and released over 0.6 s, so it runs 0.45 s into the
        // next bar and covers the slow 0.35 s attack of the following chord.
        for (int tone : c.tones)
            s.Add(Note{.start = t0,
                       .length = bar - 0.15,
                       .freq = ClipSynth::Midi(tone),
                       .amp = 0.09f,
                       .wave = Wave::Triangle,
                       .attack = 0.35f,
                       .decay = 1.2f,
                       .sustain = 0.75f,
                       .release = 0.6f});
        // Bass notes fall on the first and third beats and on the half beat before the next bar,
        // that last one an octave higher. 3.5 is exact in binary, so the == test below is
        // reliable.
        for (double beatAt : {0.0, 2.0, 3.5}) {
            int note = c.bass + (beatAt == 3.5 ? 12 : 0);
            s.Add(Note{.start = t0 + beatAt * beat,
                       .length = beat * 0.8,
                       .freq = ClipSynth::Midi(static_cast<float>(note)),
                       .amp = 0.32f,
                       .wave = Wave::Triangle,
                       .attack = 0.01f,
                       .decay = 0.35f,
                       .sustain = 0.45f,
                       .release = 0.15f});
        }
        // 0 to 2 pick a chord tone, while 3 is a marker for the lowest tone an octave up and must
        // not be used as an index, since there are just three tones.
        const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 1, 2, 3};
        for (int i = 0; i < 8; ++i) {
            int p = pattern[static_cast<size_t>(i)];
            // Everything is raised an octave above the pad: over the C chord the eight notes are
            // 72, 76, 79, 76, 72, 76, 79, 84.
            int note = (p == 3 ? c.tones[0] + 12 : c.tones[static_cast<size_t>(p)]) + 12;
            // The hold is so short that the ring is mostly release, starting from about 0.86 of
            // full level. With a sustain of 0, a longer hold would let the note die away before
            // its release.
            s.Add(Note{.start = t0 + i * beat / 2,
                       .length = 0.04,
                       .freq = ClipSynth::Midi(note),
                       .amp = 0.10f,
                       .wave = Wave::Bell,
                       .attack = 0.003f,
                       .decay = 0.25f,
                       .sustain = 0.0f,
                       .release = 0.45f});
        }
        // Ticks fall between the beats, at 0.3, 0.9, 1.5 and 2.1 s into each bar. The lowpass is
        // off and the lows are cut, which leaves a thin hiss.
        for (int i = 0; i < 4; ++i)
            s.Add(Noise{.start = t0 + (i + 0.5) * beat,
                        .length = 0.06,
                        .amp = 0.05f,
                        .decay = 0.02f,
                        .lowpassHz = 0,
                        .highpassHz = 6000});
    }
    // Beats count from the start of bar 4 and fill its four bars exactly: the last note starts at
    // 15.5 and ends at 16.
    const std::array<MelodyNote, 15> melody = {{{76, 0, 1.5},
                                                {74, 1.5, 0.5},
                                                {72, 2, 1},
                                                {74, 3, 1},
                                                {76, 4, 1.5},
                                                {79, 5.5, 0.5},
                                                {76, 6, 2},
                                                {77, 8, 1},
                                                {76, 9, 1},
                                                {74, 10, 1},
                                                {72, 11, 1},
                                                {74, 12, 1.5},
                                                {71, 13.5, 0.5},
                                                {74, 14, 1.5},
                                                {67, 15.5, 0.5}}};
    // Notes are held for 85 % of their written length and the release bridges the gap: the first
    // is held for 0.765 s and fades until 1.015 s, while the second enters at 0.9 s.
    for (const auto& m : melody)
        s.Add(Note{.start = 4 * bar + m.beat * beat,
                   .length = m.beats * beat * 0.85,
                   .freq = ClipSynth::Midi(static_cast<float>(m.midi)),
                   .amp = 0.2f,
                   .wave = Wave::Sine,
                   .attack = 0.02f,
                   .decay = 0.5f,
                   .sustain = 0.6f,
                   .release = 0.25f,
                   .vibratoHz = 5.0f,
                   .vibratoDepth = 0.08f});
    return s.Finish(0.7f);
}

// Driving gameplay tune: 124 bpm, Am - F - C - G twice; four-on-the-floor kick,
// an eighth-note bass, a square arpeggio and a lead in the second half.
PcmClip GameplayMusic() {
    // A beat lasts about 0.484 s, so the eight bars make a loop of about 15.5 s.
    constexpr double beat = 60.0 / 124.0;
    constexpr double bar = 4 * beat;
    const std::array<Chord, 4> chords = {Chord{45, {69, 72, 76}}, Chord{41, {69, 72, 77}},
                                         Chord{48, {67, 72, 76}}, Chord{43, {67, 71, 74}}};
    ClipSynth s(std::string(GameClips::kGameplayMusic), 8 * bar, true);
    for (int b = 0; b < 8; ++b) {
        const Chord& c = chords[static_cast<size_t>(b % 4)];
        const double t0 = b * bar;
        for (int i = 0; i < 4; ++i) {
            double t = t0 + i * beat;
            // The kick is a plain sine, the default wave, dropping from 150 to 42 Hz over its
            // whole 0.2 s; the fall in pitch gives the thump.
            s.Add(Note{.start = t,
                       .length = 0.06,
                       .freq = 150,
                       .freqEnd = 42,
                       .amp = 0.8f,
                       .attack = 0.002f,
                       .decay = 0.09f,
                       .sustain = 0.0f,
                       .release = 0.14f});
            // i counts from 0, so this picks the second and fourth beats. The noise burst makes
            // the rattle, and the short tone below gives it a body.
            if (i % 2 == 1) {
                s.Add(Noise{.start = t,
                            .length = 0.22,
                            .amp = 0.3f,
                            .decay = 0.07f,
                            .lowpassHz = 7000,
                            .highpassHz = 900});
                s.Add(Note{.start = t,
                           .length = 0.03,
                           .freq = 190,
                           .freqEnd = 160,
                           .amp = 0.2f,
                           .decay = 0.05f,
                           .sustain = 0.0f,
                           .release = 0.08f});
            }
        }
        for (int i = 0; i < 8; ++i) {
            double t = t0 + i * beat / 2;
            // The bursts between the beats are louder (0.09 against 0.05), which pushes the rhythm
            // forward.
            s.Add(Noise{.start = t,
                        .length = 0.05,
                        .amp = i % 2 ? 0.09f : 0.05f,
                        .decay = 0.018f,
                        .lowpassHz = 0,
                        .highpassHz = 7000});
            // The bass jumps between the root and its octave on each eighth: 45, 57, 45, 57 under
            // the A minor chord.
            int note = c.bass + (i % 2 ? 12 : 0);
            s.Add(Note{.start = t,
                       .length = beat * 0.35,
                       .freq = ClipSynth::Midi(static_cast<float>(note)),
                       .amp = 0.3f,
                       .wave = Wave::Saw,
                       .harmonics = 6,
                       .attack = 0.004f,
                       .decay = 0.12f,
                       .sustain = 0.45f,
                       .release = 0.05f});
            // These values index the three chord tones directly, so they must stay within 0 to 2;
            // the menu tune's marker 3 would read past the array here.
            const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 1, 2, 1};
            int tone = c.tones[static_cast<size_t>(pattern[static_cast<size_t>(i)])];
            s.Add(Note{.start = t,
                       .length = 0.05,
                       .freq = ClipSynth::Midi(tone),
                       .amp = 0.07f,
                       .wave = Wave::Square,
                       .harmonics = 4,
                       .attack = 0.003f,
                       .decay = 0.1f,
                       .sustain = 0.2f,
                       .release = 0.1f});
        }
        // The pad sits an octave below the arpeggio, 57, 60, 64 for A minor, and its release
        // carries 0.2 s into the next bar to join the chords.
        for (int tone : c.tones)
            s.Add(Note{.start = t0,
                       .length = bar - 0.1,
                       .freq = ClipSynth::Midi(tone - 12),
                       .amp = 0.045f,
                       .wave = Wave::Saw,
                       .harmonics = 3,
                       .attack = 0.2f,
                       .decay = 1.0f,
                       .sustain = 0.7f,
                       .release = 0.3f});
    }
    // Sixteen beats again, counted from bar 4; the long last note fills the space from 13.5 to 16.
    const std::array<MelodyNote, 14> lead = {{{76, 0, 1},
                                              {74, 1, 0.5},
                                              {72, 1.5, 0.5},
                                              {74, 2, 1},
                                              {76, 3, 1},
                                              {77, 4, 2},
                                              {76, 6, 1},
                                              {74, 7, 1},
                                              {72, 8, 1},
                                              {74, 9, 0.5},
                                              {76, 9.5, 0.5},
                                              {79, 10, 2},
                                              {79, 12, 1.5},
                                              {74, 13.5, 2.5}}};
    // The lead enters after four bars, at about 7.74 s. Its last note, release included, is over
    // about 0.12 s before the loop point, so no lead tail wraps into the start.
    for (const auto& m : lead)
        s.Add(Note{.start = 4 * bar + m.beat * beat,
                   .length = m.beats * beat * 0.8,
                   .freq = ClipSynth::Midi(static_cast<float>(m.midi)),
                   .amp = 0.14f,
                   .wave = Wave::Square,
                   .harmonics = 3,
                   .attack = 0.01f,
                   .decay = 0.3f,
                   .sustain = 0.6f,
                   .release = 0.12f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.1f});
    return s.Finish(0.7f);
}

// Rising brass-and-bell fanfare ending on a bright C major chord.
PcmClip LevelComplete() {
    // A one-shot clip drops whatever lies past its end, so the length must cover the longest tail:
    // the chord's bells, which stop at 0.74 + 0.05 + 1.2 = 1.99 s.
    ClipSynth s(std::string(GameClips::kLevelComplete), 2.3);
    // The times here are seconds, used without a beat conversion: the second note starts at 0.12 s
    // and is held for 0.1 s.
    const std::array<MelodyNote, 5> run = {
        {{67, 0.0, 0.1}, {72, 0.12, 0.1}, {76, 0.24, 0.1}, {79, 0.36, 0.22}, {76, 0.6, 0.1}}};
    for (const auto& m : run) {
        s.Add(Note{.start = m.beat,
                   .length = m.beats,
                   .freq = ClipSynth::Midi(m.midi),
                   .amp = 0.3f,
                   .wave = Wave::Square,
                   .harmonics = 4,
                   .attack = 0.01f,
                   .decay = 0.2f,
                   .sustain = 0.7f,
                   .release = 0.06f});
        // A quiet bell an octave higher doubles the start of each note and rings on after the
        // square wave has stopped.
        s.Add(Note{.start = m.beat,
                   .length = 0.03,
                   .freq = ClipSynth::Midi(m.midi + 12),
                   .amp = 0.15f,
                   .wave = Wave::Bell,
                   .decay = 0.2f,
                   .sustain = 0.0f,
                   .release = 0.2f});
    }
    // The chord enters at 0.74 s, just after the last run note is let go at 0.7 s, so its 0.06 s
    // release overlaps the new attack.
    for (int tone : {72, 76, 79, 84}) {
        s.Add(Note{.start = 0.74,
                   .length = 0.9,
                   .freq = ClipSynth::Midi(tone),
                   .amp = 0.22f,
                   .wave = Wave::Square,
                   .harmonics = 3,
                   .attack = 0.02f,
                   .decay = 0.6f,
                   .sustain = 0.55f,
                   .release = 0.55f,
                   .vibratoHz = 5.0f,
                   .vibratoDepth = 0.06f});
        s.Add(Note{.start = 0.74,
                   .length = 0.05,
                   .freq = ClipSynth::Midi(tone + 12),
                   .amp = 0.14f,
                   .wave = Wave::Bell,
                   .decay = 0.5f,
                   .sustain = 0.0f,
                   .release = 1.2f});
    }
    // Four bell pings enter between 1.05 and 1.26 s, while the chord is still held (until 1.64 s).
    for (int i = 0; i < 4; ++i)
        s.Add(Note{.start = 1.05 + i * 0.07,
                   .length = 0.03,
                   .freq = ClipSynth::Midi(static_cast<float>(96 + 4 * i - (i == 3 ? 1 : 0))),
                   .amp = 0.08f,
                   .wave = Wave::Bell,
                   .decay = 0.2f,
                   .sustain = 0.0f,
                   .release = 0.5f});
    return s.Finish(0.8f);
}

// A short, soft tick.
PcmClip Click() {
    ClipSynth s(std::string(GameClips::kClick), 0.07);
    // The tone is over after 0.054 s, inside the 0.07 s clip. Finish also ramps the first 4 ms of
    // the clip, longer than this 1 ms attack, so the real onset is softer than the numbers
    // suggest.
    s.Add(Note{.start = 0,
               .length = 0.004,
               .freq = 1500,
               .freqEnd = 900,
               .amp = 1.0f,
               .attack = 0.001f,
               .decay = 0.012f,
               .sustain = 0.0f,
               .release = 0.05f});
    // High-passed noise adds a little edge to the start; it is over after 0.02 s.
    s.Add(Noise{.start = 0,
                .length = 0.02,
                .amp = 0.2f,
                .decay = 0.004f,
                .lowpassHz = 0,
                .highpassHz = 2500});
    return s.Finish(0.7f);
}

// Three falling notes and a long wobbling fourth.
PcmClip LevelFail() {
    ClipSynth s(std::string(GameClips::kLevelFail), 2.0);
    // Each step is a semitone down. A note takes 0.24 + 0.08 = 0.32 s, the same as the spacing, so
    // one falls silent as the next begins.
    const std::array<int, 3> steps = {67, 66, 65};
    for (size_t i = 0; i < steps.size(); ++i) {
        double t = 0.32 * static_cast<double>(i);
        s.Add(Note{.start = t,
                   .length = 0.24,
                   .freq = ClipSynth::Midi(steps[i]),
                   .amp = 0.35f,
                   .wave = Wave::Square,
                   .harmonics = 3,
                   .attack = 0.015f,
                   .decay = 0.2f,
                   .sustain = 0.6f,
                   .release = 0.08f});
    }
    // Starts at 3 * 0.32 = 0.96 s, where the third note ends. The pitch sinks from 64 to 62.5 over
    // the full second of hold and release while the vibrato swings it by a third of a semitone,
    // and it stops at 1.96 s, just inside the clip.
    s.Add(Note{.start = 0.96,
               .length = 0.7,
               .freq = ClipSynth::Midi(64),
               .freqEnd = ClipSynth::Midi(62.5f),
               .amp = 0.38f,
               .wave = Wave::Square,
               .harmonics = 3,
               .attack = 0.02f,
               .decay = 0.5f,
               .sustain = 0.6f,
               .release = 0.3f,
               .vibratoHz = 5.0f,
               .vibratoDepth = 0.35f});
    // A triangle two octaves below the wobbling note, with the same start, hold and release, so
    // both end together.
    s.Add(Note{.start = 0.96,
               .length = 0.7,
               .freq = ClipSynth::Midi(40),
               .amp = 0.3f,
               .wave = Wave::Triangle,
               .attack = 0.03f,
               .decay = 0.5f,
               .sustain = 0.5f,
               .release = 0.3f});
    return s.Finish(0.75f);
}

// Two-tone car horn (a major third, as twin horns are tuned).
PcmClip Horn() {
    ClipSynth s(std::string(GameClips::kHorn), 0.55);
    // 494 / 392 is about 1.26, the ratio of four semitones. Both tones share one envelope and stop
    // at 0.52 s, before the clip's end fade.
    for (float f : {392.0f, 494.0f})
        s.Add(Note{.start = 0,
                   .length = 0.44,
                   .freq = f,
                   .amp = 0.5f,
                   .wave = Wave::Square,
                   .harmonics = 6,
                   .attack = 0.012f,
                   .decay = 0.1f,
                   .sustain = 0.85f,
                   .release = 0.08f});
    return s.Finish(0.75f);
}

// A dull thud with a short clank on top.
PcmClip Hit() {
    ClipSynth s(std::string(GameClips::kHit), 0.45);
    // The thud is a sine falling from 150 to 40 Hz over 0.35 s; the fall in pitch, more than the
    // volume, makes it sound like an impact.
    s.Add(Note{.start = 0,
               .length = 0.05,
               .freq = 150,
               .freqEnd = 40,
               .amp = 1.0f,
               .attack = 0.002f,
               .decay = 0.1f,
               .sustain = 0.3f,
               .release = 0.3f});
    // The lowpass takes the hiss out of the burst so that it blends with the thud.
    s.Add(Noise{.start = 0, .length = 0.25, .amp = 0.6f, .decay = 0.05f, .lowpassHz = 2500});
    // The clank comes 5 ms after the thud and is much quieter.
    s.Add(Note{.start = 0.005,
               .length = 0.02,
               .freq = 520,
               .amp = 0.15f,
               .wave = Wave::Bell,
               .decay = 0.08f,
               .sustain = 0.0f,
               .release = 0.15f});
    // This is the highest peak of the clips, 0.85 against 0.7 for the two tunes, so a hit stands
    // out over the music.
    return s.Finish(0.85f);
}

// Four quick rising bells (E major).
PcmClip TimeBonus() {
    ClipSynth s(std::string(GameClips::kTimeBonus), 0.65);
    const std::array<int, 4> notes = {88, 92, 95, 100};
    // Notes start 0.07 s apart but ring for 0.4 s each, so they pile up into a chord; the last one
    // ends at 0.61 s, inside the 0.65 s clip.
    for (size_t i = 0; i < notes.size(); ++i)
        s.Add(Note{.start = 0.07 * static_cast<double>(i),
                   .length = 0.05,
                   .freq = ClipSynth::Midi(notes[i]),
                   .amp = 0.5f,
                   .wave = Wave::Bell,
                   .decay = 0.15f,
                   .sustain = 0.2f,
                   .release = 0.35f});
    return s.Finish(0.75f);
}

// Cash paid: a short high ping and a higher one, like a coin on a counter.
PcmClip Coin() {
    ClipSynth s(std::string(GameClips::kCoin), 0.45);
    const std::array<int, 2> notes = {95, 100};
    // The second ping is five semitones higher and starts 0.08 s later, while the first is still
    // ringing; it ends at 0.37 s.
    for (size_t i = 0; i < notes.size(); ++i)
        s.Add(Note{.start = 0.08 * static_cast<double>(i),
                   .length = 0.04,
                   .freq = ClipSynth::Midi(notes[i]),
                   .amp = 0.45f,
                   .wave = Wave::Bell,
                   .decay = 0.1f,
                   .sustain = 0.15f,
                   .release = 0.25f});
    return s.Finish(0.7f);
}

}  // namespace

// Built once, on the first call, and shared by reference afterwards. AudioSystem::AddGameClips
// walks it in order, so in an empty clip table a clip's position here becomes its id.
const std::vector<std::string>& GameClips::Names() {
    static const std::vector<std::string> names = {
        std::string(kMenuMusic), std::string(kGameplayMusic), std::string(kLevelComplete),
        std::string(kClick),     std::string(kLevelFail),     std::string(kHorn),
        std::string(kHit),       std::string(kTimeBonus),     std::string(kCoin)};
    return names;
}

// Renders afresh on each call and stores nothing. Each ClipSynth starts from the same noise seed,
// so a clip comes out the same each time, which lets AudioSystem drop the samples and ask again
// later.
PcmClip GameClips::Synthesize(std::string_view name) {
    if (name == kMenuMusic) return MenuMusic();
    if (name == kGameplayMusic) return GameplayMusic();
    if (name == kLevelComplete) return LevelComplete();
    if (name == kClick) return Click();
    if (name == kLevelFail) return LevelFail();
    if (name == kHorn) return Horn();
    if (name == kHit) return Hit();
    if (name == kTimeBonus) return TimeBonus();
    if (name == kCoin) return Coin();
    // An unknown name is not an error here: the caller gets a clip that carries the name and no
    // rendered sound.
    PcmClip none;
    none.name = std::string(name);
    return none;
}

// Follows the order of Names() and keeps the samples of each clip in memory at once, unlike the
// one-at-a-time rendering in AudioSystem.
std::vector<PcmClip> GameClips::SynthesizeAll() {
    std::vector<PcmClip> clips;
    for (const auto& n : Names())
        clips.push_back(Synthesize(n));
    return clips;
}

}  // namespace cd
