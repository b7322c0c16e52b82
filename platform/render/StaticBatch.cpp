/*
 * Keeps a list of enabled batches and, on each Refresh, turns the renderers below each one into
 * one baked geometry. A batch is baked on its first Refresh and again whenever DropChanged finds a
 * member that no longer matches its snapshot. Flags on the renderers carry the state between these
 * steps: one marks current membership, the other bars a renderer from later bakes.
 */
#include "platform/render/StaticBatch.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {
std::vector<StaticBatch*>& List() {
    static std::vector<StaticBatch*> list;
    return list;
}

bool SameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

StaticBatch::~StaticBatch() {
    OnDisable();
}

void StaticBatch::OnEnable() {
    if (listed_) return;
    List().push_back(this);
    listed_ = true;
}

void StaticBatch::OnDisable() {
    if (!listed_) return;
    auto& list = List();
    list.erase(std::find(list.begin(), list.end(), this));
    listed_ = false;
    Release();
    baked_ = false;
}

// Clears the flags before the list, since members_ is the only record of which renderers this
// batch claimed.
void StaticBatch::Release() {
    for (Member& m : members_)
        if (MeshRenderer* r = m.renderer.get()) r->batched_ = false;
    members_.clear();
    geometry_ = StaticGeometry{};
}

// Only marks the leavers; they stay in members_ until Bake rebuilds it. The loop doesn't stop at
// the first change, so if 2 of 500 members moved, one bake leaves 498.
bool StaticBatch::DropChanged() {
    bool changed = false;
    for (Member& m : members_) {
        MeshRenderer* r = m.renderer.get();
        if (r && r->drawing() && r->transform().version() == m.version && r->mesh == m.mesh &&
            r->surface == m.surface && SameColour(r->color, m.color))
            continue;
        if (r) r->keepOutOfBatches_ = true;
        changed = true;
    }
    return changed;
}

void StaticBatch::Bake() {
    // Must come first: members still flagged as batched would fail the test below and be left out.
    Release();
    // A search of the subtree, but only when the batch is (re)built, never
    // in a frame that draws what was baked.
    std::vector<DrawInstance> instances;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->drawing() || r->keepOutOfBatches_ || r->batched_ || r->mesh == MeshKind::Plane ||
            r->mesh >= MeshKind::Count || r->color.a < 1)
            continue;
        // Keeps a batch nested above or below this one from merging the same renderer twice.
        r->batched_ = true;
        members_.push_back({r, r->transform().version(), r->mesh, r->color, r->surface});
        instances.push_back(r->Instance());
    }
    geometry_ = StaticGeometry::Bake(instances, RenderSettings::Current().groundLevel);
    baked_ = true;
    DevLog::Info("StaticBatch: " + gameObject()->name + ": " + std::to_string(members_.size()) +
                 " renderers in " + std::to_string(geometry_.chunks.size()) + " chunks, " +
                 std::to_string(geometry_.indices.size() / 3) + " triangles");
}

void StaticBatch::Refresh(std::vector<const StaticGeometry*>& out) {
    for (StaticBatch* b : List()) {
        if (!b->enabled()) continue;
        if (!b->baked_ || b->DropChanged()) b->Bake();
        // The pointer refers to the batch's own geometry, which a later Bake or Release
        // overwrites.
        if (!b->geometry_.chunks.empty()) out.push_back(&b->geometry_);
    }
}

void StaticBatch::Register() {
    TypeRegistry::Get().Component<StaticBatch>("StaticBatch");
}

}  // namespace cd
