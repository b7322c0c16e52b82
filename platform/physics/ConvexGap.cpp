#include "platform/physics/ConvexGap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

namespace cd {

namespace {

// Worked in double: the inputs are Bullet's floats, the sums of squares
// and the near-parallel cases keep their digits this way.
struct Vec {
    double x, y, z;
};

Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(const Vec& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Of(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// A core that has a closed form: a segment from p0 to p1 (a point when they
// are the same), or a box of half extents half about a world pose.
struct Core {
    enum class Kind { Segment, Box, Other } kind = Kind::Other;
    Vec p0{}, p1{};
    const btTransform* pose = nullptr;
    Vec half{};
};

Core CoreOf(const btConvexShape* s, const btTransform& t) {
    Core c;
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            c.kind = Core::Kind::Segment;
            c.p0 = c.p1 = Of(t.getOrigin());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The segment runs along the up axis, half height (scaled) each way.
            const auto* cap = static_cast<const btCapsuleShape*>(s);
            const Vec axis = Of(t.getBasis().getColumn(cap->getUpAxis()));
            const Vec o = Of(t.getOrigin());
            const double h = cap->getHalfHeight();
            c.kind = Core::Kind::Segment;
            c.p0 = o - axis * h;
            c.p1 = o + axis * h;
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3& h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin();
            // A box thinner than its margin has no core of its own to measure.
            if (h.x() < 0 || h.y() < 0 || h.z() < 0) break;
            c.kind = Core::Kind::Box;
            c.pose = &t;
            c.half = Of(h);
            break;
        }
        default:
            break;
    }
    return c;
}

// Distance between segments p0 p1 and q0 q1 (either may be a point): the
// closest parameters in closed form, clamped to the segments in turn.
double SegmentSegment(const Vec& p0, const Vec& p1, const Vec& q0, const Vec& q1) {
    constexpr double kPoint = 1e-18;
    const Vec d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a <= kPoint && e <= kPoint) {
        // two points
    } else if (a <= kPoint) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Dot(d1, r);
        if (e <= kPoint) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Dot(d1, d2);
            const double denom = a * e - b * b;
            // Parallel segments: any s will do, t then follows from it.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const Vec w = (p0 + d1 * s) - (q0 + d2 * t);
    return std::sqrt(Dot(w, w));
}

// Distance from segment p0 p1 to a box. In the box's frame the squared
// distance at p(t) = p + t d is the sum over the axes of
// max(|p_i + t d_i| - h_i, 0)^2: convex in t and a plain quadratic between
// the points where the segment crosses a face plane. Each such piece has its
// minimum in closed form; the least of them is the distance.
double SegmentBox(const Vec& w0, const Vec& w1, const btTransform& pose, const Vec& half) {
    const btMatrix3x3& basis = pose.getBasis();
    const Vec rel0 = w0 - Of(pose.getOrigin()), rel1 = w1 - w0;
    double p[3], d[3];
    const double h[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        const Vec axis = Of(basis.getColumn(i));
        p[i] = Dot(rel0, axis);
        d[i] = Dot(rel1, axis);
    }
    // Piece ends: 0, 1 and the face-plane crossings between them.
    double cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (double side : {-h[i], h[i]}) {
            const double t = (side - p[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            // Kept in order as they come: at most six.
            int j = n++;
            for (; cuts[j - 1] > t; --j)
                cuts[j] = cuts[j - 1];
            cuts[j] = t;
        }
    }
    cuts[n++] = 1;

    auto squared = [&](double t) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            const double out = std::abs(p[i] + t * d[i]) - h[i];
            if (out > 0) sum += out * out;
        }
        return sum;
    };
    double best = squared(0);
    for (int k = 0; k + 1 < n; ++k) {
        const double lo = cuts[k], hi = cuts[k + 1];
        if (hi <= lo) continue;
        // Which face planes the piece lies beyond, from its middle; there
        // the sum is A t^2 + B t + C with A and B below.
        const double mid = 0.5 * (lo + hi);
        double qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            const double x = p[i] + mid * d[i];
            if (x > h[i]) {
                qa += d[i] * d[i];
                qb += 2 * (p[i] - h[i]) * d[i];
            } else if (x < -h[i]) {
                qa += d[i] * d[i];
                qb += 2 * (p[i] + h[i]) * d[i];
            }
        }
        const double t = qa > 0 ? std::clamp(-qb / (2 * qa), lo, hi) : lo;
        best = std::min(best, squared(t));
    }
    return std::sqrt(best);
}

// The cores' distance and their size (what the coordinates of GJK's
// Minkowski difference reach besides the offset).
struct Measure {
    double distance;
    double size;
};

double SizeOf(const Core& c) {
    if (c.kind == Core::Kind::Box) return c.half.x + c.half.y + c.half.z;
    const Vec d = c.p1 - c.p0;
    return std::sqrt(Dot(d, d));
}

std::optional<Measure> Measured(const btConvexShape* a, const btTransform& ta,
                                const btConvexShape* b, const btTransform& tb) {
    const Core ca = CoreOf(a, ta);
    if (ca.kind == Core::Kind::Other) return std::nullopt;
    const Core cb = CoreOf(b, tb);
    using K = Core::Kind;
    double d;
    if (ca.kind == K::Segment && cb.kind == K::Segment)
        d = SegmentSegment(ca.p0, ca.p1, cb.p0, cb.p1);
    else if (ca.kind == K::Segment && cb.kind == K::Box)
        d = SegmentBox(ca.p0, ca.p1, *cb.pose, cb.half);
    else if (ca.kind == K::Box && cb.kind == K::Segment)
        d = SegmentBox(cb.p0, cb.p1, *ca.pose, ca.half);
    else
        return std::nullopt;
    return Measure{d, SizeOf(ca) + SizeOf(cb)};
}

}  // namespace

std::optional<float> CoreDistance(const btConvexShape* a, const btTransform& ta,
                                  const btConvexShape* b, const btTransform& tb) {
    const std::optional<Measure> m = Measured(a, ta, b, tb);
    if (!m) return std::nullopt;
    return static_cast<float>(m->distance);
}

float ConvexGapByGjk(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                     const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return -1.f;
    return r.distance - a->getMargin() - b->getMargin();
}

Gap ConvexGap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
              const btTransform& tb) {
    const std::optional<Measure> m = Measured(a, ta, b, tb);
    if (!m) return {ConvexGapByGjk(a, ta, b, tb), 0.f};
    const float d = static_cast<float>(m->distance);
    // GJK's own tolerance, and its float rounding at the size of the
    // coordinates it works with: the offset it takes in world space and
    // the cores' extents.
    auto reach = [](const btVector3& v) {
        return std::max({std::abs(v.x()), std::abs(v.y()), std::abs(v.z())});
    };
    const float scale =
        1.f + d + static_cast<float>(m->size) + reach(ta.getOrigin()) + reach(tb.getOrigin());
    const float slack = 2e-4f * d + 64 * FLT_EPSILON * scale;
    if (std::abs(d - kCoresMeet) < slack) return {ConvexGapByGjk(a, ta, b, tb), 0.f};
    if (d < kCoresMeet) return {-1.f, 0.f};
    return {d - a->getMargin() - b->getMargin(), slack};
}

namespace {

void PoseOf(const btTransform& t, float out[12]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = t.getBasis()[r][c];
    for (int i = 0; i < 3; ++i)
        out[9 + i] = t.getOrigin()[i];
}

// What a GJK run reads of a shape; false for shapes not kept.
bool ShapeOf(const btConvexShape* s, float out[9]) {
    const int type = s->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE &&
        type != BOX_SHAPE_PROXYTYPE)
        return false;
    const auto* c = static_cast<const btConvexInternalShape*>(s);
    const btVector3& dims = c->getImplicitShapeDimensions();
    const btVector3& scale = c->getLocalScaling();
    out[0] = static_cast<float>(type);
    out[1] = s->getMargin();
    out[2] = dims.x();
    out[3] = dims.y();
    out[4] = dims.z();
    out[5] = scale.x();
    out[6] = scale.y();
    out[7] = scale.z();
    out[8] = type == CAPSULE_SHAPE_PROXYTYPE
                 ? static_cast<float>(static_cast<const btCapsuleShape*>(s)->getUpAxis())
                 : -1.f;
    return true;
}

}  // namespace

std::size_t GjkGaps::KeyHash::operator()(const Key& k) const {
    const std::size_t a = std::hash<const void*>()(k.a);
    return a ^ (std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

float GjkGaps::Gap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    Entry e;
    if (!ShapeOf(a, e.shape[0]) || !ShapeOf(b, e.shape[1])) return ConvexGapByGjk(a, ta, b, tb);
    PoseOf(ta, e.pose[0]);
    PoseOf(tb, e.pose[1]);
    auto [it, added] = kept_.try_emplace(Key{a, b});
    Entry& kept = it->second;
    // Bit for bit the same inputs (a negative zero counts as different).
    if (!added && !std::memcmp(kept.pose, e.pose, sizeof e.pose) &&
        !std::memcmp(kept.shape, e.shape, sizeof e.shape)) {
        kept.step = step_;
        return kept.gap;
    }
    e.gap = ConvexGapByGjk(a, ta, b, tb);
    e.step = step_;
    kept = e;
    return e.gap;
}

void GjkGaps::NextStep() {
    ++step_;
    std::erase_if(kept_, [&](const auto& kv) { return kv.second.step + 1 < step_; });
}

}  // namespace cd
