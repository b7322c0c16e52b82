#pragma once
// Screen: the size of the game's window in points, for overlays that lay
// themselves out by it. Headless (no window) it is the 1280 x 720 reference
// size the canvases use.
namespace cd {

class Screen {
  public:
    static int width();
    static int height();
};

}  // namespace cd
