#pragma once
// GUI: immediate-mode labels for debug overlays, drawn from OnGUI over the
// canvases, in window pixels. Without a window nothing is drawn, but the
// frame's labels are kept so tests and scripts can read them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/UiRenderer.h"

namespace cd {

class GUI {
  public:
    // A label in the rectangle (x, y from the top left of the window).
    static void Label(float x, float y, float width, float height, std::string_view text,
                      float fontSize = 16, const Color& color = {1, 1, 1, 1},
                      TextAnchor anchor = TextAnchor::UpperLeft);
    // The texts drawn since the frame began.
    static const std::vector<std::string>& Labels();
    // The window's UI drawer for overlays that draw shapes from OnGUI (in
    // window pixels, over the canvases); null headless or outside a frame.
    static UiRenderer* Renderer();

    // UiSystem hooks: a new frame, and the window's UI drawer (null headless).
    static void BeginFrame();
    static void SetRenderer(UiRenderer* ui);
};

}  // namespace cd
