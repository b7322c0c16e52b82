#pragma once
// ClipBaker: one worker thread that makes a list of baked clips in order,
// each unless a caller already took it on. Destroying the baker lets the
// worker finish the clip in hand and joins it; clips it had not reached stay
// unmade (their Wait() makes them on the caller's thread).
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/BakedClip.h"

namespace cd {

class ClipBaker {
  public:
    explicit ClipBaker(std::vector<std::shared_ptr<BakeJob>> clips);
    ~ClipBaker();
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace cd
