/*
 * Averages the frame time in Update whether or not the label is visible, and turns it into text
 * only when OnGUI or a script asks.
 */
#include "actors/FPS_Test_.h"

#include <cmath>
#include <cstdio>

#include "actors/DevOverlay.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/GUI.h"

namespace cd {

std::string FPS_Test_::Text() const {
    // Halves round away from zero, as the label's number format does.
    const double ms = std::round(static_cast<double>(deltaTime) * 1000.0 * 10.0) / 10.0;
    // Before the first update the figure is 0, which is reported as 0 fps instead of dividing by
    // it.
    const double fps = deltaTime > 0 ? std::round(1.0 / static_cast<double>(deltaTime)) : 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", ms, fps);
    return buf;
}

void FPS_Test_::Start() {
    DontDestroyOnLoad(gameObject());
}

void FPS_Test_::Update() {
    DevOverlay::Poll();
    // Each frame closes a tenth of the gap to the newest frame time. Starting from 0, the figure
    // needs about 22 steady frames to come within 10 percent, so the rate reads far too high at
    // first.
    deltaTime += (Time::deltaTime - deltaTime) * 0.1f;
}

void FPS_Test_::OnGUI() {
    if (!DevOverlay::shown) return;
    const int w = Screen::width();
    const int h = Screen::height();
    // Integer arithmetic: a screen 1080 high gives a label height of 21 and a text size of 43.
    GUI::Label(400, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100), Text(),
               static_cast<float>(h * 2 / 50), Color{1, 1, 0.5f, 1}, TextAnchor::UpperLeft);
}

void FPS_Test_::Register() {
    TypeRegistry::Get()
        .Component<FPS_Test_>("FPS_Test_")
        .Field("deltaTime", &FPS_Test_::deltaTime)
        .Method("Text", &FPS_Test_::Text);
}

}  // namespace cd
