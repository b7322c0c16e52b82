#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {
namespace {
// The active renderers in enabling order. A renderer that leaves leaves a
// hole, closed up (keeping the order) before the list is next read: a scene
// of n renderers going away costs n steps instead of n * n / 2.
struct Listed {
    std::vector<MeshRenderer*> list;
    size_t holes = 0;
};
Listed& L() {
    static Listed listed;
    return listed;
}
}  // namespace

// A renderer destroyed while still listed would leave a dangling pointer for Collect; if it is not
// listed, this does nothing.
MeshRenderer::~MeshRenderer() {
    OnDisable();
}

void MeshRenderer::OnEnable() {
    if (slot_ >= 0) return;
    auto& l = L();
    slot_ = static_cast<int>(l.list.size());
    l.list.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (slot_ < 0) return;
    auto& l = L();
    l.list[static_cast<size_t>(slot_)] = nullptr;
    ++l.holes;
    slot_ = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    // Keep the order of the others: the draw order of equal-depth instances
    // then stays the scene's order from frame to frame.
    auto& l = L();
    if (l.holes) {
        size_t kept = 0;
        for (MeshRenderer* r : l.list)
            if (r) {
                r->slot_ = static_cast<int>(kept);
                l.list[kept++] = r;
            }
        l.list.resize(kept);
        l.holes = 0;
    }
    return l.list;
}

DrawInstance MeshRenderer::Instance() const {
    return {mesh, transform().localToWorldMatrix(), {color.r, color.g, color.b, color.a}, surface};
}

void MeshRenderer::Collect(std::vector<DrawInstance>& out) {
    for (MeshRenderer* r : Active())
        if (!r->batched_) out.push_back(r->Instance());
}

void MeshRenderer::Register() {
    auto& reg = TypeRegistry::Get();
    std::vector<std::pair<std::string, int>> kinds;
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        std::string name(MeshKindName(static_cast<MeshKind>(k)));
        name[0] = static_cast<char>(name[0] - 'a' + 'A');  // "Box", "Sphere", ...
        kinds.push_back({name, k});
    }
    reg.Enum<MeshKind>("MeshKind", kinds);
    reg.Enum<SurfaceKind>("SurfaceKind", {{"Plain", static_cast<int>(SurfaceKind::Plain)},
                                          {"Windows", static_cast<int>(SurfaceKind::Windows)},
                                          {"Dashed", static_cast<int>(SurfaceKind::Dashed)}});
    reg.Component<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("surface", &MeshRenderer::surface);
}

}  // namespace cd
