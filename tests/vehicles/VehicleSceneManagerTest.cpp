// The vehicle scene manager hands control to one car at a time and points
// the chase camera at it; minimap markers hide.
#include "VehicleFixture.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/MinimapMarker.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace cd::test {
namespace {

// Adds nothing to the fixture but a suite name; googletest builds a new one for each test, so no
// car or manager is carried over in `world`.
class Manager : public VehicleFixture {};

TEST_F(Manager, RegisteringAPlayerCarGivesItControlAndTheCamera) {
    Ground();
    GameObject* level = world.CreateObject("Level");
    CarController* a = MakeCar("CarA", {0, 0.5f, 0});
    CarController* b = MakeCar("CarB", {10, 0.5f, 0});
    CarController* c = MakeCar("CarC", {20, 0.5f, 0}, 0, level);
    level->SetActive(false);  // a car of a level not shown yet
    auto* cam = world.CreateObject("CarCamera")->AddComponent<ChaseCamera>();
    auto* mgr = world.CreateObject("VehicleManager")->AddComponent<VehicleSceneManager>();
    EXPECT_EQ(VehicleSceneManager::instance, mgr);

    mgr->RegisterPlayerVehicle(b);
    // Checked with no frame in between, so the handover has to happen inside the call.
    EXPECT_FALSE(a->canControl);
    EXPECT_TRUE(b->canControl);
    EXPECT_FALSE(c->canControl) << "inactive cars lose control too";
    EXPECT_EQ(mgr->playerVehicle(), b);
    EXPECT_EQ(cam->playerCar(), b);

    // Lets the cars drop from 0.5 m and settle, so that the start positions don't include the
    // landing.
    Seconds(1);
    const Vector3 aStart = a->transform().position(), bStart = b->transform().position();
    // The overrides are shared by all the cars; only `canControl` decides that B drives off while
    // A stays within 5 cm.
    Controls(1, 0, 0);
    Seconds(2);
    EXPECT_LT(FlatDistance(a->transform().position(), aStart), 0.05f);
    EXPECT_GT(FlatDistance(b->transform().position(), bStart), 5.f);

    // Through the registry, as a scene binding or script would call it.
    const TypeInfo* t = TypeRegistry::Get().Find("VehicleSceneManager");
    ASSERT_TRUE(t);
    const MethodInfo* m = t->FindMethod("RegisterPlayerVehicle");
    ASSERT_TRUE(m);
    ScriptValue ret;
    std::string err;
    // Passes the GameObject, not the CarController, so the call has to find the car on the object
    // it is given.
    ASSERT_TRUE(m->invoke(t->cast(mgr), {ScriptValue(a->gameObject())}, ret, err)) << err;
    EXPECT_TRUE(a->canControl);
    EXPECT_FALSE(b->canControl);
    EXPECT_EQ(cam->playerCar(), a);
}

TEST_F(Manager, LatestManagerIsTheInstanceUntilDestroyed) {
    auto* first = world.CreateObject("M1")->AddComponent<VehicleSceneManager>();
    GameObject* g2 = world.CreateObject("M2");
    auto* second = g2->AddComponent<VehicleSceneManager>();
    // No frame has run, so the newer manager must take over during AddComponent itself.
    EXPECT_EQ(VehicleSceneManager::instance, second);
    world.Destroy(g2);
    // The frame gives the destruction time to complete before the instance is read.
    world.Frame(0.02f);
    // The first manager is still alive, yet the instance becomes null and does not fall back to
    // it.
    EXPECT_EQ(VehicleSceneManager::instance, nullptr);
    (void)first;
}

TEST_F(Manager, MinimapMarkersHideWithoutHidingTheirObject) {
    GameObject* bay0 = world.CreateObject("Bay0");
    auto* m0 = bay0->AddComponent<MinimapMarker>();
    GameObject* bay1 = world.CreateObject("Bay1");
    bay1->AddComponent<MinimapMarker>();
    EXPECT_EQ(MinimapMarker::ShownMarkers(world).size(), 2u);
    m0->Hide();
    // Hide acts on the marker alone; the bay it belongs to stays active.
    EXPECT_TRUE(bay0->activeInHierarchy());
    EXPECT_EQ(MinimapMarker::ShownMarkers(world),
              std::vector<MinimapMarker*>{bay1->GetComponent<MinimapMarker>()});
    // The other way to drop out of the list: the marker was never hidden, but its object is
    // inactive.
    bay1->SetActive(false);
    EXPECT_TRUE(MinimapMarker::ShownMarkers(world).empty());
    // Only Bay0 comes back, since Bay1 is still inactive, hence a count of one.
    m0->Show();
    EXPECT_EQ(MinimapMarker::ShownMarkers(world).size(), 1u);
}

}  // namespace
}  // namespace cd::test
