// The synthesiser's building blocks: pitch, envelope, wrap-around and normalising.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipSynth.h"

namespace cd {
namespace {

// Renders clips from a single note, a burst of noise or nothing at all, and judges the raw
// samples: sign changes stand for pitch and brightness, the largest absolute value for loudness
// and silence. A test builds a synth with a name, a length in seconds and sometimes the loop flag,
// adds its sound, then calls Finish for the clip to inspect. The crossing count compares
// neighbours inside [from, to) and takes zero as positive, so silence counts none.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(ClipSynth, ANoteHasItsPitchAndLength) {
    ClipSynth s("a440", 1.0);
    s.Add(ClipSynth::Note{.start = 0.1,
                          .length = 0.5,
                          .freq = 440,
                          .attack = 0.01f,
                          .sustain = 1.0f,
                          .release = 0.05f});
    PcmClip c = s.Finish(0.5f);
    // One second gives 44100 samples, so an index is a time: 13230 is 0.3 s and 26460 is 0.6 s,
    // where the note's length ends.
    ASSERT_EQ(c.samples.size(), 44100u);
    // Two crossings per cycle over the held part: 440 Hz for 0.3 s.
    int crossings = ZeroCrossings(c.samples, 13230, 26460);
    // That makes 264 crossings; the margin covers cycles cut by the window's edges.
    EXPECT_NEAR(crossings, 2 * 440 * 0.3, 3);
    // Sample 4000 lies at 0.091 s, before the start at 0.1 s; sample 30000 lies at 0.68 s, after
    // 0.1 + 0.5 + 0.05 = 0.65 s.
    EXPECT_EQ(c.samples[4000], 0.0f) << "silent before the start";
    EXPECT_EQ(c.samples[30000], 0.0f) << "silent after length + release";
    float peak = 0;
    for (float v : c.samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-6f);
}

TEST(ClipSynth, MidiNotesAreEqualTempered) {
    EXPECT_FLOAT_EQ(ClipSynth::Midi(69), 440.0f);
    EXPECT_NEAR(ClipSynth::Midi(60), 261.63f, 0.01f);
    EXPECT_NEAR(ClipSynth::Midi(81), 880.0f, 1e-3f);
}

TEST(ClipSynth, OnlyALoopWrapsItsTailToTheStart) {
    for (bool loop : {false, true}) {
        ClipSynth s("tail", 1.0, loop);
        // The note runs from 0.9 s to 1.2 s in a clip of 1 s, so 0.2 s hang over the end.
        s.Add(ClipSynth::Note{
            .start = 0.9, .length = 0.3, .freq = 300, .sustain = 1.0f, .release = 0.0f});
        PcmClip c = s.Finish();
        float early = 0;
        for (size_t i = 0; i < 4410; ++i)
            early = std::max(early, std::fabs(c.samples[i]));
        if (loop)
            EXPECT_GT(early, 0.3f) << "0.2 s of the note sounds again at the start";
        else
            EXPECT_EQ(early, 0.0f);
    }
}

TEST(ClipSynth, NoiseIsDeterministicAndFiltered) {
    auto render = [](float lowpass) {
        ClipSynth s("noise", 0.5);
        s.Add(ClipSynth::Noise{
            .start = 0, .length = 0.5, .amp = 1, .decay = 0, .lowpassHz = lowpass});
        return s.Finish(1.0f);
    };
    EXPECT_EQ(render(2000).samples, render(2000).samples);
    // A low-passed noise crosses zero far less often than a bright one.
    PcmClip dark = render(300), bright = render(0);
    EXPECT_LT(ZeroCrossings(dark.samples, 0, dark.samples.size()) * 4,
              ZeroCrossings(bright.samples, 0, bright.samples.size()));
}

TEST(ClipSynth, SilenceStaysSilent) {
    ClipSynth s("empty", 0.2);
    // With nothing added the peak is 0, and a division by it would give NaN, which fails the
    // equality below.
    PcmClip c = s.Finish();
    for (float v : c.samples)
        ASSERT_EQ(v, 0.0f);
    ClipSynth none("none", -1);
    EXPECT_TRUE(none.Finish().samples.empty());
}

}  // namespace
}  // namespace cd
