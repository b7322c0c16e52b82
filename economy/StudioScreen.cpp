#include "economy/StudioScreen.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace cd {

void StudioScreen::OnEnable() {
    const Canvas* own = GetComponent<Canvas>();
    World* world = World::Current();
    if (!own || !world) return;
    // Opening is set-up work, not per-frame: one look over the canvases.
    for (Canvas* c : world->FindObjectsOfType<Canvas>()) {
        if (c == own || !c->enabled() || c->sortingOrder >= own->sortingOrder) continue;
        if (c->gameObject()->parent()) continue;  // a canvas inside another is a group
        c->SetEnabled(false);
        covered_.emplace_back(c);
    }
    // The studio camera fills the window; the ones that draw before it are hidden.
    const Camera* studio = gameObject()->GetComponentInChildren<Camera>(true);
    if (!studio) return;
    const Vector4 full{0, 0, 1, 1};
    if (studio->rect != full) return;
    for (Camera* cam : Camera::Drawing()) {
        if (cam == studio || cam->depth >= studio->depth) continue;
        cam->SetEnabled(false);
        coveredCameras_.emplace_back(cam);
    }
}

void StudioScreen::OnDisable() {
    for (const auto& r : covered_)
        if (Canvas* c = r.get()) c->SetEnabled(true);
    covered_.clear();
    for (const auto& r : coveredCameras_)
        if (Camera* c = r.get()) c->SetEnabled(true);
    coveredCameras_.clear();
}

void StudioScreen::Register() {
    TypeRegistry::Get().Component<StudioScreen>("StudioScreen");
}

}  // namespace cd
