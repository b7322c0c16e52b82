// The game in its window as a player meets it, started as a child process:
// a level played through the real sound device (SDL's disk driver records
// the mix, paced to the wall clock) where every cue must sound when it is
// due, and screenshots of the result panels with the city behind them.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/GameClips.h"
#include "platform/net/Picture.h"

namespace cd {
namespace {

namespace fs = std::filesystem;

// Runs the game with `args` in `folder` with `env` added; returns its exit
// status (-1 when it did not exit normally).
int RunGame(const std::vector<std::string>& args, const fs::path& folder,
            const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<std::string> argv = {CITYDRIVE_GAME};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (chdir(folder.c_str()) != 0) _exit(126);
        for (const auto& [k, v] : env)
            setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class GameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("citydrive_window_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// ---------------------------------------------------------------------------
// Sound: the mix as mono samples, and where a clip starts in it.

constexpr int kRate = 44100;

std::vector<float> ReadMix(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t frames = bytes.size() / 4;  // 16-bit stereo
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        int16_t lr[2];
        std::memcpy(lr, bytes.data() + 4 * i, 4);
        mono[i] = (static_cast<float>(lr[0]) + static_cast<float>(lr[1])) / 65536.f;
    }
    return mono;
}

struct Match {
    float score = 0;     // normalised correlation, 1 = the clip alone, exactly
    double second = -1;  // where in the mix the clip's start lies
};

// The best match of `clip` (from `from` seconds in, its next `seconds` or
// what is left of it up to that) starting anywhere between `begin` and `end`
// seconds of the mix. A longer stretch tells a clip from a look-alike part of
// the music (the hit and the drums share their noise).
Match Find(const std::vector<float>& mix, const std::vector<float>& clip, double begin, double end,
           double from = 0, double seconds = 0.4) {
    const size_t offset = static_cast<size_t>(from * kRate);
    if (clip.size() <= offset) return {};
    const size_t kLength = std::min(clip.size() - offset, static_cast<size_t>(seconds * kRate));
    const float* t = clip.data() + offset;
    double tt = 0;
    for (size_t i = 0; i < kLength; ++i)
        tt += static_cast<double>(t[i]) * t[i];
    Match best;
    const long first = std::max(0L, static_cast<long>((begin + from) * kRate));
    const long last = std::min(static_cast<long>(mix.size()) - static_cast<long>(kLength),
                               static_cast<long>((end + from) * kRate));
    if (last < first || tt <= 0) return best;
    // Energy of the mix window, kept running as the window slides.
    double xx = 0;
    for (size_t i = 0; i < kLength; ++i)
        xx += static_cast<double>(mix[first + i]) * mix[first + i];
    for (long lag = first; lag <= last; ++lag) {
        if (lag > first) {
            const float out = mix[lag - 1], in = mix[lag + kLength - 1];
            xx += static_cast<double>(in) * in - static_cast<double>(out) * out;
        }
        if (xx < 1e-9) continue;
        float xt = 0;
        const float* x = mix.data() + lag;
        for (size_t i = 0; i < kLength; ++i)
            xt += x[i] * t[i];
        const float score = static_cast<float>(xt / std::sqrt(xx * tt));
        if (score > best.score) best = {score, static_cast<double>(lag) / kRate - from};
    }
    return best;
}

TEST_F(GameWindow, ALevelThroughTheSoundDeviceSoundsEveryCueWhenItIsDue) {
    const fs::path mixFile = folder_ / "mix.raw";
    const int status = RunGame({"--window", "--realtime", "--frame-dt", "0.02", "--script",
                                std::string(CITYDRIVE_TEST_DATA) + "/sound_level.script"},
                               folder_,
                               {{"SDL_VIDEODRIVER", "offscreen"},
                                {"SDL_AUDIODRIVER", "disk"},
                                {"SDL_DISKAUDIOFILE", mixFile.string()}});
    ASSERT_EQ(status, 0) << "the script's own expectations";
    const std::vector<float> mix = ReadMix(mixFile);
    ASSERT_GT(mix.size(), static_cast<size_t>(11 * kRate)) << "the whole run was recorded";

    // Silence until OK (the objective panel plays nothing): the first sound
    // is T, the moment of the OK click.
    size_t onset = 0;
    while (onset < mix.size() && std::abs(mix[onset]) < 0.01f)
        ++onset;
    ASSERT_LT(onset, mix.size()) << "the mix is all zeros";
    const double T = static_cast<double>(onset) / kRate;

    auto clip = [](std::string_view name) { return GameClips::Synthesize(name).samples; };
    struct Cue {
        std::string_view clip;
        double due;       // seconds after T
        double from = 0;  // seconds into the clip to look for
        const char* what;
    };
    const Cue cues[] = {
        {GameClips::kClick, 0, 0, "the OK click"},
        {GameClips::kGameplayMusic, 0, 1.0, "the gameplay music, a second on"},
        {GameClips::kHorn, 1.5, 0, "the horn button"},
        {GameClips::kTimeBonus, 3.0, 0, "the time-bonus chime"},
        {GameClips::kHit, 4.5, 0, "the roadblock hit"},
        {GameClips::kLevelFail, 5.5, 0, "the fail jingle a second later"},
        {GameClips::kClick, 7.0, 0, "the retry click"},
    };
    // Each cue is looked for by its moment after the one before, so a
    // device that runs a little behind the clock on a busy machine does not
    // add up over the run.
    double previousDue = 0, previousFound = T;
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.what);
        const double due = previousFound + (c.due - previousDue);
        const Match m = Find(mix, clip(c.clip), due - 0.4, due + 0.6, c.from);
        std::printf("%-48s score %.2f at T%+.3f s (due T%+.1f)\n", c.what, m.score, m.second - T,
                    c.due);
        // A click that starts with the music is half of what sounds then.
        EXPECT_GT(m.score, c.clip == GameClips::kClick && c.due == 0 ? 0.5f : 0.75f);
        EXPECT_NEAR(m.second, due, 0.3);
        previousDue = c.due;
        previousFound = m.second;
    }
    // The retry loads the scene again, which takes a moment of its own: the
    // cues of the second try count from its OK click (T2, half a second of
    // game time after the retry).
    const Match ok2 = Find(mix, clip(GameClips::kClick), T + 7.3, T + 9.0);
    std::printf("%-48s score %.2f at T%+.3f s\n", "the second OK click", ok2.score, ok2.second - T);
    ASSERT_GT(ok2.score, 0.5f);
    const double T2 = ok2.second;
    const Cue again[] = {
        {GameClips::kGameplayMusic, 0, 0.5, "the music again after OK"},
        {GameClips::kLevelComplete, 3.0, 0, "the complete jingle two seconds after the goal"},
    };
    for (const Cue& c : again) {
        SCOPED_TRACE(c.what);
        const Match m = Find(mix, clip(c.clip), T2 + c.due - 0.4, T2 + c.due + 0.6, c.from);
        std::printf("%-48s score %.2f at T2%+.3f s (due T2%+.1f)\n", c.what, m.score, m.second - T2,
                    c.due);
        EXPECT_GT(m.score, 0.75f);
        EXPECT_NEAR(m.second - T2, c.due, 0.3);
    }
}

// ---------------------------------------------------------------------------
// Result panels: behind the dimmed panel the city, not an empty clear colour.

// Distinct colours (to 4 bits a channel) in the strip left of the panel.
int ColoursBesideThePanel(const Picture& p) {
    std::vector<bool> seen(4096);
    int count = 0;
    for (int y = p.Height() / 4; y < p.Height() * 9 / 10; y += 2)
        for (int x = 0; x < p.Width() / 5; x += 2) {
            const std::uint32_t c = p.PixelAt(x, y);
            const int key = static_cast<int>(((c >> 28) & 0xF) << 8 | ((c >> 20) & 0xF) << 4 |
                                             ((c >> 12) & 0xF));
            if (!seen[key]) {
                seen[key] = true;
                ++count;
            }
        }
    return count;
}

TEST_F(GameWindow, TheCityShowsBehindTheCompleteAndFailPanels) {
    const int status =
        RunGame({"--window", "--frame-dt", "0.02", "--script",
                 std::string(CITYDRIVE_TEST_DATA) + "/result_panels.script"},
                folder_, {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(status, 0);
    for (const char* shot : {"fail.png", "complete.png"}) {
        SCOPED_TRACE(shot);
        std::ifstream in(folder_ / shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        const auto picture = Picture::Decode(bytes);
        ASSERT_TRUE(picture.has_value());
        // An empty view is one flat colour there; the city is several.
        EXPECT_GE(ColoursBesideThePanel(*picture), 4);
    }
}

}  // namespace
}  // namespace cd
