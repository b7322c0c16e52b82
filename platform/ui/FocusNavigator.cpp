/*
 * Rebuilds the list of pressable buttons from the last UI layout on each Update, settles which one
 * has the focus, then applies at most one move and a press. The candidates are bare pointers
 * rebuilt by Collect, while the focus is kept across frames in a Ref and looked up again with Find
 * before it is trusted as a starting point. Collect has to run first, because TakesInput, FirstOf,
 * ReadingOrder and Apply all work from what it stored.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputDevices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"

namespace cd {
namespace {

// The nearest shown panel above the button, else its canvas.
GameObject* GroupOf(GameObject* g) {
    // The search starts at the parent, so a panel on the button's own object does not count as its
    // group.
    for (GameObject* p = g->parent(); p; p = p->parent()) {
        if (auto* panel = p->GetComponent<Panel>(); panel && panel->enabled()) return p;
        if (p->GetComponent<Canvas>()) return p;
    }
    return nullptr;
}

bool IsWithin(const GameObject* g, const GameObject* ancestor) {
    // The walk begins at the object itself, so an object is within itself.
    for (const GameObject* p = g; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Stick position to a direction with a dead band between 0.3 and 0.6, so a
// stick resting near half-way does not flicker.
int StickDirection(float value, int last) {
    if (value > 0.6f) return 1;
    if (value < -0.6f) return -1;
    if (std::fabs(value) < 0.3f) return 0;
    // Between the bands the last answer stands: 0.7 gives 1, easing back to 0.5 keeps 1, and 0.2
    // gives 0. From rest, 0.5 stays 0.
    return last;
}

}  // namespace

void FocusNavigator::Clear() {
    candidates_.clear();
    reachable_.clear();
    focused_.reset();
    topGroup_.reset();
    stickX_ = stickY_ = 0;
}

bool FocusNavigator::TakesInput(const Canvas* canvas) const {
    if (!canvas) return false;
    switch (canvas->navigation) {
        case Canvas::Navigation::Always:
            return true;
        case Canvas::Navigation::WhilePaused:
            // The modal_ list lets a full-screen panel keep the focus working even while time
            // runs.
            return Time::timeScale == 0 ||
                   std::find(modal_.begin(), modal_.end(), canvas) != modal_.end();
        case Canvas::Navigation::Off:
            return false;
    }
    return false;
}

void FocusNavigator::Collect(const UiSystem& ui) {
    candidates_.clear();
    reachable_.clear();
    modal_.clear();
    const Vector2 screen = ui.screenSize();
    // At 720 pixels high a row is 30. The floor of 8 also keeps the division in ReadingOrder away
    // from zero on an empty screen.
    rowHeight_ = std::max(8.0f, screen.y / 24);
    // A shown panel over the whole screen (not the canvas itself) holds its canvas.
    for (const UiElement& e : ui.lastLayout()) {
        if (!e.canvas || e.canvas->navigation != Canvas::Navigation::WhilePaused) continue;
        if (!e.catchesPointer || e.button || e.object == e.canvas->gameObject()) continue;
        // Half a pixel of slack on each side absorbs rounding from the canvas scale.
        if (e.screen.min.x <= 0.5f && e.screen.min.y <= 0.5f && e.screen.max.x >= screen.x - 0.5f &&
            e.screen.max.y >= screen.y - 0.5f)
            modal_.push_back(e.canvas);
    }
    // This needs its own pass after the one above: TakesInput reads modal_, and a covering panel
    // may come later in the layout than a button on the same canvas.
    for (const UiElement& e : ui.lastLayout()) {
        if (!e.button || !e.button->interactable || !TakesInput(e.canvas)) continue;
        const Vector2 c = e.screen.Centre();
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
        // The hit test at the centre gives another button, or none, when something drawn later
        // catches the pointer there.
        if (ui.ButtonAt(c) != e.button) continue;  // covered by something on top
        // Candidates keep the layout's order, and Update relies on that when it takes the last one
        // as the topmost.
        candidates_.push_back({e.button, c, e.screen.Size() * 0.5f, GroupOf(e.object)});
        reachable_.push_back(e.button);
    }
}

const FocusNavigator::Candidate* FocusNavigator::Find(const Button* b) const {
    for (const auto& c : candidates_)
        if (c.button == b) return &c;
    return nullptr;
}

std::vector<const FocusNavigator::Candidate*> FocusNavigator::ReadingOrder() const {
    std::vector<const Candidate*> order;
    for (const auto& c : candidates_)
        order.push_back(&c);
    const float row = rowHeight_;
    // Rounding to whole rows gives the sort a consistent order, which a pairwise "close enough"
    // test would not. With rows of 30, centres at y 80 and 100 both round to row 3 and are then
    // ordered by x.
    std::stable_sort(order.begin(), order.end(), [row](const Candidate* a, const Candidate* b) {
        const long ra = std::lround(a->centre.y / row), rb = std::lround(b->centre.y / row);
        if (ra != rb) return ra < rb;
        return a->centre.x < b->centre.x;
    });
    return order;
}

// Tries a `firstFocus` button in the group, then the group's first in reading order, then the
// first candidate of all. A null group matches every button.
Button* FocusNavigator::FirstOf(GameObject* group) const {
    for (const auto& c : candidates_)
        if (c.button->firstFocus && (!group || IsWithin(c.button->gameObject(), group)))
            return c.button;
    for (const Candidate* c : ReadingOrder())
        if (!group || IsWithin(c->button->gameObject(), group)) return c->button;
    return candidates_.empty() ? nullptr : candidates_.front().button;
}

void FocusNavigator::Update(const UiSystem& ui) {
    Collect(ui);
    if (candidates_.empty()) {
        focused_.reset();
        topGroup_.reset();
        return;
    }
    // The button drawn last sits in the panel on top: a panel that just came
    // up takes the focus.
    GameObject* top = candidates_.back().group;
    // The group is remembered in topGroup_, so the focus jumps only in the frame the top group
    // changes and can otherwise be moved away freely. This comes before the input, so a move or
    // press in the same frame acts on the new focus.
    if (!Find(focused_.get()) || top != topGroup_.get()) focused_.reset(FirstOf(top));
    topGroup_.reset(top);

    Apply(ReadMove());
    if (InputDevices::GetKeyDown(Key::Return) || InputDevices::GetPadButtonDown(PadButton::A))
        Press();
}

FocusNavigator::Move FocusNavigator::ReadMove() {
    const int sx = StickDirection(InputDevices::DeviceAxisRaw("Joystick Move X"), stickX_);
    const int sy = StickDirection(InputDevices::DeviceAxisRaw("Joystick Move Y"), stickY_);
    // Each flag is true only in the frame the direction changes, so the old values must be
    // compared before they are overwritten below.
    const bool stickLeft = sx < 0 && stickX_ >= 0, stickRight = sx > 0 && stickX_ <= 0;
    const bool stickUp = sy > 0 && stickY_ <= 0, stickDown = sy < 0 && stickY_ >= 0;
    stickX_ = sx;
    stickY_ = sy;
    using IK = InputDevices;
    // One move is returned per frame, so the order of these tests decides which input wins when
    // several arrive together.
    if (IK::GetKeyDown(Key::Tab))
        return IK::GetKey(Key::LeftShift) || IK::GetKey(Key::RightShift) ? Move::Previous
                                                                         : Move::Next;
    if (IK::GetKeyDown(Key::Left) || IK::GetPadButtonDown(PadButton::DpadLeft) || stickLeft)
        return Move::Left;
    if (IK::GetKeyDown(Key::Right) || IK::GetPadButtonDown(PadButton::DpadRight) || stickRight)
        return Move::Right;
    if (IK::GetKeyDown(Key::Up) || IK::GetPadButtonDown(PadButton::DpadUp) || stickUp)
        return Move::Up;
    if (IK::GetKeyDown(Key::Down) || IK::GetPadButtonDown(PadButton::DpadDown) || stickDown)
        return Move::Down;
    return Move::None;
}

void FocusNavigator::Apply(Move move) {
    if (move == Move::None || candidates_.empty()) return;
    const Candidate* from = Find(focused_.get());
    // With no valid starting point the input only places the focus and does not also move it.
    if (!from) {
        focused_.reset(FirstOf(topGroup_.get()));
        return;
    }
    if (move == Move::Next || move == Move::Previous) {
        const auto order = ReadingOrder();
        const auto it = std::find(order.begin(), order.end(), from);
        const long n = static_cast<long>(order.size());
        long i = it - order.begin();
        // Adding n - 1 steps back without going negative: with 4 buttons, Previous from index 0
        // gives 3 % 4 = 3.
        i = (i + (move == Move::Next ? 1 : n - 1)) % n;
        focused_.reset(order[static_cast<size_t>(i)]->button);
        return;
    }
    // The nearest button in the direction: first among those in the beam of
    // the focused one (overlapping it across the direction), else anywhere
    // ahead with straying sideways counting double.
    const bool across = move == Move::Left || move == Move::Right;
    const Vector2 dir = move == Move::Left    ? Vector2(-1, 0)
                        : move == Move::Right ? Vector2(1, 0)
                        : move == Move::Up    ? Vector2(0, -1)
                                              : Vector2(0, 1);  // screen y runs down
    const Candidate* best = nullptr;
    bool bestInBeam = false;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& c : candidates_) {
        if (&c == from) continue;
        const Vector2 v = c.centre - from->centre;
        const float along = v.x * dir.x + v.y * dir.y;
        // Buttons behind, or less than a pixel ahead, are not in this direction.
        if (along < 1) continue;
        const float aside = std::fabs(v.x * dir.y - v.y * dir.x);
        // The two half sizes across the direction add up to the distance at which the buttons stop
        // overlapping.
        const float reach = across ? from->half.y + c.half.y : from->half.x + c.half.x;
        const bool inBeam = aside < reach;
        const float score = inBeam ? along : along + 2 * aside;
        // Being in the beam beats any score. Moving right with a reach of 40, a button 300 ahead
        // and 10 aside (score 300) wins over one 50 ahead and 60 aside (score 50 + 120 = 170).
        if ((inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore)) {
            bestScore = score;
            bestInBeam = inBeam;
            best = &c;
        }
    }
    if (best) focused_.reset(best->button);
}

bool FocusNavigator::Press() {
    Button* b = focused_.get();
    // The result is Click's own, so a focused button that refuses the click also gives false.
    return b && b->Click();
}

}  // namespace cd
