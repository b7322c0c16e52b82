// The frame-rate cap, the vsync choice and the bench figures.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/render/FrameLimiter.h"
#include "platform/render/FrameStats.h"

namespace cd {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

TEST(FrameLimiter, HoldsTheLoopToTheTargetRate) {
    FrameLimiter limiter;
    limiter.SetTargetFrameRate(200);
    limiter.Wait();  // starts the schedule
    auto begin = Clock::now();
    for (int i = 0; i < 60; ++i)
        limiter.Wait();
    double elapsed = Seconds(begin, Clock::now());
    EXPECT_GT(elapsed, 0.295);  // 60 frames at 5 ms
    EXPECT_LT(elapsed, 0.5);    // generous for loaded machines; twice the period would be 0.6
}

TEST(FrameLimiter, ALateFrameDoesNotMakeTheNextOnesRush) {
    FrameLimiter limiter;
    limiter.SetTargetFrameRate(100);
    limiter.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // six frames late
    limiter.Wait();
    auto begin = Clock::now();
    for (int i = 0; i < 5; ++i)
        limiter.Wait();
    EXPECT_GT(Seconds(begin, Clock::now()), 0.045);
}

TEST(FrameLimiter, NoTargetMeansNoWait) {
    FrameLimiter limiter;
    limiter.SetTargetFrameRate(-1);
    auto begin = Clock::now();
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(limiter.Wait(), 0.0);
    EXPECT_LT(Seconds(begin, Clock::now()), 0.01);
}

TEST(FrameLimiter, VsyncOnlyWhenTheDisplayCanKeepUp) {
    struct Case {
        int target, display, interval;
    } cases[] = {
        {300, 60, 0},  // the game asks for 300: above a 60 Hz display, vsync off
        {60, 60, 1},   // equal: vsync does the capping
        {30, 144, 1},  // below: vsync on, the limiter halves it further
        {300, 0, 0},   // display rate unknown (offscreen, Xvfb): the limiter alone
        {-1, 60, 1},   // no target: plain vsync
        {-1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameLimiter::SwapIntervalFor(c.target, c.display), c.interval)
            << c.target << " on " << c.display;
}

TEST(FrameStats, PercentilesByNearestRank) {
    FrameStats stats;
    EXPECT_EQ(stats.FramePercentileMs(50), 0);
    for (int i = 100; i >= 1; --i)
        stats.Add(i / 1000.0, i / 10000.0);  // 1..100 ms, unsorted
    EXPECT_DOUBLE_EQ(stats.FramePercentileMs(50), 50);
    EXPECT_DOUBLE_EQ(stats.FramePercentileMs(95), 95);
    EXPECT_DOUBLE_EQ(stats.FramePercentileMs(99), 99);
    EXPECT_DOUBLE_EQ(stats.FramePercentileMs(100), 100);
    EXPECT_DOUBLE_EQ(stats.FramePercentileMs(0), 1);
    EXPECT_DOUBLE_EQ(stats.CpuPercentileMs(50), 5);
    EXPECT_NEAR(stats.AverageFps(), 100.0 / 5.05, 1e-9);
    EXPECT_GT(FrameStats::PeakMemoryBytes(), 1u << 20);
    std::string report = stats.Report();
    EXPECT_NE(report.find("frame time median: 50.000 ms"), std::string::npos) << report;
    EXPECT_NE(report.find("frame time p99: 99.000 ms"), std::string::npos) << report;
    EXPECT_NE(report.find("peak memory: "), std::string::npos);
}

}  // namespace
}  // namespace cd
