/*
 * Keeps the text of each label since BeginFrame and also draws it when a renderer is set and
 * inside a frame. SetRenderer stores a bare pointer, so it must be set to null before that
 * renderer goes away.
 */
#include "platform/ui/GUI.h"

namespace cd {
namespace {
UiRenderer* g_ui = nullptr;
std::vector<std::string>& Drawn() {
    static std::vector<std::string> d;
    return d;
}
}  // namespace

void GUI::Label(float x, float y, float width, float height, std::string_view text, float fontSize,
                const Color& color, TextAnchor anchor) {
    // Recorded before the renderer check, so headless runs still have the text.
    Drawn().emplace_back(text);
    if (!g_ui || !g_ui->inFrame()) return;
    TextStyle style;
    style.size = fontSize;
    style.colour = {color.r, color.g, color.b, color.a};
    style.anchor = anchor;
    style.wrap = false;
    style.shadow = true;
    g_ui->Text({{x, y}, {x + width, y + height}}, text, style);
}

const std::vector<std::string>& GUI::Labels() {
    return Drawn();
}
UiRenderer* GUI::Renderer() {
    return g_ui && g_ui->inFrame() ? g_ui : nullptr;
}

void GUI::BeginFrame() {
    Drawn().clear();
}
void GUI::SetRenderer(UiRenderer* ui) {
    g_ui = ui;
}

}  // namespace cd
