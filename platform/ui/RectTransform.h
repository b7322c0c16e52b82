#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//   anchorMin, anchorMax  corners of the anchor area, as fractions of the
//                         parent (0, 0 bottom left; 1, 1 top right)
//   pivot                 the element's own reference point, as fractions of
//                         its size (0.5, 0.5 is its centre)
//   sizeDelta             size added to the anchor area (for point anchors,
//                         the size itself), in canvas units
// The object's local position (x, y) moves the pivot away from the anchor
// point, so the engine's tweens move UI elements too; its local scale (x, y)
// grows the element and its children about the pivot. An element without a
// RectTransform fills its parent.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // This element's rectangle (min, max corners) in the parent's units,
    // before its own scale, given the parent's rectangle.
    void Place(Vector2 parentMin, Vector2 parentMax, Vector2& outMin, Vector2& outMax) const;

    static void Register();
};

}  // namespace cd
