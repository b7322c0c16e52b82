// Cameras: the helicopter follow camera's exact lerp and slerp per physics
// step, the chase camera behind its car, and the bike/plane follow camera.
#include "VehicleFixture.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/FollowTargetCamera.h"

namespace cd::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// A quaternion and its negative are the same rotation, so only the size of the dot product counts:
// -1 passes just as 1 does. For unit quaternions it is the cosine of half the angle between them,
// so an eps of 1e-5 allows about half a degree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, eps);
}

// One run of the follow test. Each force is multiplied by the 0.02 s physics step to get the share
// of the way covered in that step: 5 gives 0.1, 60 gives 1.2.
struct FollowCase {
    const char* name;
    float positionForce, rotationForce;
    int frames;
    float frameDt;  // 0.02 = one physics step a frame
};

class FollowTarget : public VehicleFixture, public ::testing::WithParamInterface<FollowCase> {};

// Replays the camera's rule by hand for each physics step and compares.
TEST_P(FollowTarget, MovesByTheLerpAndSlerpFactorsOfEachStep) {
    const FollowCase& fc = GetParam();
    GameObject* heli = world.CreateObject("Helicop");
    heli->transform().SetPositionAndRotation({10, 20, 30}, math::Euler({10, 60, 5}));
    GameObject* camObj = world.CreateObject("Helicam");
    camObj->transform().SetPositionAndRotation({0, 5, 0}, math::Euler({0, -40, 0}));
    auto* cam = camObj->AddComponent<FollowTargetCamera>();
    cam->Target = heli;
    cam->PositionFolowForce = fc.positionForce;
    cam->RotationFolowForce = fc.rotationForce;

    // The start pose is read before the first frame, because the replay must begin where the
    // camera does.
    Vector3 pos = camObj->transform().position();
    Quaternion rot = camObj->transform().rotation();
    // The helicopter never moves in this test, so its direction is worked out once, outside the
    // loop.
    const Vector3 dir = glm::normalize(heli->transform().rotation() * Vector3(0, 0, 1));
    // Rounding matters here: 0.06 / 0.02 may come out a hair under 3 in floating point, and a
    // plain cast would then give 2 steps.
    const int stepsPerFrame = static_cast<int>(std::lround(fc.frameDt / 0.02f));
    for (int f = 0; f < fc.frames; ++f) {
        world.Frame(fc.frameDt);
        for (int s = 0; s < stepsPerFrame; ++s) {
            // The position factor is clamped, so 60 x 0.02 = 1.2 becomes 1 and lands on the target
            // instead of overshooting. The rotation factor goes into math::Slerp as it is, 1.6 for
            // a force of 80.
            pos = pos +
                  (heli->transform().position() - pos) * math::Clamp01(fc.positionForce * 0.02f);
            rot = math::Slerp(rot, math::LookRotation(dir), fc.rotationForce * 0.02f);
        }
        // The comparison comes once per frame, after all its steps. With 0.06 s frames a camera
        // that moved once per frame instead of once per step would fail here.
        ExpectNear(camObj->transform().position(), pos, 1e-4f);
        ExpectSameRotation(camObj->transform().rotation(), rot, 1e-5f);
    }
}

// The last argument turns the case name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, FollowTarget,
                         ::testing::Values(FollowCase{"Defaults", 5, 5, 10, 0.02f},
                                           FollowCase{"ThreeStepsAFrame", 5, 5, 4, 0.06f},
                                           FollowCase{"FactorAboveOneSnaps", 60, 80, 2, 0.02f},
                                           FollowCase{"NoForceStaysPut", 0, 0, 3, 0.02f},
                                           FollowCase{"PositionOnly", 5, 0, 5, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, FollowTargetCameraFirstStepMatchesTheRuleExactly) {
    GameObject* heli = world.CreateObject("Helicop");
    heli->transform().SetPositionAndRotation({10, 0, 0}, math::Euler({0, 90, 0}));
    GameObject* camObj = world.CreateObject("Helicam");
    auto* cam = camObj->AddComponent<FollowTargetCamera>();
    cam->Target = heli;
    world.Frame(0.02f);
    // Factor 5 x 0.02 = 0.1 of the way, for position and rotation.
    ExpectNear(camObj->transform().position(), {1, 0, 0});
    ExpectSameRotation(camObj->transform().rotation(),
                       math::Slerp(Quaternion(1, 0, 0, 0), math::Euler({0, 90, 0}), 0.1f));
    // The camera starts without rotation, so a tenth of the way to 90 degrees is 9.
    EXPECT_NEAR(math::EulerAngles(camObj->transform().rotation()).y, 9.f, 1e-3f);
    // Paused game time: no physics step, no movement.
    Time::timeScale = 0;
    world.Frame(0.02f);
    ExpectNear(camObj->transform().position(), {1, 0, 0});
    // Without a target it holds still.
    Time::timeScale = 1;
    // Time runs again at this point, so a physics step does take place and only the missing target
    // can keep the camera where it is.
    cam->Target = nullptr;
    world.Frame(0.02f);
    ExpectNear(camObj->transform().position(), {1, 0, 0});
}

TEST_F(VehicleFixture, ChaseCameraSitsBehindAndAboveItsCarAndTellsWhichCar) {
    Ground();
    // A heading of 90 degrees faces +x, so a camera behind the car has the smaller x.
    CarController* car = MakeCar("Car", {0, 0.5f, 0}, 90);
    GameObject* camObj = world.CreateObject("CarCamera");
    auto* cam = camObj->AddComponent<ChaseCamera>();
    EXPECT_EQ(cam->playerCar(), nullptr);
    cam->SetTarget(car->gameObject());
    EXPECT_EQ(cam->playerCar(), car);
    Seconds(1);
    Controls(1, 0, 0);
    Seconds(5);
    // The handbrake brings the car to rest first; behind a moving car the damped camera would
    // trail and the distance would not match its setting.
    Controls(0, 0, 0, 1);
    Seconds(3);  // let the damping settle
    const Vector3 carPos = car->transform().position();
    const Vector3 camPos = camObj->transform().position();
    // Distance and height are compared with the camera's own fields, so new default values do not
    // break the test. The distance is measured in the ground plane and the height separately.
    EXPECT_NEAR(FlatDistance(camPos, carPos), cam->distance, 0.3f);
    EXPECT_NEAR(camPos.y - carPos.y, cam->height, 0.1f);
    EXPECT_LT(camPos.x, carPos.x) << "behind a car heading +x";
    // Runs from the camera to the point it should look at, lookAtHeight above the car. The view
    // direction may be off by less than one degree.
    const Vector3 toLook = carPos + Vector3(0, cam->lookAtHeight, 0) - camPos;
    EXPECT_LT(math::Angle(camObj->transform().forward(), toLook), 1.f);
}

TEST_F(VehicleFixture, FollowCameraKeepsItsOffsetInTheTargetsFrame) {
    GameObject* bike = world.CreateObject("Bike");
    bike->transform().SetPositionAndRotation({5, 1, 5}, math::Euler({0, 180, 0}));
    GameObject* camObj = world.CreateObject("BikeCamera");
    auto* cam = camObj->AddComponent<FollowCamera>();
    // No step runs before the next check, so SetTarget itself has to place the camera. From the
    // bike at {5, 1, 5} the offset is 3 up and 8 behind.
    cam->SetTarget(bike);
    // Heading 180: "behind" (-z local) is +z in the world.
    ExpectNear(camObj->transform().position(), {5, 4, 13}, 1e-4f);
    bike->transform().SetPosition({5, 1, -20});
    // 200 steps are 4 seconds, time for the camera to catch up with a jump of 25 units. It should
    // end 8 behind the new place, at z -20 + 8 = -12, with a wider tolerance for what is left of
    // the approach.
    Steps(200);
    ExpectNear(camObj->transform().position(), {5, 4, -12}, 1e-2f);
}

}  // namespace
}  // namespace cd::test
