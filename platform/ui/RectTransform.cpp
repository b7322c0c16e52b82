/*
 * Computes an element's rectangle from its parent's and registers the fields it depends on.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

void RectTransform::Place(Vector2 parentMin, Vector2 parentMax, Vector2& outMin,
                          Vector2& outMax) const {
    const Vector2 parentSize = parentMax - parentMin;
    const Vector2 a0 = parentMin + anchorMin * parentSize;
    const Vector2 a1 = parentMin + anchorMax * parentSize;
    // Stretched anchors 0 and 1 in a 1280 wide parent with a sizeDelta of -40 give a width of
    // 1240.
    const Vector2 size = (a1 - a0) + sizeDelta;
    const Vector3& local = transform().localPosition();
    const Vector2 pivotAt = a0 + (a1 - a0) * pivot + Vector2(local.x, local.y);
    // Point anchors at 0.5 there, with width 100, a centre pivot and local x 20, put the pivot at
    // 660 and the edges at 610 and 710.
    outMin = pivotAt - pivot * size;
    outMax = outMin + size;
}

void RectTransform::Register() {
    TypeRegistry::Get()
        .Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace cd
