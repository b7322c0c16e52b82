// Geometry of the primitives: closed where they should be, facing outwards,
// and of the documented size.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <tuple>

#include "platform/render/MeshBuilder.h"

namespace cd {
namespace {

// Checks the meshes that MeshBuilder builds in three ways: size and facing against a table of
// expected bounds, closedness by counting the triangles at an edge, and the lookup from name to
// kind. The geometry tests work on positions and indices alone, so they need no window.
struct Expected {
    MeshKind kind;
    glm::vec3 min, max;
    bool convex;  // every face points away from the centre
};

// Plane must not be marked convex: it lies in y = 0 through the origin, so the dot product of its
// face direction and centroid is 0, which the inward test counts as a failure.
const Expected kMeshes[] = {
    {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
    {MeshKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Arrow, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}, false},
};

TEST(MeshBuilder, EveryPrimitiveHasItsSizeAndFacesOutwards) {
    for (const auto& e : kMeshes) {
        SCOPED_TRACE(std::string(MeshKindName(e.kind)));
        MeshData m = MeshBuilder::Build(e.kind);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // Round bodies are polygons inscribed in their circle.
        const float slack = e.convex && e.kind != MeshKind::Box
                                ? 0.5f * (1 - std::cos(3.14159f / MeshBuilder::kSegments)) + 1e-3f
                                : 1e-3f;
        // Heights must be exact, so y gets the tight tolerance. Across x and z a flat side may
        // fall short of the circle by 0.5 * (1 - cos(pi / n)); with 24 segments that would be
        // about 0.0043.
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], e.min[a], a == 1 ? 1e-3f : slack);
            EXPECT_NEAR(hi[a], e.max[a], a == 1 ? 1e-3f : slack);
        }
        int inward = 0, wrongWinding = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            // The cross product points to the side from which the winding runs one way, and it
            // must agree with the vertex normals. A triangle without area gives 0 and counts as
            // wrong.
            glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrongWinding;
            glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
            // The bodies are centred on the origin, so the centroid serves as the outward
            // direction. On the box's +x side it has x = 0.5, and the face must point towards +x
            // too.
            if (e.convex && glm::dot(face, centroid) <= 0) ++inward;
        }
        EXPECT_EQ(wrongWinding, 0);
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshBuilder, ClosedBodiesHaveNoOpenEdges) {
    // Each edge of a closed surface is shared by exactly two triangles; seams
    // with duplicated vertices are matched by position.
    for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule,
                          MeshKind::Cone, MeshKind::Arrow}) {
        SCOPED_TRACE(std::string(MeshKindName(kind)));
        MeshData m = MeshBuilder::Build(kind);
        // Rounding to 1/10000 of a unit gives equal keys to seam vertices that differ by float
        // noise. A tuple is used because it can be ordered, which the map and the comparison below
        // need.
        auto key = [&](uint16_t i) {
            glm::ivec3 q = glm::ivec3(glm::round(m.vertices[i].position * 10000.0f));
            return std::tuple(q.x, q.y, q.z);
        };
        std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
        for (size_t i = 0; i < m.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                auto p = key(m.indices[i + k]), q = key(m.indices[i + (k + 1) % 3]);
                // Neighbouring triangles run along their shared edge in opposite directions, so
                // the ends are sorted to make both count as one edge.
                ++edges[p < q ? std::pair(p, q) : std::pair(q, p)];
            }
        int open = 0;
        for (const auto& [edge, count] : edges)
            if (count != 2) ++open;
        EXPECT_EQ(open, 0);
    }
}

TEST(MeshKindNames, RoundTripIgnoringCase) {
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        // Count is not a real kind, so a lookup that succeeds without writing its result fails the
        // comparison below.
        MeshKind out = MeshKind::Count;
        std::string upper(MeshKindName(static_cast<MeshKind>(k)));
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (auto& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ASSERT_TRUE(MeshKindFromName(upper, out)) << upper;
        EXPECT_EQ(out, static_cast<MeshKind>(k));
    }
    MeshKind out = MeshKind::Box;
    EXPECT_FALSE(MeshKindFromName("teapot", out));
    EXPECT_FALSE(MeshKindFromName("", out));
}

}  // namespace
}  // namespace cd
