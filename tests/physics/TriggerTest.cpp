// Trigger pairs: Enter at the first step of an overlap, Stay on each further
// step, Exit when the overlap ends or either side leaves the world, with
// callbacks that change the world while they run.
#include <memory>

#include "PhysicsFixture.h"

namespace cd::test {
namespace {

using Teleporter = void (*)(GameObject*, const Vector3&);

// Writes the transform and nothing else, so physics learns of the move at the next step. The tests
// call this through the same pointer type as CallTeleport.
void SetTransform(GameObject* g, const Vector3& p) {
    g->transform().SetPosition(p);
}
// Passes the object's present rotation back in, so the position is all that changes, as in
// SetTransform.
void CallTeleport(GameObject* g, const Vector3& p) {
    Physics::Teleport(g, p, g->transform().rotation());
}

// Hears only the steps an overlap lasts, and only the zone it is told of.
struct StayCounter : Component {
    // Counts from the moment the component is added, so an early and a late counter on one ball
    // end with different numbers.
    int stays = 0;
    // The comparison adds 1 for the object named Zone and 0 for any other.
    void OnTriggerStay(Collider& other) override { stays += other.gameObject()->name == "Zone"; }
};

// Mixes components that hear different sets of calls on one object: the probe records Enter, Stay
// and Exit, while StayCounter overrides Stay alone.
TEST_F(PhysicsFixture, ComponentsGetTheContactCallsTheirClassHearsWhateverTheOthersDo) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    GameObject* ball = Ball("Ball", {20, 0, 0});
    auto* early = ball->AddComponent<StayCounter>();  // before the probe, and after it:
    Steps(1);
    ball->transform().SetPosition({0.5f, 0, 0});
    // The first of these four steps gives Enter and the other three give Stay, so early stands at
    // 3 before late is added.
    Steps(4);
    auto* late = ball->AddComponent<StayCounter>();
    Steps(2);
    ball->transform().SetPosition({20, 0, 0});
    // The first step away gives Exit and the second adds nothing. The whole run is E, 3 + 2 Stays,
    // X, which is why early ends at 5 and late at 2.
    Steps(2);
    EXPECT_EQ(ProbeOf(ball).sequence, "ESSSSSX");
    EXPECT_EQ(ProbeOf(zone).sequence, "ESSSSSX");
    EXPECT_EQ(early->stays, 5);
    EXPECT_EQ(late->stays, 2);
    // What a component hears follows from the callbacks its class overrides, not from what its
    // neighbours on the object override.
    EXPECT_TRUE(early->Hears(Component::kTriggerStay));
    EXPECT_FALSE(early->Hears(Component::kTriggerEnter));
    EXPECT_FALSE(early->Hears(Component::kTriggerExit));
}

// The parameter is the way of moving the ball, so each test body runs once per Teleporter and must
// hold for both.
class TriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<Teleporter> {};

TEST_P(TriggerTest, TeleportedBodyEntersAtNextStepStaysEachStepAndExitsOnLeaving) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    GameObject* ball = Ball("Ball", {20, 0, 0});
    ball->tag = "tagPlayer";
    Steps(3);
    EXPECT_EQ(ProbeOf(zone).sequence, "");

    GetParam()(ball, {0.5f, 0, 0});
    // Even a Teleport, which moves the body at once, leaves the trigger calls to the step.
    EXPECT_EQ(ProbeOf(ball).enterCount, 0);  // nothing before the step
    Steps(1);
    EXPECT_EQ(ProbeOf(ball).sequence, "E");
    EXPECT_EQ(ProbeOf(zone).sequence, "E");
    EXPECT_EQ(ProbeOf(zone).lastOther, "Ball");
    EXPECT_EQ(ProbeOf(zone).lastTag, "tagPlayer");
    EXPECT_EQ(ProbeOf(ball).lastOther, "Zone");

    Steps(3);
    EXPECT_EQ(ProbeOf(ball).sequence, "ESSS");
    EXPECT_EQ(ProbeOf(zone).sequence, "ESSS");

    // A frame holding three physics steps gives three Stays.
    world.Frame(0.06f);
    // 3 Stays from the single steps plus 3 from the 0.06 s frame, at 0.02 s a step.
    EXPECT_EQ(ProbeOf(zone).stayCount, 6);

    GetParam()(ball, {20, 0, 0});
    // Two steps, to show that Exit comes on the first and is not repeated on the second.
    Steps(2);
    EXPECT_EQ(ProbeOf(ball).sequence, "ESSSSSSX");
    EXPECT_EQ(ProbeOf(zone).sequence, "ESSSSSSX");
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByTransformAndByTeleport, TriggerTest,
                         ::testing::Values(&SetTransform, &CallTeleport));

class Triggers : public PhysicsFixture {};

TEST_F(Triggers, TeleportClearsVelocityAndQueriesSeeTheNewPoseAtOnce) {
    GameObject* ball = Ball("Ball", {0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({10, 0, 0});
    Steps(5);
    // 10 units per second over 5 steps of 0.02 s is 1 unit.
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-3f);

    Physics::Teleport(ball, {0, 0, 50}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(rb->velocity(), Vector3(0));
    // No step runs between the Teleport and this ray, so a hit shows that the query does not wait
    // for one. The ray starts 10 units above the new place and points straight down.
    auto hit = Physics::Raycast({0, 10, 50}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, ball);

    // A plain transform write has the same effect at the next step.
    rb->SetVelocity({10, 0, 0});
    ball->transform().SetPosition({0, 0, 100});
    // Unlike after Teleport, the step has to come before the checks, because it is what carries
    // the written pose, and the cleared velocity, into the body.
    Steps(1);
    EXPECT_NEAR(ball->transform().position().z, 100.f, 1e-4f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 1e-4f);
}

// Each way one side can leave the world while the body is inside: the side
// that is still there hears Exit once, and nothing more afterwards.
struct LeaveCase {
    const char* name;
    bool zoneLeaves;  // else the ball leaves
    // A plain function pointer, so the lambdas in the cases can capture nothing and reach the
    // world through World::Current().
    void (*leave)(GameObject*);
};

class LeavingWorld : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

// The two start out overlapping, so three steps give ESS to both. The remaining side's sequence is
// read right after leave() and before another step, which shows that Exit is sent from within the
// leaving itself.
TEST_P(LeavingWorld, TheSideThatStaysHearsExitOnce) {
    const LeaveCase& lc = GetParam();
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    GameObject* ball = Ball("Ball", {0, 0, 0});
    // A second probe on the leaving object's sibling side: the ball's
    // observer object keeps watching from outside.
    Steps(3);
    // An assertion that ends the test, because the ESSX comparisons below mean something only from
    // this starting point.
    ASSERT_EQ(ProbeOf(zone).sequence, "ESS");
    GameObject* leaving = lc.zoneLeaves ? zone : ball;
    GameObject* staying = lc.zoneLeaves ? ball : zone;

    lc.leave(leaving);
    EXPECT_EQ(ProbeOf(staying).sequence, "ESSX") << "Exit is delivered when the side leaves";
    Steps(3);
    EXPECT_EQ(ProbeOf(staying).sequence, "ESSX");
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingWorld,
    ::testing::Values(
        LeaveCase{"ZoneDeactivated", true, [](GameObject* g) { g->SetActive(false); }},
        LeaveCase{"ZoneColliderDisabled", true,
                  [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); }},
        LeaveCase{"ZoneDestroyedAtFrameEnd", true,
                  [](GameObject* g) {
                      World::Current()->Destroy(g);
                      // Destroy waits for the end of the frame. A frame of zero length gets there
                      // without room for a physics step, which would add another S before the X.
                      World::Current()->Frame(0);
                  }},
        LeaveCase{"BallDeactivated", false, [](GameObject* g) { g->SetActive(false); }},
        LeaveCase{"BallBodyDisabled", false,
                  [](GameObject* g) { g->GetComponent<Rigidbody>()->SetEnabled(false); }},
        LeaveCase{"BallDestroyedAtFrameEnd", false,
                  [](GameObject* g) {
                      World::Current()->Destroy(g);
                      World::Current()->Frame(0);
                  }},
        LeaveCase{"BallParentDeactivated", false,
                  [](GameObject* g) {
                      // The ball's own active flag is left alone here. It goes inactive through
                      // its new parent, and the zone must hear Exit all the same.
                      GameObject* holder = World::Current()->CreateObject("Holder");
                      g->transform().SetParent(&holder->transform());
                      holder->SetActive(false);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ReactivatedZoneGivesANewEnterAtTheNextStep) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    GameObject* ball = Ball("Ball", {0, 0, 0});
    Steps(2);
    zone->SetActive(false);
    Steps(2);
    zone->SetActive(true);
    // Exit came at the deactivation, the two steps without the zone added nothing, and
    // reactivating it sends no Enter until a step runs.
    EXPECT_EQ(ProbeOf(ball).sequence, "ESX");
    Steps(2);
    EXPECT_EQ(ProbeOf(ball).sequence, "ESXES");
}

// Both balls reach the zone in the same step, so when the first Enter switches the zone off, a
// second overlap is still due in that step. It must not reach the reactor any more.
TEST_F(Triggers, CallbackThatDeactivatesItsOwnTriggerIsSafe) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {6, 4, 6});
    auto* reactor = zone->AddComponent<Reactor>();
    int enters = 0;
    reactor->onEnter = [&](Collider&) {
        ++enters;
        zone->SetActive(false);
    };
    GameObject* a = Ball("A", {20, 0, 0});
    GameObject* b = Ball("B", {-20, 0, 0});
    Steps(1);
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetPosition({-1, 0, 0});
    Steps(1);
    EXPECT_EQ(enters, 1) << "the zone went inactive inside its first callback";
    EXPECT_FALSE(zone->activeInHierarchy());
    // Each ball either never heard of the zone or heard Enter then Exit.
    for (GameObject* g : {a, b}) {
        const std::string seq = ProbeOf(g).sequence;
        // Which ball is handled first is left open. The one whose Enter was sent gets its Exit
        // from the deactivation, and the other may have heard nothing, but an E without an X would
        // be a pair left open.
        EXPECT_TRUE(seq.empty() || seq == "EX") << g->name << ": " << seq;
    }
    Steps(3);
    EXPECT_EQ(physics.triggerPairCount(), 0);
    zone->SetActive(true);  // the reactor fires again and the world stays sound
    Steps(1);
    // The balls still stand at 1 and -1 inside the zone, so a new Enter is due for both, and again
    // the first one switches the zone off: 1 + 1 = 2.
    EXPECT_EQ(enters, 2);
}

// Changes the world from both sides of a pair during Stay: the zone's reactor removes A and B in
// the first Stay step, and C's reactor removes the zone in the second.
TEST_F(Triggers, CallbacksMayDestroyOrDeactivateEitherSideDuringStay) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {6, 4, 6});
    GameObject* a = Ball("A", {1, 0, 0});
    GameObject* b = Ball("B", {-1, 0, 0});
    GameObject* c = Ball("C", {0, 0, 1});
    auto* reactor = zone->AddComponent<Reactor>();
    reactor->onStay = [&](Collider& other) {
        if (other.gameObject() == a) World::Current()->Destroy(a);
        if (other.gameObject() == b) b->SetActive(false);
    };
    int cStays = 0;
    c->AddComponent<Reactor>()->onStay = [&](Collider& other) {
        // Counts C's own Stays and acts on the second, one step after A and B have gone, so the
        // two removals are seen separately.
        if (++cStays == 2) other.gameObject()->SetActive(false);
    };
    Steps(2);  // Enter, then the first Stay: A is destroyed, B deactivated
    // Asked by name, since the pointer a must not be followed once the object is destroyed.
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(ProbeOf(b).exitCount, 0) << "an inactive object hears nothing";
    EXPECT_EQ(ProbeOf(zone).exitCount, 2) << "A at its destruction, B at its deactivation";
    Steps(1);  // C's second Stay deactivates the zone
    EXPECT_FALSE(zone->activeInHierarchy());
    EXPECT_EQ(ProbeOf(c).sequence, "ESSX");
    Steps(2);
    EXPECT_EQ(ProbeOf(c).sequence, "ESSX");
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

// Contacts are gathered per body, not per collider: two child boxes in the zone make one Enter and
// one Stay a step, and the calls arrive at the object that holds the Rigidbody.
TEST_F(Triggers, BodyWithSeveralCollidersEntersAZoneOnceAndItsRootHearsIt) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {10, 4, 10});
    GameObject* car = Object("Car", {30, 0, 0});
    car->AddComponent<Rigidbody>()->useGravity = false;
    car->AddComponent<PhysicsProbe>();
    Box("Front", {31, 0, 0}, {1, 1, 1}, false, car);
    Box("Back", {29, 0, 0}, {1, 1, 1}, false, car);
    Steps(1);
    // The boxes follow their parent to x = 1 and x = -1, both well inside a zone that reaches from
    // -5 to 5.
    car->transform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(ProbeOf(car).sequence, "ES");
    EXPECT_EQ(ProbeOf(zone).sequence, "ES");
    const std::string other = ProbeOf(zone).lastOther;
    // Either box may be the one reported, so the test accepts both names.
    EXPECT_TRUE(other == "Front" || other == "Back") << other;
}

TEST_F(Triggers, TriggerCarriedByABodyReportsToTheBodyObject) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    GameObject* car = Object("Car", {30, 0, 0});
    car->AddComponent<Rigidbody>()->useGravity = false;
    car->AddComponent<PhysicsProbe>();
    Box("Body", {30, 0, 0}, {1, 1, 1}, false, car);
    Box("Sensor", {30, 0, 5}, {1, 1, 1}, true, car);
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(1);
    // Only the sensor, five units ahead, reaches the zone.
    car->transform().SetPosition({0, 0, -5});
    Steps(2);
    // The sensor now sits at z = 0 while the solid box ends at z = -4.5, short of the zone's edge
    // at -2. The probe is on the car, so the call has travelled from the child up to the body.
    EXPECT_EQ(ProbeOf(car).sequence, "ES");
    EXPECT_EQ(ProbeOf(zone).lastOther, "Sensor");
    // Stays and the exit reach the body object too, step after step, though
    // nothing on the sensor's own object listens.
    Steps(3);
    car->transform().SetPosition({30, 0, 0});
    Steps(1);
    // E, then 1 + 3 Stays, then X on the first step away.
    EXPECT_EQ(ProbeOf(car).sequence, "ESSSSX");
}

TEST_F(Triggers, WalkersSenseZoneMeetsOtherWalkersButNeverItsOwnBody) {
    // Two kinematic walkers, each carrying a sense zone around its own body.
    auto walker = [&](const std::string& name, const Vector3& pos) {
        GameObject* w = Object(name, pos);
        w->AddComponent<Rigidbody>()->isKinematic = true;
        w->AddComponent<PhysicsProbe>();
        Box(name + "Body", pos, {0.6f, 1.8f, 0.6f}, false, w);
        Box(name + "Sense", pos, {3, 2, 3}, true, w);
        return w;
    };
    GameObject* a = walker("A", {0, 0, 0});
    GameObject* b = walker("B", {20, 0, 0});
    Steps(3);
    EXPECT_EQ(ProbeOf(a).sequence, "") << "its own body is inside its zone";
    EXPECT_EQ(physics.triggerPairCount(), 0);

    b->transform().SetPosition({1, 0, 0});
    Steps(2);
    // Each zone now holds the other walker's body, and the zones overlap.
    EXPECT_EQ(ProbeOf(a).sequence.substr(0, 1), "E");
    EXPECT_EQ(ProbeOf(b).sequence.substr(0, 1), "E");
    // A's zone with B's body, B's zone with A's body, and the two zones with each other. The solid
    // bodies do not make a trigger pair, nor does a zone with its own walker.
    EXPECT_EQ(physics.triggerPairCount(), 3);
    b->transform().SetPosition({20, 0, 0});
    Steps(2);
    EXPECT_EQ(physics.triggerPairCount(), 0);
    EXPECT_EQ(ProbeOf(a).sequence.back(), 'X');
}

// None of these objects has a Rigidbody. Two zones do pair when a body carries one of them, as the
// sensor test above shows.
TEST_F(Triggers, StaticGeometryAndOtherZonesDoNotPairWithZones) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {10, 4, 10});
    Box("House", {1, 0, 1}, {2, 2, 2});
    Zone("Overlapping", {2, 0, 0}, {4, 4, 4});
    Steps(5);
    EXPECT_EQ(ProbeOf(zone).sequence, "");
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

TEST_F(Triggers, KinematicBodyMovedByItsTransformPassesThroughAZone) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    GameObject* walker = Object("Walker", {-5, 0, 0});
    walker->AddComponent<CapsuleCollider>();
    walker->AddComponent<Rigidbody>()->isKinematic = true;
    walker->AddComponent<PhysicsProbe>();
    for (int i = 0; i < 100; ++i) {
        walker->transform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    const std::string seq = ProbeOf(zone).sequence;
    // Guards the front, back and size - 2 uses below, which need at least E, one S and X.
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq.front(), 'E');
    EXPECT_EQ(seq.back(), 'X');
    // The first letter after the E that is not S must be the last one, so the walker entered and
    // left once with no gap between. In ESSX that index is 3, which is size - 1.
    EXPECT_EQ(seq.find_first_not_of('S', 1), seq.size() - 1) << seq;
    // The capsule (radius 0.5) overlaps the 2-unit zone for about 3 units.
    EXPECT_NEAR(static_cast<int>(seq.size()) - 2, 30, 3);
    EXPECT_EQ(ProbeOf(walker).sequence, seq);
}

TEST_F(Triggers, CollisionReportsTheOtherBodysTagOnceWhileResting) {
    GameObject* ground = Ground();
    ground->tag = "tagObstacle";
    ground->AddComponent<PhysicsProbe>();
    GameObject* ball = Ball("Ball", {0, 2, 0}, 0.5f, true);
    ball->tag = "tagPlayer";
    auto* reactor = ball->AddComponent<Reactor>();
    Collision seen;
    // Copies the collision out of the callback, so that its fields can be checked after the steps.
    reactor->onCollision = [&](Collision& c) { seen = c; };
    // 3 seconds: the fall takes about 0.55 s, and the ball then rests for the remainder, during
    // which the count must stay at 1.
    Steps(150);
    EXPECT_EQ(ProbeOf(ball).collisionCount, 1);
    EXPECT_EQ(ProbeOf(ground).collisionCount, 1);
    EXPECT_EQ(ProbeOf(ground).lastTag, "tagPlayer");
    EXPECT_EQ(seen.tag, "tagObstacle");
    EXPECT_EQ(seen.gameObject, ground);
    // The ground is a collider without a Rigidbody, so there is none to report.
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_GT(seen.normal.y, 0.9f);
    // It fell 1.5 units: about 5.4 units per second at impact.
    EXPECT_NEAR(seen.relativeVelocity.y, -5.4f, 0.4f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(ProbeOf(ball).enterCount, 0) << "solid contacts are not trigger calls";
}

TEST_F(Triggers, SceneFileBuildsZonesAndBodies) {
    const char* text = R"({
      "scene": "Zones",
      "objects": [
        { "name": "Zone", "tag": "tagParking", "position": [0, 0, 0],
          "components": [ { "component": "BoxCollider", "isTrigger": true, "size": [4, 2, 4] },
                          { "component": "PhysicsProbe" } ] },
        { "name": "Car", "position": [0, 5, 0],
          "components": [ { "component": "Rigidbody", "mass": 800 },
                          { "component": "BoxCollider", "size": [1, 1, 2], "center": [0, 0.5, 0] },
                          { "component": "PhysicsProbe" } ] }
      ] })";
    std::string path = ::testing::TempDir() + "/zones.json";
    {
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        fputs(text, f);
        // Closing the file writes out its buffered text, which must be on disk before the scene is
        // loaded from it.
        fclose(f);
    }
    ASSERT_TRUE(world.LoadSceneNow(path));
    GameObject* car = world.Find("Car");
    ASSERT_TRUE(car);
    EXPECT_FLOAT_EQ(car->GetComponent<Rigidbody>()->mass, 800.f);
    // The car's box starts with its underside at y = 5 and the zone spans -1 to 1. It enters after
    // falling 4 units, about 0.9 s, and has left after 7, about 1.2 s, well within the 2 s run
    // here.
    Steps(100);  // falls into the zone, which has no floor
    EXPECT_EQ(ProbeOf(car).sequence.substr(0, 3), "ESS");
    // The zone's first X stands at the index of the car's last letter, so both sides heard equally
    // many calls up to the Exit.
    EXPECT_EQ(ProbeOf(world.Find("Zone")).sequence.find('X'), ProbeOf(car).sequence.size() - 1);
    EXPECT_EQ(ProbeOf(car).lastTag, "tagParking");
}

}  // namespace
}  // namespace cd::test
