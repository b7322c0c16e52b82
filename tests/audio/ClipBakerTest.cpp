// Clips made on a worker thread: whoever needs a clip first makes it, each
// clip is made once, and a baker that goes away leaves the rest to callers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/BakedClip.h"
#include "platform/audio/ClipBaker.h"

namespace cd {
namespace {

struct Counted {
    std::atomic<bool> started{false};
    std::atomic<int> made{0};
    std::atomic<std::thread::id> by{};
};

std::shared_ptr<BakedClip> Clip(const std::string& name, Counted& counted, int sleepMs = 0) {
    return std::make_shared<BakedClip>(name, [&counted, name, sleepMs] {
        counted.started = true;
        if (sleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        ++counted.made;
        counted.by = std::this_thread::get_id();
        PcmClip c;
        c.name = name;
        c.samples.assign(100, 0.5f);
        return c;
    });
}

void WaitUntilStarted(const Counted& counted) {
    while (!counted.started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ClipBaker, TheWorkerMakesEveryClipOnceInOrder) {
    Counted a, b;
    auto first = Clip("a", a), second = Clip("b", b);
    {
        ClipBaker baker({first, second});
        EXPECT_EQ(second->Wait().name, "b");
        EXPECT_EQ(first->Wait().name, "a");
    }
    EXPECT_TRUE(first->ready());
    EXPECT_EQ(a.made, 1);
    EXPECT_EQ(b.made, 1);
    EXPECT_EQ(first->Wait().samples.size(), 100u) << "waiting again gives the same clip";
    EXPECT_EQ(a.made, 1);
}

TEST(ClipBaker, ACallerAheadOfTheWorkerMakesTheClipItself) {
    Counted slow, wanted;
    auto busy = Clip("busy", slow, 600), needed = Clip("needed", wanted);
    ClipBaker baker({busy, needed});
    // The worker is held up by the first clip; the second is needed now.
    WaitUntilStarted(slow);
    EXPECT_EQ(needed->Wait().name, "needed");
    EXPECT_EQ(wanted.by.load(), std::this_thread::get_id()) << "not made behind the slow clip";
    EXPECT_FALSE(busy->ready());
    EXPECT_EQ(busy->Wait().name, "busy");
    EXPECT_EQ(slow.made, 1);
    EXPECT_EQ(wanted.made, 1);
}

TEST(ClipBaker, AClipLeftByAStoppedBakerIsMadeByItsCaller) {
    Counted slow, later;
    auto busy = Clip("busy", slow, 100), left = Clip("left", later);
    {
        ClipBaker baker({busy, left});
        WaitUntilStarted(slow);
    }  // stops after the clip in hand
    EXPECT_TRUE(busy->ready());
    EXPECT_FALSE(left->ready());
    EXPECT_EQ(left->Wait().name, "left");
    EXPECT_EQ(later.by.load(), std::this_thread::get_id());
}

}  // namespace
}  // namespace cd
