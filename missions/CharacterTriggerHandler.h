#pragma once
// CharacterTriggerHandler: the walking player's side of a mission. This
// holds the transformation into the level's vehicle: after a two-second
// transformation the vehicle takes over with its own scheme and its arrow
// on the first checkpoint.
#include "core/SwitchControls.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace cd {

class CharacterTriggerHandler : public Component {
  public:
    int checkPointIndex = 1;  // the on-foot chain starts at 1

    // Starts the transformation into the gameplay manager's current vehicle
    // (of that vehicle's scheme type). Each press starts one more wait; the
    // first to finish hides the character, which ends the others.
    void PlayerTransformationWork();

    // Zone reactions: the destination completes the level; a transformation
    // zone shows the transformation button while the character is inside.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Register();

  private:
    Routine WaitForTransformation(SwitchControls::Type type);
};

}  // namespace cd
