// The synthesised clips: audible, bounded, of a sensible length, and clean at
// their edges (no click at the end of an effect, no seam in a loop).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/GameClips.h"

namespace cd {
namespace {

// Synthesises the game's clips and measures them as sound: peak and root mean square show whether
// a clip is audible and bounded, and short windows at its edges show how it starts, ends or loops.
// The clips come either all at once, in the order of the name list, or one by one by name. The
// loop flag decides which rules apply, since effects must fade to silence while music must join
// its own start. An empty range has an RMS of 0, which avoids a division by zero.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

TEST(GameClips, EveryClipIsAudibleBoundedAndSized) {
    const auto clips = GameClips::SynthesizeAll();
    // This has to stop the test on failure, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(clips.size(), GameClips::Names().size());
    for (size_t i = 0; i < clips.size(); ++i) {
        const PcmClip& c = clips[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, GameClips::Names()[i]);
        ASSERT_GT(c.sampleRate, 8000);
        float peak = 0;
        bool finite = true;
        for (float v : c.samples) {
            // Finiteness is tracked apart from the peak because std::max keeps the old peak when
            // the new value is NaN, so the bounds below would not notice it.
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 0.85f) << "headroom for two sounds at once";
        EXPECT_GT(peak, 0.5f);
        EXPECT_GT(Rms(c.samples, 0, c.samples.size()), 0.03);
        const bool music = c.name == GameClips::kMenuMusic || c.name == GameClips::kGameplayMusic;
        EXPECT_EQ(c.loop, music);
        if (music) {
            EXPECT_GE(c.Length(), 12.0);
            EXPECT_LE(c.Length(), 30.0);
        } else {
            EXPECT_GE(c.Length(), 0.05);
            EXPECT_LE(c.Length(), 2.5);
        }
    }
}

TEST(GameClips, EffectsStartAtOnceAndEndInSilence) {
    for (const auto& name : GameClips::Names()) {
        PcmClip c = GameClips::Synthesize(name);
        if (c.loop) continue;
        SCOPED_TRACE(name);
        // The division is cut to whole samples: 44100 Hz gives 44 per millisecond, so 20 ms are
        // 880 samples.
        const auto ms = static_cast<size_t>(c.sampleRate / 1000);
        EXPECT_GT(Rms(c.samples, 0, 20 * ms), 0.02) << "heard within 20 ms of the press";
        EXPECT_LT(std::fabs(c.samples.back()), 0.002f);
        EXPECT_LT(std::fabs(c.samples.front()), 0.002f);
        // The subtraction is unsigned, so the clip must be at least 5 ms long; the sizing test
        // asks for 50 ms or more.
        EXPECT_LT(Rms(c.samples, c.samples.size() - 5 * ms, c.samples.size()), 0.02)
            << "faded out, not cut off";
    }
}

TEST(GameClips, MusicLoopsWithoutASeam) {
    for (auto name : {GameClips::kMenuMusic, GameClips::kGameplayMusic}) {
        PcmClip c = GameClips::Synthesize(name);
        SCOPED_TRACE(std::string(name));
        // Across the loop point the wave moves no more than it does elsewhere.
        float seam = std::fabs(c.samples.front() - c.samples.back());
        float largestStep = 0;
        for (size_t i = 1; i < c.samples.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(c.samples[i] - c.samples[i - 1]));
        EXPECT_LE(seam, largestStep);
        // The tune starts on the beat, not after a pause.
        const auto ms = static_cast<size_t>(c.sampleRate / 1000);
        EXPECT_GT(Rms(c.samples, 0, 50 * ms), 0.02);
    }
}

TEST(GameClips, SynthesisIsRepeatableAndUnknownNamesAreEmpty) {
    EXPECT_EQ(GameClips::Synthesize(GameClips::kHit).samples,
              GameClips::Synthesize(GameClips::kHit).samples);
    PcmClip none = GameClips::Synthesize("Applause");
    // An unknown name comes back as a clip that keeps the name but has no samples, so its length
    // is 0.
    EXPECT_EQ(none.name, "Applause");
    EXPECT_TRUE(none.samples.empty());
    EXPECT_EQ(none.Length(), 0.0);
}

}  // namespace
}  // namespace cd
