// NavMeshAgent: walks to its destination over the static ground, slides
// along obstacles, stops on the mark, and holds while disabled or stopped.
#include "PhysicsFixture.h"

namespace cd::test {
namespace {

class Agents : public PhysicsFixture {
  protected:
    NavMeshAgent* Pedestrian(const Vector3& pos) {
        GameObject* g = Object("Pedestrian", pos);
        auto* a = g->AddComponent<NavMeshAgent>();
        a->speed = 2;
        // Going from 0 to 2 at this rate takes 0.02 s, exactly one step.
        a->acceleration = 100;  // at full speed within a step: easy arithmetic
        return a;
    }
    // Leaves height out, so a small offset from the ground does not count as a miss.
    static float FlatDistance(const Vector3& a, const Vector3& b) {
        return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
    }
};

TEST_F(Agents, WalksAtItsSpeedAndStopsOnTheDestination) {
    Ground();
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    a->SetDestination({0, 0, 10});
    Steps(100);  // 2 s at 2 per second
    EXPECT_NEAR(a->transform().position().z, 4.f, 0.1f);
    EXPECT_NEAR(a->velocity().z, 2.f, 0.01f);
    EXPECT_NEAR(a->remainingDistance(), 6.f, 0.1f);
    EXPECT_LT(math::Angle(a->transform().forward(), {0, 0, 1}), 1.f) << "faces its way";
    // The 6 units left need 3 s, or 150 steps; the other 50 show that the agent stays on the mark
    // with no speed left.
    Steps(200);
    EXPECT_NEAR(FlatDistance(a->transform().position(), {0, 0, 10}), 0.f, 0.01f);
    EXPECT_NEAR(glm::length(a->velocity()), 0.f, 1e-4f);
}

TEST_F(Agents, TurnsEachStepFromTheRotationItHasAtTheRateItHas) {
    // Walking straight along +z its heading stays to the bit; game code
    // turns it away between steps, and it turns back by at most
    // angularSpeed * dt from there. The second and third rows start from the
    // same rotation as the first, at other rates.
    Ground();
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    a->SetDestination({0, 0, 50});
    Steps(10);
    const struct {
        float angularSpeed;  // degrees per second
        float turnedAway;    // degrees about the vertical, before the step
    } rows[] = {{120, 90}, {60, 90}, {60, 90}, {120, 30}, {120, 0}};
    for (const auto& r : rows) {
        a->angularSpeed = r.angularSpeed;
        a->transform().SetRotation(math::Euler({0, r.turnedAway, 0}));
        Steps(1);
        const float expected = std::max(r.turnedAway - r.angularSpeed * 0.02f, 0.f);
        EXPECT_NEAR(math::Angle(a->transform().forward(), {0, 0, 1}), expected, 0.05f)
            << "turned away " << r.turnedAway << " at " << r.angularSpeed << " per second";
    }
}

TEST_F(Agents, StoppingDistanceIsKept) {
    Ground();
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    a->stoppingDistance = 1.5f;
    a->SetDestination({10, 0, 0});
    // 8 seconds are enough for the 8.5 units to the stopping point, 10 - 1.5, which take about
    // 4.25 s.
    Steps(400);
    EXPECT_NEAR(a->transform().position().x, 8.5f, 0.05f);
}

TEST_F(Agents, FollowsTheGroundUpAndDown) {
    Ground();
    Box("Platform", {0, 0.1f, 5}, {4, 0.2f, 2});  // a low rise the agent walks over
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    a->SetDestination({0, 0, 10});
    float highest = -1;
    // Stepped one frame at a time to catch the peak: the platform's top is at 0.2 between z = 4
    // and 6, and the agent is down again by the end.
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        highest = std::max(highest, a->transform().position().y);
    }
    EXPECT_NEAR(highest, 0.2f, 1e-3f);
    EXPECT_NEAR(a->transform().position().y, 0.f, 5e-3f);
    EXPECT_NEAR(a->transform().position().z, 10.f, 0.01f);
}

TEST_F(Agents, StandsExactlyOnTurnedTiltedAndRoundGround) {
    Ground();
    // A kerb turned about the vertical, a ramp tilted 10 degrees up towards
    // +z, and a dome (the top of a big sphere) beyond.
    Box("Kerb", {0, 0.125f, 4}, {3, 0.25f, 3})->transform().SetRotation(math::Euler({0, 30, 0}));
    GameObject* ramp = Box("Ramp", {0, 0, 12}, {4, 0.1f, 6});
    ramp->transform().SetRotation(math::Euler({-10, 0, 0}));
    GameObject* dome = Object("Dome", {0, -9.7f, 20});
    dome->SetActive(false);
    dome->AddComponent<SphereCollider>()->radius = 10;
    dome->SetActive(true);
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    a->SetDestination({0, 0, 24});
    bool onKerb = false, onRamp = false, onDome = false;
    for (int i = 0; i < 700; ++i) {
        Steps(1);
        const Vector3 p = a->transform().position();
        if (std::abs(p.z - 4) < 0.5f) {
            onKerb = true;
            EXPECT_EQ(p.y, 0.25f) << "the kerb's top at z " << p.z;
        }
        if (std::abs(p.z - 12) < 2.5f) {
            onRamp = true;
            // The ramp's upper face, 0.05 above its axis, where it rises out
            // of the ground.
            const float rad = glm::radians(10.f);
            const float face = (p.z - 12) * std::tan(rad) + 0.05f / std::cos(rad);
            EXPECT_NEAR(p.y, std::max(face, 0.f), 1e-4f) << "on the ramp at z " << p.z;
        }
        if (std::abs(p.z - 20) < 2) {
            onDome = true;
            const float dz = p.z - 20;
            EXPECT_NEAR(p.y, std::sqrt(100 - dz * dz) - 9.7f, 1e-4f) << "on the dome at z " << p.z;
        }
        if (p.z > 15.2f && p.z < 17.5f) {
            EXPECT_EQ(p.y, 0.f) << "between ramp and dome";
        }
    }
    EXPECT_TRUE(onKerb && onRamp && onDome);
    EXPECT_NEAR(a->transform().position().z, 24.f, 0.01f);
    EXPECT_EQ(a->transform().position().y, 0.f);
}

TEST_F(Agents, MeetsStaticGeometryThatAppearsMovesOrGoesWhileItWalks) {
    Ground();
    GameObject* wall = Box("Wall", {0, 1, 6}, {6, 2, 1});
    wall->SetActive(false);
    GameObject* step = Box("Step", {40, 0.1f, 3}, {4, 0.2f, 2});  // far away at first
    NavMeshAgent* a = Pedestrian({1, 0, 0});
    a->SetDestination({1, 0, 10});
    Steps(40);  // under way, near z 1.6
    wall->SetActive(true);
    step->transform().SetPosition({1, 0.1f, 3.5f});  // moved into its way
    float highest = -1, closest = 100;
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        const Vector3 p = a->transform().position();
        highest = std::max(highest, p.y);
        const Vector3 onWall(std::clamp(p.x, -3.f, 3.f), 0, std::clamp(p.z, 5.5f, 6.5f));
        if (wall->activeSelf()) closest = std::min(closest, FlatDistance(p, onWall));
        if (i == 200) wall->SetActive(false);  // gone: the way is open again
    }
    EXPECT_EQ(highest, 0.2f) << "climbed the step moved into its way";
    EXPECT_GE(closest, a->radius - 0.02f) << "never into the wall that appeared";
    EXPECT_NEAR(FlatDistance(a->transform().position(), {1, 0, 10}), 0.f, 0.05f)
        << "walks on once the wall is gone";
}

TEST_F(Agents, SlidesAlongAWallAcrossItsWayAndArrives) {
    Ground();
    Box("Wall", {0, 1, 5}, {6, 2, 1});  // x from -3 to 3 at z = 5
    // The straight way to the mark is at x = 3.35 when it reaches the wall's near face at z = 4.5,
    // only 0.35 past the wall's end. An agent with a larger radius has to slide round the corner.
    NavMeshAgent* a = Pedestrian({2, 0, 0});
    a->SetDestination({5, 0, 10});
    float closest = 100;  // from the agent's axis to the wall's box
    for (int i = 0; i < 1500; ++i) {
        Steps(1);
        const Vector3 p = a->transform().position();
        // Clamping the position to the wall's rectangle gives the nearest point on it. From (2, 3)
        // that is (2, 4.5), a gap of 1.5; a position inside the wall would give 0.
        const Vector3 onWall(std::clamp(p.x, -3.f, 3.f), 0, std::clamp(p.z, 4.5f, 5.5f));
        closest = std::min(closest, FlatDistance(p, onWall));
    }
    EXPECT_GE(closest, a->radius - 0.02f) << "never into the wall";
    EXPECT_NEAR(FlatDistance(a->transform().position(), {5, 0, 10}), 0.f, 0.05f);
}

TEST_F(Agents, DisabledOrStoppedAgentHoldsItsPlaceAndKeepsItsDestination) {
    Ground();
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    a->SetEnabled(false);
    // The call returns false and logs, yet the destination is kept: once enabled, the agent sets
    // off without a second call and covers 2 units in 50 steps.
    EXPECT_FALSE(a->SetDestination({0, 0, 10}));
    EXPECT_TRUE(DevLog::Contains("SetDestination called on an inactive agent"));
    Steps(50);
    EXPECT_FLOAT_EQ(a->transform().position().z, 0.f);
    a->SetEnabled(true);
    Steps(50);
    EXPECT_NEAR(a->transform().position().z, 2.f, 0.1f);
    a->isStopped = true;
    Steps(50);
    EXPECT_NEAR(a->transform().position().z, 2.f, 0.1f);
    // Cleared before the speed is set to 0, so that the speed alone holds the agent in the next
    // steps.
    a->isStopped = false;
    a->speed = 0;  // what a pedestrian stopped by an animation zone gets
    Steps(50);
    EXPECT_NEAR(a->transform().position().z, 2.f, 0.1f);
    EXPECT_EQ(a->destination(), Vector3(0, 0, 10));
}

TEST_F(Agents, AgentWithABodyCarriesItIntoZones) {
    Ground();
    GameObject* zone = Zone("AnimationZone", {0, 1, 5}, {4, 2, 2});
    NavMeshAgent* a = Pedestrian({0, 0, 0});
    GameObject* g = a->gameObject();
    // Collider and body are added while the object is inactive, so they join physics together with
    // their fields set. The body is kinematic, so the agent moves it and forces do not.
    g->SetActive(false);
    g->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    g->AddComponent<Rigidbody>()->isKinematic = true;
    g->SetActive(true);
    a->SetDestination({0, 0, 10});
    // 6 seconds cover the 10 units with one to spare. The zone lies between z = 4 and 6, so the
    // agent crosses it completely, with one enter and one exit.
    Steps(300);
    EXPECT_EQ(ProbeOf(zone).enterCount, 1);
    EXPECT_EQ(ProbeOf(zone).exitCount, 1);
    EXPECT_NEAR(a->transform().position().z, 10.f, 0.01f) << "its own collider is no obstacle";
}

TEST(AgentWorlds, AnAgentStandsOnTheGroundOfEachNewPhysicsWorld) {
    // A physics world made again for the same scene (at the same place in
    // memory, likely) holds nothing of the old one's: the agent gathers the
    // ground anew and finds it where it now is.
    Time::Reset();
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    World world;
    GameObject* ground = world.CreateObject("Ground");
    ground->SetActive(false);
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->SetActive(true);
    NavMeshAgent* a = world.CreateObject("Walker")->AddComponent<NavMeshAgent>();
    a->SetDestination({0, 0, 10});
    for (float top : {0.f, -1.f, -2.f}) {
        ground->transform().SetPosition({0, top - 0.5f, 0});
        auto physics = std::make_unique<PhysicsWorld>(world);
        for (int i = 0; i < 5; ++i)
            world.Frame(0.02f);
        EXPECT_EQ(a->transform().position().y, top);
    }
}

}  // namespace
}  // namespace cd::test
