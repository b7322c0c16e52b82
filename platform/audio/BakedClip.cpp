#include "platform/audio/BakedClip.h"

#include <utility>

namespace cd {

BakedClip::BakedClip(std::string name, Maker make)
    : name_(std::move(name)), make_(std::move(make)) {}

// Called with the lock held and the clip unclaimed; the making itself runs
// without the lock, so a waiter can tell "being made" from "made".
void BakedClip::Make(std::unique_lock<std::mutex>& lock) {
    state_ = State::Making;
    lock.unlock();
    PcmClip clip = make_();
    lock.lock();
    clip_ = std::move(clip);
    make_ = nullptr;
    state_ = State::Made;
    ready_.store(true, std::memory_order_release);
    made_.notify_all();
}

const PcmClip& BakedClip::Wait() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Unclaimed) Make(lock);
    made_.wait(lock, [this] { return state_ == State::Made; });
    return clip_;
}

void BakedClip::MakeIfUnclaimed() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Unclaimed) Make(lock);
}

}  // namespace cd
