#pragma once
// StaticGeometry: primitives that never move, baked once into world-space
// vertices and cut into chunks of the city, so the renderer draws a block of
// buildings, pavements, lamps and trees with one call and no per-instance
// work (a software rasteriser pays for every instance and every vertex it
// transforms). Within a chunk the primitives are ordered widest first: what
// is still wide enough to see from a distance is a prefix of its indices, so
// distant chunks draw only their big pieces (the detail cut of single
// instances, taken per chunk). Each triangle keeps its plane, so the
// renderer can leave out the ones turned away from the camera before the
// driver transforms their vertices.
#include "platform/render/GlmConfig.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/render/DrawInstance.h"

namespace cd {

struct StaticVertex {
    glm::vec3 position;  // world, metres
    glm::vec3 normal;    // world, unit length
    uint8_t colour[4];   // sRGB, alpha 255
    // x the SurfaceKind, y the world height of the primitive's top (windows
    // stop a floor below it), z metres along a dashed mark's long side.
    glm::vec3 surface;
};

struct StaticChunk {
    glm::vec3 min{0}, max{0};  // world bounds of its vertices
    uint32_t firstIndex = 0;   // into StaticGeometry::indices
    // Per primitive, widest first: its width in metres (the middle stretch,
    // DrawInstance.h) and the chunk's index count up to and including it.
    std::vector<float> widths;
    std::vector<uint32_t> indexEnds;
    // Index count of the primitives at least `width` metres wide.
    uint32_t IndexCountWiderThan(float width) const;
};

struct StaticGeometry {
    // New for every bake, so the renderer knows when its GPU copy is stale.
    uint64_t id = 0;
    std::vector<StaticVertex> vertices;
    std::vector<uint32_t> indices;  // triangle list, wound like MeshBuilder's
    // Per triangle (indices / 3): its outward unit normal and offset, so
    // dot(xyz, p) + w is how far p stands in front of it (metres); zero
    // for a triangle without area.
    std::vector<glm::vec4> planes;
    std::vector<StaticChunk> chunks;

    // Bakes opaque primitives (no planes: the ground is drawn after
    // everything else). Faces turned straight down at or below
    // `groundLevel` cannot be seen from above the street and are left out.
    static StaticGeometry Bake(std::span<const DrawInstance> instances, float groundLevel = 0);
};

}  // namespace cd
