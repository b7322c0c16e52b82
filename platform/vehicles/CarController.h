#pragma once
// CarController: a car on Bullet's raycast vehicle. Put it on an object with
// a Rigidbody (the chassis mass) and the chassis colliders; four wheels are
// laid out from `wheelBase`, `trackWidth` and `wheelHeight` (object space, z
// forward, x right), and may be shown by wheel objects that the car turns and
// moves with the suspension.
//
// Each physics step the car reads the vehicle controls "throttle", "brake",
// "steer" and "handbrake" from Input, unless `canControl` is off: then no
// input reaches it and it holds itself with the parking brake. Braking while
// stopped reverses. A car lying on its side or roof for `flipResetDelay`
// seconds while nearly still is set back on its wheels where it is.
//
// Units: newtons, seconds, world units (metres), degrees.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/physics/Rigidbody.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace cd {

class CarController : public Component, public Rigidbody::Listener {
  public:
    CarController();
    ~CarController() override;

    bool canControl = true;

    // Engine and brakes.
    float maxEngineForce = 5000;  // at full throttle, shared by the driven wheels
    float maxReverseForce = 2500;
    float maxBrakeForce = 12000;    // at full brake, shared by all wheels
    float handbrakeForce = 8000;    // on the rear wheels
    float rollingResistance = 200;  // braking while coasting
    float maxSpeed = 30;            // forward, units per second; engine force fades out there
    float maxReverseSpeed = 8;
    bool frontWheelDrive = false;
    bool rearWheelDrive = true;

    // Steering: the wheel angle narrows from `maxSteerAngle` at a standstill
    // to `highSpeedSteerAngle` at `maxSpeed`, turning at `steerSpeed`.
    float maxSteerAngle = 35;
    float highSpeedSteerAngle = 12;
    float steerSpeed = 150;  // degrees per second

    // Wheels and suspension.
    float wheelRadius = 0.35f;
    float wheelBase = 2.6f;    // front axle to rear axle
    float trackWidth = 1.6f;   // left wheel centre to right wheel centre
    float wheelHeight = 0.6f;  // suspension mount above the object origin
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30;  // per unit of mass: sag = g / (4 x stiffness)
    float dampingCompression = 3.3f;
    float dampingRelaxation = 5.5f;
    float frictionSlip = 1.5f;   // tyre grip, like a friction coefficient
    float rollInfluence = 0.1f;  // 0 = no body roll from cornering, 1 = full
    Ref<GameObject> wheelFL, wheelFR, wheelRL, wheelRR;  // optional wheel visuals
    // Whether the wheel visuals follow the wheels each step. Where nothing is
    // drawn (a headless run switches it off) they keep the car's own layout;
    // the wheels themselves roll, steer and spring as ever.
    static bool placesWheelVisuals;

    float flipResetDelay = 3;  // seconds

    // Forward speed in units per second (negative backwards).
    float speed() const;
    float KPH() const { return speed() * 3.6f; }
    // Current wheel angle of the front wheels, degrees (right is positive).
    float steerAngle() const { return steerAngle_; }
    int wheelsOnGround() const;
    bool isGrounded() const { return wheelsOnGround() > 0; }
    // The controls applied at the latest step (zero without control).
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }
    float steerInput() const { return steer_; }
    bool handbrakeInput() const { return handbrake_; }

    // Sets the car on its wheels where it is, heading kept, motion cleared.
    void ResetToUpright();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void OnBodyRemoved(Rigidbody& body) override;
    void OnBodyTeleported(Rigidbody& body) override;

  protected:
    // Extra per-step behaviour of tuned variants (the bike's balance).
    virtual void AfterDrive(float /*dt*/) {}
    Rigidbody* body() const { return body_.get(); }
    btRaycastVehicle* vehicle() const { return vehicle_.get(); }

  private:
    bool EnsureVehicle();
    void DropVehicle();
    void ReadControls();
    void Drive(float dt);
    void PlaceWheelVisuals();
    void WatchForFlip(float dt);

    Ref<Rigidbody> body_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float steerAngle_ = 0;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    bool handbrake_ = false;
    float flippedFor_ = 0;
};

}  // namespace cd
