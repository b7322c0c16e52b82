// The physics world's own life: joining objects that woke before it,
// leaving cleanly when destroyed first, scene loads, and trigger-flag and
// shape changes made at run time, and more contacts than Bullet's pools hold.
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"

namespace cd::test {
namespace {

class WorldLife : public PhysicsFixture {};

TEST(PhysicsWorldLife, ObjectsThatWokeBeforeTheWorldJoinIt) {
    Time::Reset();
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    World world;
    GameObject* zone = world.CreateObject("Zone");
    zone->SetActive(false);
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<PhysicsProbe>();
    zone->SetActive(true);
    GameObject* ball = world.CreateObject("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->useGravity = false;
    {
        PhysicsWorld physics(world);
        EXPECT_EQ(physics.objectCount(), 2);
        world.Frame(0.02f);
        EXPECT_EQ(zone->GetComponent<PhysicsProbe>()->sequence, "E");
        EXPECT_TRUE(ball->GetComponent<SphereCollider>()->inWorld());
    }
    // Physics gone before the world: components left it and frames still run.
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->inWorld());
    EXPECT_FALSE(ball->GetComponent<Rigidbody>()->inWorld());
    world.Frame(0.02f);
    ball->SetActive(false);
    world.Destroy(ball);
    world.Frame(0.02f);
    EXPECT_EQ(zone->GetComponent<PhysicsProbe>()->sequence, "E");
}

TEST_F(WorldLife, SceneLoadStartsTheNewSceneWithoutOldPairs) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    Ball("Ball", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(ProbeOf(zone).sequence, "ES");
    const std::string path = ::testing::TempDir() + "/next.json";
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    fputs(R"({ "scene": "Next", "objects": [
        { "name": "Zone2", "components": [
            { "component": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
            { "component": "PhysicsProbe" } ] },
        { "name": "Ball2", "components": [
            { "component": "SphereCollider" },
            { "component": "Rigidbody", "useGravity": false } ] } ] })",
          f);
    fclose(f);
    ASSERT_TRUE(world.LoadSceneNow(path));
    EXPECT_EQ(physics.objectCount(), 2);
    EXPECT_EQ(physics.triggerPairCount(), 0);
    Steps(2);
    EXPECT_EQ(ProbeOf(world.Find("Zone2")).sequence, "ES");
}

TEST_F(WorldLife, TriggerSwitchAndSizeChangesApplyAtTheNextStep) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    box->AddComponent<PhysicsProbe>();
    GameObject* ball = Ball("Ball", {0, 3, 0});
    Steps(2);
    EXPECT_EQ(ProbeOf(box).sequence, "");
    box->GetComponent<BoxCollider>()->size = {8, 8, 8};  // now reaches the ball
    Steps(2);
    EXPECT_EQ(ProbeOf(ball).collisionCount, 1) << "a solid box pushes, it is no zone";
    ball->transform().SetPosition({0, 0, 0});
    box->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(2);
    EXPECT_EQ(ProbeOf(box).sequence, "CES");
    box->GetComponent<BoxCollider>()->isTrigger = false;  // leaving zone mode ends the pair
    Steps(1);
    EXPECT_EQ(ProbeOf(ball).exitCount, 1);
}

// A still static collider's settings are compared with what it had at the
// last step: each change, made after it has stood for a while, is in Bullet
// at the next step just as if the collider had joined with it; a negative
// zero where a zero was changes nothing.
TEST_F(WorldLife, SettingsOfAStillStaticColliderApplyAtTheNextStep) {
    struct Case {
        const char* what;
        std::function<Collider*(GameObject*)> add;
        std::function<void(Collider*)> change;
    };
    const auto box = [](GameObject* g) -> Collider* { return g->AddComponent<BoxCollider>(); };
    const auto sphere = [](GameObject* g) -> Collider* {
        return g->AddComponent<SphereCollider>();
    };
    const auto capsule = [](GameObject* g) -> Collider* {
        return g->AddComponent<CapsuleCollider>();
    };
    const std::vector<Case> cases = {
        {"box size", box,
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->size = {2, 1, 3};
         }},
        {"box centre", box,
         [](Collider* c) {
             c->center = {0, 0.5f, 0};
         }},
        {"friction", box, [](Collider* c) { c->friction = 0.2f; }},
        {"bounciness", box, [](Collider* c) { c->bounciness = 0.7f; }},
        {"sphere radius", sphere, [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 2; }},
        {"capsule height", capsule,
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 5; }},
        {"capsule axis", capsule,
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }},
        {"a negative zero centre", box,
         [](Collider* c) {
             c->center = {-0.f, 0, -0.f};
         }},
    };
    const auto state = [&](const Collider* c) {
        Vector3 lo, hi;
        EXPECT_TRUE(physics.ColliderBounds(c, lo, hi));
        const btRigidBody* rb = nullptr;
        const auto& objects = physics.bulletWorld()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (ProxyOf(objects[i])->collider == c) rb = btRigidBody::upcast(objects[i]);
        EXPECT_NE(rb, nullptr);
        btScalar pose[16];
        rb->getWorldTransform().getOpenGLMatrix(pose);
        std::vector<std::uint32_t> bits;
        for (float f :
             {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, rb->getFriction(), rb->getRestitution()})
            bits.push_back(std::bit_cast<std::uint32_t>(f));
        for (btScalar f : pose)
            bits.push_back(std::bit_cast<std::uint32_t>(f));
        return bits;
    };
    float x = 0;
    for (const Case& k : cases) {
        GameObject* still = world.CreateObject(std::string("Still ") + k.what);
        still->transform().SetPosition({x, 0, 5});
        Collider* c = k.add(still);
        Steps(4);
        const std::vector<std::uint32_t> before = state(c);
        k.change(c);
        Steps(1);
        // The same settings from the start, at the same place.
        GameObject* fresh = world.CreateObject(std::string("Fresh ") + k.what);
        fresh->transform().SetPosition({x, 0, 5});
        Collider* f = k.add(fresh);
        k.change(f);
        Steps(1);
        EXPECT_EQ(state(c), state(f)) << k.what;
        if (std::string(k.what) == "a negative zero centre")
            EXPECT_EQ(state(c), before) << k.what;
        else
            EXPECT_NE(state(c), before) << k.what;
        x += 20;
    }
    // A size that is no number never equals what was applied: it is applied
    // again at every step, as the static geometry's revision shows.
    GameObject* odd = world.CreateObject("Odd");
    odd->transform().SetPosition({x, 0, 5});
    odd->AddComponent<BoxCollider>()->size = {1, std::nanf(""), 1};
    Steps(2);
    for (int step = 0; step < 3; ++step) {
        const std::uint64_t revision = physics.staticRevision();
        Steps(1);
        EXPECT_NE(physics.staticRevision(), revision) << "step " << step;
    }
}

TEST_F(WorldLife, BodyAddedToAnObjectTakesItsCollidersAlong) {
    Ground();
    GameObject* crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    Steps(10);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 5.f) << "static without a body";
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    rb->SetEnabled(false);  // static again, where it is
    crate->transform().SetPosition({0, 5, 0});
    Steps(10);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 5.f);
    EXPECT_EQ(physics.objectCount(), 2);
}

}  // namespace
}  // namespace cd::test

namespace cd::test {
namespace {

// A World torn down while its physics world still runs (the physics world
// made in an outer scope): components leave physics from their destructors,
// whatever order their objects are freed in.
TEST_F(WorldLife, MoreContactsThanBulletsPoolsHoldStillRest) {
    // 400 balls on the ground: more manifolds and pair algorithms than the
    // world's pools hold, the rest from the heap.
    Ground();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 400; ++i)
        balls.push_back(Ball("Ball", {(i % 20) * 3.f - 30, 0.6f, (i / 20) * 3.f - 30}, 0.5f, true));
    Steps(100);
    EXPECT_GT(physics.bulletWorld()->getDispatcher()->getNumManifolds(), 256);
    for (GameObject* b : balls)
        ASSERT_NEAR(b->transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsWorldLife, WorldFreedUnderALivePhysicsWorldLeavesItEmpty) {
    Time::Reset();
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    auto world = std::make_unique<World>();
    auto physics = std::make_unique<PhysicsWorld>(*world);
    GameObject* car = world->CreateObject("Car");
    car->AddComponent<Rigidbody>();
    GameObject* part = world->CreateObject("Part", car);
    part->AddComponent<BoxCollider>();
    GameObject* sensor = world->CreateObject("Sensor", car);
    sensor->SetActive(false);
    sensor->AddComponent<BoxCollider>()->isTrigger = true;
    sensor->SetActive(true);
    GameObject* zone = world->CreateObject("Zone");
    zone->SetActive(false);
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->SetActive(true);
    world->Frame(0.02f);
    EXPECT_EQ(physics->objectCount(), 3);
    physics->Detach();
    world.reset();
    EXPECT_EQ(physics->objectCount(), 0);
    EXPECT_EQ(physics->triggerPairCount(), 0);
    physics.reset();  // must not touch the freed World
}

}  // namespace
}  // namespace cd::test
