// The garage carousel: opening on the chosen vehicle, sliding, the ends of
// the row and the select badge; and the garage prefab of the menu.
#include "economy/VehicalSelectionController.h"
#include "tests/economy/EconomyFixture.h"

namespace cd::test {
namespace {

// Builds a carousel from bare objects, or takes the garage prefab of the menu, and checks the
// shown index, the local x of the vehicles and which buttons are on. Activating the root opens the
// carousel and places the vehicles around the chosen one. Next and back change the index at once
// and let tweens move the vehicles afterwards, so positions are checked after time has passed.
// Selecting stores the current index, which the next opening starts from.
class GarageTest : public EconomyFixture {
  protected:
    // A carousel of `count` vehicles, closed; the spots at x = -10, 0, 10.
    VehicalSelectionController& Build(int count, int selected = 0) {
        GameObject* root = world.CreateObject("Carousel");
        // Kept inactive while it is wired up. Activation is what opens the carousel, and by then
        // the spots, buttons and vehicles have to be in place.
        root->SetActive(false);
        auto* c = root->AddComponent<VehicalSelectionController>();
        auto spot = [&](const char* name, float x) {
            GameObject* g = world.CreateObject(name, root);
            g->transform().SetLocalPosition({x, 0, 0});
            return Ref<GameObject>(g);
        };
        c->leftPos = spot("Left", -10);
        c->centerPos = spot("Center", 0);
        c->rightPos = spot("Right", 10);
        c->backBtn = world.CreateObject("BackBtn", root);
        c->nextBtn = world.CreateObject("NextBtn", root);
        c->SelectBtn = world.CreateObject("SelectBtn", root);
        c->SelectedBtn = world.CreateObject("SelectedBtn", root);
        for (int i = 0; i < count; ++i) {
            GameObject* v = world.CreateObject("V" + std::to_string(i), root);
            // All vehicles begin at x = 0, so one found at -10 or 10 was put there by the
            // controller.
            v->transform().SetLocalPosition({0, 0, 5});
            c->vehicals.emplace_back(v);
        }
        c->selectedVehical = selected;
        return *c;
    }
    // Reads the object's own flag, so the answer does not depend on the carousel being open. An
    // empty reference counts as off.
    static bool On(const Ref<GameObject>& g) { return g.get() && g->activeSelf(); }
    static float X(const VehicalSelectionController& c, int i) {
        return c.vehicals[static_cast<size_t>(i)]->transform().localPosition().x;
    }
    using EconomyFixture::Open;
    // This overload would hide the fixture's Open for scenes; the using-declaration above keeps
    // both callable.
    void Open(VehicalSelectionController& c) { c.gameObject()->SetActive(true); }
};

TEST_F(GarageTest, OneVehicleHidesBothArrows) {
    auto& c = Build(1);
    Open(c);
    EXPECT_FALSE(On(c.backBtn));
    EXPECT_FALSE(On(c.nextBtn));
    EXPECT_TRUE(On(c.SelectedBtn));
    EXPECT_FALSE(On(c.SelectBtn));
}

TEST_F(GarageTest, OpensOnTheChosenVehicle) {
    auto& c = Build(4, 2);
    Open(c);
    EXPECT_EQ(c.vehicalIndex, 2);
    // With 2 chosen, vehicles 0 and 1 share the left spot and 3 waits on the right. Only the
    // chosen one is in the center.
    EXPECT_FLOAT_EQ(X(c, 0), -10);
    EXPECT_FLOAT_EQ(X(c, 1), -10);
    EXPECT_FLOAT_EQ(X(c, 2), 0);
    EXPECT_FLOAT_EQ(X(c, 3), 10);
    EXPECT_TRUE(On(c.backBtn));
    EXPECT_TRUE(On(c.nextBtn));
    EXPECT_TRUE(On(c.SelectedBtn));
    EXPECT_FALSE(On(c.SelectBtn));
}

TEST_F(GarageTest, SlidingAwayShowsSelectAndBackShowsTheBadge) {
    auto& c = Build(4, 1);
    Open(c);
    c.nextBtnClick();
    // The index and the badge follow the click immediately, before anything has moved.
    EXPECT_EQ(c.vehicalIndex, 2);
    EXPECT_TRUE(On(c.SelectBtn));
    EXPECT_FALSE(On(c.SelectedBtn));
    // The slide takes vehicalMovingSpeed seconds.
    Seconds(0.24f);
    // After 12 frames both vehicles are under way: 2 has not yet arrived from 10, and 1 has
    // already left the center. The 0.3 s that follow bring the total to 0.54 s, enough to end the
    // slide.
    EXPECT_GT(X(c, 2), 0.5f);
    EXPECT_LT(X(c, 1), -0.5f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(c, 2), 0);
    EXPECT_FLOAT_EQ(X(c, 1), -10);
    c.backBtnClick();
    EXPECT_EQ(c.vehicalIndex, 1);
    EXPECT_TRUE(On(c.SelectedBtn));
    EXPECT_FALSE(On(c.SelectBtn));
    Seconds(0.6f);
    // Going back sends vehicle 2 to the right spot, the side it came from.
    EXPECT_FLOAT_EQ(X(c, 2), 10);
    EXPECT_FLOAT_EQ(X(c, 1), 0);
    // Selecting another one moves the badge to it, and reopening starts there.
    c.nextBtnClick();
    // Called without a frame in between, so selecting works from the index and does not wait for
    // the slide to end.
    c.selectVehical();
    EXPECT_EQ(c.selectedVehical, 2);
    EXPECT_TRUE(On(c.SelectedBtn));
    c.openTrackSelection();
    EXPECT_FALSE(c.gameObject()->activeSelf());
    Open(c);
    EXPECT_EQ(c.vehicalIndex, 2);
    // No frame has run since reopening: opening places the vehicles directly, without a slide.
    EXPECT_FLOAT_EQ(X(c, 2), 0);
}

TEST_F(GarageTest, NextOnTheLastVehicleOnlyShowsBack) {
    auto& c = Build(3, 2);
    Open(c);
    EXPECT_FALSE(On(c.nextBtn));
    // Hidden by hand to show that the click at the end of the row switches it on again.
    c.backBtn->SetActive(false);
    c.nextBtnClick();
    EXPECT_EQ(c.vehicalIndex, 2);
    EXPECT_TRUE(On(c.backBtn));
    // No tween may start here, or the last vehicle would slide out with nothing to replace it.
    EXPECT_FALSE(world.tweens().IsTweening(c.vehicals[2].get()));
    EXPECT_FLOAT_EQ(X(c, 2), 0);
    // And back on the first only shows next.
    auto& d = Build(3, 0);
    Open(d);
    d.nextBtn->SetActive(false);
    d.backBtnClick();
    EXPECT_EQ(d.vehicalIndex, 0);
    EXPECT_TRUE(On(d.nextBtn));
    EXPECT_FALSE(On(d.backBtn));
}

TEST_F(GarageTest, MenuGarageShowsTheFiveLooksWithTheirPrices) {
    Open("WalletShop");
    Find("Garage")->SetActive(true);
    Frames(1);
    auto* c = Find("Garage")->GetComponent<VehicalSelectionController>();
    ASSERT_EQ(c->vehicals.size(), 5u);
    EXPECT_EQ(TextAt("Garage/CaptionBox/Caption"), "City Cab  -  FREE");
    EXPECT_FALSE(Active("Garage/Back"));
    Click("Garage/Next");
    // The caption changes with the click, ahead of the slide that is waited for next.
    EXPECT_EQ(TextAt("Garage/CaptionBox/Caption"), "Blue Streak  -  500$");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(X(*c, 1), 0);
    EXPECT_TRUE(Active("Garage/Bottom/Select"));
    Click("Garage/Bottom/Select");
    EXPECT_TRUE(Active("Garage/Bottom/Selected"));
    Click("Garage/TopBar/Back");
    EXPECT_FALSE(Active("Garage"));
}

}  // namespace
}  // namespace cd::test
