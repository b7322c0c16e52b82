// The pickup's progress ring: it hangs over the pickup zone while the car
// stands in it, fills over the three seconds a passenger takes to board,
// and goes when the passenger is aboard or the car leaves.
#include <gtest/gtest.h>

#include "hud/PickupRing.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/missions/MissionFixture.h"

namespace cd::test {
namespace {

constexpr int kSecond = 50;  // frames of one physics step

class PickupRingTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        StartWith(0, 0, [this] {
            car = Find("Modes/Mode0/Car0");
            GiveBody(car);
            level(0).standingPassengers = {Figure("Standing", true)};
            level(0).sittingPassengers = {Figure("Seat", false)};
            Zone(Constants::tagPassengersPoint, {0, 0, 200});
            ringObject = world.CreateObject("PickupRing", Find("HUD"));
            ringObject->AddComponent<RectTransform>();
            image = ringObject->AddComponent<Image>();
            image->type = Image::Type::Filled;
            image->fillMethod = Image::FillMethod::Radial360;
            ringObject->SetActive(false);
            ring = Find("HUD")->AddComponent<PickupRing>();
            ring->ring = ringObject;
            // A camera behind the zone, looking along +z at it from above.
            GameObject* eye = world.CreateObject("Eye");
            eye->AddComponent<Camera>()->depth = 10;
            eye->transform().SetPosition({0, 10, 170});
        });
        Frames(2);
    }
    Vector2 Anchor() const { return ringObject->GetComponent<RectTransform>()->anchorMin; }

    GameObject* car = nullptr;
    GameObject* ringObject = nullptr;
    Image* image = nullptr;
    PickupRing* ring = nullptr;
};

TEST_F(PickupRingTest, FillsOverTheStayAboveTheZoneAndGoesWhenThePassengerBoards) {
    EXPECT_FALSE(ringObject->activeSelf());
    MoveTo(car, {0, 0, 200});
    Frames(kSecond);
    ASSERT_TRUE(ringObject->activeSelf());
    EXPECT_NEAR(image->fillAmount, 1.f / 3.f, 0.03f);
    // Straight ahead of the camera and below its eye height.
    EXPECT_NEAR(Anchor().x, 0.5f, 0.01f);
    EXPECT_GT(Anchor().y, 0.05f);
    EXPECT_LT(Anchor().y, 0.5f);
    Frames(kSecond);
    EXPECT_NEAR(image->fillAmount, 2.f / 3.f, 0.03f);
    const int boarded = FramesUntil([] { return Constants::passengerCount > 0; }, 3 * kSecond);
    ASSERT_GT(boarded, 0);
    Frames(1);
    EXPECT_FALSE(ringObject->activeSelf());
    EXPECT_EQ(ring->fill(), 0.f);
}

TEST_F(PickupRingTest, LeavingHidesItAndTheNextVisitStartsEmpty) {
    MoveTo(car, {0, 0, 200});
    Frames(kSecond + kSecond / 2);
    EXPECT_NEAR(ring->fill(), 0.5f, 0.03f);
    MoveTo(car, {0, 0, 400});
    Frames(2);
    EXPECT_FALSE(ringObject->activeSelf());
    Frames(4 * kSecond);  // the first visit's waits are over
    MoveTo(car, {0, 0, 200});
    Frames(kSecond / 2);
    EXPECT_TRUE(ringObject->activeSelf());
    EXPECT_NEAR(ring->fill(), 1.f / 6.f, 0.03f);
    EXPECT_EQ(Constants::passengerCount, 0);
}

TEST_F(PickupRingTest, AZoneBehindTheCameraShowsNoRing) {
    Find("Eye")->transform().SetPosition({0, 10, 260});
    MoveTo(car, {0, 0, 200});
    Frames(kSecond);
    EXPECT_FALSE(ringObject->activeSelf());
}

}  // namespace
}  // namespace cd::test
