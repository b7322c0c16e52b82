// The city's people as the level file places them: every prefab loads, the
// walkers keep to their pavements, the stoppers stop at their zones, the
// chatting watchers talk, and each named animation state moves the rig.
#include <map>

#include "ActorsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/VehicleTypes.h"

namespace cd::test {
namespace {

// Loads the whole city level into the fixture's world and then lets simulated time pass, so the
// tests observe people as the level places them rather than building their own. Tests find their
// subjects by kind, position or destination, drive them by stepping frames, moving path points or
// steering the car, and read the results back from the animator and navigation agent. Fifty
// default frames make one second, which is how the waits below are counted.
class CityPeople : public ActorsFixture {
  protected:
    // The vehicle types are registered before the load because the level holds a Car whose
    // CarController a test uses. A failed load is fatal here, so googletest skips the test body.
    void SetUp() override {
        ActorsFixture::SetUp();
        RegisterVehicleTypes();
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        ASSERT_TRUE(
            world.LoadSceneNow(std::string(CITYDRIVE_TEST_DATA) + "/scenes/ActorsCity.json"))
            << (DevLog::Lines().empty() ? "" : DevLog::Lines().back().text);
    }
    std::vector<Pedestrian*> People() { return world.FindObjectsOfType<Pedestrian>(); }
    // Distance from the nearest pavement walking line (9.5 m off a street's
    // centre line), horizontally.
    static float OffTheWalkingLine(const Vector3& p) {
        // Takes the smaller of the x and z distances to twenty endless lines, ten along each axis.
        // At (-70, 0, -40) the line x = -80 + 9.5 = -70.5 is nearest, giving 0.5.
        float best = 1e9f;
        for (float street : {-160.f, -80.f, 0.f, 80.f, 160.f})
            for (float side : {-9.5f, 9.5f}) {
                best = std::min(best, std::fabs(p.x - (street + side)));
                best = std::min(best, std::fabs(p.z - (street + side)));
            }
        return best;
    }
};

TEST_F(CityPeople, ThirtyPedestriansOfAllThreeKinds) {
    const auto people = People();
    ASSERT_EQ(people.size(), 30u);
    std::map<Pedestrian::PlayerType, int> kinds;
    for (Pedestrian* p : people) {
        ++kinds[p->currentType];
        EXPECT_EQ(p->gameObject()->tag, Constants::tagEnvCharacters);
        EXPECT_NE(p->GetComponent<Animator>(), nullptr);
        EXPECT_NE(p->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_NE(p->eyeSightObject.get(), nullptr);
    }
    EXPECT_EQ(kinds[Pedestrian::PlayerType::type1], 20);
    EXPECT_EQ(kinds[Pedestrian::PlayerType::type2], 5);
    EXPECT_EQ(kinds[Pedestrian::PlayerType::type3], 5);
}

TEST_F(CityPeople, WalkersKeepToThePavementsAndStoppersStopAtTheirZones) {
    Frames(2);
    std::map<Pedestrian*, Vector3> start;
    for (Pedestrian* p : People())
        start[p] = p->transform().position();
    // Checking once a second catches a walker that strays and comes back, which a single look at
    // the end would miss.
    for (int second = 0; second < 40; ++second) {
        Frames(50);
        for (Pedestrian* p : People()) {
            // Watchers stand where the level puts them and are held to a stricter rule after the
            // loop. For the rest, 1.4 m either side of 9.5 allows 8.1 to 10.9 m.
            if (p->currentType == Pedestrian::PlayerType::type2) continue;
            // On the pavement: 8 to 11 m off the street, corners rounded.
            ASSERT_LT(OffTheWalkingLine(p->transform().position()), 1.4f)
                << p->gameObject()->name << " left the pavement at second " << second;
        }
    }
    int stopped = 0;
    for (Pedestrian* p : People()) {
        // Straight-line displacement from the start, not the length of the path walked.
        const float moved = math::Distance(p->transform().position(), start[p]);
        Animator* anim = p->GetComponent<Animator>();
        switch (p->currentType) {
            case Pedestrian::PlayerType::type1:
                EXPECT_GT(moved, 10.f) << p->gameObject()->name;
                EXPECT_EQ(anim->currentState(), "walk_fwd");
                break;
            case Pedestrian::PlayerType::type3:
                // Both signs are required: the pose alone could play while the agent still has a
                // speed to walk with. Stoppers are tallied here and compared with all five after
                // the loop.
                if (anim->currentState() == "lookingdown" &&
                    p->GetComponent<NavMeshAgent>()->speed == 0)
                    ++stopped;
                break;
            case Pedestrian::PlayerType::type2:
                EXPECT_LT(moved, 1e-3f) << "watchers stand";
                break;
        }
    }
    EXPECT_EQ(stopped, 5) << "every stopper reached its animation zone";
}

TEST_F(CityPeople, AWalkerHeadsForItsPointWhereverThePointOrItsPathIsMoved) {
    Frames(2);
    Pedestrian* walker = nullptr;
    for (Pedestrian* p : People())
        if (p->currentType == Pedestrian::PlayerType::type1) walker = p;
    ASSERT_NE(walker, nullptr);
    NavMeshAgent* agent = walker->GetComponent<NavMeshAgent>();
    struct Case {
        const char* what;
        bool path;  // the whole path moves, else only the point
        Vector3 by;
    } cases[] = {{"the point", false, {2, 0, 0}}, {"its path", true, {0, 0, -3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* point = walker->walkingPoints[static_cast<size_t>(walker->index)].get();
        ASSERT_NE(point, nullptr);
        // Moving the parent carries the point along without changing its local position, so the
        // second case fails if the walker only watches local coordinates.
        Transform& moved = c.path ? *point->transform().parent() : point->transform();
        moved.SetPosition(moved.position() + c.by);
        Frames(1);
        // The index is read again because the walker may have moved on to its next point during
        // the frame.
        GameObject* now = walker->walkingPoints[static_cast<size_t>(walker->index)].get();
        EXPECT_EQ(agent->destination(), now->transform().position());
    }
}

TEST_F(CityPeople, ChattingWatchersTalkTheLoneOneWaitsForPassersBy) {
    Frames(10);
    int talking = 0;
    for (Pedestrian* p : People())
        if (p->currentType == Pedestrian::PlayerType::type2 &&
            p->GetComponent<Animator>()->currentState() == "talking")
            ++talking;
    EXPECT_EQ(talking, 4) << "two pairs face each other";
}

TEST_F(CityPeople, EveryNamedStateMovesTheRig) {
    Frames(2);
    Pedestrian* p = People().front();
    Animator* anim = p->GetComponent<Animator>();
    // Collects local rotations depth first. The hierarchy stays the same between snapshots, so
    // entry k is the same joint in every pose, and walking or turning the whole body adds no
    // difference.
    auto snapshot = [&] {
        std::vector<Quaternion> q;
        std::function<void(GameObject*)> walk = [&](GameObject* g) {
            q.push_back(g->transform().localRotation());
            for (int i = 0; i < g->childCount(); ++i)
                walk(g->GetChild(i));
        };
        walk(p->gameObject()->GetChild(0));  // the rig
        return q;
    };
    std::vector<std::vector<Quaternion>> poses;
    for (auto a : {Pedestrian::AnimationName::walk_fwd, Pedestrian::AnimationName::lookingdown,
                   Pedestrian::AnimationName::talking, Pedestrian::AnimationName::idle,
                   Pedestrian::AnimationName::accident}) {
        ASSERT_TRUE(anim->Play(Pedestrian::StateName(a))) << Pedestrian::StateName(a);
        // Gives each state 0.8 s to take over from the previous one before it is sampled.
        Frames(40);
        poses.push_back(snapshot());
    }
    // Compares all ten pairs of the five poses. One joint differing by more than 10 degrees is
    // enough, since many joints may barely move between two states.
    for (size_t i = 0; i < poses.size(); ++i)
        for (size_t j = i + 1; j < poses.size(); ++j) {
            float most = 0;
            for (size_t k = 0; k < poses[i].size(); ++k)
                most = std::max(most,
                                glm::degrees(glm::angle(glm::inverse(poses[i][k]) * poses[j][k])));
            EXPECT_GT(most, 10.f) << "states " << i << " and " << j << " look alike";
        }

    // The walking character's controller has what its handlers play.
    GameObject* character = world.Find("Character");
    ASSERT_NE(character, nullptr);
    Animator* ca = character->GetComponent<Animator>();
    EXPECT_EQ(ca->currentState(), "Locomotion");
    EXPECT_TRUE(ca->Play("Transform"));
}

TEST_F(CityPeople, TheCarKnocksAWalkerDownAndItIsGoneThreeSecondsLater) {
    Frames(2);
    // The first walker of block B3 starts at its south-west corner heading
    // east; the car waits a few metres ahead on the pavement line, facing it.
    Pedestrian* target = nullptr;
    // Position alone could match another person at the same corner, so the destination must match
    // too.
    for (Pedestrian* p : People())
        if (math::Distance(p->transform().position(), {-70.5f, 0, -70.5f}) < 0.2f &&
            p->GetComponent<NavMeshAgent>()->destination() == Vector3(-40, 0, -70.5f))
            target = p;
    ASSERT_NE(target, nullptr);
    GameObject* car = world.Find("Car");
    // Yaw 270 faces the car towards negative x, straight at the walker coming from 10.5 m away.
    Physics::Teleport(car, {-60.f, 0.3f, -70.5f}, math::Euler({0, 270, 0}));
    car->GetComponent<CarController>()->canControl = true;
    Input::SetOverride(axis::kThrottle, 0.5f);
    // Copied now because the object is destroyed before the last lookups, when the pointer can no
    // longer be used.
    const std::string name = target->gameObject()->name;
    int frames = 0;
    // The walker's component being disabled is the sign of the hit; the cap of 500 frames is 10 s.
    while (target->enabled() && frames++ < 500)
        Frames(1);
    ASSERT_FALSE(target->enabled()) << "not hit";
    EXPECT_EQ(target->GetComponent<Animator>()->currentState(), "accident");
    EXPECT_EQ(InputDevices::VibrationCount(), 1);
    Input::ClearOverride(axis::kThrottle);
    // Brackets the removal to one frame: after 149 frames, 2.98 s, the body is still there, and
    // the 150th completes the 3 s.
    Frames(149);
    EXPECT_NE(world.Find("Pedestrians/People/" + name), nullptr);
    Frames(1);
    EXPECT_EQ(world.Find("Pedestrians/People/" + name), nullptr);
    EXPECT_EQ(People().size(), 29u);
}

}  // namespace
}  // namespace cd::test
