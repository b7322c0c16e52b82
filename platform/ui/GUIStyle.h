#pragma once
// GUIStyle: how an overlay label is drawn.
#include "platform/engine/Math.h"
#include "platform/render/UiRenderer.h"

namespace cd {

struct GUIStyle {
    float fontSize = 16;
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace cd
