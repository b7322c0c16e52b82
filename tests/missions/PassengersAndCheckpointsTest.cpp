// The pieces the mission triggers move: the choice of a waiting passenger,
// the checkpoint sequence with its look-at arrow, and the helicopter's car
// hook, through the engine loop and the physics step.
#include <gtest/gtest.h>

#include <set>

#include "missions/Checkpoint.h"
#include "missions/CheckpointController.h"
#include "missions/LookAtTargetController.h"
#include "missions/carpickup.h"
#include "tests/missions/MissionFixture.h"

namespace cd::test {
namespace {

class PassengersAndCheckpointsTest : public MissionFixture {};

// With n spots the draw stays within 0 to n - 2, and a single spot leaves only index 0. The sets
// below spell this out: 5 spots allow {0, 1, 2, 3}, while 1 and 2 spots both allow just {0}.
TEST_F(PassengersAndCheckpointsTest, TheWaitingSpotIsNeverTheLastOfTheList) {
    struct Case {
        int spots;
        std::set<int> possible;
    };
    for (const Case& c : {Case{1, {0}}, Case{2, {0}}, Case{3, {0, 1}}, Case{5, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.spots);
        // Each case gets a new handler, so spots from the previous case never mix into its list.
        auto* handler = world.CreateObject("Taxi")->AddComponent<PassengersHandler>();
        for (int i = 0; i < c.spots; ++i)
            handler->standingPassengers.push_back(Figure("Spot" + std::to_string(i), false));
        std::set<int> seen;
        // The comparison with c.possible is for equality, so there must be enough draws for every
        // allowed index to turn up, not merely for no forbidden one to.
        for (int draw = 0; draw < 300; ++draw) {
            handler->StandingPassengerEnabling();
            seen.insert(handler->index);
            EXPECT_TRUE(handler->standingPassengers[handler->index]->activeSelf());
        }
        EXPECT_EQ(seen, c.possible);
        // The figures start inactive, so an active last spot would have to come from a draw. A
        // list of one is exempt because its last spot is also its only choice.
        EXPECT_FALSE(handler->standingPassengers[c.spots - 1]->activeSelf() && c.spots > 1);
    }
}

TEST_F(PassengersAndCheckpointsTest, EmptyPassengerListsAreReportedNotRead) {
    Load(1, 0);
    auto* handler = world.CreateObject("Empty")->AddComponent<PassengersHandler>();
    // Both lists are empty, so 3 is out of range for either; the number reappears in the expected
    // log text.
    handler->index = 3;
    handler->SittingPassengersEnabling();
    handler->PassengersDestination();
    EXPECT_TRUE(DevLog::Contains("has no entry 3"));
    EXPECT_TRUE(DevLog::Contains("has no standing passengers"));
    EXPECT_EQ(playerPrefz::getCash(), 50);  // the delivery itself is still paid
}

// Three checkpoints in a row along z, an arrow, and a body driven through.
class CheckpointSequenceTest : public MissionFixture {
  protected:
    // Places count checkpoints at z = 100, 200 and so on, and fills the controller's list and
    // arrow before any frame runs. The runner starts at z = -100, outside every zone. The zones
    // carry no special tag, so the sequence has to work through the Checkpoint components alone.
    void Build(int count) {
        controller = world.CreateObject("Sequence")->AddComponent<CheckpointController>();
        GameObject* a = world.CreateObject("SequenceArrow");
        arrow = a->AddComponent<LookAtTargetController>();
        // Without smoothing the arrow faces its target at once, so its direction can be checked
        // right after a visit.
        arrow->smooth = false;
        controller->Arrow = arrow;
        for (int i = 0; i < count; ++i) {
            GameObject* z =
                Zone("Untagged", {0, 0, 100.f * (i + 1)}, nullptr, "CP" + std::to_string(i));
            checkpoints.push_back(z->AddComponent<Checkpoint>());
            controller->CheckpointsList.push_back(checkpoints.back());
        }
        runner = world.CreateObject("Runner");
        runner->transform().SetPosition({0, 0, -100});
        GiveBody(runner);
    }
    // Sets the runner down in the zone of checkpoint i, e.g. i = 2 gives z = 300, and runs two
    // frames for the contact and its effects.
    void Visit(int i) {
        MoveTo(runner, {0, 0, 100.f * (i + 1)});
        Frames(2);
    }
    // These point to objects held by the world; the fixture frees none of them.
    CheckpointController* controller = nullptr;
    LookAtTargetController* arrow = nullptr;
    std::vector<Checkpoint*> checkpoints;
    GameObject* runner = nullptr;
};

TEST_F(CheckpointSequenceTest, ShowsOneAtATimeAndFinishesWithTheArrowHidden) {
    Build(3);
    Frames(1);
    EXPECT_TRUE(checkpoints[0]->gameObject()->activeSelf());
    EXPECT_FALSE(checkpoints[1]->gameObject()->activeSelf());
    EXPECT_FALSE(checkpoints[2]->gameObject()->activeSelf());
    EXPECT_EQ(arrow->Target.get(), checkpoints[0]->gameObject());
    // Passing a hidden checkpoint does nothing.
    Visit(2);
    // The runner was set down at z = 300 from z = -100, so the active checkpoint at z = 100 was
    // jumped over without a contact.
    EXPECT_EQ(controller->CheckpointId, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Visit(i);
        EXPECT_EQ(controller->CheckpointId, i + 1);
        EXPECT_FALSE(checkpoints[i]->gameObject()->activeSelf());
        // A passed checkpoint must drop its listener, or showing it again later could advance the
        // sequence once more.
        EXPECT_EQ(checkpoints[i]->listenerCount(), 0);
        if (i < 2) {
            EXPECT_TRUE(checkpoints[i + 1]->gameObject()->activeSelf());
            EXPECT_EQ(arrow->Target.get(), checkpoints[i + 1]->gameObject());
            const Vector3 to = glm::normalize(checkpoints[i + 1]->transform().position() -
                                              arrow->transform().position());
            // A dot product above 0.999 means the arrow is within about 2.6 degrees of the
            // direction to the checkpoint.
            EXPECT_GT(glm::dot(arrow->transform().forward(), to), 0.999f);
        }
    }
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_TRUE(DevLog::Contains("Activate"));
    // The last one is still in the list but no longer reports to the controller.
    checkpoints[2]->gameObject()->SetActive(true);
    // The runner still stands at z = 300 from the loop, so this only runs two frames with the
    // reactivated zone around it.
    Visit(2);
    EXPECT_EQ(controller->CheckpointId, 3);
}

// An empty list must not count as a finished one: the arrow stays visible here, whereas completing
// a sequence hides it.
TEST_F(CheckpointSequenceTest, AnEmptyListStaysIdle) {
    Build(0);
    Frames(3);
    EXPECT_EQ(controller->CurrentCheckpoint.get(), nullptr);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
}

TEST_F(CheckpointSequenceTest, TheSmoothArrowTurnsPartOfTheWayEachFrame) {
    GameObject* a = world.CreateObject("Smooth");
    auto* look = a->AddComponent<LookAtTargetController>();
    GameObject* target = world.CreateObject("Target");
    target->transform().SetPosition({100, 0, 0});  // 90 degrees to the right
    look->Target = target;
    const Vector3 right{1, 0, 0};
    Frames(1);
    // The arrow starts out facing +z, so this dot product is the sine of the angle turned. The
    // bounds 0.05 and 0.5 allow roughly 3 to 30 of the 90 degrees in the first frame.
    const float first = glm::dot(a->transform().forward(), right);
    EXPECT_GT(first, 0.05f);
    EXPECT_LT(first, 0.5f);
    Frames(100);
    EXPECT_GT(glm::dot(a->transform().forward(), right), 0.999f);
    // The turn has to stay about the vertical axis, with no roll or tilt left at the end.
    EXPECT_GT(glm::dot(a->transform().up(), Vector3(0, 1, 0)), 0.999f);
}

TEST_F(PassengersAndCheckpointsTest, TheCarHookPicksOnce) {
    GameObject* heli = world.CreateObject("Heli");
    heli->transform().SetPosition({0, 30, 0});
    GameObject* hook = world.CreateObject("Hook", heli);
    // The hook ends up at world height 30 - 3 = 27, which is why the cars are moved to y = 27 to
    // meet its zone.
    hook->transform().SetLocalPosition({0, -3, 0});
    auto* zone = hook->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {4, 4, 4};
    // The hook carries the trigger, so the hook's object gets its contacts.
    auto* hooked = hook->AddComponent<carpickup>();
    hooked->HeliHook = hook;
    auto Car = [this](const std::string& name, const std::string& tag, const Vector3& p) {
        GameObject* car = world.CreateObject(name);
        car->tag = tag;
        car->transform().SetPosition(p);
        // The 40-degree yaw makes the later check of the local angles meaningful: a car hung
        // without resetting its rotation would keep it.
        car->transform().SetEulerAngles({0, 40, 0});
        GiveBody(car);
        return car;
    };
    GameObject* plain = Car("Plain", "Untagged", {50, 0, 0});
    GameObject* first = Car("First", Constants::tagParking, {100, 0, 0});
    GameObject* second = Car("Second", Constants::tagParking, {150, 0, 0});
    // Carpoint is deliberately not the car that will touch the zone: second triggers the pick, yet
    // first is the one hung.
    hooked->Carpoint = first;
    MoveTo(plain, {0, 27, 0});
    Frames(2);
    EXPECT_FALSE(hooked->CarPicked);
    MoveTo(plain, {50, 0, 0});
    MoveTo(second, {0, 27, 0});
    Frames(2);
    ASSERT_TRUE(hooked->CarPicked);
    EXPECT_EQ(first->parent(), hook);
    EXPECT_NEAR(glm::length(first->transform().localPosition()), 0.f, 1e-4);
    EXPECT_NEAR(glm::length(first->transform().localEulerAngles()), 0.f, 1e-3);
    // Second leaves the zone so that its return is a new entry, which CarPicked must then ignore.
    MoveTo(second, {150, 0, 0});
    Frames(2);
    hooked->Carpoint = second;  // a second pick would hang this one
    MoveTo(second, {0, 27, 0});
    Frames(2);
    EXPECT_EQ(second->parent(), nullptr);
    int hanged = 0;
    for (const LogLine& l : DevLog::Lines())
        hanged += l.text.find("CarHanged") != std::string::npos;
    EXPECT_EQ(hanged, 1);
}

}  // namespace
}  // namespace cd::test
