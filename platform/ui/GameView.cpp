#include "platform/ui/GameView.h"

#include <algorithm>
#include <cstdio>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputDevices.h"
#include "platform/render/ExecClock.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/vehicles/CarController.h"

namespace cd {

std::unique_ptr<GameView> GameView::Open(World& world, const GameViewOptions& options) {
    std::unique_ptr<GameView> v(new GameView());
    v->world_ = &world;
    if (!options.headless) {
        WindowDef def;
        def.title = options.title;
        def.width = options.width;
        def.height = options.height;
        def.fullscreen = options.fullscreen;
        // The sky's colour at once (midway between its top and horizon),
        // then the launch card on the shaded sky (its fonts' first drawing
        // takes a few tens of milliseconds on a software renderer).
        double skyMs = -1;
        def.firstFrame = [&options, &skyMs, v = v.get()](Window& w) {
            const RenderEnvironment sky;
            w.PresentColour((sky.skyTop + sky.skyHorizon) * 0.5f);
            skyMs = MsSinceExec();
            DrawLaunchCard(w, options);
            w.Present();
            v->launchCardMs_ = MsSinceExec();
        };
        v->window_ = Window::Open(def);
        if (!v->window_) DevLog::Error("GameView: no window could open; running headless");
        v->render_ = std::make_unique<RenderSystem>(v->window_.get());
        if (v->window_) {
            v->window_->SetRenderScale(options.renderScale);
            v->render_->NoteLaunchFrame(skyMs);
        }
    }
    if (!v->render_) v->render_ = std::make_unique<RenderSystem>(nullptr);
    // Rigs are posed for a window to draw, those in view; headless their
    // poses are worked out only when read, and wheel meshes stay put.
    Animator::posing = v->window_ != nullptr;
    Animator::onlyInView = v->window_ != nullptr;
    CarController::placesWheelVisuals = v->window_ != nullptr;
    AudioSystem::AddGameClips();
    if (v->window_)
        AudioSystem::OpenDevice();
    else
        AudioSystem::UseSilent();
    v->ui_ = std::make_unique<UiSystem>(v->window_.get());
    if (!options.screenshotPath.empty()) {
        if (v->window_)
            v->render_->RequestScreenshot(options.screenshotPath,
                                          std::max(1LL, options.screenshotFrame));
        else
            DevLog::Error("GameView: no window, so no screenshot " + options.screenshotPath);
    }
    world.AddSystem(v->render_.get());
    world.AddSystem(v->ui_.get());
    // A blocking download (the start's configuration documents) keeps the
    // window answering while the game waits.
    if (Window* w = v->window_.get())
        AppServices::SetBlockingWaitHook([w] { w->AnswerWhileBlocked(); });
    return v;
}

// The first frame, before any scene: the default sky (the one the game's
// scenes open with) and the launch texts where the splash puts its title.
void GameView::DrawLaunchCard(Window& w, const GameViewOptions& options) {
    const RenderEnvironment sky;
    w.PumpEvents();
    w.BeginDraw(sky);
    UiRenderer& ui = w.ui();
    const auto size = glm::vec2(static_cast<float>(w.width()), static_cast<float>(w.height()));
    ui.GradientRect({{0, 0}, size}, glm::vec4(sky.skyTop, 1), glm::vec4(sky.skyHorizon, 1));
    // Sizes follow the window's height against the 720-point reference.
    const float unit = size.y / 720.0f;
    if (!options.launchTitle.empty()) {
        TextStyle title;
        title.size = 120 * unit;
        title.bold = true;
        title.shadow = true;
        title.colour = {1.0f, 0.87f, 0.5f, 1.0f};
        ui.Text({{0, size.y * 0.5f - 110 * unit}, {size.x, size.y * 0.5f + 30 * unit}},
                options.launchTitle, title);
    }
    if (!options.launchLine.empty()) {
        TextStyle line;
        line.size = 24 * unit;
        line.shadow = true;
        ui.Text({{0, size.y - 90 * unit}, {size.x, size.y - 30 * unit}}, options.launchLine, line);
    }
}

GameView::~GameView() {
    // The hook captured a bare window pointer, so it is cleared before the window is destroyed.
    if (window_) AppServices::SetBlockingWaitHook(nullptr);
    if (world_) {
        // The systems leave the World before they are freed, or it would be left with dangling
        // pointers. Both were built on the window, so they also go before it.
        world_->RemoveSystem(ui_.get());
        world_->RemoveSystem(render_.get());
    }
    ui_.reset();
    render_.reset();
    AudioSystem::UseSilent();  // closes the device; clips stay for a later one
    InputDevices::Reset();
    if (window_) SpriteLibrary::ReleaseTextures();  // while the window's context is still current
    window_.reset();
}

float GameView::NextFrameSeconds() {
    const auto now = FrameLimiter::Clock::now();
    float dt = 1.0f / 60.0f;
    if (started_) dt = static_cast<float>(std::chrono::duration<double>(now - last_).count());
    started_ = true;
    last_ = now;
    // A 2 second stall gives 0.25, and since last_ has already moved on, the rest is dropped and
    // not caught up later. The lower bound keeps the step above zero when two calls fall together.
    return std::clamp(dt, 1e-4f, 0.25f);
}

std::string GameView::BenchReport() const {
    std::string s = render_->stats().Report();
    const RenderStats& r = render_->lastFrame();
    s += "draw calls: " + std::to_string(r.drawCalls) +
         ", instances: " + std::to_string(r.instances) +
         ", triangles: " + std::to_string(r.triangles) + "\n";
    if (window_) {
        char card[64];
        std::snprintf(card, sizeof card, "launch card after exec: %.1f ms\n", launchCardMs_);
        s += card;
        s += "context: " + window_->contextDescription() + "\n";
    }
    return s;
}

}  // namespace cd
