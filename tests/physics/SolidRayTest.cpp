// PhysicsWorld::RaySolid (the wheels' ray) against Bullet's own ray test of
// the same world with its default sub-simplex cast: the same first object,
// the same fraction and normal to the bit, for boxes (axis-aligned, turned,
// scaled, the ground's large slab), spheres, capsules and a body's compound,
// and the same misses.
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"

namespace cd::test {
namespace {

struct SolidRayCase {
    const char* name;
    Vector3 from, to;
    const char* expected;  // object name, "" for no hit
};

class SolidRay : public PhysicsFixture, public ::testing::WithParamInterface<SolidRayCase> {
  protected:
    void SetUp() override {
        Ground();  // 200 x 1 x 200, top at y = 0
        GameObject* crate = Box("Crate", {10, 1, 0}, {2, 2, 2});
        crate->transform().SetEulerAngles({10, 30, 0});
        GameObject* slab = Box("Slab", {-10, 0.5f, 0}, {1, 1, 1});
        slab->transform().SetLocalScale({4, 0.5f, 2});  // 4 x 0.5 x 2
        GameObject* ball = Object("Ball", {0, 2, 10});
        ball->SetActive(false);
        ball->AddComponent<SphereCollider>()->radius = 1;
        ball->SetActive(true);
        GameObject* pill = Object("Pill", {0, 2, -10});
        pill->SetActive(false);
        auto* cap = pill->AddComponent<CapsuleCollider>();
        cap->radius = 0.5f;
        cap->height = 3;
        cap->direction = 0;
        pill->SetActive(true);
        // A kerb flush with the ground's top, and a step stacked on it: a
        // ray down meets several volumes, the nearest not always first.
        Box("Kerb", {-30, -0.25f, -30}, {4, 0.5f, 4});
        Box("Step", {-30, 0.25f, -30}, {1, 0.5f, 1});
        GameObject* cart = Object("Cart", {20, 3, 20});
        cart->AddComponent<Rigidbody>()->useGravity = false;
        Box("CartBed", {20, 3, 20}, {2, 0.5f, 3}, false, cart);
        Steps(1);
    }
};

// Bullet's closest hit, over everything the world holds (the scene has no
// triggers, and the game's own groups are not Bullet's default filter).
struct AnyRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_P(SolidRay, MatchesBulletsRayTest) {
    const SolidRayCase& rc = GetParam();
    AnyRay ref(ToBt(rc.from), ToBt(rc.to));
    physics.bulletWorld()->rayTest(ToBt(rc.from), ToBt(rc.to), ref);
    auto hit = physics.RaySolid(rc.from, rc.to, nullptr);
    if (std::string(rc.expected).empty()) {
        EXPECT_FALSE(ref.hasHit());
        EXPECT_FALSE(hit) << hit->collider->gameObject()->name;
        return;
    }
    ASSERT_TRUE(ref.hasHit());
    ASSERT_TRUE(hit);
    const PhysicsProxy* p = ProxyOf(ref.m_collisionObject);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(hit->collider, p->ColliderFor(0));
    EXPECT_EQ(hit->collider->gameObject()->name, rc.expected);
    EXPECT_TRUE(SameBits(hit->fraction, ref.m_closestHitFraction))
        << hit->fraction << " vs " << ref.m_closestHitFraction;
    const Vector3 n = glm::normalize(FromBt(ref.m_hitNormalWorld));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameBits(hit->normal[i], n[i]))
            << i << ": " << hit->normal[i] << " vs " << n[i];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidRay,
    ::testing::Values(
        SolidRayCase{"WheelOnTheGround", {3, 0.8f, 4}, {3, -0.3f, 4}, "Ground"},
        SolidRayCase{"WheelFarOutOnTheGround", {95, 0.6f, -97}, {95, -0.5f, -97}, "Ground"},
        SolidRayCase{"SlantedOntoTheGround", {-40, 5, 30}, {-20, -1, 31}, "Ground"},
        SolidRayCase{"ShortOfTheGround", {3, 0.8f, 4}, {3, 0.01f, 4}, ""},
        SolidRayCase{"TurnedCrateFromAbove", {10, 4, 0.2f}, {10, 0, 0.2f}, "Crate"},
        SolidRayCase{"TurnedCrateFromTheSide", {0, 1.2f, 1}, {14, 1, -1}, "Crate"},
        SolidRayCase{"TurnedCrateCorner", {13, 3, 3}, {9, 1, -1}, "Crate"},
        SolidRayCase{"ScaledSlabFromAbove", {-11.5f, 2, 0.8f}, {-11.5f, 0, 0.8f}, "Slab"},
        SolidRayCase{"ScaledSlabEndOn", {-20, 0.5f, 0}, {-10, 0.5f, 0}, "Slab"},
        SolidRayCase{
            "GrazingTheSlabTopWithinBulletsCentimetre", {-14, 0.755f, 0}, {-6, 0.755f, 0}, "Slab"},
        SolidRayCase{"JustOverTheSlabTop", {-14, 0.8f, 0}, {-6, 0.8f, 0}, ""},
        SolidRayCase{"FromInsideTheSlab", {-10, 0.5f, 0}, {-10, -0.5f, 0}, "Ground"},
        SolidRayCase{"Ball", {0, 2, 5}, {0, 2, 15}, "Ball"},
        SolidRayCase{"BallOffCentre", {0.6f, 5, 10.3f}, {0.6f, -0.5f, 10.3f}, "Ball"},
        SolidRayCase{"CapsuleSide", {0.7f, 5, -10}, {0.7f, -0.5f, -10}, "Pill"},
        SolidRayCase{"CapsuleEndCap", {-5, 2.1f, -10}, {0, 2.1f, -10}, "Pill"},
        SolidRayCase{"BodyCompound", {20.3f, 6, 20.4f}, {20.3f, 0, 20.4f}, "CartBed"},
        SolidRayCase{
            "OntoTheStepOverKerbAndGround", {-30.2f, 2, -30.1f}, {-30.2f, -2, -30.1f}, "Step"},
        SolidRayCase{
            "OntoTheKerbFlushWithTheGround", {-31.5f, 2, -31}, {-31.5f, -2, -31}, "Ground"},
        SolidRayCase{
            "UpThroughGroundKerbAndStep", {-30.2f, -0.4f, -30.1f}, {-30.2f, 3, -30.1f}, "Step"},
        SolidRayCase{"MissInTheAir", {0, 5, 0}, {1, 6, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cd::test
