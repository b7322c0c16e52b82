// Where UI elements land on screen: anchors, pivots, sizes, the canvas scale,
// local scale, nesting, and tweens moving elements; a layout given again
// while nothing it reads changed is the one worked out anew.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

class Layout : public UiFixture {
  protected:
    // Lays out before looking up, because Find reads the last layout; a test can therefore change
    // a field and ask for the rectangle at once. A path with no element fails the test but still
    // gives an empty rectangle, so the checks after it run without a null dereference.
    UiRect RectOf(const std::string& path) {
        ui.Layout();
        const UiElement* e = ui.Find(At(path));
        EXPECT_NE(e, nullptr) << path;
        return e ? e->screen : UiRect{};
    }
    // In window pixels with y down, so y0 is the top edge. The hundredth of a pixel leaves room
    // for float rounding in the scale arithmetic.
    static void ExpectRect(const UiRect& r, float x0, float y0, float x1, float y1) {
        EXPECT_NEAR(r.min.x, x0, 0.01f);
        EXPECT_NEAR(r.min.y, y0, 0.01f);
        EXPECT_NEAR(r.max.x, x1, 0.01f);
        EXPECT_NEAR(r.max.y, y1, 0.01f);
    }
};

// Positions count y upwards and window pixels count it downwards. For "moved up and right" the
// centre is 640 + 100 = 740 across and 360 - 50 = 310 down; half of 200 x 100 to either side gives
// 640..840 and 260..360. Where the anchors differ, sizeDelta is added to the stretch between them:
// with margins the width is 1280 - 40 = 1240, centred, so 20..1260.
TEST_F(Layout, AnchorsPivotsAndPositionsOnTheReferenceScreen) {
    struct Case {
        const char* name;
        const char* rect;      // the RectTransform fields
        const char* position;  // local position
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
    // Load adds to the world without removing the earlier cases, so the canvases need different
    // names (CE0, CE1, ...) for the path to find the right one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "E" + std::to_string(n++);
        // The case's fields are pasted inside the open RectTransform object, and the last piece
        // closes that object, the element and the canvas in turn.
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
    ExpectRect(RectOf("HUD/Corner"), 40, 40, 240, 140);
    ui.SetScreenSize({1280, 1024});  // taller: the scale blends both ratios, sqrt(1 * 1024/720)
    // The width ratio is 1 and the height ratio about 1.42, so the even blend is their geometric
    // mean, about 1.19. The corner hangs from the top left, so its offsets and its size grow by
    // that one factor: the left edge goes from 20 to about 23.9.
    const float s = std::sqrt(1024.0f / 720.0f);
    ExpectRect(RectOf("HUD/Corner"), 20 * s, 20 * s, 120 * s, 70 * s);
    // The width still equals the reference width, so the scale returns to 1 and the extra height
    // has no effect. The field is set directly, and the next layout must notice it unprompted.
    At("HUD")->GetComponent<Canvas>()->matchWidthOrHeight = 0;  // follow the width only
    ExpectRect(RectOf("HUD/Corner"), 20, 20, 120, 70);
}

TEST_F(Layout, ScaleGrowsAnElementAndItsChildrenAboutThePivot) {
    Load(R"([{"name": "HUD", "components": [{"component": "Canvas"}], "children": [
      {"name": "Box", "scale": [2, 2, 1], "components": [{"component": "RectTransform", "sizeDelta": [100, 100]}],
       "children": [{"name": "Dot", "position": [25, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [10, 10]}]},
                    {"name": "Fill", "components": []}]}]}])");
    // 100 units doubled are 200 pixels, spread evenly about the centre pivot at (640, 360).
    ExpectRect(RectOf("HUD/Box"), 540, 260, 740, 460);
    ExpectRect(RectOf("HUD/Box/Dot"), 680, 350, 700, 370);   // 25 units right, doubled
    ExpectRect(RectOf("HUD/Box/Fill"), 540, 260, 740, 460);  // no RectTransform: fills the parent
    // The scale is inherited: Dot's own scale is 1, but the canvas gives 1 and Box gives 2.
    EXPECT_FLOAT_EQ(ui.Find(At("HUD/Box/Dot"))->pixelsPerUnit, 2);
}

TEST_F(Layout, CanvasesDrawInSortingOrderAndInactiveBranchesAreLeftOut) {
    // Top comes first in the scene but has the higher sortingOrder, so scene order alone would
    // give the wrong list. Child is active itself and must still be missing, because its parent is
    // off.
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
    // The list is in drawing order, and a canvas is an element of its own ahead of its children.
    EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "B", "Top", "A"}));
    // The later canvas is on top for clicks too.
    EXPECT_EQ(ui.RaycastAt({640, 360})->object, At("Top/A"));
}

// The three canvases tie on sortingOrder, and First and Third come on after Second. Breaking the
// tie by the time of enabling would put Second in front; the scene's order must decide instead.
TEST_F(Layout, CanvasesOfOneSortingOrderKeepTheScenesOrderWhateverOrderTheyCameOnIn) {
    Load(
        R"([{"name": "First", "active": false, "components": [{"component": "Canvas"}], "children": [
               {"name": "A", "components": [{"component": "Panel"}]}]},
             {"name": "Second", "components": [{"component": "Canvas"}], "children": [
               {"name": "B", "components": [{"component": "Panel"}]}]},
             {"name": "Third", "components": [{"component": "Canvas", "enabled": false}], "children": [
               {"name": "C", "components": [{"component": "Panel"}]}]}])");
    // Lays out anew at the call, so the same helper shows the state after the latest switch.
    const auto names = [&] {
        std::vector<std::string> order;
        for (const auto& e : ui.Layout())
            order.push_back(e.object->name);
        return order;
    };
    // First is off through its object and Third through its Canvas component; both ways must drop
    // the whole branch.
    EXPECT_EQ(names(), (std::vector<std::string>{"Second", "B"}));
    At("First")->SetActive(true);
    At("Third")->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "A", "Second", "B", "Third", "C"}));
    // The three panels all fill the screen, so the hit goes to the one drawn last.
    EXPECT_EQ(ui.RaycastAt({640, 360})->object, At("Third/C"));
    At("Second")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "A", "Third", "C"}));
}

TEST_F(Layout, TweensMoveElements) {
    Load(R"([{"name": "HUD", "components": [{"component": "Canvas"}], "children": [
      {"name": "Msg", "position": [0, -500, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 50]}]}]}])");
    // Half a second is 30 frames of 1/60 s. After 15 of them the element is half-way, at y -250,
    // which is 250 pixels below the middle of the window.
    world.tweens().MoveLocal(At("HUD/Msg"), {0, 0, 0}, 0.5f);
    Time::timeScale = 0;  // UI tweens run on real time, also while the game is paused
    for (int i = 0; i < 15; ++i)
        world.Frame(1.0f / 60.0f);
    const UiRect half = RectOf("HUD/Msg");
    EXPECT_NEAR(half.Centre().y, 360 + 250, 1.0f);
    // Brings the total to 35 frames, five past the end, so this also checks that the element rests
    // on its target and does not overshoot.
    for (int i = 0; i < 20; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(RectOf("HUD/Msg").Centre().y, 360, 0.01f);
}

// Lays the UI out from its OnEnable: a layout taken in the middle of an
// activation, before the components after it on the object are enabled.
class LayoutOnEnable : public Component {
  public:
    // The world creates the component, so the test hands over the system through this static.
    // While it is null, OnEnable does nothing.
    static inline UiSystem* ui = nullptr;
    void OnEnable() override {
        if (ui) ui->Layout();
    }
};

// Stricter than ==, which takes 0 and -0 as equal and a NaN as different from itself.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Equal element for element, every number to the bit.
::testing::AssertionResult SameLayout(const std::vector<UiElement>& a,
                                      const std::vector<UiElement>& b) {
    // Compared first, so that the loop can index both lists by the same i.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " elements against " << b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        const UiElement &x = a[i], &y = b[i];
        const bool same =
            x.object == y.object && x.canvas == y.canvas &&
            SameBits(x.screen.min.x, y.screen.min.x) && SameBits(x.screen.min.y, y.screen.min.y) &&
            SameBits(x.screen.max.x, y.screen.max.x) && SameBits(x.screen.max.y, y.screen.max.y) &&
            SameBits(x.pixelsPerUnit, y.pixelsPerUnit) && x.panel == y.panel &&
            x.image == y.image && x.text == y.text && x.button == y.button && x.stick == y.stick &&
            x.pedal == y.pedal && x.catchesPointer == y.catchesPointer;
        if (!same) return ::testing::AssertionFailure() << "element " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// The cases run on one scene and keep their effects, so their order matters. Hidden, for example,
// must have been shown before destroying it can change the layout. Take care when moving, adding
// or removing a case.
TEST_F(Layout, ALayoutGivenAgainIsTheOneWorkedOutAnewWhateverInputChanged) {
    Load(R"([{"name": "Menu", "components": [{"component": "Canvas"}], "children": [
      {"name": "Box", "components": [{"component": "RectTransform", "sizeDelta": [400, 300]}, {"component": "Panel"}],
       "children": [
        {"name": "Title", "components": [{"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "sizeDelta": [0, 60]}, {"component": "Text", "text": "Hello"}]},
        {"name": "Ok", "position": [0, -80, 0], "components": [{"component": "RectTransform", "sizeDelta": [160, 50]},
          {"component": "Image"}, {"component": "Button"}]},
        {"name": "Hidden", "active": false, "components": [{"component": "Panel"}]}]},
      {"name": "Group", "children": [
        {"name": "Inner", "components": [{"component": "Canvas", "sortingOrder": 3}], "children": [
          {"name": "Dot", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "sizeDelta": [20, 20]}, {"component": "Panel"}]}]}]}]},
     {"name": "HUD", "components": [{"component": "Canvas", "sortingOrder": 1}], "children": [
      {"name": "Ring", "components": [{"component": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
        "sizeDelta": [80, 80]}, {"component": "Image"}]}]}])");
    // A canvas that comes on after a component of its object laid the UI out.
    GameObject* late = world.CreateObject("Late");
    // Switched off before the components are added, so that they are enabled together later, with
    // LayoutOnEnable ahead of Canvas. The layout taken in between does not know the canvas yet and
    // must not be given again afterwards.
    late->SetActive(false);
    late->AddComponent<LayoutOnEnable>();
    late->AddComponent<Canvas>()->sortingOrder = 2;
    world.CreateObject("Cover", late)->AddComponent<Panel>();
    LayoutOnEnable::ui = &ui;

    // Looked up when a change runs, not when the table is built, since cases add and destroy
    // components along the way.
    const auto rect = [&](const char* path) { return At(path)->GetComponent<RectTransform>(); };
    const auto canvas = [&](const char* path) { return At(path)->GetComponent<Canvas>(); };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool shows;  // the change moves, adds or drops something; else the layout is given again
    } cases[] = {
        {"a text", [&] { At("Menu/Box/Title")->GetComponent<Text>()->text = "Changed"; }, false},
        {"a frame with nothing changed", [&] { Frame(2); }, false},
        {"an object shown", [&] { At("Menu/Box/Hidden")->SetActive(true); }, true},
        {"an object hidden", [&] { At("Menu/Box/Ok")->SetActive(false); }, true},
        {"a widget disabled", [&] { At("Menu/Box")->GetComponent<Panel>()->SetEnabled(false); },
         true},
        {"a raycast switch", [&] { At("HUD/Ring")->GetComponent<Image>()->raycastTarget = false; },
         true},
        {"an anchor",
         [&] {
             // Both anchors move to the same point, so the ring keeps its 80 x 80 size and only
             // its place changes.
             rect("HUD/Ring")->anchorMin = rect("HUD/Ring")->anchorMax = {0.2f, 0.7f};
         },
         true},
        {"a pivot",
         [&] {
             // From the centre to the top left corner: the ring now hangs right and down from its
             // anchor, a shift of 40 units both ways.
             rect("HUD/Ring")->pivot = {0, 1};
         },
         true},
        {"a size", [&] { rect("Menu/Box")->sizeDelta.x += 10; }, true},
        {"a local position",
         [&] {
             At("Menu/Box")->transform().SetLocalPosition({5, 7, 0});
         },
         true},
        {"a local scale",
         [&] {
             At("Menu/Box")->transform().SetLocalScale({1.5f, 1.5f, 1});
         },
         true},
        {"the screen size",
         [&] {
             // The ratios become 1.5 and 1.25. The blend case after this needs them to differ: at
             // 1280 x 720 both are 1, and matchWidthOrHeight would change nothing.
             ui.SetScreenSize({1920, 900});
         },
         true},
        {"a canvas's blend", [&] { canvas("Menu")->matchWidthOrHeight = 0; }, true},
        {"a canvas's reference",
         [&] {
             canvas("HUD")->referenceResolution = {1600, 900};
         },
         true},
        {"a sorting order", [&] { canvas("HUD")->sortingOrder = -1; }, true},
        {"a sibling order",
         [&] {
             Transform& title = At("Menu/Box/Title")->transform();
             // Read before detaching, because afterwards the title no longer knows its parent.
             // Coming back puts it behind its siblings, which shows only because Hidden is visible
             // by now.
             Transform* box = title.parent();
             title.SetParent(nullptr, false);
             title.SetParent(box, false);
         },
         true},
        {"a component added", [&] { At("Menu/Group")->AddComponent<RectTransform>(); }, true},
        {"a component destroyed",
         [&] {
             // Without its RectTransform the box fills its parent, like Fill in the scale test.
             Destroy(rect("Menu/Box"));
             Frame();
         },
         true},
        {"an object made",
         [&] { world.CreateObject("New", At("Menu/Box"))->AddComponent<Panel>(); }, true},
        {"an object destroyed", [&] { Destroy(At("Menu/Box/Hidden")); }, true},
        {"an outer canvas switched off", [&] { canvas("Menu")->SetEnabled(false); }, true},
        {"a canvas on after a layout in its activation", [&] { late->SetActive(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are held as copies, so a later layout cannot alter what they are compared
        // with. This call also brings the kept layout up to date, leaving the change as the only
        // reason to work it out again.
        const std::vector<UiElement> before = ui.Layout();
        c.change();
        // Read after the change, because a change may lay out by itself, as the last case does in
        // OnEnable. Only the next call may count as reuse.
        const std::uint64_t reusedBefore = ui.layoutCounts().reused;
        // Asked for before LayoutAnew, so that a stale result cannot be hidden by the fresh one.
        const std::vector<UiElement> given = ui.Layout();
        const bool reused = ui.layoutCounts().reused > reusedBefore;
        const std::vector<UiElement> anew = ui.LayoutAnew();
        EXPECT_TRUE(SameLayout(given, anew));
        // Guards the cases themselves: a change with no visible effect would pass the comparison
        // above even if the layout never noticed it. Where nothing should show, equal results are
        // not enough and the layout must really have been reused.
        if (c.shows)
            EXPECT_FALSE(SameLayout(before, anew)) << "the change shows nowhere";
        else
            EXPECT_TRUE(reused) << "worked out again with nothing changed";
    }
    // The system belongs to the fixture and goes with it, while the static outlives the test. The
    // loop uses EXPECT, so a failed check does not skip this.
    LayoutOnEnable::ui = nullptr;
}

}  // namespace
}  // namespace cd::test
