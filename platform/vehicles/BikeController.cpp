/*
 * Turns the car model into a motorbike by overwriting its tuning in the constructor, before the
 * car builds its wheels from those numbers, and by adding balance and lean after each step's drive
 * forces.
 */
#include "platform/vehicles/BikeController.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/engine/GameObject.h"

namespace cd {

BikeController::BikeController() {
    maxEngineForce = 2200;
    maxReverseForce = 600;
    maxBrakeForce = 4000;
    handbrakeForce = 2000;
    rollingResistance = 60;
    maxSpeed = 35;
    maxReverseSpeed = 4;
    maxSteerAngle = 30;
    highSpeedSteerAngle = 8;
    steerSpeed = 200;
    wheelRadius = 0.33f;
    wheelBase = 1.45f;
    trackWidth = 0.3f;
    wheelHeight = 0.55f;
    suspensionRestLength = 0.25f;
    suspensionStiffness = 35;
    dampingCompression = 3.5f;
    dampingRelaxation = 6.f;
    frictionSlip = 1.6f;
    rollInfluence = 0.02f;
}

float BikeController::roll() const {
    // Clamping keeps a value rounded just past 1 inside asin's domain; a right.y of -0.5 gives 30
    // degrees.
    const Vector3 right = transform().right();
    return std::asin(math::Clamp(-right.y, -1.f, 1.f)) * math::kRad2Deg;
}

void BikeController::AfterDrive(float) {
    Rigidbody* rb = body();
    if (!rb || !rb->bulletBody()) return;
    // Balance: replace the spin about the forward axis by one that returns
    // the frame to level.
    const Vector3 fwd = transform().forward();
    const Vector3 up = transform().up();
    const float error = glm::dot(glm::cross(up, Vector3(0, 1, 0)), fwd);  // sin of the roll
    Vector3 w = rb->angularVelocity();
    // Replaces the spin along fwd and leaves pitch and yaw rates alone. Rolled 30 degrees, error
    // is 0.5, so at strength 10 the roll rate becomes 5 radians per second towards level.
    w += fwd * (error * uprightStrength - glm::dot(w, fwd));
    rb->SetAngularVelocity(w);

    if (GameObject* lean = leanBody.get()) {
        // Full lean needs 10 units per second: at 5 with full steer, 25 degrees becomes 12.5.
        const float speedShare = math::Clamp01(std::abs(speed()) / 10.f);
        lean->transform().SetLocalRotation(
            math::Euler({0, 0, -steerInput() * leanAngle * speedShare}));
    }
}

}  // namespace cd
