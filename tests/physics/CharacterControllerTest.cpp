// CharacterController: speed move with gravity, displacement move with
// collision against walls and steps, and trigger overlaps.
#include "PhysicsFixture.h"

namespace cd::test {
namespace {

class Character : public PhysicsFixture {
  protected:
    CharacterController* Walker(const Vector3& feet) {
        GameObject* g = Object("Walker", feet);
        // Kept inactive while it is put together, so the controller wakes with its center already
        // set. With the center 1 above the object, the object's position is at the feet, and tests
        // expect y near 0 on the ground.
        g->SetActive(false);
        auto* cc = g->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        g->AddComponent<PhysicsProbe>();
        g->SetActive(true);
        return cc;
    }
    // Runs `n` physics steps calling `move` in each, as FixedUpdate code does.
    template <class F>
    void Walk(int n, F move) {
        // Each round is one move followed by one 0.02 s step, so 50 rounds make one second.
        for (int i = 0; i < n; ++i) {
            Time::deltaTime = 0.02f;  // the step length, as inside FixedUpdate
            move();
            Steps(1);
        }
    }
};

TEST_F(Character, SpeedMoveWalksAtSpeedIgnoresVerticalAndStaysGrounded) {
    Ground();
    CharacterController* cc = Walker({0, 0.05f, 0});
    // One second at speed 2 should give x = 2; the 5 in y must not lift the walker.
    Walk(50, [&] { cc->SimpleMove({2, 5, 0}); });
    const Vector3 p = cc->transform().position();
    EXPECT_NEAR(p.x, 2.f, 0.05f);
    EXPECT_NEAR(p.y, 0.f, 0.05f) << "on the ground, vertical speed ignored";
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 2.f, 0.05f);
}

TEST_F(Character, SpeedMoveFallsWithGravityUntilLanding) {
    Ground();
    CharacterController* cc = Walker({0, 10, 0});
    Walk(25, [&] { cc->SimpleMove({0, 0, 0}); });  // half a second
    EXPECT_FALSE(cc->isGrounded());
    // Free fall for 0.5 s covers 0.5 * 9.81 * 0.25, about 1.23, so y is near 8.77. The tolerance
    // leaves room for gravity being applied in steps.
    EXPECT_NEAR(cc->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.15f);
    // The whole fall of 10 units takes about 1.43 s, so 2 more seconds are ample for landing.
    Walk(100, [&] { cc->SimpleMove({0, 0, 0}); });
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0.f, 0.05f);
}

TEST_F(Character, DisplacementMoveStopsAtAWallAndSlidesAlongIt) {
    Ground();
    Box("Wall", {3, 1, 0}, {1, 2, 20});  // face at x = 2.5
    CharacterController* cc = Walker({0, 0.02f, 0});
    int flags = 0;
    // The moves ask for 10 units in x and 5 in z altogether. Flags are gathered over all moves
    // because the early ones, before the wall, touch no side.
    Walk(100, [&] { flags |= cc->Move({0.1f, -0.01f, 0.05f}); });
    const Vector3 p = cc->transform().position();
    EXPECT_LE(p.x, 2.5f - 0.5f + 1e-3f) << "never into the wall";
    EXPECT_GT(p.x, 1.9f);
    EXPECT_NEAR(p.z, 5.f, 0.1f) << "the part along the wall is kept";
    EXPECT_TRUE(flags & kCollidedSides);
}

TEST_F(Character, ClimbsALowStepButNotAHighOne) {
    Ground();
    Box("Kerb", {2, 0.1f, 0}, {1, 0.2f, 4});  // 0.2 high
    Box("Ledge", {2, 0.5f, 6}, {1, 1.f, 4});  // 1.0 high
    // The walkers keep to separate lanes: the kerb covers z from -2 to 2 and the ledge z from 4 to
    // 8.
    CharacterController* low = Walker({0, 0.02f, 0});
    CharacterController* high = Walker({0, 0.02f, 6});
    float highest = 0;
    Walk(100, [&] {  // 4 units at 2 per second
        low->SimpleMove({2, 0, 0});
        high->SimpleMove({2, 0, 0});
        // The peak must be sampled on the way, since the walker is back on the ground at the end.
        highest = std::max(highest, low->transform().position().y);
    });
    EXPECT_NEAR(low->transform().position().x, 4.f, 0.05f) << "over the kerb and down again";
    EXPECT_NEAR(highest, 0.2f, 0.05f);
    EXPECT_NEAR(low->transform().position().y, 0.f, 0.05f);
    // The ledge's face is at x = 1.5, and the capsule's radius of 0.5 stops the walker at about
    // 1.0.
    EXPECT_LT(high->transform().position().x, 1.5f - 0.5f + 0.01f);
}

TEST_F(Character, WalkingIntoAZoneGivesTriggerCalls) {
    Ground();
    GameObject* zone = Zone("Zone", {3, 1, 0}, {2, 2, 2});
    CharacterController* cc = Walker({0, 0.02f, 0});
    Walk(150, [&] { cc->SimpleMove({2, 0, 0}); });  // to x = 6, through the zone
    const PhysicsProbe& z = ProbeOf(zone);
    // The zone spans x from 2 to 4, so the capsule touches it from about 1.5 to 4.5. Those 3 units
    // take 1.5 s, or 75 steps, which is the stay count expected below.
    EXPECT_EQ(z.enterCount, 1);
    EXPECT_EQ(z.exitCount, 1);
    // About 3 units inside (2 of zone + the capsule's width) at 2 per second.
    EXPECT_NEAR(z.stayCount, 75, 5);
    EXPECT_EQ(z.sequence.back(), 'X');
    // Both sides of a pair get the same calls in the same order.
    EXPECT_EQ(ProbeOf(cc->gameObject()).sequence, z.sequence);
}

TEST_F(Character, InactiveControllerDoesNotMove) {
    Ground();
    CharacterController* cc = Walker({0, 0.02f, 0});
    cc->gameObject()->SetActive(false);
    // Nothing stands in the way, so a move that was carried out would show up in x.
    EXPECT_EQ(cc->Move({5, 0, 0}), kCollidedNone);
    EXPECT_FLOAT_EQ(cc->transform().position().x, 0.f);
}

}  // namespace
}  // namespace cd::test
