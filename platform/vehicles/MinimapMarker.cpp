#include "platform/vehicles/MinimapMarker.h"

#include "platform/engine/World.h"

namespace cd {

std::vector<MinimapMarker*> MinimapMarker::ShownMarkers(const World& world) {
    std::vector<MinimapMarker*> out;
    for (MinimapMarker* m : world.FindObjectsOfType<MinimapMarker>())
        if (m->shown()) out.push_back(m);
    return out;
}

}  // namespace cd
