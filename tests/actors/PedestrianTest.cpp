// Pedestrians: the looping walk over a path root, the watcher's line of
// sight, animation zones, and the hit by the player with its removal.
#include <vector>

#include "ActorsFixture.h"

namespace cd::test {
namespace {

// The tests build small scenes in the fixture's world, step them with Frames at 0.02 s a frame,
// and then read the pedestrian's public state, its Animator and its NavMeshAgent. Helpers assemble
// the things a pedestrian meets: a moving car, trigger volumes and a watcher with an eye. Timing
// is counted in whole frames, so changing the frame step breaks the numbers below.
class Pedestrians : public ActorsFixture {
  protected:
    // A box "car" tagged as the player, sliding at `speed` along +x.
    GameObject* PlayerCar(const Vector3& pos, float speed) {
        // The object stays inactive while its parts are added, so collider and body come up
        // together with their sizes and mass already set. Gravity is off, so the box keeps its
        // start height: at y 0.9 and 1.2 tall it spans 0.3 to 1.5, clear of the ground but level
        // with a pedestrian's body.
        GameObject* g = Object("Car", pos);
        g->tag = Constants::tagPlayer;
        g->SetActive(false);
        g->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.f};
        auto* body = g->AddComponent<Rigidbody>();
        body->mass = 1200;
        body->useGravity = false;
        g->SetActive(true);
        body->SetVelocity({speed, 0, 0});
        return g;
    }
    // A body-less trigger volume (another pedestrian's zone, or a tagged zone).
    GameObject* TriggerVolume(const std::string& name, const Vector3& pos, const std::string& tag,
                              int layer, const Vector3& size = {1, 2, 1}) {
        // Tag, layer and shape are complete before the volume becomes active. The centre is raised
        // by 1 so that a volume 2 tall stands on `pos`, from y 0 to 2, which puts it across a
        // watcher's ray at 1.6.
        GameObject* g = Object(name, pos);
        g->tag = tag;
        g->layer = layer;
        g->SetActive(false);
        auto* b = g->AddComponent<BoxCollider>();
        b->isTrigger = true;
        b->size = size;
        b->center = {0, 1, 0};
        g->SetActive(true);
        return g;
    }
    // A watcher at `pos` facing +z, its eye at head height inside its own volume.
    Pedestrian* Watcher(const Vector3& pos, float rayLength = 6) {
        // The eye is a child, so its local offset of 1.6 up and 0.2 forward moves and turns with
        // the watcher. The second animation is the one a sighting plays, which is why tests look
        // for "talking".
        Pedestrian* w = Walkman("Watcher", pos, Pedestrian::PlayerType::type2);
        GameObject* eye = Object("Eye", {0, 0, 0}, w->gameObject());
        eye->transform().SetLocalPosition({0, 1.6f, 0.2f});
        w->eyeSightObject = eye;
        w->rayLength = rayLength;
        w->secondAnimation = Pedestrian::AnimationName::talking;
        return w;
    }
    static Animator* AnimOf(Pedestrian* p) { return p->GetComponent<Animator>(); }
    // Drops the height, so that distances to path points at y 0 are measured on the ground plane
    // only.
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
};

TEST_F(Pedestrians, WalksItsPathInALoopFromPointZeroTowardsPointOne) {
    Ground();
    GameObject* paths = Paths({{0, 0, 0}, {8, 0, 0}, {4, 0, 6}});
    GameObject* path = paths->GetChild(0);
    // The walker starts well off the path, so standing on point 0 two frames later proves that the
    // start routine moved it there.
    Pedestrian* p = Walkman("Walker", {20, 0, 20}, Pedestrian::PlayerType::type1, paths, 0);
    Frames(2);  // the start routine waits 0.01 s
    EXPECT_FALSE(p->DontStart);
    ASSERT_EQ(p->walkingPoints.size(), 3u);
    EXPECT_EQ(p->walkingPoints[1].get(), path->GetChild(1));
    EXPECT_LT(math::Distance(p->transform().position(), {0, 0, 0}), 1e-4f) << "on point 0";
    EXPECT_EQ(p->index, 1);
    EXPECT_EQ(p->GetComponent<NavMeshAgent>()->destination(), Vector3(8, 0, 0));

    std::vector<int> visits;
    int last = p->index;
    // The limit of 3000 frames, 60 s of game time, turns a stuck walker into a failed comparison
    // instead of an endless loop.
    for (int i = 0; i < 3000 && visits.size() < 7; ++i) {
        Frames(1);
        if (p->index != last) {
            // The point just left behind was reached within 1 unit.
            const Vector3 reached = path->GetChild(last)->transform().position();
            EXPECT_LT(math::Distance(Flat(p->transform().position()), reached), 1.f);
            last = p->index;
            visits.push_back(last);
        }
    }
    // The list begins with 2 because point 1 was already the destination when counting began; from
    // there the order wraps, 1 to 2 to 0 and back to 1.
    EXPECT_EQ(visits, (std::vector<int>{2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(AnimOf(p)->currentState(), "walk_fwd");
}

TEST_F(Pedestrians, IndexSwitchesWithinOneUnitAndTheAgentHearsOfItTheNextFrame) {
    Ground();
    GameObject* paths = Paths({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}});
    Pedestrian* p = Walkman("Walker", {0, 0, 0}, Pedestrian::PlayerType::type1, paths, 0);
    NavMeshAgent* agent = p->GetComponent<NavMeshAgent>();
    Frames(3);
    int frames = 0;
    // Checked after each single frame: as long as the index is still 1, the walker must be at
    // least 1 unit away. Together with the check below 1 after the loop, this pins the switch to
    // the first frame inside that radius. Stepping several frames at once would lose that.
    while (p->index == 1 && frames++ < 1000) {
        Frames(1);
        if (p->index == 1) {
            EXPECT_GE(math::Distance(p->transform().position(), {5, 0, 0}), 1.f);
        }
    }
    ASSERT_EQ(p->index, 2);
    EXPECT_LT(math::Distance(p->transform().position(), {5, 0, 0}), 1.f);
    EXPECT_EQ(agent->destination(), Vector3(5, 0, 0)) << "still the old point this frame";
    Frames(1);
    EXPECT_EQ(agent->destination(), Vector3(5, 0, 5)) << "the new point the frame after";
}

TEST_F(Pedestrians, MissingPathChildKeepsThePathSetInTheScene) {
    Ground();
    GameObject* paths = Paths({{0, 0, 0}, {5, 0, 0}});
    GameObject* a = Object("A", {10, 0, 10});
    GameObject* b = Object("B", {14, 0, 10});
    // Child 3 does not exist under this root, so the lookup fails and the points assigned next,
    // before the first frame, have to survive.
    Pedestrian* p = Walkman("Walker", {0, 0, 0}, Pedestrian::PlayerType::type1, paths, 3);
    p->walkingPoints = {Ref<GameObject>(a), Ref<GameObject>(b)};
    Frames(2);
    EXPECT_TRUE(DevLog::Contains("not found!"));
    ASSERT_EQ(p->walkingPoints.size(), 2u);
    EXPECT_EQ(p->walkingPoints[0].get(), a);
    EXPECT_LT(math::Distance(p->transform().position(), {10, 0, 10}), 1e-4f);
    int frames = 0;
    // A and B are 4 units apart, so the switch comes after about 3 units of walking. With two
    // points the index goes from 1 straight back to 0.
    while (p->index == 1 && frames++ < 300)
        Frames(1);
    EXPECT_EQ(p->index, 0) << "reached B, heading back to A";
    EXPECT_LT(math::Distance(p->transform().position(), {14, 0, 10}), 1.f);
}

TEST_F(Pedestrians, NoPathAtAllLeavesThePedestrianStanding) {
    Ground();
    Pedestrian* p = Walkman("Walker", {3, 0, 3});  // no path root, no points
    Frames(30);
    EXPECT_TRUE(DevLog::Contains("not found!"));
    EXPECT_TRUE(DevLog::Contains("has no path to walk"));
    EXPECT_LT(math::Distance(p->transform().position(), {3, 0, 3}), 1e-4f);

    // One point only: it is placed there and has nowhere to go.
    GameObject* paths = Paths({{6, 0, 1}});
    Pedestrian* q = Walkman("Lone", {0, 0, 0}, Pedestrian::PlayerType::type3, paths, 0);
    Frames(30);
    EXPECT_LT(math::Distance(q->transform().position(), {6, 0, 1}), 1e-4f);
    // The index is 1 even though the list holds a single point, so here it lies past the end. Code
    // that uses the index must check it against the list's size first.
    EXPECT_EQ(q->index, 1);
}

TEST_F(Pedestrians, SetDestinationIndexLoopsOverThePoints) {
    GameObject* paths = Paths({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Pedestrian* p = Walkman("Walker", {0, 0, 0}, Pedestrian::PlayerType::type1, paths, 0);
    // Called directly, with no frame run, so the sequence shows the index logic alone.
    // Initialising leaves the index at 1, hence the first call gives 2 and the second wraps to 0.
    p->Initialize_Pointz();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        p->setDestinationIndex();
        seen.push_back(p->index);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 2, 0}));
}

TEST_F(Pedestrians, WatcherReactsToAnotherPedestriansTriggerVolumeEveryFrame) {
    Ground();
    Pedestrian* w = Watcher({0, 0, 0});
    // The volume is 1 deep, so its near face is at z 3.5, which is 3.3 ahead of the eye at z 0.2
    // and well within the ray's length of 6.
    TriggerVolume("Other", {0, 0, 4}, Constants::tagEnvCharacters, kPedestrianLayer);
    Frames(3);
    Animator* anim = AnimOf(w);
    EXPECT_EQ(anim->currentState(), "talking");
    const int plays = anim->playCount;
    Frames(5);
    EXPECT_EQ(anim->playCount, plays + 5) << "restarted every frame while in sight";
    EXPECT_LE(anim->stateTime(), 0.02f + 1e-6f) << "never older than one frame";
    EXPECT_TRUE(w->DontStart) << "watchers never walk";
    EXPECT_LT(math::Distance(w->transform().position(), {0, 0, 0}), 1e-4f);
}

TEST_F(Pedestrians, WatcherIgnoresWhatItDoesNotSee) {
    struct Case {
        const char* what;
        Vector3 pos;
        std::string tag;
        int layer;
    };
    // Each row spoils one condition of a sighting that would otherwise succeed. At z 9 the near
    // face is at 8.5, while a ray of 6 from z 0.2 ends at 6.2; at x 3 the box spans 2.5 to 3.5,
    // while the ray runs along x 0.
    const Case cases[] = {
        {"another tag", {0, 0, 4}, "tagPlayAnimation", kPedestrianLayer},
        {"a layer outside the mask", {0, 0, 4}, Constants::tagEnvCharacters, 0},
        {"beyond the ray's length", {0, 0, 9}, Constants::tagEnvCharacters, kPedestrianLayer},
        {"beside the line of sight", {3, 0, 4}, Constants::tagEnvCharacters, kPedestrianLayer},
        {"behind", {0, 0, -4}, Constants::tagEnvCharacters, kPedestrianLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and physics world for each row keep the volumes of earlier rows out of
        // sight. The fixture's helpers build in the shared world, so the watcher is put together
        // by hand here.
        World w;
        PhysicsWorld pw(w);
        GameObject* watcher = w.CreateObject("Watcher");
        // The watcher has the very tag and layer it looks for, so staying idle also shows that it
        // does not react to its own volume.
        watcher->tag = Constants::tagEnvCharacters;
        watcher->layer = kPedestrianLayer;
        watcher->SetActive(false);
        auto* zone = watcher->AddComponent<CapsuleCollider>();
        zone->isTrigger = true;
        zone->center = {0, 0.9f, 0};
        watcher->AddComponent<Animator>()->controller = "Pedestrian";
        watcher->GetComponent<Animator>()->entryState = "idle";
        auto* p = watcher->AddComponent<Pedestrian>();
        p->currentType = Pedestrian::PlayerType::type2;
        // The mask holds one bit per layer; only the pedestrians' bit is set.
        p->myLayer = 1 << kPedestrianLayer;
        p->rayLength = 6;
        GameObject* eye = w.CreateObject("Eye", watcher);
        eye->transform().SetLocalPosition({0, 1.6f, 0.2f});
        p->eyeSightObject = eye;
        watcher->SetActive(true);
        GameObject* other = w.CreateObject("Other");
        other->transform().SetPosition(c.pos);
        other->tag = c.tag;
        other->layer = c.layer;
        other->SetActive(false);
        auto* box = other->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 2, 1};
        box->center = {0, 1, 0};
        other->SetActive(true);
        for (int i = 0; i < 5; ++i)
            w.Frame(0.02f);
        EXPECT_EQ(watcher->GetComponent<Animator>()->currentState(), "idle");
    }
}

TEST_F(Pedestrians, HitByThePlayerVibratesFallsAndIsGoneExactlyThreeSecondsLater) {
    Ground();
    Pedestrian* p = Watcher({0, 0, 0});
    PlayerCar({-6, 0.9f, 0}, 8);
    // The count is shared and not reset here, so the test compares against its value before the
    // hit.
    const int vibrations = InputDevices::VibrationCount();
    int hitFrame = -1;
    for (int f = 1; f <= 100 && hitFrame < 0; ++f) {
        Frames(1);
        // The component switches itself off in the frame of the hit, which makes that frame the
        // zero point for the removal's 3 s.
        if (!p->enabled()) hitFrame = f;
    }
    ASSERT_GT(hitFrame, 0) << "the car never hit";
    EXPECT_EQ(InputDevices::VibrationCount(), vibrations + 1);
    EXPECT_EQ(AnimOf(p)->currentState(), "accident");
    EXPECT_FALSE(p->GetComponent<NavMeshAgent>()->enabled());

    // 150 frames of 0.02 s after the hit's frame: 3 s of game time.
    Frames(149);
    ASSERT_NE(world.Find("Watcher"), nullptr) << "still there after 2.98 s";
    Frames(1);
    EXPECT_EQ(world.Find("Watcher"), nullptr) << "removed at 3 s";
    EXPECT_EQ(InputDevices::VibrationCount(), vibrations + 1) << "one vibration per hit";
}

TEST_F(Pedestrians, PauseDelaysTheRemoval) {
    Ground();
    Pedestrian* p = Walkman("Walker", {0, 0, 0});  // a walker without a path: stands
    PlayerCar({-6, 0.9f, 0}, 8);
    int frames = 0;
    while (p->enabled() && frames++ < 100)
        Frames(1);
    ASSERT_FALSE(p->enabled());
    Frames(50);  // 1 s of game time
    // The frames with time running add up to 50 + 99 + 1 = 150, the same 3 s as without a pause.
    // The 200 paused frames alone would exceed that if they counted.
    Time::timeScale = 0;
    Frames(200);  // 4 s paused
    ASSERT_NE(world.Find("Walker"), nullptr) << "the pause does not count";
    Time::timeScale = 1;
    Frames(99);
    ASSERT_NE(world.Find("Walker"), nullptr);
    Frames(1);
    EXPECT_EQ(world.Find("Walker"), nullptr);
}

TEST_F(Pedestrians, OnlyThePlayerHitsAPedestrian) {
    Ground();
    Pedestrian* p = Watcher({0, 0, 0});
    GameObject* car = PlayerCar({-6, 0.9f, 0}, 8);
    // Only the tag differs from the car that knocks the watcher down above, so the tag alone must
    // decide.
    car->tag = "Untagged";
    Frames(100);
    EXPECT_TRUE(p->enabled());
    EXPECT_NE(world.Find("Watcher"), nullptr);
    EXPECT_NE(AnimOf(p)->currentState(), "accident");
}

TEST_F(Pedestrians, TypeThreeStopsInAnAnimationZoneTypeOneWalksOn) {
    Ground();
    GameObject* paths = Paths({{0, 0, 0}, {12, 0, 0}});
    // Two paths would share the zone; a second root keeps them apart.
    GameObject* paths2 = Paths({{0, 0, 3}, {12, 0, 3}});
    // Centred at z 1.5 and 5 deep, the zone spans z -1 to 4 and so covers both lanes, at z 0 and z
    // 3. Both pedestrians also get the same third animation, which leaves the type as the only
    // reason for a different outcome.
    TriggerVolume("Zone", {6, 0, 1.5f}, Constants::tagPlayAnimation, 0, {1, 2, 5});
    Pedestrian* stopper = Walkman("Stopper", {0, 0, 0}, Pedestrian::PlayerType::type3, paths, 0);
    stopper->thirdAnimation = Pedestrian::AnimationName::lookingdown;
    Pedestrian* walker = Walkman("Walker", {0, 0, 3}, Pedestrian::PlayerType::type1, paths2, 0);
    walker->thirdAnimation = Pedestrian::AnimationName::lookingdown;
    Frames(400);  // 8 s: the walk from 0 to 12 takes about as long
    EXPECT_EQ(AnimOf(stopper)->currentState(), "lookingdown");
    EXPECT_EQ(stopper->GetComponent<NavMeshAgent>()->speed, 0.f);
    const Vector3 stopped = stopper->transform().position();
    EXPECT_NEAR(stopped.x, 6.f, 1.f) << "stopped at the zone";
    EXPECT_EQ(stopper->index, 1) << "keeps its destination";
    Frames(200);
    EXPECT_LT(math::Distance(stopper->transform().position(), stopped), 1e-3f);

    EXPECT_EQ(AnimOf(walker)->currentState(), "walk_fwd");
    EXPECT_GT(walker->GetComponent<NavMeshAgent>()->speed, 0.f);
    // An index of 0 means point 1 at x 12 was reached, since the index leaves 1 only on arrival.
    EXPECT_EQ(walker->index, 0) << "walked through the zone to the end and turned back";
}

}  // namespace
}  // namespace cd::test
