// Where UI elements land on screen: anchors, pivots, sizes, the canvas scale,
// local scale, nesting, and tweens moving elements.
#include <cmath>

#include "platform/ui/Canvas.h"
#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

class Layout : public UiFixture {
  protected:
    // Runs the layout again on each call, so a changed screen size, canvas setting or position
    // shows up without a frame in between. A missing element gives an empty rectangle after the
    // failure is recorded, and the caller can go on.
    UiRect RectOf(const std::string& path) {
        ui.Layout();
        const UiElement* e = ui.Find(At(path));
        EXPECT_NE(e, nullptr) << path;
        return e ? e->screen : UiRect{};
    }
    // The numbers are left, top, right and bottom in window pixels.
    static void ExpectRect(const UiRect& r, float x0, float y0, float x1, float y1) {
        EXPECT_NEAR(r.min.x, x0, 0.01f);
        EXPECT_NEAR(r.min.y, y0, 0.01f);
        EXPECT_NEAR(r.max.x, x1, 0.01f);
        EXPECT_NEAR(r.max.y, y1, 0.01f);
    }
};

TEST_F(Layout, AnchorsPivotsAndPositionsOnTheReferenceScreen) {
    struct Case {
        const char* name;
        // With the anchors apart, sizeDelta is added to the stretched size. For "stretched with
        // margins" the width is 1280 - 40 = 1240 and the height 720 - 20 = 700, centred, which
        // gives 20 to 1260 and 10 to 710.
        const char* rect;      // the RectTransform fields
        const char* position;  // local position
        // Local y points up and window y down, so a positive position lowers the pixel value. For
        // "moved up and right" the centre goes from (640, 360) to (740, 310), and half of 200 x
        // 100 on each side gives 640, 260, 840, 360.
        float x0, y0, x1, y1;  // expected window pixels (y down) on 1280 x 720
    } cases[] = {
        {"centre", R"("sizeDelta": [200, 100])", "[0, 0, 0]", 540, 310, 740, 410},
        {"moved up and right", R"("sizeDelta": [200, 100])", "[100, 50, 0]", 640, 260, 840, 360},
        {"top left corner",
         R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [236, 64])",
         "[20, -20, 0]", 20, 20, 256, 84},
        {"bottom right",
         R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [100, 40])",
         "[-10, 10, 0]", 1170, 670, 1270, 710},
        {"stretched with margins",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20])", "[0, 0, 0]", 20,
         10, 1260, 710},
        {"stretched across the bottom",
         R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 90])",
         "[0, 0, 0]", 0, 630, 1280, 720},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases pile up in one world, so the number keeps the canvas paths apart: CE0/E, then
        // CE1/E and so on.
        const std::string name = "E" + std::to_string(n++);
        Load(
            R"([{"name": "C)" + name +
            R"(", "components": [{"component": "Canvas"}], "children": [{"name": "E", "position": )" +
            c.position + R"(, "components": [{"component": "RectTransform", )" + c.rect + "}]}]}]");
        ExpectRect(RectOf("C" + name + "/E"), c.x0, c.y0, c.x1, c.y1);
    }
}

TEST_F(Layout, TheCanvasScalesTheReferenceScreenToTheWindow) {
    Load(R"([{"name": "HUD", "components": [{"component": "Canvas"}], "children": [
      {"name": "Corner", "position": [20, -20, 0], "components": [{"component": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 50]}]}]}])");
    ui.SetScreenSize({2560, 1440});  // twice the reference: everything doubles
    // The offset 20 becomes 40 and the 100 x 50 size becomes 200 x 100, so the far corner is at
    // 240, 140.
    ExpectRect(RectOf("HUD/Corner"), 40, 40, 240, 140);
    ui.SetScreenSize({1280, 1024});  // taller: the scale blends both ratios, sqrt(1 * 1024/720)
    // The width ratio is 1 and the height ratio about 1.422, so s is about 1.193 and the left edge
    // lands near 23.9. This relies on the canvas weighing both ratios equally by default.
    const float s = std::sqrt(1024.0f / 720.0f);
    ExpectRect(RectOf("HUD/Corner"), 20 * s, 20 * s, 120 * s, 70 * s);
    // The width ratio is 1280 / 1280 = 1, so the element returns to its reference size despite the
    // taller window.
    At("HUD")->GetComponent<Canvas>()->matchWidthOrHeight = 0;  // follow the width only
    ExpectRect(RectOf("HUD/Corner"), 20, 20, 120, 70);
}

TEST_F(Layout, ScaleGrowsAnElementAndItsChildrenAboutThePivot) {
    Load(R"([{"name": "HUD", "components": [{"component": "Canvas"}], "children": [
      {"name": "Box", "scale": [2, 2, 1], "components": [{"component": "RectTransform", "sizeDelta": [100, 100]}],
       "children": [{"name": "Dot", "position": [25, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [10, 10]}]},
                    {"name": "Fill", "components": []}]}]}])");
    // The pivot is the centre, (640, 360), and 100 units doubled reach 100 pixels to either side.
    ExpectRect(RectOf("HUD/Box"), 540, 260, 740, 460);
    ExpectRect(RectOf("HUD/Box/Dot"), 680, 350, 700, 370);   // 25 units right, doubled
    ExpectRect(RectOf("HUD/Box/Fill"), 540, 260, 740, 460);  // no RectTransform: fills the parent
    // The canvas scale is 1 on this screen, so the 2 comes from the parent's scale alone. Dot has
    // no scale of its own.
    EXPECT_FLOAT_EQ(ui.Find(At("HUD/Box/Dot"))->pixelsPerUnit, 2);
}

TEST_F(Layout, CanvasesDrawInSortingOrderAndInactiveBranchesAreLeftOut) {
    Load(
        R"([{"name": "Top", "components": [{"component": "Canvas", "sortingOrder": 5}], "children": [
               {"name": "A", "components": [{"component": "Panel"}]}]},
             {"name": "Bottom", "components": [{"component": "Canvas", "sortingOrder": -1}], "children": [
               {"name": "B", "components": [{"component": "Panel"}]},
               {"name": "Off", "active": false, "children": [{"name": "Child", "components": [{"component": "Panel"}]}]}]}])");
    const auto& layout = ui.Layout();
    std::vector<std::string> order;
    for (const auto& e : layout)
        order.push_back(e.object->name);
    // Top comes first in the scene but sorts at 5, after Bottom at -1. A canvas object is itself
    // an element and precedes its children. Child is left out because its parent is inactive,
    // though its own flag is not cleared.
    EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "B", "Top", "A"}));
    // The later canvas is on top for clicks too.
    EXPECT_EQ(ui.RaycastAt({640, 360})->object, At("Top/A"));
}

TEST_F(Layout, CanvasesOfOneSortingOrderKeepTheScenesOrderWhateverOrderTheyCameOnIn) {
    Load(
        R"([{"name": "First", "active": false, "components": [{"component": "Canvas"}], "children": [
               {"name": "A", "components": [{"component": "Panel"}]}]},
             {"name": "Second", "components": [{"component": "Canvas"}], "children": [
               {"name": "B", "components": [{"component": "Panel"}]}]},
             {"name": "Third", "components": [{"component": "Canvas", "enabled": false}], "children": [
               {"name": "C", "components": [{"component": "Panel"}]}]}])");
    const auto names = [&] {
        std::vector<std::string> order;
        for (const auto& e : ui.Layout())
            order.push_back(e.object->name);
        return order;
    };
    // First is an inactive object and Third has a disabled Canvas component. Either one keeps the
    // whole branch out of the layout.
    EXPECT_EQ(names(), (std::vector<std::string>{"Second", "B"}));
    At("First")->SetActive(true);
    At("Third")->GetComponent<Canvas>()->SetEnabled(true);
    // First was switched on after Second was already showing, yet it is listed before it. Equal
    // sorting orders are settled by place in the scene, not by time of activation.
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "A", "Second", "B", "Third", "C"}));
    EXPECT_EQ(ui.RaycastAt({640, 360})->object, At("Third/C"));
    // Only the component is switched off. The objects stay active, but B has no working canvas
    // above it and drops out as well.
    At("Second")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "A", "Third", "C"}));
}

TEST_F(Layout, TweensMoveElements) {
    Load(R"([{"name": "HUD", "components": [{"component": "Canvas"}], "children": [
      {"name": "Msg", "position": [0, -500, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 50]}]}]}])");
    world.tweens().MoveLocal(At("HUD/Msg"), {0, 0, 0}, 0.5f);
    // The fixture resets Time in SetUp, so the pause does not carry over into the next test.
    Time::timeScale = 0;  // UI tweens run on real time, also while the game is paused
    // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s tween.
    for (int i = 0; i < 15; ++i)
        world.Frame(1.0f / 60.0f);
    const UiRect half = RectOf("HUD/Msg");
    // The element starts 500 units below the centre, at y = 860 and off screen, so half-way it is
    // 250 below.
    EXPECT_NEAR(half.Centre().y, 360 + 250, 1.0f);
    // 20 more frames bring the total to about 0.58 s, past the end, so the element must rest on
    // its target without overshooting.
    for (int i = 0; i < 20; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(RectOf("HUD/Msg").Centre().y, 360, 0.01f);
}

}  // namespace
}  // namespace cd::test
