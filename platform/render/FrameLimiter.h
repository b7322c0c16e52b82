#pragma once
// FrameLimiter: holds the window loop to a target frame rate. The wait sleeps
// for most of the time left and spins the last half millisecond, because a
// sleep alone overshoots by more than a 300 fps frame can spare.
#include <chrono>

namespace cd {

class FrameLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // Frames per second to aim for; <= 0 (the engine's -1) means no cap.
    void SetTargetFrameRate(int fps);
    int targetFrameRate() const { return fps_; }

    // Blocks until the next frame is due. A frame that ran late by more than a
    // whole period starts the schedule afresh instead of rushing to catch up.
    // Returns the seconds spent waiting.
    double Wait();
    // Forgets the schedule (after a pause or a long load).
    void Reset() { started_ = false; }

    // Swap interval for a target rate on a display of `displayHz` (0 when
    // unknown): vsync (1) unless the target asks for more frames than the
    // display shows, or the rate is unknown and a target is set (0).
    static int SwapIntervalFor(int targetFps, int displayHz);

  private:
    int fps_ = -1;
    bool started_ = false;
    Clock::time_point next_{};
};

}  // namespace cd
