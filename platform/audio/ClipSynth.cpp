#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cd {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEdgeFade = 0.004;  // seconds faded at both ends of a one-shot clip

// A unit phasor turned by `angle` radians each sample: a sine oscillator that
// costs a complex multiply per sample instead of a call to sin().
struct Phasor {
    double c = 1, s = 0;    // cos and sin of the phase
    double rc = 1, rs = 0;  // cos and sin of the step

    void SetStep(double angle) {
        if (std::fabs(angle) < 0.5) {
            // Taylor series: exact to 1e-6 here, far cheaper than cos/sin per sample.
            double a2 = angle * angle;
            // At 44100 Hz, 440 Hz is a step of 0.063 radians; the series serves pitches up to
            // about 3509 Hz.
            rc = 1 - a2 / 2 * (1 - a2 / 12 * (1 - a2 / 30));
            rs = angle * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42)));
        } else {
            rc = std::cos(angle);
            rs = std::sin(angle);
        }
    }
    void Advance() {
        // Kept in a temporary because the next line still needs the old c.
        double nc = c * rc - s * rs;
        s = s * rc + c * rs;
        c = nc;
    }
    // Rounding slowly changes the length; pull it back to 1 now and then.
    void Normalise() {
        double len = std::sqrt(c * c + s * s);
        if (len > 0) {
            c /= len;
            s /= len;
        }
    }
};

// Sum of sin(k * phase) * weights[n] over the harmonics k = 1, 1 + stride,
// ... below the Nyquist frequency, with the powers of the phasor taken by
// repeated multiplication. The weights are worked out once per note.
double Harmonics(const Phasor& p, const std::vector<double>& weights, int stride, double freq,
                 double nyquist) {
    const int count = static_cast<int>(weights.size());
    double v = 0;
    double hc = p.c, hs = p.s;  // current harmonic k
    // Step between used harmonics: z^stride.
    double sc = 1, ss = 0;
    for (int i = 0; i < stride; ++i) {
        double nc = sc * p.c - ss * p.s;
        ss = ss * p.c + sc * p.s;
        sc = nc;
    }
    for (int n = 0, k = 1; n < count && freq * k < nyquist; ++n, k += stride) {
        v += hs * weights[static_cast<size_t>(n)];
        double nc = hc * sc - hs * ss;
        hs = hs * sc + hc * ss;
        hc = nc;
    }
    return v;
}

}  // namespace

ClipSynth::ClipSynth(std::string name, double seconds, bool loop, int sampleRate) {
    clip_.name = std::move(name);
    clip_.sampleRate = sampleRate;
    clip_.loop = loop;
    // A negative length gives an empty clip; 0.5 s at 44100 Hz gives 22050 samples.
    clip_.samples.assign(static_cast<size_t>(std::max(0.0, seconds) * sampleRate), 0.0f);
}

// Twelve semitones double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
float ClipSynth::Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void ClipSynth::Mix(int64_t index, float value) {
    auto n = static_cast<int64_t>(clip_.samples.size());
    // Negative indices go before the modulo below, which would leave them negative.
    if (n == 0 || index < 0) return;
    if (index >= n) {
        if (!clip_.loop) return;
        // A modulo handles sounds longer than the loop too: in 100 samples, index 250 lands on 50.
        index %= n;
    }
    clip_.samples[static_cast<size_t>(index)] += value;
}

void ClipSynth::Add(const Note& note) {
    const double rate = clip_.sampleRate;
    const double dt = 1.0 / rate;
    const double nyquist = rate * 0.5;
    const double release = std::max(0.0f, note.release);
    const double total = note.length + release;
    const auto first = static_cast<int64_t>(std::llround(note.start * rate));
    const auto count = static_cast<int64_t>(total * rate);
    const auto heldCount = static_cast<int64_t>(note.length * rate);
    if (count <= 0 || !(note.freq > 0)) return;

    // Pitch: glide by a constant ratio per sample; vibrato from a slow phasor.
    const bool glide = note.freqEnd > 0 && note.freqEnd != note.freq;
    const double glideStep = glide ? std::pow(note.freqEnd / note.freq, dt / total) : 1.0;
    const bool vibrato = note.vibratoDepth > 0 && note.vibratoHz > 0;
    const double vibratoScale = std::log(2.0) / 12.0 * note.vibratoDepth;  // 2^x ~ 1 + x ln 2
    Phasor lfo;
    lfo.SetStep(kTwoPi * note.vibratoHz * dt);
    double freq = note.freq;
    Phasor osc;
    osc.SetStep(kTwoPi * freq * dt);
    // Bell partials ring at fixed ratios and fade by a fixed factor per sample.
    Phasor bell2, bell3;
    bell2.SetStep(kTwoPi * freq * 2.76 * dt);
    bell3.SetStep(kTwoPi * freq * 5.40 * dt);
    double fade2 = 0.35, fade3 = 0.18;
    const double fade2Step = std::exp(-9.0 * dt), fade3Step = std::exp(-16.0 * dt);

    // Partial weights of the band-limited waves, by harmonic number k.
    std::vector<double> weights;
    auto weigh = [&weights](int count, int stride, auto weight) {
        for (int n = 0, k = 1; n < count; ++n, k += stride)
            weights.push_back(weight(k));
    };
    if (note.wave == Wave::Triangle)
        weigh(3, 2, [](int k) { return ((k / 2) % 2 ? -1.0 : 1.0) / (k * k); });
    else if (note.wave == Wave::Square)
        weigh(note.harmonics, 2, [](int k) { return 1.0 / k; });
    else if (note.wave == Wave::Saw)
        weigh(note.harmonics, 1, [](int k) { return 1.0 / k; });

    // Envelope: linear attack, exponential fall to sustain, squared release.
    const double attackSamples = std::max(1.0, static_cast<double>(note.attack) * rate);
    const double fallStep = note.decay > 0 ? std::exp(-dt / note.decay) : 0.0;
    double fall = 1.0, level = 0.0, releaseFrom = 0.0;

    for (int64_t i = 0; i < count; ++i) {
        if (i < heldCount) {
            if (static_cast<double>(i) < attackSamples) {
                level = static_cast<double>(i) / attackSamples;
            } else {
                level = note.sustain + (1.0 - note.sustain) * fall;
                fall *= fallStep;
            }
            releaseFrom = level;
        } else {
            double r = static_cast<double>(i - heldCount) / std::max(1.0, release * rate);
            level = r < 1 ? releaseFrom * (1 - r) * (1 - r) : 0.0;
        }

        double v = 0;
        switch (note.wave) {
            case Wave::Sine:
                v = osc.s;
                break;
            case Wave::Triangle:
                v = Harmonics(osc, weights, 2, freq, nyquist) *
                    (8.0 / (std::numbers::pi * std::numbers::pi));
                break;
            case Wave::Square:
                v = Harmonics(osc, weights, 2, freq, nyquist) * (4.0 / std::numbers::pi);
                break;
            case Wave::Saw:
                v = Harmonics(osc, weights, 1, freq, nyquist) * (2.0 / std::numbers::pi);
                break;
            case Wave::Bell:
                v = osc.s;
                if (freq * 2.76 < nyquist) v += fade2 * bell2.s;
                if (freq * 5.40 < nyquist) v += fade3 * bell3.s;
                v /= 1.3;
                fade2 *= fade2Step;
                fade3 *= fade3Step;
                bell2.Advance();
                bell3.Advance();
                break;
        }
        Mix(first + i, static_cast<float>(v * note.amp * level));

        if (glide || vibrato) {
            freq *= glideStep;
            double f = freq;
            if (vibrato) {
                f *= 1.0 + vibratoScale * lfo.s;
                lfo.Advance();
            }
            osc.SetStep(kTwoPi * f * dt);
        }
        osc.Advance();
        if ((i & 1023) == 1023) {
            osc.Normalise();
            lfo.Normalise();
            bell2.Normalise();
            bell3.Normalise();
        }
    }
}
void ClipSynth::Add(const Noise& noise) {
    const double rate = clip_.sampleRate;
    const auto first = static_cast<int64_t>(std::llround(noise.start * rate));
    const auto count = static_cast<int64_t>(noise.length * rate);
    auto coefficient = [&](float hz) {
        return hz > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate)) : 1.0f;
    };
    const float lp = coefficient(noise.lowpassHz);
    const float hp = noise.highpassHz > 0 ? coefficient(noise.highpassHz) : 0.0f;
    float low = 0, slow = 0;
    const auto fadeCount = static_cast<int64_t>(kEdgeFade * rate);
    for (int64_t i = 0; i < count; ++i) {
        // xorshift: the same clip on every run and every machine.
        noiseSeed_ ^= noiseSeed_ << 13;
        noiseSeed_ ^= noiseSeed_ >> 17;
        noiseSeed_ ^= noiseSeed_ << 5;
        float white = static_cast<float>(noiseSeed_) / 4294967295.0f * 2.0f - 1.0f;
        low += lp * (white - low);
        slow += hp * (low - slow);
        float v = low - slow;
        double t = static_cast<double>(i) / rate;
        float env = noise.decay > 0 ? static_cast<float>(std::exp(-t / noise.decay)) : 1.0f;
        if (count - i < fadeCount)
            env *= static_cast<float>(count - i) / static_cast<float>(fadeCount);
        Mix(first + i, v * noise.amp * env);
    }
}

PcmClip ClipSynth::Finish(float peak) {
    auto& s = clip_.samples;
    float loudest = 0;
    for (float v : s)
        loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0) {
        float gain = peak / loudest;
        for (float& v : s)
            v *= gain;
    }
    // A loop is left alone, since fading its ends would put a dip at the seam. The half-size limit
    // below keeps the two fades of a very short clip from overlapping.
    if (!clip_.loop && !s.empty()) {
        auto fade = std::min(s.size() / 2, static_cast<size_t>(kEdgeFade * clip_.sampleRate));
        for (size_t i = 0; i < fade; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fade);
            s[i] *= g;
            s[s.size() - 1 - i] *= g;
        }
    }
    return std::move(clip_);
}

}  // namespace cd
