/*
 * Relays each trigger entry to the subscribed listeners, whichever body entered.
 */
#include "missions/Checkpoint.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/services/DevLog.h"

namespace cd {

void Checkpoint::AddListener(const void* owner, Listener listener) {
    listeners_.emplace_back(owner, std::move(listener));
}

void Checkpoint::RemoveListener(const void* owner) {
    // An owner that subscribed more than once loses all its entries; an unknown owner changes
    // nothing.
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
}

void Checkpoint::RaiseCheckpointActivated() {
    // If the first listener removes the second, the second still runs in this round, since the
    // copy holds it.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l.second();
}

void Checkpoint::OnTriggerEnter(Collider&) {
    DevLog::Info("Activate");
    RaiseCheckpointActivated();
}

void Checkpoint::Register() {
    TypeRegistry::Get().Component<Checkpoint>("Checkpoint");
}

}  // namespace cd
