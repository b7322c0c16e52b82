#pragma once
// UiFixture: a headless world with the UI system on a 1280 x 720 virtual
// screen, the game's UI, render and audio types registered, and ClickProbe —
// a component whose button methods count their calls. Pointers are driven by
// hand-made SDL events through the input devices, so a test click takes the
// same path as the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/input/InputDevices.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/DevLog.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace cd::test {

class ClickProbe : public Component {
  public:
    static inline std::vector<std::string> calls;
    void Hit() { calls.push_back(gameObject()->name + ".Hit"); }
    void HitWith(int n) { calls.push_back(gameObject()->name + ".HitWith " + std::to_string(n)); }
    // Hides the object it is on: a handler that changes the UI under the click.
    void HideSelf() {
        calls.push_back(gameObject()->name + ".HideSelf");
        gameObject()->SetActive(false);
    }
    static void Register() {
        TypeRegistry::Get()
            .Component<ClickProbe>("ClickProbe")
            .Method("Hit", &ClickProbe::Hit)
            .Method("HitWith", &ClickProbe::HitWith)
            .Method("HideSelf", &ClickProbe::HideSelf);
    }
};

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        DevLog::Clear();
        Input::Reset();
        InputDevices::Reset();
        AudioSystem::Shutdown();
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterUiTypes();
        ClickProbe::Register();
        ClickProbe::calls.clear();
        world.AddSystem(&ui);
    }
    void TearDown() override {
        world.RemoveSystem(&ui);
        InputDevices::Reset();
        Input::Reset();
    }

    // Adds the objects of a scene text (the "objects" array) to the world, awake.
    void Load(const std::string& objects) {
        SceneLoader loader(world);
        auto staged =
            loader.StageText(R"({"scene": "UiTest", "objects": )" + objects + "}", "ui-test.json");
        ASSERT_TRUE(staged.has_value()) << loader.lastError();
        world.CommitStaged(staged->roots);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    GameObject* At(const std::string& path) {
        GameObject* g = world.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    // Screen centre of an object's element in the last layout.
    Vector2 CentreOf(const std::string& path) {
        ui.Layout();
        const UiElement* e = ui.Find(At(path));
        EXPECT_NE(e, nullptr) << path << " is not showing";
        return e ? e->screen.Centre() : Vector2(-1, -1);
    }

    // Pointer events, delivered at the next frame.
    static SDL_Event Mouse(Uint32 type, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, long long id, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / 1280.0f;
        e.tfinger.y = at.y / 720.0f;
        return e;
    }
    static SDL_Event Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        return e;
    }
    // One frame in which the devices saw these events (as the window would pass them).
    void FrameWith(std::initializer_list<SDL_Event> events) {
        InputDevices::SetWindowSize(1280, 720);
        InputDevices::BeginFrame();
        for (const auto& e : events)
            InputDevices::HandleEvent(e);
        InputDevices::Update(1.0f / 60.0f);
        world.Frame(1.0f / 60.0f);
    }
    void MouseClick(Vector2 at) {
        FrameWith({Mouse(SDL_MOUSEBUTTONDOWN, at)});
        FrameWith({Mouse(SDL_MOUSEBUTTONUP, at)});
    }

    World world;
    UiSystem ui;  // headless: 1280 x 720 virtual screen
};

}  // namespace cd::test
