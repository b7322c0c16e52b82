// The zone reactions of the player's vehicle and walking character that a
// level needs to be played: the destination ends the level as won, and a
// transformation zone shows the transformation button while inside. Bodies
// move into tagged trigger zones through the physics world.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/core/GameFixture.h"

namespace cd::test {
namespace {

class MissionZoneTest : public GameFixture {
  protected:
    MissionZoneTest() : GameFixture(CITYDRIVE_GAME_FIXTURE) {}
    void SetUp() override {
        GameFixture::SetUp();
        RegisterPhysicsTypes();
    }
    // A kinematic box body on `actor`, so it meets trigger zones.
    static void GiveBody(GameObject* actor) {
        actor->AddComponent<Rigidbody>()->isKinematic = true;
        actor->AddComponent<BoxCollider>()->size = {2, 1.5f, 4};
    }
    // A trigger zone with `tag` at `position`.
    GameObject* Zone(const std::string& tag, const Vector3& position) {
        GameObject* z = world.CreateObject("Zone_" + tag);
        z->tag = tag;
        z->transform().SetPosition(position);
        auto* box = z->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 4, 6};
        return z;
    }
    void MoveTo(GameObject* actor, const Vector3& p) { actor->transform().SetPosition(p); }

    PhysicsWorld physics{world};
};

TEST_F(MissionZoneTest, DrivingIntoTheDestinationCompletesTheLevel) {
    Start(0, 0);
    GameObject* car = Find("Modes/Mode0/Car0");
    GiveBody(car);
    Zone(Constants::tagDestination, {0, 0, 200});
    Frames(10);
    EXPECT_FALSE(gm().gameEnded);
    MoveTo(car, {0, 0, 199});
    Frames(1);
    EXPECT_TRUE(gm().gameEnded);
    Frames(100);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(playerPrefz::getCash(), 200);
}

TEST_F(MissionZoneTest, OtherTagsAndTheWrongCaseDoNotComplete) {
    Start(0, 0);
    GameObject* car = Find("Modes/Mode0/Car0");
    GiveBody(car);
    Zone("tagdestination", {0, 0, 100});
    Zone(Constants::tagCheckPoint, {0, 0, 200});
    MoveTo(car, {0, 0, 100});
    Frames(2);
    MoveTo(car, {0, 0, 200});
    Frames(2);
    EXPECT_FALSE(gm().gameEnded);
}

TEST_F(MissionZoneTest, TransformationZoneShowsTheButtonWhileInside) {
    struct Case {
        int level;
        const char* actor;
    };
    for (const Case& c : {Case{0, "Modes/Mode0/Car0"}, Case{1, "Modes/Mode0/Walker"}}) {
        SCOPED_TRACE(c.actor);
        Start(0, c.level);
        GameObject* actor = Find(c.actor);
        GiveBody(actor);
        Zone(Constants::tagRobotTransformationPoint, {50, 0, 50});
        Frames(2);
        EXPECT_FALSE(Active("HUD/TransformationBtn"));
        MoveTo(actor, {50, 0, 50});
        Frames(1);
        EXPECT_TRUE(Active("HUD/TransformationBtn"));
        Frames(20);
        EXPECT_TRUE(Active("HUD/TransformationBtn"));
        MoveTo(actor, {50, 0, 90});
        Frames(1);
        EXPECT_FALSE(Active("HUD/TransformationBtn"));
    }
}

TEST_F(MissionZoneTest, WalkingIntoTheDestinationCompletesTheLevel) {
    Start(0, 1);
    GameObject* walker = Find("Modes/Mode0/Walker");
    GiveBody(walker);
    Zone(Constants::tagDestination, {-25, 0, 30});
    MoveTo(walker, {-25, 0, 30});
    Frames(1);
    EXPECT_TRUE(gm().gameEnded);
    Frames(100);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(playerPrefz::getCash(), 150);
}

}  // namespace
}  // namespace cd::test
