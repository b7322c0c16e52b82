#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {
namespace {
std::vector<MeshRenderer*>& List() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() {
    OnDisable();
}

void MeshRenderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(List().size());
    List().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (slot_ < 0) return;
    // Keep the order of the others: the draw order of equal-depth instances
    // then stays the scene's order from frame to frame.
    auto& list = List();
    list.erase(list.begin() + slot_);
    for (size_t i = static_cast<size_t>(slot_); i < list.size(); ++i)
        list[i]->slot_ = static_cast<int>(i);
    slot_ = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    return List();
}

DrawInstance MeshRenderer::Instance() const {
    return {mesh, transform().localToWorldMatrix(), {color.r, color.g, color.b, color.a}, surface};
}

void MeshRenderer::Collect(std::vector<DrawInstance>& out) {
    for (MeshRenderer* r : List())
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
