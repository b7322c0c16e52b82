// The player vehicle's zone reactions through the physics step: boarding
// after a continuous stay of about 3 s, delivery after a little over 1 s,
// the mode-1 tally, time bonuses, parking, the plane tip, obstacles, water
// and the checkpoint chain. Every frame is one 0.02 s physics step.
#include <gtest/gtest.h>

#include "menus/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CameraShake.h"
#include "platform/input/InputDevices.h"
#include "platform/ui/Text.h"
#include "state/FailReason.h"
#include "tests/missions/MissionFixture.h"

namespace cd::test {
namespace {

constexpr int kSecond = 50;  // frames

class VehicleTriggerHandlerTest : public MissionFixture {
  protected:
    VehicleTriggerHandler& handler(GameObject* v) {
        return *v->GetComponent<VehicleTriggerHandler>();
    }
    std::string PassengerText() { return Find("HUD/Passengers")->GetComponent<Text>()->text; }
};

// Mode 0, level 0: the car with a passenger handler of its own, a pickup
// zone, and the level's waiting and seated figures.
class PickupTest : public VehicleTriggerHandlerTest {
  protected:
    void SetUp() override {
        VehicleTriggerHandlerTest::SetUp();
        StartWith(0, 0, [this] {
            car = Find("Modes/Mode0/Car0");
            GiveBody(car);
            own = car->AddComponent<PassengersHandler>();
            ownStanding = Figure("OwnStanding", true);
            ownSeat = Figure("OwnSeat", false);
            own->standingPassengers = {ownStanding};
            own->sittingPassengers = {ownSeat};
            levelStanding = Figure("LevelStanding", true);
            levelSeat = Figure("LevelSeat", false);
            level(0).standingPassengers = {levelStanding};
            level(0).sittingPassengers = {levelSeat};
            pickup = Zone(Constants::tagPassengersPoint, {0, 0, 200});
            dropOff = Zone(Constants::tagPassengersDestinationPoint, {100, 0, 200});
        });
        Frames(2);
    }
    GameObject* car = nullptr;
    PassengersHandler* own = nullptr;
    GameObject *ownStanding = nullptr, *ownSeat = nullptr;
    GameObject *levelStanding = nullptr, *levelSeat = nullptr;
    GameObject *pickup = nullptr, *dropOff = nullptr;
};

TEST_F(PickupTest, AContinuousStayBoardsOnePassengerAfterAboutThreeSeconds) {
    MoveTo(car, {0, 0, 200});
    const int boarded = FramesUntil([] { return Constants::passengerCount > 0; }, 10 * kSecond);
    EXPECT_GE(boarded, 3 * kSecond - 2);
    EXPECT_LE(boarded, 3 * kSecond + 3);
    EXPECT_EQ(Constants::passengerCount, 1);
    EXPECT_FALSE(handler(car).passengerFlag);
    EXPECT_EQ(PassengerText(), "1/5");
    // In the mode with levels the level's figures change, not the handler's.
    EXPECT_FALSE(levelStanding->activeSelf());
    EXPECT_TRUE(levelSeat->activeSelf());
    EXPECT_TRUE(ownStanding->activeSelf());
    EXPECT_FALSE(ownSeat->activeSelf());
    // Staying on boards nobody else.
    Frames(10 * kSecond);
    EXPECT_EQ(Constants::passengerCount, 1);
    // Leaving and coming back once the visit's waits are over is a new
    // visit with a new 3-s stay.
    MoveTo(car, {0, 0, 400});
    Frames(3 * kSecond + 5);
    MoveTo(car, {0, 0, 200});
    Frames(2 * kSecond);
    EXPECT_EQ(Constants::passengerCount, 1);
    Frames(kSecond + 5);
    EXPECT_EQ(Constants::passengerCount, 2);
}

TEST_F(PickupTest, DrivingThroughBoardsNobody) {
    for (int stay : {1, kSecond, 2 * kSecond, 3 * kSecond - 10}) {
        SCOPED_TRACE(stay);
        MoveTo(car, {0, 0, 200});
        Frames(stay);
        MoveTo(car, {0, 0, 400});
        Frames(5 * kSecond);
        EXPECT_EQ(Constants::passengerCount, 0);
        EXPECT_FALSE(handler(car).passengerFlag);
        EXPECT_TRUE(levelStanding->activeSelf());
        EXPECT_FALSE(levelSeat->activeSelf());
    }
}

// The waits of a pickup visit run on for 3 s after the car left; the
// drop-off's ticks on the shared counter must not board anybody.
TEST_F(PickupTest, ADropOffReachedRightAfterAPickupBoardsNobody) {
    MoveTo(car, {0, 0, 200});
    Frames(3 * kSecond - 20);
    MoveTo(car, {100, 0, 200});
    Frames(6 * kSecond);
    EXPECT_EQ(Constants::passengerCount, 0);
    EXPECT_TRUE(levelStanding->activeSelf());
    EXPECT_FALSE(levelSeat->activeSelf());
}

TEST_F(PickupTest, PausedTheStayDoesNotCount) {
    MoveTo(car, {0, 0, 200});
    Frames(kSecond);
    Time::timeScale = 0;
    Frames(10 * kSecond);
    EXPECT_EQ(Constants::passengerCount, 0);
    Time::timeScale = 1;
    const int more = FramesUntil([] { return Constants::passengerCount > 0; }, 5 * kSecond);
    EXPECT_GE(more, 2 * kSecond - 3);
    EXPECT_LE(more, 2 * kSecond + 3);
}

// Mode 1: the taxi's own waiting spots and drop-off zones.
class PassengerRunTest : public VehicleTriggerHandlerTest {
  protected:
    void SetUp() override {
        VehicleTriggerHandlerTest::SetUp();
        StartWith(1, 0, [this] {
            taxi = Find("Modes/Mode1/Taxi");
            GiveBody(taxi);
            passengers = taxi->GetComponent<PassengersHandler>();
            passengers->standingPassengers.clear();
            passengers->passengersDestination.clear();
            for (int i = 0; i < 3; ++i) {
                GameObject* p = Zone(Constants::tagPassengersPoint, {i * 100.f, 0, 300}, nullptr,
                                     "Pickup" + std::to_string(i));
                p->SetActive(false);
                passengers->standingPassengers.push_back(p);
                GameObject* d = Zone(Constants::tagPassengersDestinationPoint, {i * 100.f, 0, 600},
                                     nullptr, "DropOff" + std::to_string(i));
                d->SetActive(false);
                passengers->passengersDestination.push_back(d);
            }
            seat = Figure("Rider", false, taxi);
            passengers->sittingPassengers = {seat};
        });
        Frames(2);
    }
    GameObject* Waiting() { return passengers->standingPassengers[passengers->index].get(); }
    GameObject* DropOff() { return passengers->passengersDestination[passengers->index].get(); }
    // Boards the passenger now waiting: a 3.2-s stay in its zone.
    void Board() {
        MoveTo(taxi, Waiting()->transform().position());
        Frames(3 * kSecond + 10);
        ASSERT_TRUE(seat->activeSelf());
    }
    GameObject* taxi = nullptr;
    PassengersHandler* passengers = nullptr;
    GameObject* seat = nullptr;
};

TEST_F(PassengerRunTest, BoardingShowsTheRiderAndTheDropOffButDoesNotCount) {
    GameObject* waiting = Waiting();
    ASSERT_TRUE(waiting->activeSelf());
    Board();
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_TRUE(DropOff()->activeSelf());
    EXPECT_EQ(Constants::passengerCount, 0);
}

TEST_F(PassengerRunTest, TheDropOffCountsOnEntryAndDeliversAfterAboutOneSecond) {
    Board();
    const int spot = passengers->index;
    GameObject* dropOff = DropOff();
    const std::string before = PassengerText();
    MoveTo(taxi, dropOff->transform().position());
    Frames(1);
    EXPECT_EQ(Constants::passengerCount, 1);  // at once, on entry
    EXPECT_EQ(PassengerText(), before);       // the HUD waits for the drop-off
    const float timeBefore = timeController::time;
    const int delivered = FramesUntil([&] { return !seat->activeSelf(); }, 3 * kSecond);
    EXPECT_GT(delivered, kSecond);
    EXPECT_LE(delivered, kSecond + 8);
    EXPECT_FALSE(dropOff->activeSelf());
    EXPECT_EQ(playerPrefz::getCash(), 50);
    EXPECT_EQ(PassengerText(), "1");
    // The next passenger waits; the spot is never the last one of the list.
    EXPECT_LT(passengers->index, 2);
    EXPECT_TRUE(Waiting()->activeSelf());
    // One bonus of 150 s over the whole stay (time counts down meanwhile).
    Frames(3 * kSecond);
    EXPECT_NEAR(timeController::time, timeBefore + 150.f - (delivered + 3 * kSecond) * 0.02f,
                0.05f);
    EXPECT_EQ(playerPrefz::getCash(), 50);
    (void)spot;
}

TEST_F(PassengerRunTest, TwoEntriesDuringOneRideCountTwice) {
    Board();
    GameObject* dropOff = DropOff();
    MoveTo(taxi, dropOff->transform().position());
    Frames(3);
    MoveTo(taxi, {0, 0, -300});
    Frames(3);
    MoveTo(taxi, dropOff->transform().position());
    Frames(1);
    EXPECT_EQ(Constants::passengerCount, 2);
}

TEST_F(PassengerRunTest, AStayAtTheDropOffAfterABoardingBoardsNoUncollectedPassenger) {
    Board();
    // Leave the pickup zone the moment the passenger is in, straight to the
    // drop-off: the pickup waits started during the stay are still running.
    MoveTo(taxi, DropOff()->transform().position());
    Frames(kSecond + 10);
    ASSERT_FALSE(seat->activeSelf());  // delivered
    GameObject* next = Waiting();
    Frames(4 * kSecond);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(seat->activeSelf());
    EXPECT_FALSE(DropOff()->activeSelf());
}

TEST_F(PassengerRunTest, EveryDeliveryPaysFiftyOnce) {
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Board();
        MoveTo(taxi, DropOff()->transform().position());
        Frames(3 * kSecond);
        EXPECT_EQ(playerPrefz::getCash(), 50 * run);
        MoveTo(taxi, {0, 0, -300});
        Frames(2);
    }
}

class ZoneTest : public VehicleTriggerHandlerTest {
  protected:
    void StartLevel(
        int lvl, const std::function<void()>& more = [] {}) {
        StartWith(0, lvl, [&] {
            car = Find("Modes/Mode0/Car0");
            GiveBody(car);
            more();
        });
        Frames(2);
    }
    GameObject* car = nullptr;
};

TEST_F(ZoneTest, ATimeBonusVanishesForTwentySecondsOfGameTime) {
    StartLevel(0);
    GameObject* bonus = Zone(Constants::tagTimeIncPoint, {0, 0, 200});
    const float before = timeController::time;
    MoveTo(car, {0, 0, 200});
    Frames(2);
    EXPECT_FALSE(bonus->activeSelf());
    EXPECT_NEAR(timeController::time, before + 150.f - 2 * 0.02f, 1e-3);
    MoveTo(car, {0, 0, 400});
    Frames(5 * kSecond);
    Time::timeScale = 0;  // paused: the 20 s stand still
    Frames(30 * kSecond);
    EXPECT_FALSE(bonus->activeSelf());
    Time::timeScale = 1;
    Frames(15 * kSecond - 10);
    EXPECT_FALSE(bonus->activeSelf());
    Frames(12);
    EXPECT_TRUE(bonus->activeSelf());
}

TEST_F(ZoneTest, ATimeBonusWithTheFullTimeLeftGrantsNothingAndStays) {
    StartLevel(0);
    GameObject* first = Zone(Constants::tagTimeIncPoint, {0, 0, 200});
    GameObject* second = Zone(Constants::tagTimeIncPoint, {0, 0, 300});
    MoveTo(car, {0, 0, 200});
    Frames(2);
    ASSERT_FALSE(first->activeSelf());
    ASSERT_GE(timeController::timeI, 120);  // above the level's 120 s now
    const float before = timeController::time;
    MoveTo(car, {0, 0, 300});
    Frames(2);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_NEAR(timeController::time, before - 2 * 0.02f, 1e-3);
}

TEST_F(ZoneTest, AnOrdinaryParkingNeedsOneAndAHalfSecondsInside) {
    StartLevel(0);
    GameObject* bay = Zone(Constants::tagParking, {0, 0, 200});
    (void)bay;
    // One second inside, then out: the attempt fails.
    MoveTo(car, {0, 0, 200});
    Frames(kSecond);
    EXPECT_TRUE(handler(car).parkingFlag);
    MoveTo(car, {0, 0, 400});
    Frames(3 * kSecond);
    EXPECT_FALSE(handler(car).parkingFlag);
    EXPECT_FALSE(gm().gameEnded);
    // Back in: a new 1.5-s attempt completes the level.
    MoveTo(car, {0, 0, 200});
    const int parked = FramesUntil([this] { return gm().gameEnded; }, 5 * kSecond);
    EXPECT_GE(parked, 75);
    EXPECT_LE(parked, 78);
    Frames(3 * kSecond);
    EXPECT_TRUE(Active("HUD/Complete"));
}

TEST_F(ZoneTest, EachEntryIntoABayOfTheCarChainIsOneStage) {
    StartLevel(5);
    ASSERT_TRUE(LevelParams::Morecars_st);
    GameObject* bay = Zone(Constants::tagParking, {0, 0, 200});
    (void)bay;
    MoveTo(car, {0, 0, 200});
    Frames(3);
    EXPECT_TRUE(DevLog::Contains("WaitforParking"));
    EXPECT_FALSE(handler(car).parkingFlag);
    MoveTo(car, {0, 0, 400});  // gone again at once: the stage still counts
    Frames(kSecond + 30);
    EXPECT_EQ(LevelParams::ParkingCheck, 1);
    EXPECT_TRUE(DevLog::Contains("PARKING check: 1"));
    Frames(5 * kSecond);
    EXPECT_EQ(LevelParams::ParkingCheck, 1);
    EXPECT_FALSE(gm().gameEnded);
}

TEST_F(ZoneTest, ThePlaneTipShowsBetweenFiveHundredAndAThousandUnits) {
    StartLevel(0);
    GameObject* tip = Find("HUD/PlaneTip");
    const Vector3 first = level(0).checkPoints[0]->transform().position();
    struct Step {
        float distance;
        bool shown;
    };
    // Other types never touch it.
    MoveTo(car, first + Vector3(750, 0, 0));
    Frames(2);
    EXPECT_FALSE(tip->activeSelf());
    handler(car).type = SwitchControls::Type::plane;
    for (Step s : {Step{1500, false}, Step{750, true}, Step{1500, true}, Step{400, false},
                   Step{1500, false}, Step{500, false}, Step{999, true}, Step{500, true}}) {
        SCOPED_TRACE(s.distance);
        MoveTo(car, first + Vector3(0, 0, s.distance));
        Frames(1);
        EXPECT_EQ(tip->activeSelf(), s.shown);
    }
}

TEST_F(ZoneTest, AnObstacleFailsTheLevelAndAnUntaggedBodyDoesNot) {
    StartLevel(0);
    auto Block = [this](const std::string& tag, const Vector3& p) {
        GameObject* b = world.CreateObject("Block_" + tag);
        b->tag = tag;
        b->transform().SetPosition(p);
        auto* body = b->AddComponent<Rigidbody>();
        body->mass = 50;
        body->useGravity = false;
        b->AddComponent<BoxCollider>()->size = {3, 3, 3};
        return b;
    };
    Block("Untagged", {0, 0, 200});
    Block(Constants::tagObstacle, {0, 0, 400});
    const int vibrations = InputDevices::VibrationCount();
    MoveTo(car, {0, 0, 200});
    Frames(10);
    EXPECT_FALSE(gm().gameEnded);
    EXPECT_EQ(InputDevices::VibrationCount(), vibrations);
    MoveTo(car, {0, 0, 400});
    Frames(3);
    EXPECT_TRUE(gm().gameEnded);
    EXPECT_EQ(InputDevices::VibrationCount(), vibrations + 1);
    Frames(kSecond + 5);
    EXPECT_TRUE(Active("HUD/Fail"));
}

// Pushes its body forward every physics step, as a held throttle does.
struct Throttle : Component {
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody>()) rb->AddForce({0, 0, 15}, ForceMode::Acceleration);
    }
};

TEST_F(ZoneTest, ARoadblockStopsTheVehicleDeadShakesTheViewAndPlaysTheHitSound) {
    StartWith(0, 0, [&] {
        car = Find("Modes/Mode0/Car0");
        auto* rb = car->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 1200;
        car->AddComponent<BoxCollider>()->size = {2, 1.5f, 4};
    });
    Constants::SetSound(1);
    GameObject* sound = world.CreateObject("Sound");
    auto* effects = sound->AddComponent<AudioSource>();
    sound->AddComponent<SoundController>()->hitSound.name = "Hit";
    Frames(2);
    CameraShake::Stop();
    // A roadblock bar 0.8 deep across the road; the car comes at 25 m/s with
    // the throttle held.
    GameObject* block = world.CreateObject("Roadblock");
    block->tag = Constants::tagObstacle;
    block->transform().SetPosition({0, 0, 400});
    block->AddComponent<BoxCollider>()->size = {6, 3, 0.8f};
    MoveTo(car, {0, 0, 380});
    Frames(1);  // placed (a move clears the body's speed)
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 25});
    car->AddComponent<Throttle>();
    ASSERT_GT(FramesUntil([&] { return gm().gameEnded; }, kSecond), 0);
    EXPECT_TRUE(CameraShake::Active());
    EXPECT_EQ(effects->clip.name, "Hit");
    EXPECT_EQ(FailReason::cause, FailCause::obstacle);
    const float touch = 400 - 0.4f - 2;  // the car's nose on the bar's face
    const float stopped = car->transform().position().z;
    float furthest = stopped;
    for (int i = 0; i < kSecond / 2; ++i) {
        Frames(1);
        furthest = std::max(furthest, car->transform().position().z);
    }
    EXPECT_LT(furthest, touch + 0.1f) << "not into the bar";
    EXPECT_GT(stopped, touch - 2.5f) << "where it struck";
    EXPECT_LT(furthest - stopped, 0.1f) << "stopped dead, throttle or not";
    Frames(kSecond);
    EXPECT_TRUE(Active("HUD/Fail"));
    EXPECT_FALSE(CameraShake::Active()) << "a brief jolt";
    world.Destroy(sound);  // it outlives scene loads; it goes with the test
    Frames(1);
}

TEST_F(ZoneTest, WaterFailsTheLevel) {
    StartLevel(0);
    Zone("Water", {0, 0, 200});
    Zone("water", {0, 0, 300});
    MoveTo(car, {0, 0, 300});
    Frames(3);
    EXPECT_FALSE(gm().gameEnded);
    MoveTo(car, {0, 0, 200});
    Frames(1);
    EXPECT_TRUE(gm().gameEnded);
    Frames(kSecond + 5);
    EXPECT_TRUE(Active("HUD/Fail"));
}

TEST_F(ZoneTest, TheChainAdvancesOneCheckpointPerEntryAndStaysOnTheLast) {
    StartLevel(0);
    GameObject* cp0 = level(0).checkPoints[0].get();
    GameObject* cp1 = level(0).checkPoints[1].get();
    for (GameObject* cp : {cp0, cp1}) {
        cp->tag = Constants::tagCheckPoint;
        auto* box = cp->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 4, 6};
    }
    cp0->transform().SetPosition({0, 0, 200});
    cp1->transform().SetPosition({0, 0, 300});
    auto* arrow = Find("Modes/Mode0/Car0/Arrow")->GetComponent<ArrowPointing>();
    EXPECT_EQ(arrow->target.get(), cp0);
    MoveTo(car, {0, 0, 200});
    Frames(2);
    EXPECT_FALSE(cp0->activeSelf());
    EXPECT_TRUE(cp1->activeSelf());
    EXPECT_EQ(handler(car).checkPointIndex, 1);
    EXPECT_EQ(arrow->target.get(), cp1);
    // The arrow's forward axis points at the new checkpoint.
    const Vector3 to = glm::normalize(cp1->transform().position() - arrow->transform().position());
    EXPECT_GT(glm::dot(arrow->transform().forward(), to), 0.999f);
    // The last one is hidden and shown again at once; nothing runs past it.
    MoveTo(car, {0, 0, 300});
    Frames(2);
    EXPECT_TRUE(cp1->activeSelf());
    EXPECT_EQ(handler(car).checkPointIndex, 1);
    EXPECT_EQ(arrow->target.get(), cp1);
}

TEST_F(ZoneTest, TheBoardingPointHandsControlToTheVehicle) {
    StartLevel(1);  // on foot, with the car waiting
    Find("Modes/Mode0/Car0")->SetActive(true);
    Zone(Constants::tagCharacterPoint, {0, 0, 200});
    Activations().clear();
    MoveTo(car, {0, 0, 200});
    Frames(1);
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_FALSE(Active("HUD/TpcControls"));
    EXPECT_FALSE(Active("Modes/Mode0/Walker"));
}

}  // namespace
}  // namespace cd::test
