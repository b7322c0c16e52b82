/*
 * Opens an SDL window with an OpenGL context and runs its frames. PumpEvents hands input to the UI
 * and to InputDevices, BeginDraw starts the 3D scene and the UI frame, EndScene brings the scene
 * onto the window, and Present finishes what is still open, swaps and waits for the limiter. With
 * a render scale below 1 the scene goes into a smaller off-screen target and is stretched, while
 * the UI is drawn afterwards at full resolution. The GL objects live inside the context, so they
 * are made after it and released before it.
 */
#include "platform/render/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/input/InputDevices.h"
#include "platform/render/Screenshot.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// One kind of context to ask for. Open tries the entries of kKinds in order and keeps the first
// that works; `gles` is then passed to the UI and the 3D renderer, and `name` goes into the log.
struct ContextKind {
    int profile;
    int major, minor;
    bool gles;
    const char* name;
};

// Desktop GL first; GLES for machines (and, later, phones) without it.
constexpr ContextKind kKinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"},
                                  {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"}};

// Mesa unloads its GL driver when the last context goes; memory the driver
// still points to then shows up as leaked, and the next window pays for
// loading the driver again. Pinning the loaded driver keeps it for the life
// of the process.
void PinGlDriver() {
#ifdef __linux__
    // One scan per process is enough. It has to run after a context exists, since only a driver
    // that is already loaded can be found.
    static bool pinned = false;
    if (pinned) return;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            // Compares the end of the path and needs at least one character before the seven of
            // the suffix. RTLD_NOLOAD loads nothing new and only adds the no-delete flag to the
            // library in memory. A driver with another file name is left unpinned.
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
    pinned = true;
#endif
}

}  // namespace

// Returns null on failure. Each piece is stored in `w` as soon as it exists, so an early return
// lets the destructor release just what was made. The font task has its own copy of the path, and
// its future waits for the task when destroyed, so even a failed opening does not leave it
// running.
std::unique_ptr<Window> Window::Open(const WindowDef& def) {
    std::unique_ptr<Window> w(new Window());
    // Where the opening's time goes, for the start figures (--verbose).
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    // Rasterising the fonts needs no window: it runs beside SDL's opening.
    auto fonts = std::async(std::launch::async,
                            [path = def.fontPath] { return UiRenderer::BakeFonts(path); });
    auto since = [](Clock::time_point a, Clock::time_point b) {
        return std::to_string(
            static_cast<int>(std::chrono::duration<double, std::milli>(b - a).count()));
    };
    // Game controllers are welcome but not required (some containers have none).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        DevLog::Error(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // Records only what really started, because the destructor quits exactly these subsystems.
    w->subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    const auto tVideo = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        w->subsystems_ |= SDL_INIT_GAMECONTROLLER;
    else
        DevLog::Warning(std::string("Window: no game controller support: ") + SDL_GetError());

    const auto tControllers = Clock::now();
    int width = std::max(1, def.width), height = std::max(1, def.height);
    // Off screen (tests, screenshots without a display) the "display" is a
    // made-up one, and the window keeps the size asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool realDisplay = driver && std::strcmp(driver, "offscreen") != 0 &&
                             std::strcmp(driver, "dummy") != 0 && !def.hidden;
    // Measured against the first display, without the space that task bars and the like take up.
    // Fullscreen is skipped because it uses the desktop's size anyway.
    if (SDL_Rect usable{};
        realDisplay && !def.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        FitToDisplay(width, height, usable.w, usable.h);
        if (width != def.width || height != def.height)
            DevLog::Info("Window: the display is " + std::to_string(usable.w) + "x" +
                         std::to_string(usable.h) + ", so the window opens at " +
                         std::to_string(width) + "x" + std::to_string(height));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string errors;
    for (const auto& kind : kKinds) {
        // Clears what the previous attempt asked for. The attributes must be set before the window
        // is created, as SDL may choose the window's pixel format from them; that is why every
        // attempt makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w->window_) {
            // Kept back and logged only if no kind works, so falling through to the second kind is
            // silent.
            errors += std::string(kind.name) + ": " + SDL_GetError() + "; ";
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = kind.gles;
            w->contextDescription_ = kind.name;
            break;
        }
        errors += std::string(kind.name) + ": " + SDL_GetError() + "; ";
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        DevLog::Error("Window: no OpenGL context (" + errors + "driver " +
                      (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")");
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    PinGlDriver();
    // glGetString can return null, which must not reach the string.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->contextDescription_ += std::string(" (") + (renderer ? renderer : "unknown") + ")";
    w->fullscreen_ = def.fullscreen;
    w->UpdateSize();

    const auto tContext = Clock::now();
    // get() waits for the font task, so the "UI and fonts" time in the log covers only what was
    // left of the baking when the context was ready.
    if (!w->ui_.Init(w->window_, w->context_, w->gles_, fonts.get())) return nullptr;
    const auto tUi = Clock::now();
    // Comes after the context is current, because the swap interval applies to the current
    // context.
    w->SetTargetFrameRate(def.targetFrameRate);
    // Runs with the window, context and UI up but before renderer_.Init, so something can be on
    // screen while the shaders are prepared. The callback must not count on the 3D renderer.
    if (def.firstFrame) def.firstFrame(*w);
    const auto tFirst = Clock::now();
    if (!w->renderer_.Init(w->gles_)) return nullptr;
    const auto tRenderer = Clock::now();
    DevLog::Info("Window: opened in " + since(t0, tRenderer) + " ms (video " + since(t0, tVideo) +
                 ", controllers " + since(tVideo, tControllers) + ", window and context " +
                 since(tControllers, tContext) + ", UI and fonts " + since(tContext, tUi) +
                 ", first frame " + since(tUi, tFirst) + ", 3D shaders " +
                 since(tFirst, tRenderer) + ")");
    DevLog::Info("Window: " + w->contextDescription_ + ", " + std::to_string(w->drawableWidth_) +
                 "x" + std::to_string(w->drawableHeight_) + " on " + SDL_GetCurrentVideoDriver());
    return w;
}

// Leaves a size that fits alone and otherwise shrinks both sides by one factor, which keeps the
// shape. For 1920x1080 on a usable 1366x768 the factors are about 0.6403 and 0.64; the smaller
// gives 1228x691, nine tenths of the height.
void Window::FitToDisplay(int& width, int& height, int displayWidth, int displayHeight) {
    if (displayWidth <= 0 || displayHeight <= 0) return;
    if (width <= displayWidth && height <= displayHeight) return;
    const double scale = std::min(0.9 * displayWidth / width, 0.9 * displayHeight / height);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

// Also cleans up after an opening that stopped half way. The UI, the scene target and the renderer
// need the context current to delete their GL objects, so the context goes after them, then the
// window, then SDL's subsystems.
Window::~Window() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        ui_.Shutdown();
        ReleaseSceneTarget();
        renderer_.Shutdown();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

// Window units and pixels differ on high-density displays: an 800x600 window may have 1600x1200
// pixels. Drawing uses the drawable size, while InputDevices gets window units.
void Window::UpdateSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    InputDevices::SetWindowSize(width_, height_);
}

bool Window::PumpEvents() {
    InputDevices::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // Leaves only the switch: an event for another window is still passed to the UI
                // and InputDevices below.
                if (e.window.windowID != SDL_GetWindowID(window_)) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                // SDL sends this event for size changes made by the user and by the program alike.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would flip the mode back and forth.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
                    SetFullscreen(!fullscreen_);
                break;
            default:
                break;
        }
        ui_.ProcessEvent(e);
        InputDevices::HandleEvent(e);
    }
    return !quit_;
}

// NaN and infinity become 1; other values are held to 0.25..1. The target is not touched here, as
// the next BeginDraw notices the new size.
void Window::SetRenderScale(float scale) {
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

// Rounds to the nearest pixel and never gives zero: 1365 pixels at a scale of 0.5 become 683.
int Window::sceneWidth() const {
    if (renderScale_ >= 1) return drawableWidth_;
    return std::max(1, static_cast<int>(std::lround(drawableWidth_ * renderScale_)));
}

int Window::sceneHeight() const {
    if (renderScale_ >= 1) return drawableHeight_;
    return std::max(1, static_cast<int>(std::lround(drawableHeight_ * renderScale_)));
}

// Keeps the target while the scaled size stays the same and rebuilds it after a resize or a new
// scale. Leaves framebuffer 0 bound whenever it has built or failed to build one.
bool Window::EnsureSceneTarget() {
    const int w = sceneWidth(), h = sceneHeight();
    if (sceneFbo_ && w == sceneTargetWidth_ && h == sceneTargetHeight_) return true;
    ReleaseSceneTarget();
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColour_);
    glGenRenderbuffers(1, &sceneDepth_);
    // Renderbuffers are enough, because the picture is only blitted and never sampled as a
    // texture.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        DevLog::Warning("Window: no framebuffer for a render scale of " +
                        std::to_string(renderScale_) + "; drawing at full resolution");
        ReleaseSceneTarget();
        // Going back to full scale stops BeginDraw from trying again, and warning again, every
        // frame.
        renderScale_ = 1;
        return false;
    }
    sceneTargetWidth_ = w;
    sceneTargetHeight_ = h;
    return true;
}

void Window::ReleaseSceneTarget() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColour_) glDeleteRenderbuffers(1, &sceneColour_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    // A zero sceneFbo_ tells EnsureSceneTarget to build anew and EndScene that there is nothing to
    // blit.
    sceneFbo_ = sceneColour_ = sceneDepth_ = 0;
    sceneTargetWidth_ = sceneTargetHeight_ = 0;
}

void Window::BeginDraw(const RenderEnvironment& environment) {
    SDL_GL_MakeCurrent(window_, context_);
    if (renderScale_ < 1 && EnsureSceneTarget()) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        renderer_.BeginFrame(sceneWidth(), sceneHeight(), environment);
    } else {
        // Binds no framebuffer itself and relies on the window's own being bound, as EndScene and
        // a failed EnsureSceneTarget leave it.
        renderer_.BeginFrame(drawableWidth_, drawableHeight_, environment);
    }
    // Opened along with the scene, so UI drawing can be collected at any point of the frame; it is
    // rendered only in EndDraw.
    ui_.BeginFrame();
    sceneOpen_ = true;
    drawing_ = true;
}

// The flag makes this run once per BeginDraw, whether the caller ends the scene early or leaves it
// to EndDraw.
void Window::EndScene() {
    if (!sceneOpen_) return;
    sceneOpen_ = false;
    if (renderScale_ < 1 && sceneFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // At a scale of 0.5 a 960x540 picture is stretched to 1920x1080. Only colour is copied:
        // linear filtering is not allowed for depth, and the UI does not need it.
        glBlitFramebuffer(0, 0, sceneTargetWidth_, sceneTargetHeight_, 0, 0, drawableWidth_,
                          drawableHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    renderer_.SetViewport(0, 0, drawableWidth_, drawableHeight_);  // the UI covers the window
}

void Window::EndDraw() {
    if (!drawing_) return;
    // The scene must close first, or the UI would be rendered into the small target.
    EndScene();
    ui_.EndFrame();
    drawing_ = false;
}

// Empties the queue during long work so the system does not take the window for hung. Only
// quitting, closing and size changes count; key and mouse events taken here are dropped. A quit
// shows up in the result of the next PumpEvents.
void Window::AnswerWhileBlocked() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        }
    }
}

// Closes an open frame itself, so calling EndDraw first is optional. The limiter waits after the
// swap, so time spent blocked on vsync has already passed by then.
void Window::Present() {
    EndDraw();
    SDL_GL_SwapWindow(window_);
    limiter_.Wait();
}

// Fills the window with one colour without the renderer, the UI or the limiter, so it works before
// renderer_.Init.
void Window::PresentColour(const glm::vec3& colour) {
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(colour.x, colour.y, colour.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
}

RgbaImage Window::ReadPixels() const {
    return cd::Screenshot::Capture(drawableWidth_, drawableHeight_);
}

bool Window::Screenshot(const std::string& path) const {
    return cd::Screenshot::WritePng(path, ReadPixels());
}

// Returns 0 when the display or its mode cannot be read; SDL itself reports 0 for an unspecified
// rate.
int Window::displayRefreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::SetTargetFrameRate(int fps) {
    limiter_.SetTargetFrameRate(fps);
    int interval = FrameLimiter::SwapIntervalFor(fps, displayRefreshRate());
    if (interval == swapInterval_) return;
    // Under GLX, turning vsync off reports an error although it worked; and a
    // driver that refuses vsync leaves the cap to the limiter. Neither is fatal.
    if (SDL_GL_SetSwapInterval(interval) != 0)
        DevLog::Info(std::string("Window: swap interval ") + std::to_string(interval) + ": " +
                     SDL_GetError());
    // Stored even after an error, so the same refused request is not sent and logged again.
    swapInterval_ = interval;
}

// On failure fullscreen_ keeps its old value, so the next F11 asks for the same switch again. On
// success the sizes are read at once instead of waiting for the size event.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        DevLog::Warning(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    UpdateSize();
}

}  // namespace cd
