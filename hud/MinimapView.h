#pragma once
// MinimapView: the geometry of the round, heading-up minimap, apart from any
// drawing so it can be tested and timed. Map coordinates are in units of the
// map's radius: x to the right of the player, y ahead of the player; the
// rim is the unit circle. World positions use x and z (y, the height, plays
// no part), with heading 0 along +z (north) and 90 along +x (east).
#include <vector>

#include "platform/engine/Math.h"

namespace cd {

// A flat rectangle of the city (a street, a lawn, the runway) in world x/z.
struct MinimapArea {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

class MinimapView {
  public:
    float range = 130.f;     // world metres from the centre to the rim
    float pinRadius = 0.9f;  // where a marker beyond the rim is drawn (radius units)

    // The player the map turns with: its position and heading in degrees.
    void SetPlayer(const Vector3& position, float headingDegrees);

    // The map position of a world point. A point beyond the rim comes back
    // at `pinRadius` in its direction, with `pinned` set.
    Vector2 Project(const Vector3& world, bool* pinned = nullptr) const;
    // The map position without pinning (may lie outside the rim).
    Vector2 ProjectFree(const Vector3& world) const;
    // The direction of north on the map (a unit vector).
    Vector2 North() const;
    // The heading on the map of something facing `headingDegrees` in the
    // world, in degrees clockwise from straight up.
    float MapHeading(float headingDegrees) const { return headingDegrees - heading_; }

    // Each area turned onto the map and cut to the rim: the corners of the
    // pieces that show go to `corners`, one count per piece to `counts`
    // and, when given, the index of its area to `sources` (all are cleared
    // first; their storage is kept for the next frame).
    void ClipAreas(const std::vector<MinimapArea>& areas, std::vector<Vector2>& corners,
                   std::vector<int>& counts, std::vector<int>* sources = nullptr) const;

  private:
    Vector3 centre_{0};
    float heading_ = 0;
    Vector2 right_{1, 0};    // the player's right in world x/z
    Vector2 forward_{0, 1};  // the player's forward in world x/z
};

}  // namespace cd
