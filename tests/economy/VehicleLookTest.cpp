// The shop's choice reaches the game: Play on a vehicle loads "GamePlay",
// where the player's car wears that vehicle's look once the level starts.
#include "app/GameTypes.h"
#include "hud/GamePlayUIManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/economy/EconomyFixture.h"

namespace cd::test {
namespace {

class VehicleLookTest : public EconomyFixture {
  protected:
    // The body colour of the level's car after Play on `vehicle` in the shop.
    Color BodyAfterPlaying(int vehicle) {
        RegisterAllTypes();
        store().SetInt("GUNS" + std::to_string(vehicle), 10);
        Open("WalletShop");
        Find("VehicleShop")->SetActive(true);
        Frames(1);
        for (int i = 0; i < vehicle; ++i)
            Click("VehicleShop/Right");
        Click("VehicleShop/Bottom/Play");
        Frames(2);  // the load, then the HUD's first frame
        EXPECT_EQ(world.sceneName(), "GamePlay");
        if (!GamePlayUIManager::instance) return {};
        GamePlayUIManager::instance->GTObjectiveControl_OnOKClicked();
        Frames(2);
        EXPECT_TRUE(Active("Modes/Mode0/PlayerCar"));
        return Find("Modes/Mode0/PlayerCar/Body")->GetComponent<MeshRenderer>()->color;
    }
    Color Look(int i) {
        return Find("Modes/Mode0/PlayerCar/Looks/Look" + std::to_string(i))
            ->GetComponent<Texture2D>()
            ->averageColor();
    }
};

void ExpectSameColour(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4);
    EXPECT_NEAR(a.g, b.g, 1e-4);
    EXPECT_NEAR(a.b, b.b, 1e-4);
}

TEST_F(VehicleLookTest, PlayOnVehicleThreeDrivesItsLook) {
    const Color body = BodyAfterPlaying(3);
    ExpectSameColour(body, Look(3));
    const Color free = Look(0);
    EXPECT_GT(std::abs(body.r - free.r) + std::abs(body.g - free.g) + std::abs(body.b - free.b),
              0.1f);
}

TEST_F(VehicleLookTest, TheFreeVehicleKeepsTheCityCabRed) {
    const Color body = BodyAfterPlaying(0);
    ExpectSameColour(body, Look(0));
}

}  // namespace
}  // namespace cd::test
