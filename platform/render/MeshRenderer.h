#pragma once
// MeshRenderer: draws one primitive (DrawInstance.h gives the sizes) with the
// placement of its object, in a colour; alpha below 1 draws it translucent
// (trigger markers, glass). Every enabled renderer on an active object is
// drawn by each camera, in one instanced call per mesh kind, unless a
// StaticBatch above it has merged it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawInstance.h"

namespace cd {

class MeshRenderer : public Component {
  public:
    MeshKind mesh = MeshKind::Box;
    Color color{1, 1, 1, 1};                   // sRGB with alpha
    SurfaceKind surface = SurfaceKind::Plain;  // windows, dashes (DrawInstance.h)

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

    // The renderers to draw now (enabled, on active objects), in enabling order.
    static const std::vector<MeshRenderer*>& Active();
    // Appends one instance per active renderer not merged into a StaticBatch.
    static void Collect(std::vector<DrawInstance>& out);
    // True while enabled on an active object.
    bool drawing() const { return slot_ >= 0; }
    // What this renderer draws now.
    DrawInstance Instance() const;

    static void Register();

  private:
    friend class StaticBatch;
    int slot_ = -1;                  // index in the active list, -1 when not in it
    bool batched_ = false;           // drawn by a StaticBatch
    bool keepOutOfBatches_ = false;  // changed after a bake: drawn on its own
};

}  // namespace cd
