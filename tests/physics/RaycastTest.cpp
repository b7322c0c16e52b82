// Physics::Raycast: the nearest hit, layer masks, triggers on request, and
// what a ray does not see (inactive objects, the volume it starts in).
#include "PhysicsFixture.h"

namespace cd::test {
namespace {

class Raycast : public PhysicsFixture {};

// One row of the table: the query's arguments and the object it should find. The name also becomes
// part of the generated test's name, so it must be unique among the rows and made of characters
// valid in an identifier.
struct RayCase {
    const char* name;
    bool hitTriggers;
    int layerMask;
    float maxDistance;
    const char* expected;  // object name, "" for no hit
};

// Each row runs as a test of its own with a freshly built fixture, so no box from one row is left
// in the next.
class RayTable : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

// Along +z from the origin: a trigger zone at 5 (layer 0), a wall on layer 8
// at 10, a wall on layer 0 at 15.
TEST_P(RayTable, FirstHitAlongTheRay) {
    const RayCase& rc = GetParam();
    Box("Zone", {0, 0, 5}, {2, 2, 1}, true);
    // The layer is set after Box has activated the object, and no step follows before the ray, so
    // the mask has to work with the layer as it is at the query.
    Box("Layer8Wall", {0, 0, 10}, {4, 4, 1})->layer = 8;
    Box("Wall", {0, 0, 15}, {4, 4, 1});
    // The direction has length 2 on purpose: distances must still be in world units. The zone's
    // near face is at 5 - 0.5 = 4.5, so a limit of 4 misses it, while a limit scaled by the
    // direction would be 8 and reach it.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, rc.maxDistance, rc.layerMask, rc.hitTriggers);
    if (std::string(rc.expected).empty()) {
        // The streamed message is evaluated only when the expectation fails, that is when there is
        // a hit to dereference.
        EXPECT_FALSE(hit) << hit->gameObject->name;
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, rc.expected);
    // The ray starts at the origin and runs along z, so the distance and the z of the hit point
    // must agree.
    EXPECT_NEAR(hit->distance, hit->point.z, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayTable,
    ::testing::Values(
        RayCase{"TriggerHitWhenAsked", true, Physics::kAllLayers, 100, "Zone"},
        RayCase{"TriggerPassedOtherwise", false, Physics::kAllLayers, 100, "Layer8Wall"},
        RayCase{"MaskExcludesLayer8", false, ~Physics::LayerBit(8), 100, "Wall"},
        RayCase{"MaskOfLayer8Only", true, Physics::LayerBit(8), 100, "Layer8Wall"},
        RayCase{"TooShort", true, Physics::kAllLayers, 4, ""},
        RayCase{"UnboundedLength", false, ~Physics::LayerBit(8), Physics::kInfinity, "Wall"},
        RayCase{"EmptyMask", true, 0, 100, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycast, DistanceAndPointOfTheHit) {
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    // From z -500 to the near face at 9.5 is 509.5; the tolerance is wider than above because
    // floats are coarser at that size.
    ASSERT_TRUE(Physics::Raycast({0, 0, -500}, {0, 0, 1}, hit)) << "long rays are as exact";
    EXPECT_NEAR(hit.distance, 509.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
}

TEST_F(Raycast, InactiveObjectsAndTheStartingVolumeAreNotHit) {
    GameObject* near = Box("Near", {0, 0, 5}, {4, 4, 1});
    Box("Far", {0, 0, 10}, {4, 4, 1});
    // No step runs before the ray, so deactivating must take the box out of queries at once.
    near->SetActive(false);
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Far");
    // From inside Far the ray leaves it without a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}));
}

TEST_F(Raycast, PartsOfABodyReportTheirOwnObjectLayerAndBody) {
    GameObject* car = Object("Car", {0, 0, 10});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    Box("Cabin", {0, 0, 9}, {2, 2, 1}, false, car)->layer = 9;
    Box("Boot", {0, 0, 11}, {2, 2, 1}, false, car);
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Cabin");
    EXPECT_EQ(hit->rigidbody, rb);
    // Both parts belong to one body, yet the mask is checked per part: with layer 9 excluded the
    // ray passes the Cabin and reaches the Boot behind it.
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~Physics::LayerBit(9));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Boot");
}

TEST_F(Raycast, MovedStaticObjectIsSeenBeforeTheNextStep) {
    GameObject* door = Box("Door", {0, 0, 5}, {4, 4, 1});
    door->transform().SetPosition({0, 0, 20});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
    // Scaling is about the centre, so the near face moves to 20 - 4 / 2 = 18. Unlike the move
    // above, this change is given a step before it is queried.
    door->transform().SetLocalScale({1, 1, 4});  // 4 units deep now
    Steps(1);
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.f, 1e-3f);
}

TEST_F(Raycast, EachQueryOfAFrameSeesTheMovesBeforeIt) {
    GameObject* door = Box("Door", {0, 0, 5}, {4, 4, 1});
    GameObject* holder = Object("Holder", {0, 0, 0});
    Box("Gate", {0, 0, 30}, {4, 4, 1}, false, holder);
    for (float z : {12.f, 12.f, 7.f}) {  // a repeated query with nothing moved in between
        door->transform().SetPosition({0, 0, z});
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, z - 0.5f, 1e-3f);
        hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, z - 0.5f, 1e-3f);
    }
    // Moving a parent moves what hangs below it.
    door->SetActive(false);
    // The Gate goes from z 30 to 20, near face 19.5. The door had to be switched off first, or its
    // face at 6.5 would be the nearer hit.
    holder->transform().SetPosition({0, 0, -10});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Gate");
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

TEST_F(Raycast, NoPhysicsWorldFindsNothing) {
    World other;  // current now, and without physics
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace cd::test
