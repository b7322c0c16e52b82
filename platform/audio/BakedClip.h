#pragma once
// BakedClip: one clip whose samples are made off the main thread (by a
// ClipBaker's worker). Whoever needs the samples first makes them: the worker
// when it gets to the clip, or a caller of Wait() that comes before it, so
// nobody waits behind clips it does not need. Shared between the thread that
// makes it and the device that plays it; thread-safe.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "platform/audio/PcmClip.h"

namespace cd {

class BakedClip {
  public:
    using Maker = std::function<PcmClip()>;
    BakedClip(std::string name, Maker make);
    BakedClip(const BakedClip&) = delete;
    BakedClip& operator=(const BakedClip&) = delete;

    const std::string& name() const { return name_; }
    // True once the samples are made (Wait then returns at once).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The made clip: made here when nobody has started it, else waited for.
    const PcmClip& Wait();
    // Makes the clip unless someone has started it (the worker's step).
    void MakeIfUnclaimed();

  private:
    enum class State { Unclaimed, Making, Made };
    void Make(std::unique_lock<std::mutex>& lock);

    const std::string name_;
    Maker make_;
    std::mutex mutex_;
    std::condition_variable made_;
    State state_ = State::Unclaimed;
    std::atomic<bool> ready_{false};
    PcmClip clip_;
};

}  // namespace cd
