// The minimap: its heading-up projection and rim pinning, the streets cut to
// the rim, what it follows and when it shows in a running game, and the
// stored choice of the M key.
#include <gtest/gtest.h>

#include <SDL.h>

#include "hud/Minimap.h"
#include "hud/MinimapView.h"
#include "platform/input/InputDevices.h"
#include "tests/hud/HudFixture.h"

namespace cd::test {
namespace {

TEST(MinimapView, TurnsWithThePlayerSoWhatIsAheadIsUp) {
    MinimapView view;
    view.range = 100;
    struct Case {
        float heading;   // the player's, degrees (0 north, 90 east)
        Vector3 marker;  // world position, the player at the origin
        Vector2 want;    // map position, radius units
    } cases[] = {
        {0, {50, 0, 0}, {0.5f, 0}},     // east of a north-facing player: right
        {0, {0, 0, 50}, {0, 0.5f}},     // north: ahead, up
        {0, {-50, 0, 0}, {-0.5f, 0}},   // west: left
        {90, {50, 0, 0}, {0, 0.5f}},    // facing east, east is ahead
        {90, {0, 0, 50}, {-0.5f, 0}},   // and north on the left
        {180, {50, 0, 0}, {-0.5f, 0}},  // facing south, east is on the left
    };
    for (const Case& c : cases) {
        view.SetPlayer({0, 7, 0}, c.heading);
        bool pinned = true;
        const Vector2 p = view.Project(c.marker, &pinned);
        EXPECT_NEAR(p.x, c.want.x, 1e-4f) << "heading " << c.heading;
        EXPECT_NEAR(p.y, c.want.y, 1e-4f) << "heading " << c.heading;
        EXPECT_FALSE(pinned);
    }
    view.SetPlayer({0, 0, 0}, 90);
    EXPECT_NEAR(view.North().x, -1.f, 1e-4f);  // facing east, north is to the left
    // The player's own height plays no part, nor the marker's.
    view.SetPlayer({10, 50, 10}, 0);
    EXPECT_NEAR(view.Project({60, -3, 10}).x, 0.5f, 1e-4f);
}

TEST(MinimapView, MarkersBeyondTheRimArePinnedToItInTheirDirection) {
    MinimapView view;
    view.range = 100;
    view.pinRadius = 0.9f;
    view.SetPlayer({0, 0, 0}, 0);
    bool pinned = false;
    const Vector2 far = view.Project({3000, 0, 3000}, &pinned);
    EXPECT_TRUE(pinned);
    EXPECT_NEAR(glm::length(far), 0.9f, 1e-4f);
    EXPECT_NEAR(far.x, far.y, 1e-4f);  // north-east stays north-east
    // Just inside the pin radius it stays where it is.
    const Vector2 near = view.Project({0, 0, 89}, &pinned);
    EXPECT_FALSE(pinned);
    EXPECT_NEAR(near.y, 0.89f, 1e-4f);
    // Just beyond it, it is pinned.
    view.Project({0, 0, 91}, &pinned);
    EXPECT_TRUE(pinned);
}

TEST(MinimapView, StreetsAreCutToTheRim) {
    MinimapView view;
    view.range = 100;
    view.SetPlayer({0, 0, 0}, 30);
    const std::vector<MinimapArea> areas = {
        {-8, -500, 8, 500},    // a long street through the middle
        {300, 300, 320, 320},  // a lawn far beyond the rim
        {-5, -5, 5, 5},        // a square wholly inside
        {90, 90, 120, 120},    // a corner box: its bounds reach the disc's box, not the disc
    };
    std::vector<Vector2> corners;
    std::vector<int> counts, sources;
    view.ClipAreas(areas, corners, counts, &sources);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(sources, (std::vector<int>{0, 2}));
    EXPECT_GE(counts[0], 6) << "the street's ends follow the rim";
    EXPECT_EQ(counts[1], 4) << "a box inside keeps its four corners";
    float farthest = 0;
    for (int i = 0; i < counts[0]; ++i)
        farthest = std::max(farthest, glm::length(corners[static_cast<size_t>(i)]));
    EXPECT_LE(farthest, 1.f + 1e-4f);
    EXPECT_GT(farthest, 0.99f);
}

class MinimapGame : public HudFixture {
  protected:
    Minimap& AddMap() {
        GameObject* g = world.CreateObject("Map");
        return *g->AddComponent<Minimap>();
    }
};

TEST_F(MinimapGame, FollowsThePlayerAndShowsOnlyWhileTheGameRuns) {
    Load(0, 0);
    Minimap& map = AddMap();
    Frames(1);
    EXPECT_FALSE(map.showing()) << "behind the objective panel";
    ui().GTObjectiveControl_OnOKClicked();
    Frames(2);
    GameObject* car = Find("Modes/Mode0/Car0");
    ASSERT_EQ(map.Player(), car);
    EXPECT_TRUE(map.showing());

    // A marker 40 m east of the car, which faces east: straight ahead, up.
    car->transform().SetPositionAndRotation({10, 0.3f, 20},
                                            glm::quat(glm::radians(Vector3(0, 90, 0))));
    GameObject* mark = world.CreateObject("Mark");
    mark->transform().SetPosition({50, 0, 20});
    mark->AddComponent<MinimapMarker>()->icon = "flag";
    Minimap::Frame frame;
    map.Compose(map.Player(), frame);
    const auto it = std::find_if(frame.icons.begin(), frame.icons.end(),
                                 [](const Minimap::Icon& i) { return i.icon == "flag"; });
    ASSERT_NE(it, frame.icons.end());
    EXPECT_NEAR(it->at.x, 0.f, 1e-3f);
    EXPECT_NEAR(it->at.y, 40.f / map.range, 1e-3f);
    // The player's own marker is the arrow in the middle, not an icon.
    for (const Minimap::Icon& i : frame.icons)
        EXPECT_FALSE(i.at == Vector2(0) && !i.pinned) << i.icon;
    // Hidden markers leave the map.
    mark->GetComponent<MinimapMarker>()->Hide();
    map.Compose(map.Player(), frame);
    EXPECT_TRUE(std::none_of(frame.icons.begin(), frame.icons.end(),
                             [](const Minimap::Icon& i) { return i.icon == "flag"; }));

    gm().GameOver();
    Frames(70);
    ASSERT_TRUE(Active("HUD/Fail"));
    EXPECT_FALSE(map.showing()) << "behind the result panel";
}

TEST_F(MinimapGame, TheKeyMTogglesItAndTheChoiceIsStored) {
    Start(0, 0);
    Minimap& map = AddMap();
    Frames(2);
    EXPECT_TRUE(map.shownByChoice()) << "shown when nothing is stored";
    EXPECT_TRUE(map.showing());
    const auto pressM = [&] {
        InputDevices::BeginFrame();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_M;
        InputDevices::HandleEvent(e);
        Frames(1);
        InputDevices::BeginFrame();
        e.type = SDL_KEYUP;
        InputDevices::HandleEvent(e);
        Frames(1);
    };
    pressM();
    EXPECT_FALSE(map.showing());
    EXPECT_EQ(SettingsStore::Current().GetInt(Minimap::kKeyHidden), 1);
    // The next game reads the stored choice.
    Start(0, 1);
    Minimap& again = AddMap();
    Frames(2);
    EXPECT_FALSE(again.shownByChoice());
    EXPECT_FALSE(again.showing());
    pressM();
    EXPECT_TRUE(again.showing());
    EXPECT_EQ(SettingsStore::Current().GetInt(Minimap::kKeyHidden), 0);
}

}  // namespace
}  // namespace cd::test
