/*
 * Keeps one process-wide list of enabled markers, filled by OnEnable and emptied by OnDisable and
 * the destructor, while ShownMarkers searches the given world afresh.
 */
#include "platform/vehicles/MinimapMarker.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace cd {

namespace {

std::vector<MinimapMarker*>& Registry() {
    static std::vector<MinimapMarker*> r;
    return r;
}

void Forget(MinimapMarker* m) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), m), r.end());
}

}  // namespace

const std::vector<MinimapMarker*>& MinimapMarker::Enabled() {
    return Registry();
}

void MinimapMarker::OnEnable() {
    // Removing first prevents a second entry; a marker enabled again moves to the end.
    Forget(this);
    Registry().push_back(this);
}

void MinimapMarker::OnDisable() {
    Forget(this);
}

MinimapMarker::~MinimapMarker() {
    // Leaves no dangling pointer in the list.
    Forget(this);
}

std::vector<MinimapMarker*> MinimapMarker::ShownMarkers(const World& world) {
    std::vector<MinimapMarker*> out;
    for (MinimapMarker* m : world.FindObjectsOfType<MinimapMarker>())
        if (m->shown()) out.push_back(m);
    return out;
}

}  // namespace cd
