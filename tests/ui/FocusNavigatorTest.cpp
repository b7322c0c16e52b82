// Menus without a mouse: the focus moves over the buttons a player could
// press (arrows, Tab, d-pad, stick), Enter or pad A presses it, Escape or pad
// B presses the showing back button, and a panel on top takes the focus.
#include "platform/ui/FocusNavigator.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

// Three buttons in a row (the middle one starts focused), one below, and a
// dialog that starts hidden with its own two buttons.
const char* kScene = R"([
  {"name": "Probe", "components": [{"component": "ClickProbe"}]},
  {"name": "Menu", "components": [{"component": "Canvas", "navigation": "Always"}], "children": [
    {"name": "A", "position": [-300, 100, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 80]},
      {"component": "Panel"}, {"component": "Button", "onClick": [{"target": "Probe", "method": "HitWith", "arg": 1}]}]},
    {"name": "B", "position": [0, 100, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 80]},
      {"component": "Panel"}, {"component": "Button", "firstFocus": true, "onClick": [{"target": "Probe", "method": "HitWith", "arg": 2}]}]},
    {"name": "C", "position": [300, 100, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 80]},
      {"component": "Panel"}, {"component": "Button", "onClick": [{"target": "Probe", "method": "HitWith", "arg": 3}]}]},
    {"name": "D", "position": [40, -150, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 80]},
      {"component": "Panel"}, {"component": "Button", "shortcut": "Escape", "onClick": [{"target": "Probe", "method": "HitWith", "arg": 4}]}]},
    {"name": "Dialog", "active": false, "components": [
        {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"component": "Panel"}],
     "children": [
      {"name": "Yes", "position": [-150, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 80]},
        {"component": "Panel"}, {"component": "Button", "onClick": [{"target": "Probe", "method": "HitWith", "arg": 5}]}]},
      {"name": "No", "position": [150, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 80]},
        {"component": "Panel"}, {"component": "Button", "shortcut": "Escape", "onClick": [{"target": "Probe", "method": "HitWith", "arg": 6}]}]}]}
  ]}
])";

class FocusNavigation : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load(kScene);
        Frame();
    }
    std::string Focused() {
        Button* b = ui.focus().focused();
        return b ? b->gameObject()->name : "";
    }
    void Press(SDL_Scancode key) {
        FrameWith({Key(key, true)});
        FrameWith({Key(key, false)});
    }
    static SDL_Event Pad(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }
    void PressPad(SDL_GameControllerButton button) {
        FrameWith({Pad(button, true)});
        FrameWith({Pad(button, false)});
    }
    static SDL_Event Stick(SDL_GameControllerAxis axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value * 32767);
        return e;
    }
};

TEST_F(FocusNavigation, KeysMoveTheFocusAndEnterPressesIt) {
    EXPECT_EQ(Focused(), "B") << "the marked first button";
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "C");
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "C") << "nothing further right";
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focused(), "D");
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(Focused(), "B") << "the nearest one above";
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "A");
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.HitWith 1"});

    // Tab walks the reading order and wraps; Shift+Tab walks back.
    Press(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), "B");
    Press(SDL_SCANCODE_TAB);
    Press(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), "D");
    Press(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), "A");
    FrameWith({Key(SDL_SCANCODE_LSHIFT, true), Key(SDL_SCANCODE_TAB, true)});
    EXPECT_EQ(Focused(), "D");
}

TEST_F(FocusNavigation, GamepadMovesWithDpadAndStickAndPressesWithA) {
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(Focused(), "A");
    // The stick moves once per push past half-way, not every frame it is held.
    FrameWith({Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.9f)});
    FrameWith({});
    FrameWith({});
    EXPECT_EQ(Focused(), "B");
    FrameWith({Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f)});
    FrameWith({Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.9f)});
    EXPECT_EQ(Focused(), "C");
    FrameWith({Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f)});
    PressPad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.HitWith 3"});
}

TEST_F(FocusNavigation, APanelOnTopTakesTheFocusAndItsBackButton) {
    At("Menu/Dialog")->SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "Yes");
    const auto& reachable = ui.focus().reachable();
    EXPECT_EQ(reachable.size(), 2u) << "the buttons under the dialog are covered";
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "No");
    // Escape presses the dialog's back button, not the covered one below it.
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.HitWith 6"});
    At("Menu/Dialog")->SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "B") << "back on the menu below";
    PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(ClickProbe::calls.back(), "Probe.HitWith 4");
}

TEST_F(FocusNavigation, ACanvasNavigatedWhilePausedIgnoresKeysWhilePlaying) {
    At("Menu")->GetComponent<Canvas>()->navigation = Canvas::Navigation::WhilePaused;
    Time::timeScale = 1;
    Frame();
    EXPECT_EQ(Focused(), "");
    Press(SDL_SCANCODE_RETURN);
    PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(ClickProbe::calls.empty()) << "the pad's B is the handbrake while playing";
    Time::timeScale = 0;
    Frame();
    EXPECT_EQ(Focused(), "B");
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(ClickProbe::calls, std::vector<std::string>{"Probe.HitWith 2"});

    // A result screen over the whole canvas takes the keys even while the
    // game runs behind it again.
    Time::timeScale = 1;
    At("Menu/Dialog")->SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "Yes");
    PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(ClickProbe::calls.back(), "Probe.HitWith 6");
}

}  // namespace
}  // namespace cd::test
