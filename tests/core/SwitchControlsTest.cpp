// The control schemes: the exact activation order of Enable, Disable and
// DisableAllControls per kind of actor, what they leave alone, and the look
// camera reset after walking control is enabled.
#include <gtest/gtest.h>

#include "actors/SmoothMouseLook.h"
#include "tests/core/GameFixture.h"

namespace cd::test {
namespace {

using Type = SwitchControls::Type;
using Strings = std::vector<std::string>;

// Drives the control schemes of a started level and compares the recorded activations, or the
// active flags, with what the calls should have switched. Most tests begin with Quiet, so that the
// record holds only entries made by the calls under test. The record keeps growing until it is
// cleared, which is why tests with several phases clear it between them. Delayed effects are
// reached by running frames of 0.02 s.
class SwitchControlsTest : public GameFixture {
  protected:
    // A started game of `level` with every scheme off and the record cleared.
    void Quiet(int level) {
        Start(0, level);
        controls().DisableAllControls();
        // The clear has to come last, because DisableAllControls writes "off" entries of its own
        // that would precede the ones a test compares.
        Activations().clear();
    }
    void EnableAll() {
        // Schemes are not exclusive, so all five can be on together. The "on" entries are dropped
        // afterwards, leaving the record to whatever the test does next.
        for (Type t : {Type::character, Type::vehicle, Type::bike, Type::plane, Type::helicopter})
            controls().Enable(t);
        Activations().clear();
    }
};

// One row of the order test. The level belongs to the row because the character scheme needs a
// level with a walker: level 0 has none, so that row uses level 1.
struct OrderCase {
    Type type;
    int level;
    Strings enableOrder;
    Strings disableOrder;
};

TEST_F(SwitchControlsTest, EachSchemeSwitchesCameraActorAndControlsInItsOwnOrder) {
    // Switching off does not mirror switching on. The helicopter's canvas comes on first but goes
    // off last, while the character scheme puts the actor before the camera both ways. Comparing
    // whole vectors checks the order as well as the content.
    const OrderCase cases[] = {
        {Type::character,
         1,
         {"Walker on", "TPCCamera on", "TpcControls on"},
         {"Walker off", "TPCCamera off", "TpcControls off"}},
        {Type::vehicle,
         0,
         {"CarCamera on", "Car0 on", "CarCanvas on"},
         {"CarCamera off", "Car0 off", "CarCanvas off"}},
        {Type::bike,
         0,
         {"BikeCamera on", "Car0 on", "BikeControls on"},
         {"BikeCamera off", "Car0 off", "BikeControls off"}},
        {Type::plane,
         0,
         {"AirCraftCamera on", "Plane on", "AirCraftCanvas on"},
         {"AirCraftCamera off", "Plane off", "AirCraftCanvas off"}},
        {Type::helicopter,
         2,
         {"HelicopterCanvas on", "HelicopterCam on", "Helicopter on"},
         {"HelicopterCam off", "Helicopter off", "HelicopterCanvas off"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Quiet(c.level);
        controls().Enable(c.type);
        EXPECT_EQ(Activations(), c.enableOrder);
        Activations().clear();
        controls().Disable(c.type);
        EXPECT_EQ(Activations(), c.disableOrder);
    }
}

TEST_F(SwitchControlsTest, DisableAllGoesBikeCharacterVehiclePlaneHelicopter) {
    Quiet(1);
    EnableAll();
    controls().DisableAllControls();
    // Car0 belongs to both the bike and the vehicle scheme but is listed once. The bike scheme has
    // already switched it off, and the record holds changes rather than calls, so the vehicle
    // scheme adds two entries: 3 + 3 + 2 + 3 + 3 = 14.
    EXPECT_EQ(Activations(),
              (Strings{"BikeCamera off", "Car0 off", "BikeControls off", "Walker off",
                       "TPCCamera off", "TpcControls off", "CarCamera off", "CarCanvas off",
                       "AirCraftCamera off", "Plane off", "AirCraftCanvas off", "HelicopterCam off",
                       "Helicopter off", "HelicopterCanvas off"}));
}

TEST_F(SwitchControlsTest, DisableAllSkipsTheCharacterSchemeOfALevelWithoutOne) {
    Quiet(0);
    EnableAll();  // level 0 has no character: only the camera and controls come on
    // Switched on by hand, so that a disable reaching for the walker in this level would be
    // noticed.
    Find("Modes/Mode0/Walker")->SetActive(true);
    Activations().clear();
    controls().DisableAllControls();
    EXPECT_TRUE(Active("Cameras/TPCCamera"));
    EXPECT_TRUE(Active("HUD/TpcControls"));
    EXPECT_TRUE(Active("Modes/Mode0/Walker"));
    for (const char* hidden : {"Cameras/CarCamera", "Modes/Mode0/Car0", "Plane", "Helicopter",
                               "HUD/HelicopterCanvas", "HUD/BikeControls"})
        EXPECT_FALSE(Active(hidden)) << hidden;
}

TEST_F(SwitchControlsTest, TheCarSchemePointsTheChaseCameraAtTheVehicle) {
    Quiet(0);
    auto* chase = Find("Cameras/CarCamera")->GetComponent<ChaseCamera>();
    // Cleared so that a target left over from the level start cannot pass for one set by Enable.
    chase->target = nullptr;
    controls().Enable(Type::vehicle);
    EXPECT_EQ(chase->target.get(), Find("Modes/Mode0/Car0"));
}

TEST_F(SwitchControlsTest, EnablingTheVehicleLeavesTheCharacterSchemeOn) {
    Quiet(1);
    controls().Enable(Type::character);
    // Enable does not switch other schemes off, so a caller changing from walking to driving has
    // to disable the old scheme itself.
    controls().Enable(Type::vehicle);
    EXPECT_TRUE(Active("Modes/Mode0/Walker"));
    EXPECT_TRUE(Active("Cameras/TPCCamera"));
    EXPECT_TRUE(Active("HUD/TpcControls"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));
}

TEST_F(SwitchControlsTest, ValuesOutsideTheTypesChangeNothing) {
    Start(0, 0);
    Activations().clear();
    for (int v : {7, -1, 5}) {
        controls().Enable(static_cast<Type>(v));
        controls().Disable(static_cast<Type>(v));
    }
    // Ten frames leave room for delayed effects too; the camera reset after walking control, for
    // one, comes five frames after its call.
    Frames(10);
    EXPECT_TRUE(Activations().empty());
    // Through the registry, as a button or script would call it.
    const TypeInfo* t = TypeRegistry::Get().Find("SwitchControls");
    ScriptValue ret;
    std::string err;
    // The invoke must succeed even for 7: a value outside the types is ignored, not reported as an
    // error.
    ASSERT_TRUE(t->FindMethod("Enable")->invoke(&controls(), {ScriptValue(7)}, ret, err)) << err;
    EXPECT_TRUE(Activations().empty());
}

TEST_F(SwitchControlsTest, WalkingControlReBasesTheLookCameraATenthOfASecondLater) {
    Quiet(1);
    GameObject* walker = Find("Modes/Mode0/Walker");
    auto* look = Find("Cameras/TPCCamera/Pivot")->GetComponent<SmoothMouseLook>();
    auto yaw = [&] { return math::EulerAngles(look->originalRotation).y; };
    controls().Enable(Type::character);
    // A tenth of a second is five frames of 0.02 s. After four (0.08 s) the base rotation is still
    // the old one, and the fifth brings the change.
    Frames(4);
    EXPECT_NEAR(yaw(), 0.f, 1e-3);
    Frames(1);
    EXPECT_NEAR(yaw(), 45.f, 1e-3);  // the walker's start pose
    // Again while the scheme is already on.
    walker->transform().SetEulerAngles({0, 120, 0});
    // A repeated Enable starts a new wait. The base stays at 45 for four more frames and takes the
    // walker's new 120 on the fifth.
    controls().Enable(Type::character);
    Frames(4);
    EXPECT_NEAR(yaw(), 45.f, 1e-3);
    Frames(1);
    EXPECT_NEAR(yaw(), 120.f, 1e-3);
}

}  // namespace
}  // namespace cd::test
