// Buttons: a click runs the bindings once, by mouse, finger, key or script,
// and a hidden, covered or switched-off button does nothing.
#include "platform/ui/Button.h"

#include "platform/ui/Text.h"

#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

// A canvas with a probe object, a button bound to it, a second button with an
// argument, a hidden panel holding a third button, and a covering panel that
// starts hidden.
const char* kScene = R"([
  {"name": "Probe", "components": [{"component": "ClickProbe"}]},
  {"name": "HUD", "components": [{"component": "Canvas"}], "children": [
    {"name": "Go", "position": [-300, 0, 0],
     "components": [{"component": "RectTransform", "sizeDelta": [200, 80]}, {"component": "Image"},
                    {"component": "Button", "onClick": [{"target": "Probe", "method": "Hit"}]}],
     "children": [{"name": "Label", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                    {"component": "Text", "text": "GO"}]}]},
    {"name": "Two", "position": [300, 0, 0],
     "components": [{"component": "RectTransform", "sizeDelta": [200, 80]}, {"component": "Image"},
                    {"component": "Button", "onClick": [{"target": "Probe", "method": "HitWith", "arg": 2},
                                                        {"target": "Probe", "method": "Hit"}]}]},
    {"name": "Hidden", "active": false, "components": [{"component": "RectTransform", "sizeDelta": [400, 400]}],
     "children": [{"name": "Inner", "components": [{"component": "RectTransform", "sizeDelta": [100, 100]},
                  {"component": "Image"}, {"component": "Button", "onClick": [{"target": "Probe", "method": "Hit"}]}]}]},
    {"name": "Cover", "active": false,
     "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"component": "Panel"}]}
  ]}
])";

// Starts each test with kScene loaded and one frame run. Tests that need other objects load them
// on top of this scene, so HUD is still there beside them.
class Buttons : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load(kScene);
        Frame();
    }
    // At records a failure for an unknown path but still returns null, which is dereferenced here,
    // so the path must name an object in the loaded scene.
    Button* ButtonOf(const std::string& path) { return At(path)->GetComponent<Button>(); }
};

TEST_F(Buttons, AClickRunsTheBindingsOnceInOrder) {
    std::string err;
    ASSERT_TRUE(Button::ScriptClick(At("HUD/Two"), err)) << err;
    // The vector comparison checks order as well as content: HitWith is listed first in the
    // onClick array of Two and must run first.
    EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"Probe.HitWith 2", "Probe.Hit"}));
    // Two handlers ran but the count is 1, because it counts clicks and not bindings.
    EXPECT_EQ(ButtonOf("HUD/Two")->clickCount(), 1);

    // The call list is static and shared by the probes, so it is emptied to look at the next click
    // alone.
    ClickProbe::calls.clear();
    MouseClick(CentreOf("HUD/Go"));
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.Hit"});
    EXPECT_EQ(ButtonOf("HUD/Go")->clickCount(), 1);
}

TEST_F(Buttons, ScriptAndMouseTakeTheSamePath) {
    // Both end in Button::Click: the same count, the same refusal.
    std::string err;
    Button::ScriptClick(At("HUD/Go"), err);
    MouseClick(CentreOf("HUD/Go"));
    EXPECT_EQ(ButtonOf("HUD/Go")->clickCount(), 2);
    ButtonOf("HUD/Go")->interactable = false;
    EXPECT_FALSE(Button::ScriptClick(At("HUD/Go"), err));
    EXPECT_EQ(err, "a button that is not interactable");
    MouseClick(CentreOf("HUD/Go"));
    // One script click and one mouse click came before interactable was cleared, which makes 2.
    // The two refused ones after it leave the count alone.
    EXPECT_EQ(ButtonOf("HUD/Go")->clickCount(), 2);
    EXPECT_EQ(ClickProbe::calls.size(), 2u);
}

TEST_F(Buttons, HiddenCoveredOrSwitchedOffButtonsDoNothing) {
    std::string err;
    // Inside an inactive panel: refused by script, and not under the mouse.
    EXPECT_FALSE(Button::ScriptClick(At("HUD/Hidden/Inner"), err));
    EXPECT_EQ(err, "an inactive button");
    // Inner and its parent have no offset, so Inner would sit at the screen centre, (640, 360). Go
    // ends at x = 440 and Two starts at x = 840, so with Inner hidden nothing else can be hit
    // there.
    EXPECT_EQ(ui.ButtonAt({640, 360}), nullptr);
    MouseClick({640, 360});
    // A shown panel over a button catches the click.
    At("HUD/Cover")->SetActive(true);
    Frame();
    // Cover is the last child of HUD and stretches over it, so it lies above Go. Go is still laid
    // out underneath, which is why CentreOf can find the spot.
    MouseClick(CentreOf("HUD/Go"));
    // A disabled button component.
    At("HUD/Cover")->SetActive(false);
    // Only the Button component goes off. The object and its Image stay active, so Go keeps its
    // place in the layout and the click lands on a visible element.
    ButtonOf("HUD/Go")->SetEnabled(false);
    Frame();
    MouseClick(CentreOf("HUD/Go"));
    EXPECT_FALSE(Button::ScriptClick(At("HUD/Go"), err));
    EXPECT_EQ(err, "a disabled button");
    EXPECT_FALSE(Button::ScriptClick(At("Probe"), err));
    EXPECT_EQ(err, "no Button");
    // One check for the whole sequence above: no script call or mouse click so far may have
    // reached a handler.
    EXPECT_TRUE(ClickProbe::calls.empty());
    // Shown again, the inner button works.
    At("HUD/Hidden")->SetActive(true);
    Frame();
    // Inner has no inactive flag of its own, so showing its parent is enough to bring it back.
    MouseClick({640, 360});
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.Hit"});
}

// Two half clicks are tried. The first presses Go and lets go over Two, the second presses empty
// space and lets go over Go. Neither button may fire, so a release counts only with its own press.
TEST_F(Buttons, AClickIsAPressAndAReleaseOverTheSameButton) {
    const Vector2 go = CentreOf("HUD/Go"), two = CentreOf("HUD/Two");
    FrameWith({Mouse(SDL_MOUSEBUTTONDOWN, go)});
    EXPECT_EQ(ButtonOf("HUD/Go")->state(), Button::State::Pressed);
    FrameWith({Mouse(SDL_MOUSEMOTION, two), Mouse(SDL_MOUSEBUTTONUP, two)});  // dragged off
    // The buttons are 80 high around y = 360, so they span 320 to 400, and y = 650 is well below
    // them.
    FrameWith({Mouse(SDL_MOUSEBUTTONDOWN, {640, 650})});                      // on nothing
    FrameWith({Mouse(SDL_MOUSEMOTION, go), Mouse(SDL_MOUSEBUTTONUP, go)});    // released over Go
    EXPECT_TRUE(ClickProbe::calls.empty());
    EXPECT_EQ(ButtonOf("HUD/Go")->state(), Button::State::Normal);
}

TEST_F(Buttons, TheLabelOfAButtonPressesIt) {
    // The label stretches over the whole of Go and is its child, so both share this centre point.
    // The conditional turns a miss into nullptr, which fails the comparison instead of crashing
    // the test.
    EXPECT_EQ(ui.RaycastAt(CentreOf("HUD/Go")) ? ui.RaycastAt(CentreOf("HUD/Go"))->object : nullptr,
              At("HUD/Go"))
        << "the label does not catch pointers itself";
    // Made a raycast target, the label is hit, and the click still goes to its button.
    At("HUD/Go/Label")->GetComponent<Text>()->raycastTarget = true;
    Frame();
    EXPECT_EQ(ui.RaycastAt(CentreOf("HUD/Go"))->object, At("HUD/Go/Label"));
    MouseClick(CentreOf("HUD/Go"));
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.Hit"});
}

TEST_F(Buttons, FingersClickLikeTheMouse) {
    const Vector2 go = CentreOf("HUD/Go"), two = CentreOf("HUD/Two");
    // The finger ids keep the two presses apart although both arrive in one frame.
    FrameWith({Finger(SDL_FINGERDOWN, 1, go), Finger(SDL_FINGERDOWN, 2, two)});
    FrameWith({Finger(SDL_FINGERUP, 2, two)});
    FrameWith({Finger(SDL_FINGERUP, 1, go)});
    // Two was lifted first, so its two calls lead even though Go was touched first: clicks fire on
    // release. Lifting finger 2 also must not cancel the press finger 1 holds on Go.
    EXPECT_EQ(ClickProbe::calls,
              (std::vector<std::string>{"Probe.HitWith 2", "Probe.Hit", "Probe.Hit"}));
}

TEST_F(Buttons, AHandlerMayHideItsOwnButton) {
    Load(R"([{"name": "Menu", "components": [{"component": "Canvas"}], "children": [
      {"name": "Close", "components": [{"component": "RectTransform", "sizeDelta": [100, 100]}, {"component": "Image"},
        {"component": "ClickProbe"},
        {"component": "Button", "onClick": [{"target": "Menu/Close", "method": "HideSelf"},
                                            {"target": "Menu/Close", "method": "Hit"}]}]}]}])");
    Frame();
    MouseClick(CentreOf("Menu/Close"));
    // HideSelf runs first and deactivates the button's own object, yet the second binding still
    // runs. A click in progress finishes its list of handlers.
    EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"Close.HideSelf", "Close.Hit"}));
    EXPECT_FALSE(At("Menu/Close")->activeSelf());
    // A literal point is used because CentreOf reports a failure for an element that is not
    // showing. Close had no offset, so this is where it was.
    MouseClick({640, 360});
    EXPECT_EQ(ClickProbe::calls.size(), 2u);
}

TEST_F(Buttons, EscapePressesTheShowingShortcutButton) {
    Load(R"([{"name": "Game", "components": [{"component": "Canvas"}], "children": [
      {"name": "Pause", "components": [{"component": "RectTransform", "sizeDelta": [80, 80]}, {"component": "Image"},
        {"component": "Button", "shortcut": "Escape", "onClick": [{"target": "Game/PausePanel", "method": "Show"}]}]},
      {"name": "PausePanel", "active": false, "components": [{"component": "ActivationToggle"},
        {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"component": "Panel"}],
       "children": [{"name": "Resume", "components": [{"component": "RectTransform", "sizeDelta": [200, 80]}, {"component": "Image"},
         {"component": "Button", "shortcut": "Escape", "onClick": [{"target": "Game/PausePanel", "method": "Hide"}]}]}]}]}])");
    Frame();
    FrameWith({Key(SDL_SCANCODE_ESCAPE, true)});
    // Resume has the same shortcut and becomes visible during this very press. If it answered too,
    // the panel would be hidden again, so this checks that one press goes to one button.
    EXPECT_TRUE(At("Game/PausePanel")->activeSelf());
    FrameWith({Key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(At("Game/PausePanel")->activeSelf()) << "a key press, not a held key";
    // With the pause panel up, the topmost shortcut button answers: resume.
    FrameWith({Key(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_FALSE(At("Game/PausePanel")->activeSelf());
    // No showing, interactable shortcut button: Escape does nothing.
    At("Game/Pause")->GetComponent<Button>()->interactable = false;
    // Escape is still down from the press that resumed, so it is let go first to make the next
    // event a new press.
    FrameWith({Key(SDL_SCANCODE_ESCAPE, false)});
    FrameWith({Key(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_FALSE(At("Game/PausePanel")->activeSelf());
}

// Uses its own loader because Load in the fixture asserts success. A binding to a target that does
// not exist must fail while staging, with an error that names both the file and the target.
TEST_F(Buttons, ABadBindingIsRefusedWithTheFile) {
    SceneLoader loader(world);
    auto staged = loader.StageText(R"({"scene": "Bad", "objects": [{"name": "B", "components": [
        {"component": "Button", "onClick": [{"target": "Nowhere", "method": "Hit"}]}]}]})",
                                   "bad-ui.json");
    EXPECT_FALSE(staged.has_value());
    EXPECT_NE(loader.lastError().find("bad-ui.json"), std::string::npos) << loader.lastError();
    EXPECT_NE(loader.lastError().find("Nowhere"), std::string::npos) << loader.lastError();
}

}  // namespace
}  // namespace cd::test
