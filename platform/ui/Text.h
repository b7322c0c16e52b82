#pragma once
// Text: a label. `fontSize` is the line height in canvas units; the text is
// placed in the element's rectangle by `alignment` and wrapped at its width
// unless `wrap` is off. A change shows from the next drawn frame on.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/UiRenderer.h"

namespace cd {

class GameObject;

class Text : public Component {
  public:
    enum class FontStyle { Normal, Bold };

    std::string text;
    int fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool wrap = true;
    bool shadow = false;  // a soft dark copy underneath, for text over the 3D view
    bool raycastTarget = false;

    // What `expect text PATH` reads: false (with `err`) when `object` has no Text.
    static bool ScriptRead(GameObject* object, std::string& out);

    static void Register();
};

}  // namespace cd
