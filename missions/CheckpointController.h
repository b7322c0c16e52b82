#pragma once
// CheckpointController: runs a list of Checkpoints shown one at a time, in
// visiting order, with a LookAtTargetController arrow on the current one.
// The first frame hides them all and makes the first current; each
// activation of the current one moves to the next; after the last the
// sequence is finished: nothing shown, arrow hidden. An empty list stays idle.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Checkpoint;
class LookAtTargetController;

class CheckpointController : public Component {
  public:
    std::vector<Ref<Checkpoint>> CheckpointsList;  // in visiting order
    Ref<LookAtTargetController> Arrow;
    Ref<Checkpoint> CurrentCheckpoint;  // shown now, or none
    int CheckpointId = 0;               // position of CurrentCheckpoint in the list

    // Hides the current checkpoint and stops listening to it, then makes
    // `checkpoint` current: listened to, the arrow's target, shown.
    void SetCurrentCheckpoint(Checkpoint* checkpoint);
    // The current checkpoint was reached.
    void CheckpointActivated();

    ~CheckpointController() override;
    void Start() override;

    static void Register();
};

}  // namespace cd
