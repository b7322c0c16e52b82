// Rigidbody: gravity, resting contact, kinematic and freeze-rotation
// switches, teleports against velocity-keeping moves, and bodies made of
// colliders on child objects.
#include "PhysicsFixture.h"

namespace cd::test {
namespace {

class Bodies : public PhysicsFixture {
  protected:
    GameObject* Crate(const Vector3& pos, const Vector3& size = {1, 1, 1}) {
        GameObject* g = Object("Crate", pos);
        g->SetActive(false);
        g->AddComponent<BoxCollider>()->size = size;
        g->AddComponent<Rigidbody>()->mass = 10;
        g->SetActive(true);
        return g;
    }
};

TEST_F(Bodies, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    GameObject* crate = Crate({0, 20, 0});
    Steps(50);
    // Semi-implicit Euler: after n steps of dt the drop is g dt^2 n(n+1)/2.
    const float drop = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    EXPECT_NEAR(crate->transform().position().y, 20 - drop, 0.01f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    Steps(200);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(crate->GetComponent<Rigidbody>()->velocity()), 0.f, 0.05f);
}

TEST_F(Bodies, KinematicBodyStaysWhereItIsPutAndUseGravityOffFloats) {
    GameObject* k = Crate({0, 5, 0});
    k->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* f = Crate({5, 5, 0});
    f->GetComponent<Rigidbody>()->useGravity = false;
    Steps(50);
    EXPECT_FLOAT_EQ(k->transform().position().y, 5.f);
    EXPECT_FLOAT_EQ(f->transform().position().y, 5.f);
    // Switched back at run time: both fall from the next step.
    k->GetComponent<Rigidbody>()->isKinematic = false;
    f->GetComponent<Rigidbody>()->useGravity = true;
    Steps(10);
    EXPECT_LT(k->transform().position().y, 4.9f);
    EXPECT_LT(f->transform().position().y, 4.9f);
}

TEST_F(Bodies, FreezeRotationKeepsTheBodyUpright) {
    Ground();
    // A slope of 30 degrees: a free crate tumbles or slides turning, a frozen
    // one slides without turning.
    for (bool freeze : {false, true}) {
        GameObject* ramp = Box("Ramp", {0, 5, 0}, {10, 1, 10});
        ramp->transform().SetRotation(math::Euler({0, 0, 30}));
        GameObject* crate = Crate({0, 7, 0}, {1, 2, 1});
        auto* rb = crate->GetComponent<Rigidbody>();
        rb->freezeRotation = freeze;
        rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
        Steps(60);
        const float angle = math::Angle(crate->transform().up(), Vector3(0, 1, 0));
        if (freeze)
            EXPECT_LT(angle, 0.01f);
        else
            EXPECT_GT(angle, 5.f);
        World::Current()->Destroy(ramp);
        World::Current()->Destroy(crate);
        Steps(1);
    }
}

TEST_F(Bodies, TransformWriteClearsVelocityMovePositionKeepsIt) {
    GameObject* a = Crate({0, 0, 0});
    GameObject* b = Crate({5, 0, 0});
    for (GameObject* g : {a, b}) {
        g->GetComponent<Rigidbody>()->useGravity = false;
        g->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
    }
    Steps(1);
    a->transform().SetPosition({0, 0, 10});
    b->GetComponent<Rigidbody>()->MovePosition({5, 0, 10});
    Steps(5);
    EXPECT_NEAR(a->transform().position().z, 10.f, 1e-4f);
    EXPECT_NEAR(b->transform().position().z, 10.f + 5 * 0.02f * 4, 1e-3f);
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().z, 4.f, 1e-4f);
}

TEST_F(Bodies, MovingAParentTeleportsTheBodyBelowIt) {
    // A car hung from a helicopter hook: the hook moves, the car follows.
    GameObject* hook = Object("Hook", {0, 10, 0});
    GameObject* car = Crate({0, 0, 0});
    car->transform().SetParent(&hook->transform(), false);
    for (int i = 1; i <= 20; ++i) {
        hook->transform().SetPosition({i * 0.5f, 10, 0});
        Steps(1);
    }
    // Each teleport clears the fall speed, so the car sags by one step of
    // gravity per step (g dt^2) instead of falling away.
    EXPECT_NEAR(car->transform().position().x, 10.f, 1e-3f);
    EXPECT_NEAR(car->transform().position().y, 10.f - 20 * 9.81f * 0.02f * 0.02f, 0.005f);
}

TEST_F(Bodies, CollidersOnChildrenShapeTheBodyAndCentreOfMassIsHonoured) {
    Ground();
    GameObject* car = Object("Car", {0, 3, 0});
    car->SetActive(false);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1000;
    rb->centerOfMass = {0, -0.5f, 0};
    car->SetActive(true);
    // A wide low box as the only part, one unit below the object's origin.
    GameObject* chassis = Box("Chassis", {0, 2, 0}, {2, 0.5f, 4}, false, car);
    ASSERT_TRUE(chassis->GetComponent<BoxCollider>()->attachedRigidbody() == rb);
    Steps(150);
    // Chassis bottom on the ground: origin 1 + 0.25 above it.
    EXPECT_NEAR(car->transform().position().y, 1.25f, 0.03f);
    EXPECT_NEAR(chassis->transform().position().y, 0.25f, 0.03f);
    EXPECT_LT(math::Angle(car->transform().up(), Vector3(0, 1, 0)), 0.5f);

    // Removing the part leaves a body with nothing to stand on: it falls.
    chassis->SetActive(false);
    Steps(20);
    EXPECT_LT(car->transform().position().y, 0.5f);
}

TEST_F(Bodies, ForcesAndImpulsesFollowTheirModes) {
    GameObject* g = Crate({0, 0, 0});
    auto* rb = g->GetComponent<Rigidbody>();  // 10 kg
    rb->useGravity = false;
    rb->AddForce({0, 0, 10}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 1.f, 1e-4f);
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 3.f, 1e-4f);
    for (int i = 0; i < 50; ++i) {  // 1 s of 10 N
        rb->AddForce({0, 0, 10});
        Steps(1);
    }
    EXPECT_NEAR(rb->velocity().z, 4.f, 1e-3f);
}

}  // namespace
}  // namespace cd::test
