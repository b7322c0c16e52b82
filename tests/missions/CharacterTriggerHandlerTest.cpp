// The walking player's zone reactions through the physics step: the
// immediate pickup by the zone's number object (and bad number objects),
// the delivery that wins one second later, boarding a vehicle, the on-foot
// checkpoint chain, the two-second transformation into the vehicle, and
// the zones that mean nothing on foot.
#include <gtest/gtest.h>

#include <algorithm>

#include "missions/CharacterTriggerHandler.h"
#include "tests/missions/MissionFixture.h"

namespace cd::test {
namespace {

// The frame step is 0.02 seconds of game time, and 50 x 0.02 = 1.
constexpr int kSecond = 50;  // frames

// Mode 0, level 1: the walker with three seats and three delivered figures,
// the car waiting at its pose.
class CharacterTriggerHandlerTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        StartWith(0, 1, [this] {
            walker = Find("Modes/Mode0/Walker");
            GiveBody(walker);
            passengers = walker->AddComponent<PassengersHandler>();
            // The same index in both lists stands for the same passenger: a zone numbered 1
            // concerns seats[1] and delivered[1]. With three entries the valid numbers are 0 to 2.
            // All six figures start hidden.
            for (int i = 0; i < 3; ++i) {
                seats.push_back(Figure("Seat" + std::to_string(i), false, walker));
                delivered.push_back(Figure("AtSpot" + std::to_string(i), false));
                passengers->sittingPassengers.push_back(seats.back());
                passengers->passengerAtDestination.push_back(delivered.back());
            }
            waiting = Figure("Waiting", true);
            // The level's list holds this one figure, so index 0 is its only valid entry even when
            // the zone's number is 2.
            level(1).standingPassengers = {waiting};
        });
        Frames(2);
    }
    // A zone whose parent's first child is named `number`.
    GameObject* NumberedZone(const std::string& tag, const std::string& number, const Vector3& p) {
        // The counter gives each spot its own name.
        GameObject* spot = world.CreateObject("Spot" + std::to_string(++spots_));
        // Must be created before the zone, which goes under the same parent: the number is read
        // from the first child.
        world.CreateObject(number, spot);
        return Zone(tag, p, spot);
    }
    CharacterTriggerHandler& handler() { return *walker->GetComponent<CharacterTriggerHandler>(); }
    bool AnyShown(const std::vector<GameObject*>& list) {
        return std::any_of(list.begin(), list.end(), [](GameObject* g) { return g->activeSelf(); });
    }

    GameObject* walker = nullptr;
    PassengersHandler* passengers = nullptr;
    std::vector<GameObject*> seats, delivered;
    GameObject* waiting = nullptr;

  private:
    int spots_ = 0;
};

TEST_F(CharacterTriggerHandlerTest, WalkingIntoPickupZoneTwoSeatsPassengerTwoAtOnce) {
    NumberedZone(Constants::tagPassengersPoint, "2", {0, 0, 200});
    MoveTo(walker, {0, 0, 200});
    // One frame is enough, since a pickup on foot has no delay.
    Frames(1);
    EXPECT_TRUE(seats[2]->activeSelf());
    EXPECT_FALSE(seats[0]->activeSelf());
    EXPECT_FALSE(seats[1]->activeSelf());
    EXPECT_FALSE(waiting->activeSelf());  // the level's waiting figure 0, whatever the number
    // Picking up on foot leaves the shared passenger count alone.
    EXPECT_EQ(Constants::passengerCount, 0);
}

TEST_F(CharacterTriggerHandlerTest, ABadNumberObjectIsAnErrorAndChangesNothing) {
    struct Case {
        const char* number;  // nullptr: the zone has no parent
        const char* error;
    };
    // Two different errors are told apart here. "3" and "-1" read as numbers but lie outside 0 to
    // 2, while a leading space, a plus sign or trailing letters make the text no number at all.
    // "99999999999" is beyond the 2147483647 of a 32-bit int and is reported as no number, not as
    // out of range.
    const Case cases[] = {
        {nullptr, "has no number object"},          {"x", "is not a decimal number"},
        {"2b", "is not a decimal number"},          {"", "is not a decimal number"},
        {" 1", "is not a decimal number"},          {"+1", "is not a decimal number"},
        {"3", "outside the passenger lists"},       {"-1", "outside the passenger lists"},
        {"99999999999", "is not a decimal number"},
    };
    float x = 0;
    for (const Case& c : cases) {
        for (const std::string& tag :
             {Constants::tagPassengersPoint, Constants::tagPassengersDestinationPoint}) {
            SCOPED_TRACE(std::string(c.number ? c.number : "(none)") + " " + tag);
            // Without this an error logged by an earlier case would satisfy the check below.
            DevLog::Clear();
            // Zones of earlier cases stay in the world, so each new one stands 100 further along:
            // 9 cases with 2 tags end at x = 1800.
            x += 100;
            if (c.number)
                NumberedZone(tag, c.number, {x, 0, 200});
            else
                Zone(tag, {x, 0, 200});
            MoveTo(walker, {x, 0, 200});
            // Twice the one-second delay of a delivery, so a win started by mistake would have
            // shown up in gameEnded.
            Frames(2 * kSecond);
            EXPECT_TRUE(DevLog::Contains(c.error));
            EXPECT_FALSE(AnyShown(seats));
            EXPECT_FALSE(AnyShown(delivered));
            // The number is checked before any figure changes, so the waiting passenger does not
            // vanish on a bad pickup.
            EXPECT_TRUE(waiting->activeSelf());
            EXPECT_FALSE(gm().gameEnded);
        }
    }
}

TEST_F(CharacterTriggerHandlerTest, ADeliveryWinsOneSecondOfGameTimeLaterWithoutPay) {
    NumberedZone(Constants::tagPassengersPoint, "1", {0, 0, 200});
    NumberedZone(Constants::tagPassengersDestinationPoint, "1", {0, 0, 400});
    MoveTo(walker, {0, 0, 200});
    Frames(2);
    ASSERT_TRUE(seats[1]->activeSelf());
    MoveTo(walker, {0, 0, 400});
    // This entry frame is the 1 in the frame sum below.
    Frames(1);
    EXPECT_FALSE(seats[1]->activeSelf());
    EXPECT_TRUE(delivered[1]->activeSelf());
    const float before = timeController::time;
    Frames(20);
    Time::timeScale = 0;  // paused: the second stands still
    // These 250 frames must not count towards the delay, which runs on scaled game time.
    Frames(5 * kSecond);
    EXPECT_FALSE(gm().gameEnded);
    Time::timeScale = 1;
    const int won = FramesUntil([this] { return gm().gameEnded; }, 2 * kSecond);
    // The win falls on the 50th unpaused frame, so won is 29: 1 + 20 + 29.
    EXPECT_EQ(1 + 20 + won, kSecond);  // from the entry's frame
    EXPECT_EQ(playerPrefz::getCash(), 0);
    // The clock runs down: from the reading after the entry frame, 49 frames x 0.02 take off 0.98
    // seconds. A bonus would show as a smaller drop.
    EXPECT_NEAR(timeController::time, before - (20 + won) * 0.02f, 1e-3);  // no time bonus
    Frames(3 * kSecond);
    EXPECT_TRUE(Active("HUD/Complete"));
    // The win itself paid nothing; the reward arrives during the three seconds that follow it.
    EXPECT_EQ(playerPrefz::getCash(), 150);  // the level's reward only
}

TEST_F(CharacterTriggerHandlerTest, TheVehiclePointHandsControlToTheCar) {
    Zone(Constants::tagVehiclePoint, {0, 0, 200});
    MoveTo(walker, {0, 0, 200});
    // Boarding switches player, controls and camera within one frame, unlike the transformation,
    // which takes two seconds.
    Frames(1);
    EXPECT_FALSE(Active("Modes/Mode0/Walker"));
    EXPECT_FALSE(Active("HUD/TpcControls"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_TRUE(Active("Cameras/CarCamera"));
}

TEST_F(CharacterTriggerHandlerTest, WaterObstaclesAndParkingMeanNothingOnFoot) {
    Zone("Water", {0, 0, 200});
    Zone(Constants::tagParking, {0, 0, 300});
    GameObject* block = world.CreateObject("Block");
    block->tag = Constants::tagObstacle;
    block->transform().SetPosition({0, 0, 400});
    auto* body = block->AddComponent<Rigidbody>();
    // The block waits about four seconds while the walker visits the first two zones; with gravity
    // it would have fallen away by then.
    body->useGravity = false;
    block->AddComponent<BoxCollider>()->size = {3, 3, 3};
    for (float z : {200.f, 300.f, 400.f}) {
        MoveTo(walker, {0, 0, z});
        // Long enough for a delayed reaction to show as well.
        Frames(2 * kSecond);
    }
    EXPECT_FALSE(gm().gameEnded);
    EXPECT_TRUE(Active("Modes/Mode0/Walker"));
}

TEST_F(CharacterTriggerHandlerTest, TheOnFootChainStartsAtTheSecondCheckpoint) {
    LevelParams& l = level(1);
    GameObject* extra = Zone(Constants::tagCheckPoint, {0, 0, 300}, l.gameObject(), "CP2");
    extra->SetActive(false);
    l.checkPoints.push_back(extra);
    GameObject* cp1 = l.checkPoints[1].get();
    // Turns the level's existing second checkpoint into a zone the walker can enter: tag,
    // visibility, trigger box and place.
    cp1->tag = Constants::tagCheckPoint;
    cp1->SetActive(true);
    auto* box = cp1->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 4, 6};
    cp1->transform().SetPosition({0, 0, 200});
    MoveTo(walker, {0, 0, 200});
    Frames(1);
    EXPECT_FALSE(cp1->activeSelf());
    EXPECT_TRUE(extra->activeSelf());
    // Entering the checkpoint at index 1 hid it, showed index 2 and moved the index there, so the
    // chain on foot begins at 1 and not 0.
    EXPECT_EQ(handler().checkPointIndex, 2);
    MoveTo(walker, {0, 0, 300});  // the last: hidden and shown again
    Frames(1);
    EXPECT_TRUE(extra->activeSelf());
    // The index stays on the last entry; 3 would be past the end of the list.
    EXPECT_EQ(handler().checkPointIndex, 2);
}

TEST_F(CharacterTriggerHandlerTest, TheTransformationHandsOverToTheVehicleAfterTwoSeconds) {
    GameObject* pose = Find("Modes/Mode0/CarPose1");
    ASSERT_TRUE(pose->activeSelf());
    auto* arrow = Find("Modes/Mode0/Car0/Arrow")->GetComponent<ArrowPointing>();
    // Cleared so that the final check can pass only if the hand-over sets the target itself.
    arrow->target = nullptr;
    Zone(Constants::tagRobotTransformationPoint, {0, 0, 200});
    MoveTo(walker, {0, 0, 200});
    Frames(1);
    ASSERT_TRUE(Active("HUD/TransformationBtn"));
    // Entering the zone only brings up the button; the two seconds start with this call.
    handler().PlayerTransformationWork();
    // 98 frames, just short of the delay: the walker must still be in control.
    Frames(2 * kSecond - 2);
    EXPECT_TRUE(Active("Modes/Mode0/Walker"));
    EXPECT_FALSE(Active("Modes/Mode0/Car0"));
    // 98 + 2 = 100 frames, which is two seconds.
    Frames(2);
    EXPECT_FALSE(Active("Modes/Mode0/Walker"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_FALSE(pose->activeSelf());
    EXPECT_FALSE(Active("HUD/TransformationBtn"));
    EXPECT_EQ(level(1).playerType, SwitchControls::Type::vehicle);
    // The vehicle is guided to checkpoint 0, although the chain on foot starts at 1.
    EXPECT_EQ(arrow->target.get(), level(1).checkPoints[0].get());
}

TEST_F(CharacterTriggerHandlerTest, ATimeBonusOnFootHidesTheZone) {
    GameObject* bonus = Zone(Constants::tagTimeIncPoint, {0, 0, 200});
    const float before = timeController::time;
    MoveTo(walker, {0, 0, 200});
    Frames(2);
    EXPECT_FALSE(bonus->activeSelf());
    // The clock gains 150 and loses the two frames run since the reading, 0.04 seconds.
    EXPECT_NEAR(timeController::time, before + 150.f - 2 * 0.02f, 1e-3);
    // Another 1002 frames, a little over twenty seconds, after which the zone has come back by
    // itself.
    Frames(20 * kSecond + 2);
    EXPECT_TRUE(bonus->activeSelf());
}

}  // namespace
}  // namespace cd::test
