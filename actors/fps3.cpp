#include "actors/fps3.h"

#include <cmath>

#include "actors/DevOverlay.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/ui/GUI.h"

namespace cd {

void fps3::Start() {
    // Labels are drawn in OnGUI order over the canvases; there is no
    // separate drawing depth to set.
    StartCoroutine(Refresh());
}

Routine fps3::Refresh() {
    for (;;) {
        if (Time::timeScale != 1.f) {
            label = "Pause";
            co_await WaitForSeconds(0.5f);
        } else {
            co_await WaitForSeconds(0.1f);
            count = Time::deltaTime > 0 ? 1.f / Time::deltaTime : 0.f;
            // Nearest whole number, halves to the even neighbour.
            label = "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(count)));
            co_await WaitForSeconds(0.5f);
        }
    }
}

void fps3::Update() {
    DevOverlay::Poll();
    // A pause that falls inside one of the loop's game-time waits would leave
    // the last figure standing until the game resumes; the label tells the
    // pause at once instead. The loop writes the next figure as before.
    if (Time::timeScale != 1.f) label = "Pause";
}

void fps3::OnGUI() {
    if (!DevOverlay::shown) return;
    GUI::Label(recc.x, recc.y, recc.z, recc.w, label, gui1.fontSize, gui1.textColor,
               gui1.alignment);
}

void fps3::Register() {
    TypeRegistry::Get()
        .Component<fps3>("fps3")
        .Field("label", &fps3::label)
        .Field("count", &fps3::count)
        .Field("recc", &fps3::recc)
        .Property<float>(
            "gui1FontSize", [](fps3& f) { return f.gui1.fontSize; },
            [](fps3& f, const float& v) { f.gui1.fontSize = v; })
        .Property<Color>(
            "gui1TextColor", [](fps3& f) { return f.gui1.textColor; },
            [](fps3& f, const Color& c) { f.gui1.textColor = c; });
}

}  // namespace cd
