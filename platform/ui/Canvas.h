#pragma once
// Canvas: the root of a UI tree. Its children are laid out on a reference
// screen of `referenceResolution` units (1280 x 720) scaled to the window:
// the scale is the geometric blend of the width and height ratios by
// `matchWidthOrHeight` (0 follows the width, 1 the height, 0.5 between), so
// the layout keeps its proportions on any window. Canvas units have y up
// from the bottom left, as RectTransform anchors read.
// Canvases draw in ascending `sortingOrder`, later ones on top; a canvas
// inside another canvas is just a group of the outer one.
// `navigation` says when the keyboard and gamepad move a focus over the
// canvas's buttons (FocusNavigator): always (menus), only while the game is
// paused at time scale 0 (the gameplay HUD, whose arrows and pad buttons
// drive while playing), or never.
#include "platform/engine/ActiveList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class Canvas : public Component {
  public:
    enum class Navigation { Off, WhilePaused, Always };

    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    Navigation navigation = Navigation::WhilePaused;

    // Window pixels per canvas unit for a window of `screen` pixels.
    float ScaleFor(Vector2 screen) const;

    void OnEnable() override { listed_.Join(this); }
    void OnDisable() override { listed_.Leave(); }

    static void Register();

  private:
    ActiveList<Canvas> listed_;
};

}  // namespace cd
