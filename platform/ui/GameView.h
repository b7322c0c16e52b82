#pragma once
// GameView: what the app opens to show the game — the window (unless
// headless), the sound device, the game's synthesised clips, and the render
// and UI systems added to the World in that order. Closing it (destruction)
// takes the systems out of the World and closes the window and the device.
//
// Start order: the window, then at once its first frame (the sky), the
// launch card over it (the sky and the game's title, drawn without any
// scene), then the sound device; the first scene loads after Open returns.
// So a player sees the game within a window's opening of the exec, whatever
// loads behind it.
//
// Typical loop:
//   auto view = GameView::Open(world, options);
//   while (!view->quitRequested() && !AppServices::QuitRequested())
//       world.Frame(view->NextFrameSeconds());
//   if (options.bench) std::cout << view->BenchReport();
#include <memory>
#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace cd {

struct GameViewOptions {
    bool headless = false;  // no window, silent sound
    int width = 1280;       // window size in points
    int height = 720;
    bool fullscreen = false;
    float renderScale = 1;       // 3D resolution per side, 0.25..1 (Window::SetRenderScale)
    std::string screenshotPath;  // write a PNG of frame `screenshotFrame`
    long long screenshotFrame = -1;
    std::string title = "City Drive";
    // The launch card's texts: a large title and one line under it (either
    // may be empty; the card then shows the sky alone).
    std::string launchTitle;
    std::string launchLine;
};

class GameView {
  public:
    // Opens what the options ask for. A window that cannot open is logged and
    // the view runs headless; a sound device that cannot open leaves sound silent.
    static std::unique_ptr<GameView> Open(World& world, const GameViewOptions& options);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    bool hasWindow() const { return window_ != nullptr; }
    // True once the window was closed.
    bool quitRequested() const { return render_->quitRequested(); }
    // Real seconds since the previous call (the first call gives 1/60 s),
    // at most 0.25 s so a stall does not turn into a leap of game time.
    float NextFrameSeconds();

    // The --bench figures: frame-time median, 95th and 99th percentile, frame
    // build time, peak memory.
    std::string BenchReport() const;
    // After the requested frame: true when the screenshot was written.
    bool screenshotWritten() const { return render_->screenshotWritten(); }

    Window* window() const { return window_.get(); }
    RenderSystem& render() { return *render_; }
    UiSystem& ui() { return *ui_; }

  private:
    GameView() = default;
    static void DrawLaunchCard(Window& window, const GameViewOptions& options);

    World* world_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<UiSystem> ui_;
    bool started_ = false;
    double launchCardMs_ = -1;  // exec to the launch card on screen
    FrameLimiter::Clock::time_point last_{};
};

}  // namespace cd
