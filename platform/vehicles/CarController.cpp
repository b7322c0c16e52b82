/*
 * Drives a car through a Bullet raycast vehicle that is built on demand. Each physics step makes
 * sure the vehicle exists, reads the controls, turns them into engine, brake and steering values
 * for the wheels, runs the subclass hook, moves the wheel visuals and checks for a flip. The
 * vehicle points at the chassis body and at a raycaster owned here, so it is dropped when the body
 * goes or the component is disabled, and the next step that finds a body builds it again.
 */
#include "platform/vehicles/CarController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

bool CarController::placesWheelVisuals = true;

namespace {

// Wheel rays see solid geometry only (no zones) and never the car itself.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(PhysicsWorld& world, const Rigidbody* self) : world_(world), self_(self) {}
    // Bullet's vehicle only tests the returned pointer for null, so the collider serves as a hit
    // flag and the ground is treated as immovable.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        auto hit = world_.RaySolid(FromBt(from), FromBt(to), self_);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = ToBt(hit->point);
        result.m_hitNormalInWorld = ToBt(hit->normal);
        result.m_distFraction = hit->fraction;
        return hit->collider;
    }

  private:
    PhysicsWorld& world_;
    const Rigidbody* self_;
};

// Share of the drive force left at `v` of `vmax`: most of it until close to
// the top speed, none there.
float Fade(float v, float vmax) {
    // A vmax of zero or less gives no force and avoids the division. The sign of x survives the
    // squaring: half the top speed leaves 0.75, and moving the other way clamps to 1.
    if (vmax <= 0) return 0.f;
    const float x = v / vmax;
    return math::Clamp01(1.f - x * std::abs(x));
}

constexpr float kInputDeadZone = 0.01f;
constexpr float kStillSpeed = 0.5f;  // below this a brake pedal means reverse

}  // namespace

CarController::CarController() = default;

CarController::~CarController() {
    DropVehicle();
    if (Rigidbody* b = body_.get()) b->RemoveListener(this);
}

void CarController::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (Rigidbody* b = body_.get()) b->AddListener(this);
}

void CarController::OnDisable() {
    DropVehicle();
}

void CarController::OnDestroy() {
    DropVehicle();
    if (Rigidbody* b = body_.get()) b->RemoveListener(this);
}

void CarController::OnBodyRemoved(Rigidbody&) {
    DropVehicle();
}

void CarController::OnBodyTeleported(Rigidbody&) {
    if (!vehicle_) return;
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        vehicle_->getWheelInfo(i).m_deltaRotation = 0;
}

// Returns false while there is no Rigidbody or it has no Bullet body, so the caller skips the step
// and tries again on the next. Wheel and suspension fields are copied into the vehicle only here;
// later changes to them wait for a rebuild.
bool CarController::EnsureVehicle() {
    Rigidbody* rb = body_.get();
    if (!rb) {
        rb = GetComponent<Rigidbody>();
        body_ = rb;
        if (rb) rb->AddListener(this);
    }
    if (!rb) return false;
    btRigidBody* chassis = rb->bulletBody();
    if (!chassis) return false;
    if (vehicle_) return true;

    PhysicsWorld* pw = rb->physicsWorld();
    raycaster_ = std::make_unique<WheelRaycaster>(*pw, rb);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    // A sleeping chassis would not react, since setting wheel forces does not wake a body.
    chassis->forceActivationState(DISABLE_DEACTIVATION);
    pw->bulletWorld()->addAction(vehicle_.get());

    // Mount points relative to the mass centre, FL FR RL RR.
    const float x = trackWidth * 0.5f, z = wheelBase * 0.5f;
    const Vector3 mounts[4] = {
        {-x, wheelHeight, z}, {x, wheelHeight, z}, {-x, wheelHeight, -z}, {x, wheelHeight, -z}};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = vehicle_->addWheel(ToBt(mounts[i] - rb->centerOfMass), btVector3(0, -1, 0),
                                            btVector3(-1, 0, 0), suspensionRestLength, wheelRadius,
                                            tuning, i < 2);
        w.m_suspensionStiffness = suspensionStiffness;
        w.m_wheelsDampingCompression = dampingCompression;
        w.m_wheelsDampingRelaxation = dampingRelaxation;
        w.m_frictionSlip = frictionSlip;
        w.m_rollInfluence = rollInfluence;
        // Enough to hold the whole car on one wheel on a hard landing.
        w.m_maxSuspensionForce = std::max(rb->mass, 1.f) * 9.81f * 4.f;
        // Bullet wants centimetres here: 0.3 becomes 30, letting the spring run between 0 and 0.6
        // units.
        w.m_maxSuspensionTravelCm = suspensionRestLength * 100.f;
    }
    vehicle_->resetSuspension();
    for (int i = 0; i < 4; ++i)
        vehicle_->updateWheelTransform(i, false);
    return true;
}

void CarController::DropVehicle() {
    if (!vehicle_) return;
    // The action leaves the world before it is freed, or the next step would call a dead object;
    // the vehicle then goes before the raycaster it points at.
    if (Rigidbody* rb = body_.get())
        if (PhysicsWorld* pw = rb->physicsWorld()) pw->bulletWorld()->removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
}

float CarController::speed() const {
    const Rigidbody* rb = body_.get();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

int CarController::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

void CarController::FixedUpdate() {
    if (!EnsureVehicle()) return;
    const float dt = Time::deltaTime;
    ReadControls();
    Drive(dt);
    AfterDrive(dt);
    if (placesWheelVisuals) PlaceWheelVisuals();
    WatchForFlip(dt);
}

void CarController::ReadControls() {
    if (!canControl) {
        // Zeroing the stored values also steers the wheels back to centre and shows no input to
        // subclasses.
        throttle_ = brake_ = steer_ = 0;
        handbrake_ = false;
        return;
    }
    throttle_ = math::Clamp01(Input::GetAxis(axis::kThrottle));
    brake_ = math::Clamp01(Input::GetAxis(axis::kBrake));
    steer_ = math::Clamp(Input::GetAxis(axis::kSteer), -1.f, 1.f);
    handbrake_ = Input::GetAxis(axis::kHandbrake) > 0.5f;
}

void CarController::Drive(float dt) {
    const float v = speed();
    float engine = 0, brake = 0;
    if (throttle_ > kInputDeadZone) {
        // The pedal's effect depends on the direction of travel: at -3 the throttle brakes, at
        // -0.2 it already drives forward.
        if (v < -kStillSpeed)
            brake = throttle_ * maxBrakeForce;  // rolling back: the pedal brakes first
        else
            engine = throttle_ * maxEngineForce * Fade(v, maxSpeed);
    }
    if (brake_ > kInputDeadZone) {
        // At or below the still speed the brake pedal reverses, but only with the throttle
        // released, so the throttle wins at a standstill.
        if (v > kStillSpeed)
            brake = std::max(brake, brake_ * maxBrakeForce);
        else if (throttle_ <= kInputDeadZone)
            engine = -brake_ * maxReverseForce * Fade(-v, maxReverseSpeed);
    }
    if (!canControl)
        brake = maxBrakeForce;  // parked
    else if (engine == 0 && brake == 0)
        brake = rollingResistance;

    // With both flags off the rear wheels drive, so driven is never zero in the division below.
    const bool front = frontWheelDrive, rear = rearWheelDrive || !frontWheelDrive;
    const int driven = (front ? 2 : 0) + (rear ? 2 : 0);
    for (int i = 0; i < 4; ++i) {
        const bool isFront = i < 2;
        const bool drives = (isFront ? front : rear) && !(handbrake_ && !isFront);
        const float e = drives ? engine / static_cast<float>(driven) : 0.f;
        // A full 12000 brake is 3000 a wheel; an 8000 handbrake adds 4000 to each rear wheel.
        float b = brake * 0.25f;
        if (handbrake_ && !isFront) b += handbrakeForce * 0.5f;
        vehicle_->applyEngineForce(e, i);
        // Bullet takes the brake as the largest impulse of one step.
        vehicle_->setBrake(e != 0 ? 0.f : b * dt, i);
    }

    // At 15 of 30 units per second, limits of 35 and 12 give a reach of 23.5 degrees.
    const float reach =
        math::Lerp(maxSteerAngle, highSpeedSteerAngle, maxSpeed > 0 ? std::abs(v) / maxSpeed : 0);
    const float wanted = steer_ * reach;
    const float turn = steerSpeed * dt;
    // At 150 degrees per second a 0.02 second step turns at most 3 degrees, whether steering in or
    // back.
    steerAngle_ = std::clamp(wanted, steerAngle_ - turn, steerAngle_ + turn);
    for (int i = 0; i < 2; ++i)
        vehicle_->setSteeringValue(steerAngle_ * math::kDeg2Rad, i);
}

void CarController::PlaceWheelVisuals() {
    GameObject* visuals[4] = {wheelFL.get(), wheelFR.get(), wheelRL.get(), wheelRR.get()};
    for (int i = 0; i < 4; ++i) {
        if (!visuals[i]) continue;
        vehicle_->updateWheelTransform(i, false);
        const btTransform& t = vehicle_->getWheelTransformWS(i);
        visuals[i]->transform().SetPositionAndRotation(FromBt(t.getOrigin()),
                                                       FromBt(t.getRotation()));
    }
}

void CarController::WatchForFlip(float dt) {
    // An up.y below 0.3 is a tilt of more than about 72 degrees. One step outside any of the
    // limits restarts the count.
    const bool tipped = transform().up().y < 0.3f && std::abs(speed()) < 2.f &&
                        glm::length(body_->velocity()) < 2.f;
    flippedFor_ = tipped ? flippedFor_ + dt : 0.f;
    if (flippedFor_ > flipResetDelay) ResetToUpright();
}

void CarController::ResetToUpright() {
    flippedFor_ = 0;
    Vector3 fwd = transform().forward();
    fwd.y = 0;
    // With the nose vertical, forward has no heading left, while the up axis lies flat and can
    // supply one.
    if (glm::length(fwd) < 1e-3f) fwd = transform().up() * -1.f;  // nose straight down/up
    fwd.y = 0;
    // Last resort, since normalizing a zero vector gives NaN.
    if (glm::length(fwd) < 1e-3f) fwd = {0, 0, 1};
    const Vector3 pos = transform().position() + Vector3(0, wheelRadius + 1.f, 0);
    Physics::Teleport(gameObject(), pos, math::LookRotation(glm::normalize(fwd)));
    steerAngle_ = 0;
}

}  // namespace cd
