#pragma once
// VehicleTriggerHandler: the player vehicle's side of a mission (car, bike,
// plane, helicopter). It turns the tagged zones the vehicle drives into, and
// the bodies it hits, into mission events: passenger pickup and drop-off,
// time bonuses, the checkpoint chain with its guiding arrow, parking, the
// destination, the walk-to-drive switch, the transformation button, and the
// failures by obstacle and water.
//
// Zone timing (all in game time, so it stands still while paused). The zone
// stay starts one routine instance per physics step:
//   pickup    every instance zeroes passengerTimeCounter, then ticks it once
//             a second for three seconds while passengerFlag is set; at its
//             third tick an instance boards a passenger when the count is 3
//             or more. Instances resume newest first within a frame, so in
//             a continuous stay the count of the instances started 1, 2 and
//             3 s ago completes on the instance started 3 s ago: boarding
//             after about 3 s. Leaving clears passengerFlag; an instance
//             boards only while passengerFlag is still set, so ticks of a
//             drop-off reached soon after leaving never board anybody.
//   drop-off  every instance waits 1 s and ticks the same counter; the one
//             that finds it at exactly 4 delivers (the fifth instance, a
//             little over 1 s after entering). Leaving zeroes the counter;
//             the zone hidden by its own delivery does not, so a visit
//             delivers once.
//   parking   three half-second ticks; an ordinary parking counts only while
//             parkingFlag is set (1.5 s inside completes the level), a
//             parking stage of a multi-car or two-stage level counts anyway.
#include "platform/engine/ActiveList.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/ControlSchemes.h"
#include "state/ControlType.h"

namespace cd {

class VehicleTriggerHandler : public Component {
  public:
    int passengerTimeCounter = 0;  // ticks shared by the pickup and drop-off waits
    int parkingTimeCounter = 0;    // half-second ticks of the parking wait
    bool parkingFlag = false;      // inside an ordinary parking zone (the HUD reads it)
    bool passengerFlag = false;    // inside a pickup zone, no passenger boarded yet
    Ref<GameObject>
        pickupZone;           // the pickup zone of the visit (set on entering, cleared on leaving)
    Ref<GameObject> Arrow;    // carries the ArrowPointing
    int checkPointIndex = 0;  // position of the shown checkpoint in the level's list
    ControlType type = ControlType::vehicle;

    // Turns the driven vehicle back into the walking character: this scheme
    // off, the character's on, the level's player type to character, the
    // chain moved from checkpoint 0 to checkpoint 1 with the arrow on it.
    void PlayerTransformationWork();

    // The plane's proximity tip: shown between 500 and 1000 units from the
    // level's first checkpoint, hidden inside 500, left alone otherwise.
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // An obstacle hit vibrates the device, shakes the view, plays the hit
    // sound, stops the vehicle where it struck and fails the level. The
    // vehicle stays stopped until it is switched off (by the end of the game).
    void OnCollisionEnter(Collision& collision) override;
    void FixedUpdate() override;
    void OnDisable() override;
    // The jolt of the view on an obstacle hit: units and seconds.
    static constexpr float kCrashShake = 0.35f;
    static constexpr float kCrashShakeSeconds = 0.45f;

    // A time-bonus zone taken by `owner` (vehicle or walker): when the whole
    // seconds left are below the level's play time, flags the timer's bonus
    // and hides `zone` for 20 s of game time (a routine of `owner`); else
    // nothing, and the zone stays. True when the bonus was taken.
    static bool TakeTimeBonus(Component& owner, GameObject* zone);
    // The seconds a taken time-bonus zone stays hidden.
    static constexpr float kTimeBonusCooldown = 20.f;
    // The stay in a pickup zone that boards a passenger: three one-second
    // ticks of WaitForPassengers.
    static constexpr float kPickupSeconds = 3.f;

    void OnEnable() override { listed_.Join(this); }

    static void Register();

  private:
    ActiveList<VehicleTriggerHandler> listed_;
    Routine WaitForPassengers();
    Routine WaitForDestination();
    Routine WaitForParking();
    static Routine WaitForIt(Ref<GameObject> zone);
    void AdvanceCheckpoint();
    void StopDead();
    bool crashed_ = false;
    // Poses at the start of the last physics steps, newest first.
    static constexpr int kCrashStepsBack = 4;
    std::pair<Vector3, Quaternion> back_[kCrashStepsBack];
    int poses_ = 0;
    std::pair<Vector3, Quaternion> held_;  // where a crashed vehicle stands
};

}  // namespace cd
