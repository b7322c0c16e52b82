/*
 * Paces a loop against a deadline that moves on by one period per call, so small timing errors do
 * not add up.
 */
#include "platform/render/FrameLimiter.h"

#include <thread>

namespace cd {

void FrameLimiter::SetTargetFrameRate(int fps) {
    // Setting the same rate again keeps the schedule.
    if (fps != fps_) started_ = false;
    fps_ = fps;
}

double FrameLimiter::Wait() {
    if (fps_ <= 0) return 0;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    const auto begin = Clock::now();
    if (!started_) {
        started_ = true;
        next_ = begin + period;
        return 0;
    }
    if (begin < next_) {
        const auto spin = std::chrono::microseconds(500);
        if (next_ - begin > spin) std::this_thread::sleep_until(next_ - spin);
        while (Clock::now() < next_) {
        }
    }
    const auto now = Clock::now();
    // At 100 fps the period is 10 ms: a frame 4 ms late has its next deadline 6 ms away, while one
    // 25 ms late gets a full 10 ms from now.
    if (now - next_ > period) next_ = now;
    next_ += period;
    return std::chrono::duration<double>(now - begin).count();
}

int FrameLimiter::SwapIntervalFor(int targetFps, int displayHz) {
    if (targetFps <= 0) return 1;
    if (displayHz <= 0) return 0;
    return targetFps > displayHz ? 0 : 1;
}

}  // namespace cd
