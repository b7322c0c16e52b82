#pragma once
// RenderSystem: the window's part of the engine frame.
//   FrameBegin  window events to the input devices, which publish the axes;
//               the target frame rate follows Time::targetFrameRate
//   Draw        clear, then every drawing camera's view of the mesh renderers;
//               the UI frame opens for the canvases and OnGUI
//   Present     the UI goes on top, a requested screenshot is taken, the
//               frame is shown and the loop waits for the target frame rate
// Without a window (headless) it does nothing, so scripts run as fast as the
// machine allows. Add it to the World before the UiSystem.
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Window.h"

namespace cd {

class RenderSystem : public EngineSystem {
  public:
    // `window` may be null (headless); it must outlive the system.
    explicit RenderSystem(Window* window) : window_(window) {}

    void FrameBegin() override;
    void Draw() override;
    void Present() override;

    // Writes a PNG of the frame presented as frame number `frame` (1 is the
    // first frame drawn by this system).
    void RequestScreenshot(std::string path, long long frame);
    // True once the requested screenshot was attempted; `ok` says whether it was written.
    bool screenshotTaken() const { return screenshotTaken_; }
    bool screenshotWritten() const { return screenshotOk_; }

    // Frame times since the first frame (for --bench).
    const FrameStats& stats() const { return stats_; }
    // A frame presented before this system drew one (the launch card): the
    // start figure counts from it.
    void NoteLaunchFrame(double msSinceExec) { stats_.SetFirstFrameMs(msSinceExec); }
    long long framesDrawn() const { return frames_; }
    // True once the window was asked to close.
    bool quitRequested() const { return window_ && window_->quitRequested(); }
    // Figures of the last frame's cameras, added up.
    const RenderStats& lastFrame() const { return last_; }

  private:
    Window* window_;
    std::vector<DrawInstance> instances_;
    std::vector<const StaticGeometry*> statics_;
    std::string screenshotPath_;
    long long screenshotFrame_ = -1;
    bool screenshotTaken_ = false;
    bool screenshotOk_ = false;
    long long frames_ = 0;
    FrameStats stats_;
    FrameLimiter::Clock::time_point frameStart_{};
    FrameLimiter::Clock::time_point lastPresent_{};
    bool warnedNoCamera_ = false;
    RenderStats last_;
};

}  // namespace cd
