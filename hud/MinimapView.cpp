#include "hud/MinimapView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cd {
namespace {

// The rim as a polygon for cutting: fine enough that a street's edge along
// the rim strays under a pixel from the circle on a map 200 pixels wide.
constexpr int kRimSides = 48;

const std::array<Vector2, kRimSides>& Rim() {
    static const std::array<Vector2, kRimSides> rim = [] {
        std::array<Vector2, kRimSides> r{};
        for (int i = 0; i < kRimSides; ++i) {
            const float a = 2.f * math::kPi * static_cast<float>(i) / kRimSides;
            r[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return r;
    }();
    return rim;
}

float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void MinimapView::SetPlayer(const Vector3& position, float headingDegrees) {
    centre_ = position;
    heading_ = headingDegrees;
    const float h = headingDegrees * math::kDeg2Rad;
    forward_ = {std::sin(h), std::cos(h)};
    right_ = {std::cos(h), -std::sin(h)};
}

Vector2 MinimapView::ProjectFree(const Vector3& world) const {
    const Vector2 d{world.x - centre_.x, world.z - centre_.z};
    return Vector2(glm::dot(d, right_), glm::dot(d, forward_)) / range;
}

Vector2 MinimapView::Project(const Vector3& world, bool* pinned) const {
    Vector2 p = ProjectFree(world);
    const float len = glm::length(p);
    const bool out = len > pinRadius;
    if (out) p *= pinRadius / len;
    if (pinned) *pinned = out;
    return p;
}

Vector2 MinimapView::North() const {
    // North is world +z: on the map its x is right.z and its y forward.z.
    return glm::normalize(Vector2(right_.y, forward_.y));
}

void MinimapView::ClipAreas(const std::vector<MinimapArea>& areas, std::vector<Vector2>& corners,
                            std::vector<int>& counts, std::vector<int>* sources) const {
    corners.clear();
    counts.clear();
    if (sources) sources->clear();
    std::vector<Vector2> poly, next;
    poly.reserve(16);
    next.reserve(16);
    const auto& rim = Rim();
    for (size_t ai = 0; ai < areas.size(); ++ai) {
        const MinimapArea& a = areas[ai];
        poly = {ProjectFree({a.x0, 0, a.z0}), ProjectFree({a.x1, 0, a.z0}),
                ProjectFree({a.x1, 0, a.z1}), ProjectFree({a.x0, 0, a.z1})};
        Vector2 lo = poly[0], hi = poly[0];
        bool inside = true;
        for (const Vector2& p : poly) {
            lo = glm::min(lo, p), hi = glm::max(hi, p);
            inside = inside && glm::dot(p, p) <= 1.f;
        }
        if (hi.x < -1.f || lo.x > 1.f || hi.y < -1.f || lo.y > 1.f) continue;
        // Nearest point of the box to the centre: beyond the rim, nothing shows.
        const Vector2 near = glm::clamp(Vector2(0), lo, hi);
        if (glm::dot(near, near) > 1.f) continue;
        if (!inside) {
            // Cut by each side of the rim polygon in turn (convex by convex).
            for (int i = 0; i < kRimSides && !poly.empty(); ++i) {
                const Vector2& e0 = rim[static_cast<size_t>(i)];
                const Vector2& e1 = rim[static_cast<size_t>((i + 1) % kRimSides)];
                next.clear();
                for (size_t k = 0; k < poly.size(); ++k) {
                    const Vector2& p = poly[k];
                    const Vector2& q = poly[(k + 1) % poly.size()];
                    const float dp = Cross(e0, e1, p), dq = Cross(e0, e1, q);
                    if (dp >= 0) next.push_back(p);
                    if ((dp >= 0) != (dq >= 0)) next.push_back(p + (q - p) * (dp / (dp - dq)));
                }
                poly.swap(next);
            }
            if (poly.size() < 3) continue;
        }
        corners.insert(corners.end(), poly.begin(), poly.end());
        counts.push_back(static_cast<int>(poly.size()));
        if (sources) sources->push_back(static_cast<int>(ai));
    }
}

}  // namespace cd
