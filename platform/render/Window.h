#pragma once
// Window: the game's SDL2 window with its OpenGL context, the 3D renderer, the
// UI drawer and the frame-rate cap. Resizable; F11 toggles fullscreen.
//
// Opening order: the UI's fonts are baked on a helper thread while SDL opens
// the window and its context; then the UI drawer, the first frame (when the
// caller gives one), the 3D renderer.
//
// Context: OpenGL 3.3 core, else OpenGL ES 3.0 (the shaders speak both).
// Headless GL works with SDL_VIDEODRIVER=offscreen or under Xvfb.
//
// Frame protocol (main thread):
//   1. PumpEvents()          input events to Input and the UI drawer
//   2. BeginDraw(env)        clear; the UI frame opens (OnGUI may draw)
//   3. renderer().DrawScene  3D, any number of times
//   4. ui() drawing          canvases, sticks, debug windows
//   5. EndDraw()             the UI goes on top
//   6. Screenshot(path)      optional: reads what 2-5 drew
//   7. Present()             swap, then wait for the target frame rate
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/render/FrameLimiter.h"
#include "platform/render/Renderer.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/UiRenderer.h"

namespace cd {

class Window;

struct WindowDef {
    std::string title = "City Drive";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;       // no window on screen (tests, screenshots)
    int targetFrameRate = -1;  // <= 0: no cap beyond vsync
    std::string fontPath;      // empty: DejaVu Sans
    // Drawn and presented as soon as the context and the UI drawer are up,
    // before the 3D renderer starts (a launch card): BeginDraw, UI drawing,
    // Present. Nothing is shown early when empty.
    std::function<void(Window&)> firstFrame;
};

class Window {
  public:
    // Opens the window and its context and starts the renderer and UI drawer.
    // Returns nullptr, with an error line saying why, when any of it fails.
    static std::unique_ptr<Window> Open(const WindowDef& def = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window size to open on a display of `displayWidth` x `displayHeight`
    // points: the asked size when the display holds it, else 90% of the
    // display in the direction that is short, keeping the asked aspect.
    static void FitToDisplay(int& width, int& height, int displayWidth, int displayHeight);

    // Step 1: takes every pending SDL event. False once the window was asked to close.
    bool PumpEvents();
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Steps 2, 5 and 7 of the frame protocol.
    void BeginDraw(const RenderEnvironment& environment);
    void EndDraw();
    void Present();
    // Presents a frame of one colour (sRGB): one clear, no shader to compile,
    // so it is the quickest picture the window can show (the first one, at
    // start). A shade of bands made of scissored clears took 13 ms more on
    // a software renderer.
    void PresentColour(const glm::vec3& colour);
    // While the main thread is blocked (a blocking download): answers the
    // desktop's events so the window is not taken for hung, and notes a close
    // request; input is dropped, nothing is drawn, and the last presented
    // frame stays on screen.
    void AnswerWhileBlocked();
    // Ends the 3D part of the frame: a scene drawn at a render scale below 1
    // is stretched over the window here; the UI then draws at full
    // resolution. EndDraw calls it when nobody did.
    void EndScene();

    // Share of the window's pixels (per side) the 3D scene is drawn at, for
    // slow machines: 1 draws it at full resolution, 0.5 at a quarter of the
    // pixels. Clamped to 0.25..1. The UI always draws at full resolution.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Size in pixels of what the 3D scene is drawn into this frame.
    int sceneWidth() const;
    int sceneHeight() const;

    // Back buffer as drawn so far this frame; call before Present.
    RgbaImage ReadPixels() const;
    // ReadPixels written as a PNG; false (error line) when it cannot be written.
    bool Screenshot(const std::string& path) const;

    // Size in screen points (mouse, touch and UI coordinates).
    int width() const { return width_; }
    int height() const { return height_; }
    // Size in framebuffer pixels (differs from points on high-density screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    float aspect() const {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }

    // Target frame rate (<= 0: none). Vsync goes off when the target is above
    // the display's rate, so the cap alone decides.
    void SetTargetFrameRate(int fps);
    int targetFrameRate() const { return limiter_.targetFrameRate(); }
    int displayRefreshRate() const;
    bool vsync() const { return swapInterval_ != 0; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool gles() const { return gles_; }
    // "OpenGL 3.3 core (llvmpipe ...)" style description of the context.
    const std::string& contextDescription() const { return contextDescription_; }

    Renderer& renderer() { return renderer_; }
    UiRenderer& ui() { return ui_; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window() = default;
    void UpdateSize();
    bool EnsureSceneTarget();
    void ReleaseSceneTarget();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Uint32 subsystems_ = 0;
    bool gles_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool drawing_ = false;
    bool sceneOpen_ = false;  // the 3D part of this frame is still being drawn
    float renderScale_ = 1;
    // The scaled scene's framebuffer (colour and depth), sized to the scene.
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    int sceneTargetWidth_ = 0, sceneTargetHeight_ = 0;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    int swapInterval_ = -1;
    std::string contextDescription_;
    Renderer renderer_;
    UiRenderer ui_;
    FrameLimiter limiter_;
};

}  // namespace cd
