// The gameplay scene as a player sees it, checked on its objects: the seated
// passengers fit inside their cars, the walking companion is a person, and
// the city has windows, street lamps and asphalt without seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameTypes.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"

namespace cd {
namespace {

// Lowest and highest world height of a renderer's mesh (upright objects).
struct Span {
    float bottom, top;
};
// Capsules and cylinders reach a full scale unit above and below their centre, while the other
// meshes reach half of one. At y = 1 with a world scale of 0.5, a capsule spans 0.5 to 1.5 and a
// box 0.75 to 1.25. Rotation is not considered, so a tilted object would get a wrong span.
Span HeightOf(const MeshRenderer& r) {
    const float centre = r.transform().position().y;
    const float scale = r.transform().lossyScale().y;
    const float half =
        (r.mesh == MeshKind::Capsule || r.mesh == MeshKind::Cylinder) ? scale : 0.5f * scale;
    return {centre - half, centre + half};
}

// Each test gets its own world with the whole gameplay scene loaded. The physics world holds on to
// `world`, so it is declared after it and destroyed before it.
class GameLook : public ::testing::Test {
  protected:
    // Types are registered before the load because the scene's components are looked up by name. A
    // failed ASSERT here makes gtest skip the test body, so the tests may take a loaded scene for
    // granted.
    void SetUp() override {
        DevLog::Clear();
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        RegisterAllTypes();
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        ASSERT_TRUE(world.LoadSceneNow("GamePlay"));
    }
    World world;
    PhysicsWorld physics{world};
};

TEST_F(GameLook, SeatedPassengersSitUnderTheRoof) {
    for (const char* car : {"Modes/Mode0/PlayerCar", "Modes/Mode1/Taxi"}) {
        GameObject* g = world.Find(car);
        ASSERT_NE(g, nullptr) << car;
        // A missing child becomes a null object here, so the ASSERT below names the car instead of
        // the test crashing on a null transform.
        GameObject* roof =
            g->transform().Find("Cabin") ? g->transform().Find("Cabin")->gameObject() : nullptr;
        GameObject* rider =
            g->transform().Find("Rider") ? g->transform().Find("Rider")->gameObject() : nullptr;
        ASSERT_NE(roof, nullptr) << car;
        ASSERT_NE(rider, nullptr) << car;
        const float underRoof = HeightOf(*roof->GetComponent<MeshRenderer>()).bottom;
        const auto parts = rider->GetComponentsInChildren<MeshRenderer>(true);
        // This also keeps the loop below from passing on an empty list.
        ASSERT_GE(parts.size(), 2u) << car << ": a body and a head";
        bool head = false;
        for (MeshRenderer* p : parts) {
            EXPECT_LT(HeightOf(*p).top, underRoof)
                << car << ": " << p->gameObject()->name << " pokes through the roof";
            head = head || p->mesh == MeshKind::Sphere;
        }
        EXPECT_TRUE(head) << car;
    }
}

TEST_F(GameLook, TheWalkingCompanionIsAPersonWithAHead) {
    GameObject* companion = world.Find("Modes/Mode0/Walker/Companion0");
    ASSERT_NE(companion, nullptr);
    const auto parts = companion->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GE(parts.size(), 5u) << "legs, body, arms and a head";
    // Dereferencing the result is valid because the size check above rules out an empty list.
    const auto top = *std::max_element(parts.begin(), parts.end(), [](auto* a, auto* b) {
        return HeightOf(*a).top < HeightOf(*b).top;
    });
    EXPECT_EQ(top->mesh, MeshKind::Sphere) << "the head is on top";
    EXPECT_GT(HeightOf(*top).top - companion->transform().position().y, 1.5f) << "person-sized";
}

TEST_F(GameLook, TheCityHasWindowsLampsAndSeamlessStreets) {
    GameObject* city = world.Find("City");
    ASSERT_NE(city, nullptr);
    int buildings = 0, windowed = 0, lamps = 0;
    // A negative value means no street has been met yet. The first street sets the reference
    // height and later ones are compared with it.
    float streetTop = -1;
    for (MeshRenderer* r : city->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::string& name = r->gameObject()->name;
        // rfind with position 0 is a prefix test: "Building12" counts, "OldBuilding" does not.
        if (name.rfind("Building", 0) == 0) {
            ++buildings;
            if (r->surface == SurfaceKind::Windows) ++windowed;
        }
        if (name == "Post") {
            ++lamps;
            EXPECT_EQ(r->gameObject()->GetComponent<BoxCollider>(), nullptr)
                << "lamps are for looks: the drives and walks stay as they were";
        }
        if (name.rfind("Street", 0) == 0) {
            // Crossing streets at one height: neither shows the other's side
            // faces as a dark line across the asphalt.
            const float top = HeightOf(*r).top;
            if (streetTop < 0) streetTop = top;
            EXPECT_NEAR(top, streetTop, 1e-4f) << name;
        }
    }
    EXPECT_GT(buildings, 100);
    // Equality alone would hold for 0 and 0, so the minimum number of buildings above has to stand
    // beside it.
    EXPECT_EQ(windowed, buildings) << "every building has windows";
    EXPECT_GT(lamps, 150);
    // Fails too when no street was found, since the start value of -1 is then still there.
    EXPECT_GT(streetTop, 0);
}

}  // namespace
}  // namespace cd
