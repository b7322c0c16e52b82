// The bike (the car model tuned as a motorbike), the plane taking off from a
// road, and the helicopter hovering and flying by the vehicle controls.
#include "VehicleFixture.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/HelicopterController.h"
#include "platform/vehicles/PlaneController.h"

namespace cd::test {
namespace {

class Bikes : public VehicleFixture {
  protected:
    BikeController* MakeBike(const Vector3& pos) {
        GameObject* g = world.CreateObject("Bike");
        g->transform().SetPosition(pos);
        // The bike is built inactive and switched on at the end, so the controller becomes active
        // with the mass, centre of mass and collider already set. MakePlane and MakeHeli follow
        // the same order.
        g->SetActive(false);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 220;
        // The frame box spans heights 0.5 to 1.1, so the centre of mass lies at its lower edge.
        // Keeping it low is what helps the narrow body resist tipping in turns.
        rb->centerOfMass = {0, 0.5f, 0};
        auto* frame = g->AddComponent<BoxCollider>();
        frame->size = {0.4f, 0.6f, 1.8f};
        frame->center = {0, 0.8f, 0};
        auto* bike = g->AddComponent<BikeController>();
        g->SetActive(true);
        return bike;
    }
};

TEST_F(Bikes, RidesStraightAndTurnsWithoutFallingOver) {
    Ground();
    BikeController* bike = MakeBike({0, 0.5f, 0});
    Seconds(1);
    EXPECT_EQ(bike->wheelsOnGround(), 4) << "the tuned car model keeps its four wheel rays";
    Controls(1, 0, 0);
    Seconds(6);
    EXPECT_GT(bike->speed(), 18.f);
    EXPECT_LT(std::abs(bike->roll()), 3.f);
    EXPECT_NEAR(bike->transform().position().x, 0.f, 0.5f);
    // Full lock at speed for three seconds: a tight turn, still upright.
    Controls(0.6f, 0, 1);
    float worstRoll = 0;
    // Three seconds, one step at a time, to catch the largest roll anywhere in the turn and not
    // just the one at its end.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        worstRoll = std::max(worstRoll, std::abs(bike->roll()));
    }
    EXPECT_LT(worstRoll, 15.f);
    EXPECT_LT(Tilt(bike->gameObject()), 15.f);
    const Vector3 f = bike->transform().forward();
    // The heading wraps at 180 degrees, so a right turn of 200 reads as -160. Taking the absolute
    // value still counts that as turned.
    EXPECT_GT(std::abs(std::atan2(f.x, f.z)) * math::kRad2Deg, 60.f) << "it turned";
}

class Flying : public VehicleFixture {
  protected:
    PlaneController* MakePlane(const Vector3& pos) {
        GameObject* g = world.CreateObject("Plane");
        g->transform().SetPosition(pos);
        g->SetActive(false);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 1500;
        auto* body = g->AddComponent<BoxCollider>();
        body->size = {2, 1, 8};
        // The box is 1 high, so its underside is at -0.7 - 0.5 = -1.2. The tests start the plane
        // at 1.25, which leaves it a drop of 0.05 to the ground.
        body->center = {0, -0.7f, 0};  // wheels and belly 1.2 below the origin
        body->friction = 0.05f;        // rolling on its gear
        auto* plane = g->AddComponent<PlaneController>();
        g->SetActive(true);
        return plane;
    }
    HelicopterController* MakeHeli(const Vector3& pos) {
        GameObject* g = world.CreateObject("Helicopter");
        g->transform().SetPosition(pos);
        g->SetActive(false);
        g->AddComponent<Rigidbody>()->mass = 2000;
        g->AddComponent<BoxCollider>()->size = {2, 2, 6};
        auto* heli = g->AddComponent<HelicopterController>();
        g->SetActive(true);
        return heli;
    }
};

TEST_F(Flying, PlaneTakesOffFromARoadAtFullThrottle) {
    Ground();
    PlaneController* plane = MakePlane({0, 1.25f, 0});
    Seconds(1);
    EXPECT_TRUE(plane->isGrounded());
    // Taken after the plane has settled, as the level from which both the rolling and the climbing
    // checks measure.
    const float y0 = plane->transform().position().y;
    Controls(1, 0, 0);
    // Long enough to pass 10 m/s but still short of lifting off. A stronger engine or a lower
    // take-off speed would upset the grounded check that follows.
    Seconds(1.5f);
    EXPECT_TRUE(plane->isGrounded()) << "rolling, not yet flying";
    EXPECT_NEAR(plane->transform().position().y, y0, 0.1f);
    EXPECT_GT(plane->airSpeed(), 10.f);
    Seconds(10);
    EXPECT_FALSE(plane->isGrounded());
    EXPECT_GT(plane->transform().position().y, y0 + 10.f);
    EXPECT_GT(plane->airSpeed(), plane->takeOffSpeed);
    EXPECT_NEAR(plane->transform().position().x, 0.f, 1.f) << "straight down the road";
    // Pulling up climbs faster; rolling right turns it right.
    Input::SetOverride(axis::kLift, 1);
    Seconds(1);
    Input::SetOverride(axis::kLift, 0);
    // Pitch is reported from 0 to 360 and nose up counts backward, so 10 degrees up reads as 350.
    EXPECT_GT(math::EulerAngles(plane->transform().rotation()).x, 300.f) << "nose up";
    // The override touches the steering axis alone, so the full throttle given by Controls stays
    // on through the turn.
    Input::SetOverride(axis::kSteer, 0.5f);
    Seconds(1);
    Input::SetOverride(axis::kSteer, 0);
    Seconds(4);
    // The plane took off along +z, so an x part above 0.1 means the nose has come round by about 6
    // degrees or more to the right.
    EXPECT_GT(plane->transform().forward().x, 0.1f);
}

TEST_F(Flying, PlaneGoesWhereItsNosePoints) {
    Ground();
    PlaneController* plane = MakePlane({0, 1.25f, 0});
    Controls(1, 0, 0);
    Seconds(12);
    ASSERT_FALSE(plane->isGrounded());
    // Hands off at full throttle the spare lift climbs gently, not steeply.
    const float y0 = plane->transform().position().y;
    Seconds(2);
    // Average climb in metres per second over the two seconds.
    const float climb = (plane->transform().position().y - y0) / 2;
    EXPECT_GT(climb, 0.f);
    EXPECT_LT(climb, 6.f);
    // Nose 20 degrees down: the plane descends at full speed.
    Input::SetOverride(axis::kLift, -1);
    // The y part of the forward vector is the sine of the pitch, and sin 20 degrees is 0.342.
    // Going one physics step at a time stops the pitch close to that angle.
    while (plane->transform().forward().y > -0.34f)
        Seconds(0.02f);
    Input::SetOverride(axis::kLift, -0.67f);  // held there
    const float y1 = plane->transform().position().y;
    Seconds(1);
    Input::SetOverride(axis::kLift, 0);
    // Losing 8 m in one second along a 20 degree slope takes a speed of about 23 m/s, so a slow
    // sink does not pass.
    EXPECT_LT(plane->transform().position().y, y1 - 8.f);
}

TEST_F(Flying, PlaneHoldsItsHeightHandsOffAfterAClimbOrADescent) {
    Ground();
    PlaneController* plane = MakePlane({0, 1.25f, 0});
    Controls(1, 0, 0);
    Seconds(14);
    ASSERT_FALSE(plane->isGrounded());
    struct Case {
        const char* what;
        float stick, seconds;
    };
    // The cases run one after another on the same plane, each starting at the height where the
    // last one left it. That is why the reference height is read anew in every round.
    for (const Case& c : {Case{"one second of pitch-up", 1, 1}, Case{"a long climb", 0.6f, 4},
                          Case{"a descent", -0.5f, 2}}) {
        SCOPED_TRACE(c.what);
        const float before = plane->transform().position().y;
        Input::SetOverride(axis::kLift, c.stick);
        Seconds(c.seconds);
        Input::SetOverride(axis::kLift, 0);
        const float released = plane->transform().position().y;
        EXPECT_GT(std::abs(released - before), 5.f) << "the stick changed the height";
        // The height to hold is the one at the moment the stick is let go, not the one before the
        // manoeuvre.
        EXPECT_NEAR(plane->heldHeight(), released, 0.5f);
        Seconds(3);  // levelling off, back at the height of the release
        const float held = plane->transform().position().y;
        EXPECT_NEAR(held, released, 1.5f);
        float lo = held, hi = held;
        // Records the highest and lowest point over 250 steps. A plane that swings slowly up and
        // down could happen to be at the right height at the end, but its spread would show.
        for (int i = 0; i < 250; ++i) {
            Steps(1);
            lo = std::min(lo, plane->transform().position().y);
            hi = std::max(hi, plane->transform().position().y);
        }
        EXPECT_LT(hi - lo, 2.f) << "hands off for 5 s";
        // 0.05 is the sine of just under 3 degrees.
        EXPECT_LT(std::abs(plane->transform().forward().y), 0.05f) << "nose level";
        EXPECT_GT(plane->airSpeed(), plane->takeOffSpeed);
    }
}

TEST_F(Flying, PlanePitchedDownLevelsOffAtASetHeightAndBanksIntoTurns) {
    Ground();
    PlaneController* plane = MakePlane({0, 1.25f, 0});
    Controls(1, 0, 0);
    Seconds(14);
    // The height the plane is to return to later, read in flight after 14 seconds of full
    // throttle.
    const float set = plane->transform().position().y;
    Input::SetOverride(axis::kLift, 1);
    Seconds(3);
    Input::SetOverride(axis::kLift, 0);
    Seconds(2);
    // The dive needs room to build up speed, so the test stops here unless the climb gained more
    // than 25 m.
    ASSERT_GT(plane->transform().position().y, set + 25.f);
    // Push the nose down and let go at the set height: the plane levels
    // off below it and comes back.
    Input::SetOverride(axis::kLift, -0.6f);
    float sink = 0;
    while (plane->transform().position().y > set) {
        Steps(1);
        // Velocity is negative on the way down, so the smallest value is the fastest descent.
        sink = std::min(sink, plane->GetComponent<Rigidbody>()->velocity().y);
    }
    Input::SetOverride(axis::kLift, 0);
    EXPECT_LT(sink, -10.f) << "a real dive";
    // The stick is released just as the plane passes this height, so the lowest point can only be
    // here or further down.
    float lowest = set;
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        lowest = std::min(lowest, plane->transform().position().y);
    }
    EXPECT_GT(lowest, set - 15.f) << "levels off promptly";
    EXPECT_NEAR(plane->transform().position().y, set, 1.f);
    const float y = plane->transform().position().y;
    Seconds(3);
    EXPECT_NEAR(plane->transform().position().y, y, 1.f);

    // A held roll banks the plane and turns it without losing height;
    // released, the wings level and the turn stops.
    const Vector3 f0 = plane->transform().forward();
    Input::SetOverride(axis::kSteer, 0.6f);
    Seconds(4);
    // With the right wing down the right vector points below the horizon. Its y is then minus the
    // sine of the bank, and the sign change makes a bank to the right positive.
    const float bank = std::asin(-plane->transform().right().y) * math::kRad2Deg;
    // Stick travel sets the bank in proportion: 0.6 of the stick settles near 0.6 of maxBank
    // instead of rolling on.
    EXPECT_NEAR(bank, 0.6f * plane->maxBank, 5.f);
    Input::SetOverride(axis::kSteer, 0);
    Seconds(2);
    const Vector3 f1 = plane->transform().forward();
    // The y parts are dropped and the vectors normalized again, so pitch does not enter the angle.
    // acos gives no direction, so the check on f1.x has to tell right from left.
    const float turned = std::acos(glm::dot(glm::normalize(Vector3(f0.x, 0, f0.z)),
                                            glm::normalize(Vector3(f1.x, 0, f1.z)))) *
                         math::kRad2Deg;
    EXPECT_GT(turned, 30.f);
    EXPECT_GT(f1.x, 0.f) << "to the right";
    EXPECT_LT(std::abs(plane->transform().right().y), 0.05f) << "wings level again";
    Seconds(2);
    EXPECT_NEAR(plane->transform().position().y, y, 3.f);
    const Vector3 f2 = plane->transform().forward();
    // A dot product of 0.995 allows under 6 degrees of change between the two directions.
    EXPECT_GT(glm::dot(f1, f2), 0.995f) << "flies straight on";
}

TEST_F(Flying, PlaneLandsOnARunwayAndStops) {
    // The strip runs from z -1000 to 1000. Starting at -900 leaves room for the take-off, the
    // flight and the landing in one straight line.
    Ground({60, 1, 2000});  // a long strip
    PlaneController* plane = MakePlane({0, 1.25f, -900});
    Controls(1, 0, 0);
    Seconds(14);
    ASSERT_FALSE(plane->isGrounded());
    // Approach: throttle off and the nose a little down until just above the
    // strip, then hands off: the plane slows, sinks onto its wheels and brakes.
    Controls(0, 0, 0);
    Input::SetOverride(axis::kLift, -0.4f);
    // The limit on z ends the descent near the far end of the strip, even if the plane has not
    // come down to 6 m by then.
    while (plane->transform().position().y > 6.f && plane->transform().position().z < 900)
        Steps(1);
    Input::SetOverride(axis::kLift, 0);
    float touchDownSink = 0;
    // At most 30 seconds of floating. The sink is read before each step, so the value that remains
    // is the speed just before the wheels touched; read afterwards, the contact would already have
    // changed it.
    for (int i = 0; i < 1500 && !plane->isGrounded(); ++i) {
        touchDownSink = plane->GetComponent<Rigidbody>()->velocity().y;
        Steps(1);
    }
    ASSERT_TRUE(plane->isGrounded()) << "touched down";
    EXPECT_GT(touchDownSink, -3.f) << "a gentle touch-down";
    EXPECT_LT(plane->airSpeed(), plane->takeOffSpeed) << "too slow to fly on";
    Controls(0, 1, 0);
    Seconds(8);
    EXPECT_TRUE(plane->isGrounded());
    // Uses the length of the whole velocity, so sideways sliding or bouncing also counts as not
    // stopped.
    EXPECT_LT(glm::length(plane->GetComponent<Rigidbody>()->velocity()), 0.5f);
    EXPECT_LT(Tilt(plane->gameObject()), 5.f) << "upright on its wheels";
    const Vector3 p = plane->transform().position();
    EXPECT_LT(std::abs(p.x), 10.f);
    EXPECT_LT(p.z, 1000.f) << "still on the strip";
}

TEST_F(Flying, PlaneWithoutThrottleOrControlStaysOnTheGround) {
    Ground();
    PlaneController* plane = MakePlane({0, 1.25f, 0});
    // Control is taken away before the throttle is set, so the full throttle below must have no
    // effect on this plane.
    plane->canControl = false;
    Controls(1, 0, 0);
    Seconds(5);
    EXPECT_TRUE(plane->isGrounded());
    EXPECT_NEAR(plane->transform().position().z, 0.f, 0.05f);
}

TEST_F(Flying, HelicopterHoversClimbsTurnsAndFliesAlongItsHeading) {
    Ground();
    HelicopterController* heli = MakeHeli({0, 20, 0});
    Seconds(3);
    const float y0 = heli->transform().position().y;
    EXPECT_NEAR(y0, 20.f, 0.05f) << "hovers with no input";
    Input::SetOverride(axis::kLift, 1);
    Seconds(2);
    Input::SetOverride(axis::kLift, 0);
    // Two seconds with the stick released let the climb die out before y1 is read; otherwise the
    // remaining drift would count against the height check.
    Seconds(2);
    const float y1 = heli->transform().position().y;
    EXPECT_GT(y1, y0 + 4.f);
    Seconds(2);
    EXPECT_NEAR(heli->transform().position().y, y1, 0.1f) << "holds the new height";

    Input::SetOverride(axis::kYaw, 1);
    Seconds(1);  // 90 degrees at 90 per second
    Input::SetOverride(axis::kYaw, 0);
    EXPECT_NEAR(heli->heading(), 90.f, 1.f);
    // Measured after the turn, so the distance flown is compared along the new heading, +x, and
    // any drift shows in z.
    const Vector3 p = heli->transform().position();
    Controls(1, 0, 0);
    Seconds(3);
    // Nose down counts as positive pitch, the opposite of the reading near 360 for nose up.
    EXPECT_GT(math::EulerAngles(heli->transform().rotation()).x, 10.f) << "nose down";
    Controls(0, 0, 0);
    Seconds(4);
    const Vector3 q = heli->transform().position();
    EXPECT_GT(q.x - p.x, 10.f) << "forward is +x after the turn";
    EXPECT_NEAR(q.z, p.z, 0.5f);
    EXPECT_NEAR(q.y, p.y, 0.2f);
    EXPECT_LT(Tilt(heli->gameObject()), 1.f) << "level again in the hover";
    // Strafing moves to its right (-z when heading +x).
    Controls(0, 0, 1);
    Seconds(2);
    EXPECT_LT(heli->transform().position().z, q.z - 3.f);
}

TEST_F(Flying, ScenePrefabBuildsADrivableCar) {
    Ground();
    world.SetAssetsDir(CITYDRIVE_TEST_DATA);
    const std::string scene = std::string(CITYDRIVE_TEST_DATA) + "/car_scene.json";
    ASSERT_TRUE(world.LoadSceneNow(scene));
    GameObject* car = world.Find("Car");
    ASSERT_TRUE(car);
    auto* cc = car->GetComponent<CarController>();
    ASSERT_TRUE(cc);
    EXPECT_FLOAT_EQ(cc->maxSpeed, 20.f);
    // The reference in the loaded controller has to point to this car's own wheel object, the same
    // one that is found by its path.
    EXPECT_EQ(cc->wheelFL.get(), world.Find("Car/WheelFL"));
    Seconds(1);
    Controls(1, 0, 0);
    Seconds(5);
    EXPECT_GT(car->transform().position().z, 20.f);
    EXPECT_LE(cc->speed(), 20.5f);
    // The wheel visual follows the wheel: below the mount, beside the body.
    const Vector3 local =
        car->transform().InverseTransformPoint(world.Find("Car/WheelFL")->transform().position());
    // In the car's own frame the distance driven drops out: the wheel stays 0.8 to the left and
    // 1.3 ahead. Its height moves with the suspension, so that is only bounded from above.
    EXPECT_NEAR(local.x, -0.8f, 1e-3f);
    EXPECT_NEAR(local.z, 1.3f, 1e-3f);
    EXPECT_LT(local.y, 0.6f);
}

}  // namespace
}  // namespace cd::test
