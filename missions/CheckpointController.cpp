/*
 * Steps through a list of checkpoints by subscribing to one at a time. A trigger entry on the
 * current checkpoint calls back into CheckpointActivated, which raises the position and lets
 * SetCurrentCheckpoint move the subscription, the arrow and the visibility together. The
 * controller is the owner key of its subscription.
 */
#include "missions/CheckpointController.h"

#include "missions/Checkpoint.h"
#include "missions/LookAtTargetController.h"
#include "platform/engine/Reflection.h"

namespace cd {

CheckpointController::~CheckpointController() {
    // The listener captures this, so it must not outlive the controller.
    if (Checkpoint* current = CurrentCheckpoint.get()) current->RemoveListener(this);
}

void CheckpointController::Start() {
    if (CheckpointsList.empty()) return;
    for (auto& c : CheckpointsList)
        if (Checkpoint* cp = c.get()) cp->gameObject()->SetActive(false);
    CheckpointId = 0;
    SetCurrentCheckpoint(CheckpointsList[0].get());
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
    if (Checkpoint* current = CurrentCheckpoint.get()) {
        // The old checkpoint is released before the new one is stored; setting the same one again
        // therefore leaves one subscription, not two.
        current->gameObject()->SetActive(false);
        current->RemoveListener(this);
    }
    CurrentCheckpoint = checkpoint;
    if (!checkpoint) return;
    checkpoint->AddListener(this, [this] { CheckpointActivated(); });
    if (LookAtTargetController* arrow = Arrow.get()) arrow->Target = checkpoint->gameObject();
    checkpoint->gameObject()->SetActive(true);
}

void CheckpointController::CheckpointActivated() {
    // With three checkpoints the positions run 0, 1, 2; the third activation makes it 3, which is
    // past the list and takes the finishing branch below.
    ++CheckpointId;
    if (CheckpointId < static_cast<int>(CheckpointsList.size())) {
        SetCurrentCheckpoint(CheckpointsList[static_cast<size_t>(CheckpointId)].get());
        return;
    }
    if (Checkpoint* current = CurrentCheckpoint.get()) {
        current->gameObject()->SetActive(false);
        current->RemoveListener(this);
    }
    if (LookAtTargetController* arrow = Arrow.get()) arrow->gameObject()->SetActive(false);
}

void CheckpointController::Register() {
    TypeRegistry::Get()
        .Component<CheckpointController>("CheckpointController")
        .Field("CheckpointsList", &CheckpointController::CheckpointsList)
        .Field("Arrow", &CheckpointController::Arrow)
        .Field("CurrentCheckpoint", &CheckpointController::CurrentCheckpoint)
        .Field("CheckpointId", &CheckpointController::CheckpointId)
        .Method("CheckpointActivated", &CheckpointController::CheckpointActivated);
}

}  // namespace cd
