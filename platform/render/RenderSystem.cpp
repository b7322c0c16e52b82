/*
 * Takes one frame from window events to the screen and times it on the way. Draw gathers the
 * static batches and loose instances once, gives the same lists to each camera and sums the
 * renderer's figures. Present builds its timings from the clock reading FrameBegin took and the
 * one the previous Present left, so the three run in that order every frame.
 */
#include "platform/render/RenderSystem.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/input/InputDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/ExecClock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatch.h"
#include "platform/services/DevLog.h"

namespace cd {

void RenderSystem::FrameBegin() {
    frameStart_ = FrameLimiter::Clock::now();
    if (!window_) return;
    window_->PumpEvents();
    InputDevices::Update(Time::unscaledDeltaTime);
    if (Time::targetFrameRate != window_->targetFrameRate())
        window_->SetTargetFrameRate(Time::targetFrameRate);
}

void RenderSystem::Draw() {
    if (!window_) return;
    const RenderEnvironment env = RenderSettings::Current();
    window_->BeginDraw(env);
    statics_.clear();
    StaticBatch::Refresh(statics_);  // before Collect: merged renderers are not collected
    instances_.clear();
    MeshRenderer::Collect(instances_);
    // The cameras' figures are added up below, so the sum starts from zero each frame.
    last_ = RenderStats{};
    const auto cameras = Camera::Drawing();
    if (cameras.empty() && !warnedNoCamera_) {
        DevLog::Warning("Render: no camera is drawing");
        warnedNoCamera_ = true;
    }
    const int w = window_->sceneWidth(), h = window_->sceneHeight();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Vector4& r = cameras[i]->rect;
        // Edges are rounded rather than widths, so views sharing an edge meet without gap or
        // overlap: at w = 1281, halves split at 640.5 both use pixel 641.
        const int x0 =
            static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(w)));
        const int y0 =
            static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(h)));
        const int x1 = static_cast<int>(
            std::lround(std::clamp(r.x + r.z, 0.0f, 1.0f) * static_cast<float>(w)));
        const int y1 = static_cast<int>(
            std::lround(std::clamp(r.y + r.w, 0.0f, 1.0f) * static_cast<float>(h)));
        // A rect wholly outside the window clamps to nothing; skipping it also keeps the aspect
        // division away from zero.
        if (x1 <= x0 || y1 <= y0) continue;
        // The frame was cleared for the first camera; later ones draw over it.
        window_->renderer().SetViewport(x0, y0, x1 - x0, y1 - y0, i > 0);
        const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
        window_->renderer().DrawScene(cameras[i]->View(aspect), instances_, env, statics_);
        const RenderStats& s = window_->renderer().stats();
        last_.drawCalls += s.drawCalls;
        last_.instances += s.instances;
        last_.translucentInstances += s.translucentInstances;
        last_.culled += s.culled;
        last_.triangles += s.triangles;
    }
    window_->EndScene();  // a scaled scene goes over the window; the UI follows
    stats_.AddDrawn(last_.triangles, last_.instances);
}

void RenderSystem::Present() {
    if (!window_) return;
    window_->EndDraw();
    ++frames_;
    // Runs after EndDraw and before the window's Present, with the count already raised, so the
    // first frame is number 1.
    if (frames_ == screenshotFrame_ && !screenshotTaken_) {
        screenshotTaken_ = true;
        screenshotOk_ = window_->Screenshot(screenshotPath_);
    }
    // Read before the window's Present, which keeps the wait for the target rate out of the build
    // time.
    const auto built = FrameLimiter::Clock::now();
    window_->Present();
    const auto now = FrameLimiter::Clock::now();
    if (frames_ == 1) {
        stats_.SetFirstSceneFrameMs(MsSinceExec());
        // A negative value means no launch frame was noted, so the scene frame stands for both.
        if (stats_.firstFrameMs() < 0) stats_.SetFirstFrameMs(stats_.firstSceneFrameMs());
    }
    // The first frame has no earlier present to measure from, so n frames give n - 1 time samples.
    if (frames_ > 1) {
        stats_.Add(std::chrono::duration<double>(now - lastPresent_).count(),
                   std::chrono::duration<double>(built - frameStart_).count());
    }
    lastPresent_ = now;
}

// The number is matched exactly, so it must be a frame still to come. Clearing both flags lets a
// later request run after an earlier one.
void RenderSystem::RequestScreenshot(std::string path, long long frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    screenshotTaken_ = screenshotOk_ = false;
}

}  // namespace cd
