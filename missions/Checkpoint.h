#pragma once
// Checkpoint: one zone of a self-contained checkpoint sequence. Any body
// entering its trigger writes "Activate" to the development log and raises
// CheckpointActivated to every listener.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace cd {

class Checkpoint : public Component {
  public:
    using Listener = std::function<void()>;

    // The event CheckpointActivated: listeners are kept by an owner key, so
    // an owner can leave again. Raising walks a copy, so a listener may
    // subscribe or leave during the call.
    void AddListener(const void* owner, Listener listener);
    void RemoveListener(const void* owner);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void RaiseCheckpointActivated();

    void OnTriggerEnter(Collider& other) override;

    static void Register();

  private:
    std::vector<std::pair<const void*, Listener>> listeners_;
};

}  // namespace cd
