// The pose a collider or body takes in Bullet is bit for bit its transform's
// world pose (Transform::TransformPoint of its centre and Transform::rotation),
// also under holder objects that place nothing, rotated and scaled parents,
// and values with negative zeros, where a shortcut past the holders would
// round differently. So is the pose of a trigger placed exactly on the body
// that carries it (a walker's zone), which shares the body's world matrix
// while the body is moved about.
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"

namespace cd::test {
namespace {

// The bits of a pose's basis and origin.
std::vector<std::uint32_t> Bits(const btTransform& t) {
    btScalar m[16];
    t.getOpenGLMatrix(m);
    std::vector<std::uint32_t> bits;
    for (btScalar f : m)
        bits.push_back(std::bit_cast<std::uint32_t>(f));
    return bits;
}

// What the transform says the pose is.
btTransform Expected(const Transform& t, const Vector3& center) {
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(center)));
}

struct Chain {
    const char* what;
    std::vector<Vector3> holders;  // positions of the ancestors, outermost first
    Vector3 parentEuler;           // rotation of the innermost ancestor
    Vector3 local;                 // the body's own local position
    Vector3 euler;                 // and rotation
    Vector3 center;                // of its collider (the body's mass centre here)
};

class BulletPoseTest : public PhysicsFixture, public ::testing::WithParamInterface<Chain> {
  protected:
    // The chain's holders, the last one turned; the innermost, or null.
    GameObject* Holders(const Chain& c) {
        GameObject* parent = nullptr;
        for (size_t i = 0; i < c.holders.size(); ++i) {
            parent = world.CreateObject("Holder", parent);
            parent->transform().SetLocalPosition(c.holders[i]);
            if (i + 1 == c.holders.size()) parent->transform().SetLocalEulerAngles(c.parentEuler);
        }
        return parent;
    }
};

TEST_P(BulletPoseTest, BodyAndStandaloneColliderTakeTheirTransformsPoseBitForBit) {
    const Chain& c = GetParam();
    GameObject* parent = Holders(c);
    // A kinematic body placed at its mass centre, and a standalone zone at
    // its collider's centre.
    GameObject* body = world.CreateObject("Body", parent);
    body->SetActive(false);
    body->transform().SetLocalPosition(c.local);
    body->transform().SetLocalEulerAngles(c.euler);
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->centerOfMass = c.center;
    body->AddComponent<SphereCollider>();
    GameObject* zone = world.CreateObject("Zone", parent);
    zone->SetActive(false);
    zone->transform().SetLocalPosition(c.local);
    zone->transform().SetLocalEulerAngles(c.euler);
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = c.center;
    body->SetActive(true);
    zone->SetActive(true);
    // As placed on joining (a step would pass the kinematic pose through
    // Bullet's motion state, which rounds a turned pose on its own).

    const Transform& t = body->transform();
    const btTransform& bodyPose = rb->bulletBody()->getWorldTransform();
    EXPECT_EQ(Bits(bodyPose), Bits(Expected(t, c.center)));

    const btCollisionObject* zoneObject = nullptr;
    const auto& objects = physics.bulletWorld()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (ProxyOf(objects[i])->collider == box) zoneObject = objects[i];
    ASSERT_NE(zoneObject, nullptr);
    const Transform& zt = zone->transform();
    EXPECT_EQ(Bits(zoneObject->getWorldTransform()), Bits(Expected(zt, c.center)));
}

TEST_P(BulletPoseTest, ZoneOnTheBodyKeepsItsTransformsPoseBitForBitAsTheBodyMoves) {
    const Chain& c = GetParam();
    // Both orders of joining: the body's pose worked out before the zone's
    // or after it.
    for (const bool zoneFirst : {false, true}) {
        SCOPED_TRACE(zoneFirst ? "zone joins first" : "body joins first");
        GameObject* parent = Holders(c);
        GameObject* body = world.CreateObject("Body", parent);
        body->transform().SetLocalPosition(c.local);
        body->transform().SetLocalEulerAngles(c.euler);
        body->AddComponent<SphereCollider>();
        GameObject* zone = world.CreateObject("Zone", body);
        const auto addBody = [&] {
            auto* rb = body->AddComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->centerOfMass = c.center;
        };
        if (!zoneFirst) addBody();
        Steps(1);
        auto* capsule = zone->AddComponent<CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->center = c.center;
        Steps(1);
        if (zoneFirst) addBody();
        Steps(1);
        const btCollisionObject* zoneObject = nullptr;
        const auto& objects = physics.bulletWorld()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (ProxyOf(objects[i])->collider == capsule) zoneObject = objects[i];
        ASSERT_NE(zoneObject, nullptr);
        ASSERT_EQ(ProxyOf(zoneObject)->carrier, body->GetComponent<Rigidbody>());
        // Places and turns that give the body's matrix or rotation negative
        // zeros that a product with the zone's identity rounds away where
        // they reach the zone's pose, and ones that do not; each move is
        // taken in by a step.
        const struct {
            Vector3 position;
            Quaternion rotation;
            Vector3 center;  // the zone's
        } moves[] = {
            {c.local, math::Euler(c.euler), c.center},
            {c.local + Vector3(1, 0, -0.25f), math::Euler({0, -90, 0}), c.center},
            {c.local + Vector3(2, 0, 3), math::Euler({0, 180, 0}), {0, 0.9f, 0}},
            {{-0.f, 1, 2}, Quaternion(0.8f, 0, -0.6f, 0), {-0.f, 0, 0}},
            {{0, 1, 0}, Quaternion(0.8f, -0.f, -0.f, -0.6f), {0, 0.9f, 0}},
            {{-0.f, -0.f, -0.f}, Quaternion(1, -0.f, 0, 0), {-0.f, -0.f, -0.f}},
            {{0, -0.f, 4}, Quaternion(-0.f, -0.f, 1, -0.f), {0, 0.9f, -0.f}},
            {c.local + Vector3(-3, 0, 1), math::Euler({10, 200, -5}), c.center},
        };
        for (size_t i = 0; i < std::size(moves); ++i) {
            body->transform().SetLocalPosition(moves[i].position);
            body->transform().SetLocalRotation(moves[i].rotation);
            capsule->center = moves[i].center;
            Steps(1);
            EXPECT_EQ(Bits(zoneObject->getWorldTransform()),
                      Bits(Expected(zone->transform(), capsule->center)))
                << "move " << i;
        }
        world.Destroy(parent ? parent : body);
        world.Frame(0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, BulletPoseTest,
    ::testing::Values(Chain{"at the root", {}, {0, 0, 0}, {3, 1, -2}, {0, 40, 0}, {0, 0.9f, 0}},
                      Chain{"two holders",
                            {{0, 0, 0}, {0, 0, 0}},
                            {0, 0, 0},
                            {-70.5f, 0, -150.5f},
                            {0, 90, 0},
                            {0, 0.9f, 0}},
                      Chain{"holders and a negative zero",
                            {{0, 0, 0}, {0, 0, 0}},
                            {0, 0, 0},
                            {-0.f, 1, 2},
                            {0, 0, 0},
                            {0, 0, 0}},
                      Chain{"negative zeros that a holder must round away",
                            {{0, 0, 0}, {0, 0, 0}},
                            {0, 0, 0},
                            {-0.f, 1, 2},
                            {-0.f, -0.f, -0.f},
                            {-0.f, -0.f, -0.f}},
                      Chain{"a negative-zero holder",
                            {{-0.f, 0, 0}, {0, 0, 0}},
                            {0, 0, 0},
                            {-0.f, 0, 5},
                            {0, 180, 0},
                            {-0.f, 0, 0}},
                      Chain{"a placed, turned holder",
                            {{0, 0, 0}, {10, 0, -4}},
                            {0, 30, 0},
                            {1, 0, 2},
                            {0, -90, 0},
                            {0, 0.5f, 0.25f}}),
    [](const ::testing::TestParamInfo<Chain>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace cd::test
