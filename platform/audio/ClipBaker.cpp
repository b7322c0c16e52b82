#include "platform/audio/ClipBaker.h"

#include <utility>

namespace cd {

ClipBaker::ClipBaker(std::vector<std::shared_ptr<BakeJob>> clips)
    : worker_([this, clips = std::move(clips)]() mutable {
          for (auto& clip : clips) {
              if (stop_.load(std::memory_order_relaxed)) return;
              clip->MakeIfUnclaimed();
              clip.reset();  // the device's copy is the one that lives on
          }
      }) {}

ClipBaker::~ClipBaker() {
    stop_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
}

}  // namespace cd
