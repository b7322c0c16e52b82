// Cars on the raycast vehicle: driving at full throttle, the control switch,
// collisions with tagged bodies, braking, reversing, a steered drive around a
// block into a parking bay, and the reset after a roll-over.
#include <cstring>

#include "VehicleFixture.h"

namespace cd::test {
namespace {

// Drives CarController through whole scenarios and judges it by position, signed speed, tilt,
// wheels on the ground and the contacts counted by probes. A test builds its scene, usually lets
// the car settle, sets the controls once or step by step, and advances the world before asserting.
// Controls keep their last values between steps, so a held pedal needs a single call. The last
// test builds worlds of its own to compare two runs.
class Cars : public VehicleFixture {};

TEST_F(Cars, TenSecondsAtFullThrottleOnFlatGroundStaysUprightAndStraight) {
    Ground();
    CarController* car = MakeCar("Car", {0, 0.5f, 0});
    Seconds(1);  // settle on the suspension
    EXPECT_EQ(car->wheelsOnGround(), 4);
    Controls(1, 0, 0);
    float worstTilt = 0;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        worstTilt = std::max(worstTilt, Tilt(car->gameObject()));
    }
    const Vector3 p = car->transform().position();
    EXPECT_LT(worstTilt, 5.f);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_NEAR(p.x, 0.f, 0.5f) << "straight ahead";
    EXPECT_GT(p.z, 150.f);
    EXPECT_GT(car->speed(), 20.f);
    EXPECT_LE(car->speed(), car->maxSpeed + 0.5f);
}

TEST_F(Cars, WithoutControlNoInputReachesTheCar) {
    Ground();
    CarController* parked = MakeCar("Parked", {0, 0.5f, 0});
    parked->canControl = false;
    CarController* driven = MakeCar("Driven", {20, 0.5f, 0});
    Seconds(1);
    const Vector3 start = parked->transform().position();
    const Vector3 drivenStart = driven->transform().position();
    // Both cars read the same input, so the driven one proves that the parked one stood still
    // because of canControl. Steering right takes it toward +x, away from the parked car at x 0.
    Controls(1, 0, 0.3f, 0);
    Seconds(3);
    EXPECT_LT(FlatDistance(parked->transform().position(), start), 0.05f);
    EXPECT_EQ(parked->throttleInput(), 0.f);
    EXPECT_EQ(parked->steerAngle(), 0.f);
    EXPECT_GT(FlatDistance(driven->transform().position(), drivenStart), 10.f)
        << "the same input drives a car in control";
}

TEST_F(Cars, DrivingIntoATaggedBoxReportsItsTag) {
    Ground();
    GameObject* wall = Box("Wall", {0, 1, 30}, {6, 2, 1});
    wall->tag = "tagObstacle";
    CarController* car = MakeCar("Car", {0, 0.5f, 0});
    std::vector<std::string> tags;
    // Keeps the tags in order of arrival; a PhysicsProbe's lastTag could not tell which contact
    // came first.
    struct Catcher : Component {
        std::vector<std::string>* tags = nullptr;
        void OnCollisionEnter(Collision& c) override { tags->push_back(c.tag); }
    };
    car->gameObject()->AddComponent<Catcher>()->tags = &tags;
    Seconds(1);
    Controls(1, 0, 0);
    Seconds(6);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.front(), "tagObstacle");
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "Untagged"), 0) << "the wheels do not touch";
    EXPECT_LT(car->transform().position().z, 30.f);
}

TEST_F(Cars, PedestrianOnAKinematicBodyHearsTheCarThatHitsIt) {
    Ground();
    GameObject* walker = world.CreateObject("Pedestrian");
    walker->tag = "tagEnvCharacters";
    walker->transform().SetPosition({0, 0, 25});
    walker->SetActive(false);
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    // Half of the 1.8 height, so the capsule stands on the ground and spans y 0 to 1.8.
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    walker->AddComponent<Rigidbody>()->isKinematic = true;
    walker->AddComponent<PhysicsProbe>();
    walker->SetActive(true);
    CarController* car = MakeCar("Car", {0, 0.5f, 0});
    car->gameObject()->tag = "tagPlayer";
    Seconds(1);
    Controls(0.6f, 0, 0);
    Seconds(5);
    const PhysicsProbe& hit = *walker->GetComponent<PhysicsProbe>();
    EXPECT_EQ(hit.collisionCount, 1);
    EXPECT_EQ(hit.lastTag, "tagPlayer");
    EXPECT_EQ(car->gameObject()->GetComponent<PhysicsProbe>()->lastTag, "tagEnvCharacters");
    EXPECT_NEAR(walker->transform().position().z, 25.f, 1e-4f) << "kinematic: not pushed";
}

TEST_F(Cars, BrakeStopsTheCarThenReversesIt) {
    Ground();
    CarController* car = MakeCar("Car", {0, 0.5f, 0});
    Seconds(1);
    Controls(1, 0, 0);
    Seconds(4);
    const float fast = car->speed();
    ASSERT_GT(fast, 12.f);
    const float from = car->transform().position().z;
    Controls(0, 1, 0);
    int steps = 0;
    // The cap of 500 steps, 10 s, ends the loop if the car does not slow down. Stopping at 0.1
    // keeps the reversing that follows on a held brake out of the measured distance.
    while (car->speed() > 0.1f && steps < 500) {
        Steps(1);
        ++steps;
    }
    // The bound below reckons with 6 m/s^2 to leave room: from 12 m/s it allows 144 / 12 = 12 m,
    // where 8 m/s^2 would need 9 m.
    const float stoppingDistance = car->transform().position().z - from;
    // About 8 m/s^2 of braking: v^2 / 2a.
    EXPECT_LT(stoppingDistance, fast * fast / (2 * 6.f));
    EXPECT_LT(steps, 150);
    Seconds(2);  // still on the brake: reverse
    EXPECT_LT(car->speed(), -1.f);
    EXPECT_GE(car->speed(), -car->maxReverseSpeed - 0.5f);
    Controls(0, 0, 0, 1);  // the handbrake holds it
    Seconds(3);
    EXPECT_NEAR(car->speed(), 0.f, 0.1f);
}

// Follows waypoints with a simple rule: steer toward the next point, hold a
// cruising speed, and brake to a stop on the last one.
TEST_F(Cars, DrivesAroundABlockAndParksInABay) {
    Ground();
    GameObject* block = Box("Block", {20, 3, 30}, {24, 6, 40});  // x 8..32, z 10..50
    // A trigger over x -6..-2, z 1..7. The chassis starts at x -0.9..0.9, outside it, so the one
    // entry counted at the end comes from parking.
    GameObject* bay = Box("Bay", {-4, 1, 4}, {4, 2, 6}, true);
    bay->tag = "tagParking";
    bay->AddComponent<PhysicsProbe>();
    CarController* car = MakeCar("Car", {0, 0.5f, 0});
    // Clockwise round the block. Corners are cut by up to 6 m, so the first turn begins near z 54,
    // still past the block's far edge at z 50.
    const Vector3 route[] = {{0, 0, 60}, {40, 0, 60}, {40, 0, 0}, {4, 0, -6}, {-4, 0, 4}};
    Seconds(1);
    size_t next = 0;
    int steps = 0;
    for (; steps < 60 * 50 && next < std::size(route); ++steps) {
        const Vector3 p = car->transform().position();
        const bool last = next + 1 == std::size(route);
        const float dist = FlatDistance(p, route[next]);
        // Not applied to the last point, so next stays a valid index. The continue uses up one
        // count of steps without advancing the world.
        if (!last && dist < 6.f) {
            ++next;
            continue;
        }
        const float yawError = SignedYaw(car->transform().forward(), route[next] - p);
        // Full lock from 25 degrees of error; 10 degrees to the right gives 0.4.
        const float steer = math::Clamp(yawError / 25.f, -1, 1);
        // The approach slows with distance: 6 m/s down to 7.5 m out, 4 m/s at 5 m, 0.4 m/s at 0.5
        // m, where the brake takes over.
        const float cruise = last ? std::min(6.f, dist * 0.8f) : 10.f;
        const float v = car->speed();
        if (last && dist < 0.5f) {
            Controls(0, 1, 0);
            // Leaves before another step, as a brake held at standstill would put the car in
            // reverse.
            if (std::abs(v) < 0.05f) break;
        } else if (v < cruise) {
            Controls(math::Clamp01((cruise - v) * 0.5f), 0, steer);
        } else {
            Controls(0, math::Clamp01((v - cruise) * 0.3f), steer);
        }
        Steps(1);
    }
    // Shows that the earlier waypoints were passed; whether the car also parked is left to the
    // checks after the handbrake.
    ASSERT_EQ(next, std::size(route) - 1) << "stuck before waypoint " << next;
    Controls(0, 0, 0, 1);
    Seconds(1);
    const Vector3 p = car->transform().position();
    EXPECT_LT(FlatDistance(p, {-4, 0, 4}), 1.5f);
    EXPECT_LT(std::abs(car->speed()), 0.1f);
    EXPECT_LT(Tilt(car->gameObject()), 3.f);
    EXPECT_EQ(bay->GetComponent<PhysicsProbe>()->enterCount, 1);
    EXPECT_EQ(bay->GetComponent<PhysicsProbe>()->exitCount, 0) << "parked inside";
    EXPECT_EQ(car->gameObject()->GetComponent<PhysicsProbe>()->collisionCount, 0)
        << "never touched the block";
    (void)block;
}

TEST_F(Cars, CarOnItsRoofIsSetBackOnItsWheels) {
    Ground();
    CarController* car = MakeCar("Car", {0, 2.5f, 0}, 30);
    car->transform().SetRotation(math::Euler({0, 30, 180}));
    Seconds(2);
    // The reset has to fall between this check at 2 s and the next at 5 s.
    ASSERT_GT(Tilt(car->gameObject()), 150.f) << "lying on its roof";
    Seconds(3);
    EXPECT_LT(Tilt(car->gameObject()), 5.f);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    const Vector3 f = car->transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * math::kRad2Deg, 30.f, 5.f) << "heading kept";
}

TEST_F(Cars, WheelVisualsLeftInPlaceChangeNothingOfTheDrive) {
    // The same steered drive in a fresh world each time, once with the wheel
    // visual following its wheel and once with it left in place.
    struct Drive {
        Vector3 position;
        Quaternion rotation;
        Vector3 wheelLocal;
        Quaternion wheelTurn;
    };
    const Vector3 layout{-0.8f, 0.35f, 1.3f};
    // Settles and drives one car under the given setting of the static flag, then puts the flag
    // back to true so that later tests are not affected.
    auto drive = [&](bool place) {
        CarController::placesWheelVisuals = place;
        Time::Reset();
        World w;  // current while it lives
        PhysicsWorld pw{w};
        GameObject* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {600, 1, 600};
        CarController* car = MakeCarIn(w, "Car", {0, 0.5f, 0});
        GameObject* g = car->gameObject();
        GameObject* wheel = w.CreateObject("WheelFL", g);
        wheel->transform().SetLocalPosition(layout);
        car->wheelFL = wheel;
        // Clears the throttle and steering that the previous run left set; otherwise the second
        // car would settle under power and the runs would differ.
        Controls(0, 0, 0);
        for (int i = 0; i < 50; ++i)
            w.Frame(0.02f);
        Controls(1, 0, 0.6f);
        for (int i = 0; i < 150; ++i)
            w.Frame(0.02f);
        CarController::placesWheelVisuals = true;
        return Drive{g->transform().position(), g->transform().rotation(),
                     wheel->transform().localPosition(), wheel->transform().localRotation()};
    };
    const Drive placed = drive(true);
    const Drive left = drive(false);
    // Compared byte by byte, with no tolerance: even a last-bit difference would mean that the
    // visual feeds back into the physics.
    EXPECT_EQ(std::memcmp(&placed.position, &left.position, sizeof placed.position), 0);
    EXPECT_EQ(std::memcmp(&placed.rotation, &left.rotation, sizeof placed.rotation), 0);
    EXPECT_GT(glm::length(placed.position - Vector3(0, 0.5f, 0)), 10.f) << "it drove";
    EXPECT_EQ(left.wheelLocal, layout);
    EXPECT_EQ(left.wheelTurn, Quaternion(1, 0, 0, 0));
    // Rolling and steering both swing the wheel's z axis, so its angle to the car's z axis shows
    // either.
    EXPECT_GT(math::Angle(placed.wheelTurn * Vector3(0, 0, 1), Vector3(0, 0, 1)), 5.f)
        << "the placed one rolled and steered";
}

}  // namespace
}  // namespace cd::test
