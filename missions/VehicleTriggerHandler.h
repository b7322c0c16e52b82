#pragma once
// VehicleTriggerHandler: the player vehicle's side of a mission (car, bike,
// plane, helicopter). This holds the vehicle's mission state, which scheme
// it belongs to, its guiding arrow, and the turn back into the walking
// character, and the zone reactions of the trigger callbacks.
#include "core/SwitchControls.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class VehicleTriggerHandler : public Component {
  public:
    int passengerTimeCounter = 0;  // ticks shared by the pickup and drop-off waits
    int parkingTimeCounter = 0;    // half-second ticks of the parking wait
    bool parkingFlag = false;      // inside an ordinary parking zone (the HUD reads it)
    bool passengerFlag = false;    // inside a pickup zone, no passenger boarded yet
    Ref<GameObject> Arrow;         // carries the ArrowPointing
    int checkPointIndex = 0;       // position of the shown checkpoint in the level's list
    SwitchControls::Type type = SwitchControls::Type::vehicle;

    // Turns the driven vehicle back into the walking character: this scheme
    // off, the character's on, the level's player type to character, the
    // chain moved from checkpoint 0 to checkpoint 1 with the arrow on it.
    void PlayerTransformationWork();

    // Zone reactions: the destination completes the level; a transformation
    // zone shows the transformation button while the vehicle is inside.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Register();
};

}  // namespace cd
