#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace cd {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
  public:
    uint16_t Vertex(glm::vec3 p, glm::vec3 n) {
        mesh_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint16_t>(mesh_.vertices.size() - 1);
    }

    // Adds a triangle of existing vertices, turned so it faces along their normals.
    // Degenerate triangles (at the poles of a sphere) are left out.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& v = mesh_.vertices;
        glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(face, face) < 1e-12f) return;
        glm::vec3 n = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, n) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // A flat triangle with its own three vertices.
    void FlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
        Triangle(Vertex(a, n), Vertex(b, n), Vertex(c, n));
    }

    // A flat quad centred at `centre` spanning +-u and +-v.
    void Quad(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
        uint16_t a = Vertex(centre - u - v, n), b = Vertex(centre + u - v, n);
        uint16_t c = Vertex(centre + u + v, n), d = Vertex(centre - u + v, n);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Quads between two rows of `count + 1` vertices starting at `row0` and `row1`.
    void Strip(uint16_t row0, uint16_t row1, int count) {
        for (int j = 0; j < count; ++j) {
            auto a = static_cast<uint16_t>(row0 + j), b = static_cast<uint16_t>(row0 + j + 1);
            auto c = static_cast<uint16_t>(row1 + j + 1), d = static_cast<uint16_t>(row1 + j);
            Triangle(a, b, c);
            Triangle(a, c, d);
        }
    }

    // A flat disc of radius r at height y facing `up` (+1) or down (-1).
    void Disc(float y, float r, float up) {
        glm::vec3 n(0, up, 0);
        uint16_t centre = Vertex({0, y, 0}, n);
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            uint16_t i = Vertex({r * std::cos(a), y, r * std::sin(a)}, n);
            if (j > 0) Triangle(centre, static_cast<uint16_t>(i - 1), i);
        }
    }

    MeshData Take() { return std::move(mesh_); }

    int segments = MeshBuilder::kSegments;  // round the round bodies
    int rings = MeshBuilder::kRings;        // pole to pole

  private:
    MeshData mesh_;
};

MeshData Box() {
    Builder b;
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    b.Quad(x, y, z, {1, 0, 0});
    b.Quad(-x, z, y, {-1, 0, 0});
    b.Quad(y, z, x, {0, 1, 0});
    b.Quad(-y, x, z, {0, -1, 0});
    b.Quad(z, x, y, {0, 0, 1});
    b.Quad(-z, y, x, {0, 0, -1});
    return b.Take();
}

MeshData Plane() {
    Builder b;
    b.Quad({0, 0, 0}, {0, 0, 5}, {5, 0, 0}, {0, 1, 0});
    return b.Take();
}

// Rings of a round body from top to bottom. Each ring is (polar angle, height
// offset); a capsule splits the equator into two rings pushed apart.
void RoundBody(Builder& b, float radius, const std::vector<std::pair<float, float>>& rings) {
    const int seg = b.segments;
    uint16_t previous = 0;
    for (size_t r = 0; r < rings.size(); ++r) {
        auto [theta, offset] = rings[r];
        uint16_t row = 0;
        for (int j = 0; j <= seg; ++j) {
            float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(seg);
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi));
            uint16_t i = b.Vertex(n * radius + glm::vec3(0, offset, 0), n);
            if (j == 0) row = i;
        }
        if (r > 0) b.Strip(previous, row, seg);
        previous = row;
    }
}

MeshData Sphere(Builder b) {
    std::vector<std::pair<float, float>> rings;
    for (int k = 0; k <= b.rings; ++k)
        rings.push_back({kPi * static_cast<float>(k) / static_cast<float>(b.rings), 0.0f});
    RoundBody(b, 0.5f, rings);
    return b.Take();
}

MeshData Capsule(Builder b) {
    std::vector<std::pair<float, float>> rings;
    const int half = b.rings / 2;
    for (int k = 0; k <= half; ++k)
        rings.push_back({kPi * 0.5f * static_cast<float>(k) / half, 0.5f});
    for (int k = 0; k <= half; ++k)
        rings.push_back({kPi * 0.5f + kPi * 0.5f * static_cast<float>(k) / half, -0.5f});
    RoundBody(b, 0.5f, rings);
    return b.Take();
}

MeshData Cylinder(Builder b) {
    const int seg = b.segments;
    uint16_t top = 0, bottom = 0;
    for (float y : {1.0f, -1.0f}) {
        for (int j = 0; j <= seg; ++j) {
            float a = 2 * kPi * static_cast<float>(j) / seg;
            glm::vec3 n(std::cos(a), 0, std::sin(a));
            uint16_t i = b.Vertex(n * 0.5f + glm::vec3(0, y, 0), n);
            if (j == 0) (y > 0 ? top : bottom) = i;
        }
    }
    b.Strip(top, bottom, seg);
    b.Disc(1.0f, 0.5f, 1);
    b.Disc(-1.0f, 0.5f, -1);
    return b.Take();
}

MeshData Cone(Builder b) {
    const int seg = b.segments;
    // Side normals lean up by radius / height.
    for (int j = 0; j < seg; ++j) {
        float a0 = 2 * kPi * static_cast<float>(j) / seg;
        float a1 = 2 * kPi * static_cast<float>(j + 1) / seg;
        float am = (a0 + a1) * 0.5f;
        uint16_t p0 = b.Vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)},
                               {std::cos(a0), 0.5f, std::sin(a0)});
        uint16_t p1 = b.Vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)},
                               {std::cos(a1), 0.5f, std::sin(a1)});
        uint16_t tip = b.Vertex({0, 0.5f, 0}, {std::cos(am), 0.5f, std::sin(am)});
        b.Triangle(p0, p1, tip);
    }
    b.Disc(-0.5f, 0.5f, -1);
    return b.Take();
}

MeshData Arrow() {
    Builder b;
    // Outline in (x, z), counter-clockwise seen from above with x right and z up the page.
    const std::vector<glm::vec2> outline = {{-0.2f, -0.5f}, {0.2f, -0.5f}, {0.2f, 0.05f},
                                            {0.5f, 0.05f},  {0.0f, 0.5f},  {-0.5f, 0.05f},
                                            {-0.2f, 0.05f}};
    const float h = 0.1f;
    for (float y : {h, -h}) {
        glm::vec3 n(0, y > 0 ? 1 : -1, 0);
        auto p = [&](size_t i) { return glm::vec3(outline[i].x, y, outline[i].y); };
        // Fanned from the shaft's top corners so no edge ends in the middle of another.
        b.FlatTriangle(p(0), p(1), p(2), n);
        b.FlatTriangle(p(0), p(2), p(6), n);
        b.FlatTriangle(p(2), p(3), p(4), n);
        b.FlatTriangle(p(2), p(4), p(6), n);
        b.FlatTriangle(p(6), p(4), p(5), n);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        glm::vec2 d = q - p;
        glm::vec3 n(d.y, 0, -d.x);  // outward for a counter-clockwise outline
        glm::vec3 a(p.x, h, p.y), bb(q.x, h, q.y), c(q.x, -h, q.y), e(p.x, -h, p.y);
        b.FlatTriangle(a, bb, c, n);
        b.FlatTriangle(a, c, e, n);
    }
    return b.Take();
}

}  // namespace

MeshData MeshBuilder::Build(MeshKind kind, int segments, int rings) {
    Builder b;
    b.segments = std::max(3, segments);
    b.rings = std::max(2, rings);
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Sphere:
            return Sphere(std::move(b));
        case MeshKind::Cylinder:
            return Cylinder(std::move(b));
        case MeshKind::Capsule:
            return Capsule(std::move(b));
        case MeshKind::Plane:
            return Plane();
        case MeshKind::Cone:
            return Cone(std::move(b));
        case MeshKind::Arrow:
            return Arrow();
        case MeshKind::Count:
            break;
    }
    return {};
}

}  // namespace cd
