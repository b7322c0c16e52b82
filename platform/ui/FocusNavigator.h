#pragma once
// FocusNavigator: menus without a mouse. It keeps one focused Button among
// the buttons a player could press right now and moves or presses it from
// the keyboard and the gamepad:
//   arrows, d-pad, left stick   the nearest button in that direction, first
//                               among those level with the focused one
//   Tab / Shift+Tab             the next / previous button in reading order
//                               (wrapping)
//   Enter, pad A                presses the focused button
// (Escape and pad B press the showing "Escape" shortcut button; UiSystem.)
//
// Reachable buttons are the enabled, interactable buttons whose centre is on
// the screen and would take a click there (not covered by a shown panel), on
// a canvas whose `navigation` allows it now: Always, or WhilePaused while the
// game stands (time scale 0) or a shown panel covers the whole screen (a
// result screen, whose count-up runs the game again behind it). When the focused button stops being
// reachable, or a new panel comes up on top, the focus starts again on that panel: its `firstFocus`
// button, else its first button in reading order. The focus is drawn as a
// bright frame by UiSystem. Inputs are edges (a key going down, the stick
// crossing from rest past half-way), so a held key moves one step.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiElement.h"

namespace cd {

class Button;
class Canvas;
class UiSystem;

class FocusNavigator {
  public:
    enum class Move { None, Left, Right, Up, Down, Next, Previous };

    // Once per frame, after the layout and the pointers: the reachable
    // buttons, then this frame's inputs.
    void Update(const UiSystem& ui);
    // Moves the focus as an input would (tests call it directly too).
    void Apply(Move move);
    // Presses the focused button; false when there is none.
    bool Press();

    // The focused button, when one is reachable this frame.
    Button* focused() const { return focused_.get(); }
    // Every reachable button this frame, in drawing order.
    const std::vector<Button*>& reachable() const { return reachable_; }
    // The keyboard and gamepad act on `canvas` this frame (set by Update).
    bool TakesInput(const Canvas* canvas) const;
    void Clear();

  private:
    struct Candidate {
        Button* button;
        Vector2 centre;
        Vector2 half;       // half the size, pixels
        GameObject* group;  // the panel (or canvas) the button sits in
    };
    void Collect(const UiSystem& ui);
    Move ReadMove();
    const Candidate* Find(const Button* b) const;
    Button* FirstOf(GameObject* group) const;
    std::vector<const Candidate*> ReadingOrder() const;

    std::vector<Candidate> candidates_;
    std::vector<const Canvas*> modal_;  // WhilePaused canvases under a full-screen panel
    std::vector<Button*> reachable_;
    Ref<Button> focused_;
    Ref<GameObject> topGroup_;
    int stickX_ = 0, stickY_ = 0;  // the stick's last direction (-1, 0, 1)
    float rowHeight_ = 30;         // pixels: buttons closer than this share a row
};

}  // namespace cd
