#pragma once
// Baked<T>: one thing made off the main thread (by a ClipBaker's worker),
// a clip's samples in the form its holder keeps them. Whoever needs it first
// makes it: the worker when it gets to it, or a caller of Wait() that comes
// before it, so nobody waits behind work it does not need. Shared between the
// thread that makes it and the device that plays it; thread-safe.
// BakedClip is the game's own form (float samples); a device may bake its
// own form instead (SdlAudioBackend: 16-bit samples at its rate), so the
// float samples live only while one clip is made.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/audio/PcmClip.h"

namespace cd {

// What a ClipBaker's worker runs: makes the thing unless someone started it.
class BakeJob {
  public:
    virtual ~BakeJob() = default;
    virtual void MakeIfUnclaimed() = 0;
};

template <class T>
class Baked : public BakeJob {
  public:
    using Maker = std::function<T()>;
    Baked(std::string name, Maker make) : name_(std::move(name)), make_(std::move(make)) {}
    Baked(const Baked&) = delete;
    Baked& operator=(const Baked&) = delete;

    const std::string& name() const { return name_; }
    // True once it is made (Wait then returns at once).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The made thing: made here when nobody has started it, else waited for.
    const T& Wait() {
        std::unique_lock lock(mutex_);
        if (state_ == State::Unclaimed) Make(lock);
        made_.wait(lock, [this] { return state_ == State::Made; });
        return made_value_;
    }
    // Waits as Wait() does and moves the made thing out, for a job with one
    // consumer (Wait() afterwards gives what was left behind).
    T Take() {
        Wait();
        std::lock_guard lock(mutex_);
        return std::move(made_value_);
    }
    void MakeIfUnclaimed() override {
        std::unique_lock lock(mutex_);
        if (state_ == State::Unclaimed) Make(lock);
    }

  private:
    enum class State { Unclaimed, Making, Made };
    // Called with the lock held and the job unclaimed; the making itself
    // runs without the lock, so a waiter can tell "being made" from "made".
    void Make(std::unique_lock<std::mutex>& lock) {
        state_ = State::Making;
        lock.unlock();
        T value = make_();
        lock.lock();
        made_value_ = std::move(value);
        make_ = nullptr;
        state_ = State::Made;
        ready_.store(true, std::memory_order_release);
        made_.notify_all();
    }

    const std::string name_;
    Maker make_;
    std::mutex mutex_;
    std::condition_variable made_;
    State state_ = State::Unclaimed;
    std::atomic<bool> ready_{false};
    T made_value_{};
};

using BakedClip = Baked<PcmClip>;

}  // namespace cd
