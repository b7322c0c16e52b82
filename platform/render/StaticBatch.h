#pragma once
// StaticBatch: merges the mesh renderers under its object (a city's
// buildings, pavements, lamps and trees) into StaticGeometry, baked on the
// first frame a window draws and drawn in chunks instead of one instance
// each. Headless nothing is baked.
//
// What the batch holds must stay put: each frame it checks its renderers,
// and one that moved, changed its colour, mesh or surface, or stopped
// drawing leaves the batch for good (it is drawn on its own from then on,
// if at all) and the rest is baked again. Translucent renderers and planes
// are never merged. A renderer that starts drawing after the bake is drawn
// on its own.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticGeometry.h"

namespace cd {

class StaticBatch : public Component {
  public:
    ~StaticBatch() override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings every enabled batch up to date with its renderers (baking the
    // ones not baked yet) and appends their geometry. Once a frame, before
    // MeshRenderer::Collect.
    static void Refresh(std::vector<const StaticGeometry*>& out);

    // Renderers merged now (0 before the first bake).
    size_t mergedCount() const { return members_.size(); }
    const StaticGeometry& geometry() const { return geometry_; }

    static void Register();

  private:
    struct Member {
        Ref<MeshRenderer> renderer;
        unsigned version;  // of its transform when baked
        MeshKind mesh;
        Color color;
        SurfaceKind surface;
    };
    // True when a member moved or changed; those leave the batch.
    bool DropChanged();
    void Bake();
    void Release();

    std::vector<Member> members_;
    StaticGeometry geometry_;
    bool baked_ = false;
    bool listed_ = false;
};

}  // namespace cd
