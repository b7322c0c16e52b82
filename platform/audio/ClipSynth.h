#pragma once
// ClipSynth: a small additive synthesiser that renders notes and noise bursts
// into one mono buffer, then normalises it into a PcmClip. The game's clips are
// written with it at start-up (see GameClips).
//
// Times are in seconds from the start of the clip, frequencies in hertz,
// amplitudes are linear (the mix is normalised at the end, so only the ratios
// between voices matter). In a looping clip a sound that runs past the end
// wraps around to the start, so the loop point has no gap and no click.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace cd {

class ClipSynth {
  public:
    enum class Wave {
        Sine,
        Triangle,  // the first three odd harmonics, falling with the square of their number
        Square,    // odd harmonics, band-limited to `harmonics` partials
        Saw,       // every harmonic, band-limited to `harmonics` partials
        Bell,      // sine with two inharmonic partials that fade faster
    };

    struct Note {
        double start = 0;
        double length = 0.2;  // time the note is held; the release follows it
        float freq = 440;
        float freqEnd = 0;  // > 0: exponential glide to this over length + release
        float amp = 1;
        Wave wave = Wave::Sine;
        int harmonics = 8;       // partials of Square and Saw
        float attack = 0.005f;   // seconds to full level
        float decay = 0.2f;      // time constant from full level down to sustain
        float sustain = 0.7f;    // level while held, relative to the peak
        float release = 0.08f;   // seconds from the held level to silence
        float vibratoHz = 0;     // pitch wobble rate
        float vibratoDepth = 0;  // pitch wobble in semitones
    };

    struct Noise {
        double start = 0;
        double length = 0.1;  // the burst ends here (short fade)
        float amp = 1;
        float decay = 0.05f;     // time constant of the exponential fall
        float lowpassHz = 8000;  // one-pole filter; <= 0 leaves it bright
        float highpassHz = 0;    // one-pole filter; <= 0 keeps the lows
    };

    ClipSynth(std::string name, double seconds, bool loop = false, int sampleRate = 44100);

    void Add(const Note& note);
    void Add(const Noise& noise);

    // Frequency of a MIDI note number (69 = A4 = 440 Hz).
    static float Midi(float note);

    // Normalises the mix to `peak` (a silent mix stays silent), fades the ends
    // of a one-shot clip by a few milliseconds, and hands the clip over.
    PcmClip Finish(float peak = 0.8f);

  private:
    void Mix(int64_t index, float value);

    PcmClip clip_;
    uint32_t noiseSeed_ = 0x12345678u;
};

}  // namespace cd
