#pragma once
// MeshBuilder: the vertex data of each primitive (sizes in DrawInstance.h).
// Triangles wind so that cross(b - a, c - a) points out of the surface; in the
// left-handed world this is clockwise on screen, which the renderer declares
// as front facing.
#include "platform/render/GlmConfig.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/DrawInstance.h"

namespace cd {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
};

class MeshBuilder {
  public:
    // Segments around the round primitives: enough to read as round, few enough
    // to stay low-poly (a software rasteriser pays for every triangle).
    static constexpr int kSegments = 14;
    static constexpr int kRings = 8;

    // The far-away versions the renderer swaps in when a round body covers
    // only a few pixels.
    static constexpr int kFarSegments = 6;
    static constexpr int kFarRings = 4;
    // And for the ones only a few pixels wide: a sphere becomes an
    // octahedron, a capsule a four-sided rod with pointed ends.
    static constexpr int kDistantSegments = 4;
    static constexpr int kDistantRings = 2;

    static MeshData Build(MeshKind kind, int segments = kSegments, int rings = kRings);
};

}  // namespace cd
