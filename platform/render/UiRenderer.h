#pragma once
// UiRenderer: 2D drawing over the 3D scene with Dear ImGui draw lists — the
// canvas widgets, on-screen sticks and immediate-mode debug text all go
// through it. Text uses DejaVu Sans (regular and bold, baked at a few sizes
// and scaled to the size asked for), or ImGui's built-in font when DejaVu is
// not installed.
//
// Coordinates are window pixels, y down. Colours are sRGB with alpha.
// Frame protocol: BeginFrame, any drawing and ImGui calls, EndFrame (which
// renders into the current framebuffer). Drawing outside a frame is ignored.
#include "platform/render/GlmConfig.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

// Where text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiRect {
    glm::vec2 min{0, 0};  // top-left, pixels
    glm::vec2 max{0, 0};  // bottom-right, pixels
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

struct TextStyle {
    float size = 24;  // pixel height of a line
    glm::vec4 colour{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;    // break lines at the box width
    bool shadow = false;  // a soft dark copy one pixel down-right, for text over the 3D view
};

class UiRenderer {
  public:
    // Default font files, regular and bold.
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    struct Face {
        float size;
        ImFont* font;
    };
    // The UI's faces rasterised into a font atlas, ready for Init. Plain CPU
    // work that needs no ImGui context or window, so it may run on another
    // thread while the window opens. `fontPath` empty means kFontPath.
    struct Fonts {
        std::unique_ptr<ImFontAtlas> atlas;
        std::vector<Face> regular, bold;
        bool dejaVu = false;
        std::string missing;  // the font file that was not found, if any
    };
    static Fonts BakeFonts(const std::string& fontPath = {});

    // Creates the ImGui context and its SDL / OpenGL back ends for the window
    // whose context is current, with the fonts baked by BakeFonts.
    bool Init(SDL_Window* window, void* glContext, bool gles, Fonts fonts);
    bool Init(SDL_Window* window, void* glContext, bool gles, const std::string& fontPath = {}) {
        return Init(window, glContext, gles, BakeFonts(fontPath));
    }
    void Shutdown();
    bool ready() const { return context_ != nullptr; }

    // Passes an SDL event to ImGui (debug windows read the mouse and keys).
    void ProcessEvent(const SDL_Event& event);
    void BeginFrame();
    void EndFrame();
    bool inFrame() const { return inFrame_; }

    // True when the DejaVu files were loaded (false: ImGui's built-in font).
    bool usingDejaVu() const { return dejaVu_; }
    // The baked face to scale for text of `pixelSize`.
    ImFont* Font(float pixelSize, bool bold) const;

    // Drawing, behind any ImGui window. No-ops outside a frame.
    void FillRect(const UiRect& rect, const glm::vec4& colour, float rounding = 0);
    void StrokeRect(const UiRect& rect, const glm::vec4& colour, float thickness,
                    float rounding = 0);
    // Vertical gradient, top colour to bottom colour.
    void GradientRect(const UiRect& rect, const glm::vec4& top, const glm::vec4& bottom);
    void FillCircle(glm::vec2 centre, float radius, const glm::vec4& colour);
    void StrokeCircle(glm::vec2 centre, float radius, const glm::vec4& colour, float thickness);
    // A pie of `fill` (0..1) of a full circle, starting at 12 o'clock and
    // running clockwise on screen.
    void FillPie(glm::vec2 centre, float radius, float fill, const glm::vec4& colour);
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour);
    void Line(glm::vec2 a, glm::vec2 b, const glm::vec4& colour, float thickness);
    // Text laid out in `box` by the style; multi-line text keeps its line breaks.
    void Text(const UiRect& box, std::string_view text, const TextStyle& style);
    // Size in pixels `text` takes with the style (wrapped at `wrapWidth` when > 0).
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0) const;

    // The list the helpers above draw into, for anything else; nullptr outside a frame.
    ImDrawList* drawList() const;

  private:
    void UploadAtlas();

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImFontAtlas> atlas_;  // outlives the context that uses it
    bool inFrame_ = false;
    bool texDataFreed_ = false;  // the atlas's pixels are on the GPU only
    bool dejaVu_ = false;
    std::vector<Face> regular_;
    std::vector<Face> bold_;
};

}  // namespace cd
