#include "platform/render/StaticGeometry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <map>
#include <tuple>

#include "platform/render/MeshBuilder.h"

namespace cd {
namespace {

// Chunk sizes by how far a primitive reaches: a building or a lamp goes into
// an 80 m cell (a block with its pavements), a street into a 200 m one, and
// the few pieces longer than that share one chunk. Smaller cells cull
// tighter but cost more draw calls; on the game's city the two even out.
constexpr float kCell = 80, kWideCell = 200;

std::atomic<uint64_t> nextId{1};

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

uint32_t StaticChunk::IndexCountWiderThan(float width) const {
    // widths descend, so the primitives wide enough are a prefix.
    const auto end = std::upper_bound(widths.begin(), widths.end(), width, std::greater<float>());
    const auto n = static_cast<size_t>(end - widths.begin());
    return n ? indexEnds[n - 1] : 0;
}

StaticGeometry StaticGeometry::Bake(std::span<const DrawInstance> instances, float groundLevel) {
    StaticGeometry g;
    g.id = nextId++;
    std::array<MeshData, static_cast<size_t>(MeshKind::Count)> meshes;
    for (size_t k = 0; k < meshes.size(); ++k)
        meshes[k] = MeshBuilder::Build(static_cast<MeshKind>(k));

    // 1. Sort into chunks by where each primitive stands and how far it reaches.
    struct Member {
        const DrawInstance* instance;
        float width;
    };
    std::map<std::tuple<int, int, int>, std::vector<Member>> cells;
    for (const DrawInstance& inst : instances) {
        if (inst.mesh >= MeshKind::Count || inst.mesh == MeshKind::Plane || inst.colour.w < 1)
            continue;
        const Stretch stretch = StretchOf(inst.model);
        const glm::vec3 c(inst.model[3]);
        const float reach = stretch.largest;
        const int level = reach <= kCell ? 0 : reach <= kWideCell ? 1 : 2;
        const float cell = level == 0 ? kCell : kWideCell;
        const auto key = level == 2 ? std::tuple(2, 0, 0)
                                    : std::tuple(level, static_cast<int>(std::floor(c.x / cell)),
                                                 static_cast<int>(std::floor(c.z / cell)));
        cells[key].push_back({&inst, stretch.middle});
    }

    // 2. Each chunk's primitives widest first, transformed into the world.
    for (auto& [key, members] : cells) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.width > b.width; });
        StaticChunk chunk;
        chunk.firstIndex = static_cast<uint32_t>(g.indices.size());
        chunk.min = glm::vec3(INFINITY);
        chunk.max = glm::vec3(-INFINITY);
        for (const Member& m : members) {
            const DrawInstance& inst = *m.instance;
            const MeshData& mesh = meshes[static_cast<size_t>(inst.mesh)];
            const glm::mat4& model = inst.model;
            // Normals go through the inverse transpose; a mirroring matrix
            // turns the winding round, so the triangles are put back outwards.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
            const float top = model[3].y + 0.5f * glm::length(glm::vec3(model[1]));
            const float lengthX = glm::length(glm::vec3(model[0]));
            const float lengthZ = glm::length(glm::vec3(model[2]));
            const auto base = static_cast<uint32_t>(g.vertices.size());
            for (const MeshVertex& v : mesh.vertices) {
                StaticVertex out;
                out.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
                const glm::vec3 n = normalMatrix * v.normal;
                const float len = glm::length(n);
                out.normal = len > 0 ? n / len : glm::vec3(0, 1, 0);
                out.colour[0] = Byte(inst.colour.x);
                out.colour[1] = Byte(inst.colour.y);
                out.colour[2] = Byte(inst.colour.z);
                out.colour[3] = 255;
                const float dash =
                    lengthX >= lengthZ ? v.position.x * lengthX : v.position.z * lengthZ;
                out.surface = {static_cast<float>(inst.surface), top, dash};
                g.vertices.push_back(out);
                chunk.min = glm::min(chunk.min, out.position);
                chunk.max = glm::max(chunk.max, out.position);
            }
            for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                uint32_t a = base + mesh.indices[t], b = base + mesh.indices[t + 1],
                         c = base + mesh.indices[t + 2];
                const StaticVertex &va = g.vertices[a], &vb = g.vertices[b], &vc = g.vertices[c];
                const bool underneath =
                    va.normal.y < -0.99f && vb.normal.y < -0.99f && vc.normal.y < -0.99f &&
                    std::max({va.position.y, vb.position.y, vc.position.y}) <= groundLevel + 0.02f;
                if (underneath) continue;
                if (mirrored) std::swap(b, c);
                g.indices.insert(g.indices.end(), {a, b, c});
            }
            chunk.widths.push_back(m.width);
            chunk.indexEnds.push_back(static_cast<uint32_t>(g.indices.size()) - chunk.firstIndex);
        }
        if (chunk.indexEnds.empty() || chunk.indexEnds.back() == 0) continue;
        g.chunks.push_back(std::move(chunk));
    }
    g.planes.reserve(g.indices.size() / 3);
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const glm::vec3& a = g.vertices[g.indices[t]].position;
        const glm::vec3 n = glm::cross(g.vertices[g.indices[t + 1]].position - a,
                                       g.vertices[g.indices[t + 2]].position - a);
        const float len = glm::length(n);
        const glm::vec3 unit = len > 0 ? n / len : glm::vec3(0);
        g.planes.emplace_back(unit, -glm::dot(unit, a));
    }
    return g;
}

}  // namespace cd
