// The closed-form gaps of spheres, capsules and boxes agree with a GJK run
// on the same core shapes: segments side by side, crossing, skew and end to
// end, capsules against faces, edges and corners of rotated boxes, shapes
// under local scaling, volumes that just touch, overlap with their margins
// or have cores that meet.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/ConvexGap.h"

namespace cd::test {
namespace {

using ShapeMaker = std::function<std::unique_ptr<btConvexShape>()>;

// Returns a recipe, not a shape: each call builds a new shape owned by the caller. Test parameters
// have to be copyable, which a unique_ptr is not, and no two tests then share a shape that one of
// them could rescale.
ShapeMaker Sphere(float r, btVector3 scale = {1, 1, 1}) {
    return [=] {
        auto s = std::make_unique<btSphereShape>(r);
        // Bullet scales a sphere's radius by the x component alone, so the scale should be
        // uniform: radius 0.5 under {2, 2, 2} acts as 1.
        s->setLocalScaling(scale);
        return s;
    };
}

// A capsule of radius r and cylinder length h along axis (0 x, 1 y, 2 z).
ShapeMaker Capsule(float r, float h, int axis = 1, btVector3 scale = {1, 1, 1}) {
    return [=]() -> std::unique_ptr<btConvexShape> {
        // The length h leaves out the round caps: r 0.4 and h 2 stand 2.8 tall. An axis other than
        // 0 or 2 falls through to y.
        std::unique_ptr<btCapsuleShape> s;
        if (axis == 0)
            s = std::make_unique<btCapsuleShapeX>(r, h);
        else if (axis == 2)
            s = std::make_unique<btCapsuleShapeZ>(r, h);
        else
            s = std::make_unique<btCapsuleShape>(r, h);
        s->setLocalScaling(scale);
        return s;
    };
}

// The half extents are those of the whole box. Bullet takes the margin off inside them, so {1, 1,
// 1} with margin 0.04 has a core of 0.96 each way.
ShapeMaker Box(btVector3 half, float margin = 0.04f, btVector3 scale = {1, 1, 1}) {
    return [=] {
        auto s = std::make_unique<btBoxShape>(half);
        // A thin box needs a margin below its half thickness: 0.02 with 0.005 leaves a core of
        // 0.015, while the default 0.04 would turn it negative. The scaling below stretches the
        // outer size but not the margin: {1, 1, 1} scaled by {2, 0.5, 1} has the core {1.96, 0.46,
        // 0.96}.
        s->setMargin(margin);
        s->setLocalScaling(scale);
        return s;
    };
}

// The axis may have any length but zero, since it is normalized here. The shape turns about its
// own centre and is then moved to the origin given.
btTransform Pose(btVector3 origin, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis.normalized(), degrees * SIMD_PI / 180), origin);
}

// What one GJK run says of the cores: their distance, or nothing when it
// finds them meeting.
std::optional<float> GjkCoreDistance(const btConvexShape* a, const btTransform& ta,
                                     const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    // The guess is only the direction the search starts from, but cores with one centre would give
    // it no direction at all, so any fixed one stands in.
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    // This query leaves the margins out: a sphere counts as its centre and a capsule as its middle
    // segment. That is what makes the result comparable with CoreDistance.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return std::nullopt;
    return r.distance;
}

// Checks the closed form against GJK on one pose, both ways round.
void ExpectAgrees(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                  const btTransform& tb) {
    // The second round swaps each shape together with its pose. A mixed pair such as box and
    // capsule has to give the same answer whichever side comes first.
    for (int order = 0; order < 2; ++order) {
        const btConvexShape* s0 = order ? b : a;
        const btConvexShape* s1 = order ? a : b;
        const btTransform& t0 = order ? tb : ta;
        const btTransform& t1 = order ? ta : tb;
        SCOPED_TRACE(order ? "swapped" : "as given");
        const std::optional<float> closed = CoreDistance(s0, t0, s1, t1);
        // Stops before an empty optional is read. ASSERT leaves only this helper, so the calling
        // test still goes on to its own checks.
        ASSERT_TRUE(closed.has_value());
        const std::optional<float> gjk = GjkCoreDistance(s0, t0, s1, t1);
        if (gjk) {
            // The tolerance grows with the distance, as GJK's own error does: at a distance of 2
            // it is 1e-5 + 4e-4.
            EXPECT_NEAR(*closed, *gjk, 1e-5f + 2e-4f * *gjk);
        } else {
            // GJK may give up on cores that are only almost in contact, so the closed form has to
            // be close to zero here, not exactly zero.
            EXPECT_LT(*closed, 1e-3f);
        }
        // The gap itself: GJK's to within its slack, -1 for cores that meet.
        const Gap gap = ConvexGap(s0, t0, s1, t1);
        const float byGjk = ConvexGapByGjk(s0, t0, s1, t1);
        // -1 is a marker, not a length, so it is compared exactly. The sign would not do:
        // overlapping margins give a negative gap too, such as 0.5 - (0.4 + 0.3) = -0.2 for two
        // parallel capsules.
        if (byGjk == -1.f)
            EXPECT_EQ(gap.distance, -1.f);
        else
            EXPECT_NEAR(gap.distance, byGjk, gap.slack + 1e-6f);
    }
}

// The table fills this by position, so the order of the fields matters. The name becomes part of
// the test's name and must be unique in the table and made of letters, digits and underscores.
struct PoseCase {
    std::string name;
    ShapeMaker a;
    btTransform ta;
    ShapeMaker b;
    btTransform tb;
    enum class Expect { Apart, Touching, MarginsOverlap, CoresMeet } expect;
};

// GoogleTest finds this by its name and argument type when it prints a parameter; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Named(const testing::TestParamInfo<PoseCase>& info) {
    return info.param.name;
}

class ConvexGapPoses : public testing::TestWithParam<PoseCase> {};

TEST_P(ConvexGapPoses, ClosedFormMatchesGjk) {
    const PoseCase& c = GetParam();
    const auto a = c.a();
    const auto b = c.b();
    ExpectAgrees(a.get(), c.ta, b.get(), c.tb);

    // And the pose is what the case says it is, so the table covers what it
    // claims to.
    const float gap = ConvexGap(a.get(), c.ta, b.get(), c.tb).distance;
    // The bands leave spaces between them on purpose of the check: a gap of 5e-4 is neither Apart
    // nor Touching, so a pose that drifts towards a border fails instead of changing its kind
    // unnoticed.
    switch (c.expect) {
        case PoseCase::Expect::Apart:
            EXPECT_GT(gap, 1e-3f);
            break;
        case PoseCase::Expect::Touching:
            EXPECT_NEAR(gap, 0.f, 1e-4f);
            break;
        case PoseCase::Expect::MarginsOverlap:
            EXPECT_LT(gap, -1e-3f);
            // The marker -1 would pass the check above as well, so it has to be ruled out by
            // itself.
            EXPECT_NE(gap, -1.f);
            break;
        case PoseCase::Expect::CoresMeet:
            EXPECT_EQ(gap, -1.f);
            break;
    }
}

using E = PoseCase::Expect;
const btVector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// An expected kind can be worked out by hand. CapsulesParallelEndToEnd: the cores end at y 1 and
// begin at 3.5 - 0.5 = 3, so the gap is 2 - 0.7 = 1.3. CapsuleStandingOnBox: the capsule's bottom
// is 1.94 - 0.45 - 0.45 = 1.04, the box's top 0.04 + 1. CapsuleSunkIntoBoxMargin: the cores are
// 1.40 - 0.96 = 0.44 apart, less 0.45 + 0.04, giving -0.05.
INSTANTIATE_TEST_SUITE_P(
    Table, ConvexGapPoses,
    testing::Values(
        // Capsules.
        PoseCase{"CapsulesParallelSideBySide", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1),
                 Pose({1.5f, 0.3f, 0}), E::Apart},
        PoseCase{"CapsulesParallelEndToEnd", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1),
                 Pose({0, 3.5f, 0}), E::Apart},
        PoseCase{"CapsulesParallelOffsetPastTheEnd", Capsule(0.4f, 2), Pose({0, 0, 0}),
                 Capsule(0.3f, 1), Pose({1, 2.5f, 0}), E::Apart},
        PoseCase{"CapsulesAntiParallel", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1),
                 Pose({1.2f, 0.5f, 0.4f}, Z, 180), E::Apart},
        PoseCase{"CapsulesCrossing", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 2, 0),
                 Pose({0, 0.2f, 1.5f}), E::Apart},
        PoseCase{"CapsulesSkew", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 3),
                 Pose({2.2f, 0.4f, -1.2f}, btVector3(1, 0.3f, 2), 50), E::Apart},
        PoseCase{"CapsuleEndCapOnSide", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 2, 0),
                 Pose({2.1f, 0.5f, 0}), E::Apart},
        PoseCase{"CapsuleEndCapOnEndCap", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1),
                 Pose({0.5f, 2.6f, 0.2f}, X, 30), E::Apart},
        PoseCase{"CapsulesTouching", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1),
                 Pose({0.7f, 0, 0}), E::Touching},
        PoseCase{"CapsulesMarginsOverlap", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1),
                 Pose({0.5f, 0.2f, 0}), E::MarginsOverlap},
        PoseCase{"CapsulesCoresCross", Capsule(0.4f, 2), Pose({0, 0, 0}), Capsule(0.3f, 1, 2),
                 Pose({0, 0.3f, 0}), E::CoresMeet},
        PoseCase{"CapsulesScaled", Capsule(0.4f, 2, 1, {1.5f, 2, 1.5f}), Pose({0, 0, 0}),
                 Capsule(0.3f, 1, 0, {0.5f, 1, 1}), Pose({1.8f, 3, 0.3f}, Y, 20), E::Apart},
        // Spheres.
        PoseCase{"SphereBesideCapsule", Sphere(0.5f), Pose({1.5f, 0.4f, 0.3f}), Capsule(0.3f, 2),
                 Pose({0, 0, 0}, Z, 15), E::Apart},
        PoseCase{"SpherePastCapsuleEnd", Sphere(0.5f), Pose({0.3f, 2.4f, 0}), Capsule(0.3f, 2),
                 Pose({0, 0, 0}), E::Apart},
        PoseCase{"SpheresApart", Sphere(0.5f), Pose({1, 1, 1}), Sphere(0.25f), Pose({2, 1.5f, 0}),
                 E::Apart},
        PoseCase{"SpheresTouching", Sphere(0.5f), Pose({1, 1, 1}), Sphere(0.25f),
                 Pose({1, 1, 1.75f}), E::Touching},
        PoseCase{"SpheresScaled", Sphere(0.5f, {2, 2, 2}), Pose({0, 0, 0}), Sphere(0.25f),
                 Pose({1.1f, 0, 0}), E::MarginsOverlap},
        PoseCase{"SphereInBox", Sphere(0.3f), Pose({0.5f, 0.2f, 0}), Box({1, 1, 1}),
                 Pose({0, 0, 0}, Y, 30), E::CoresMeet},
        PoseCase{"SphereOffBoxCorner", Sphere(0.3f), Pose({1.5f, 1.4f, -1.3f}), Box({1, 1, 1}),
                 Pose({0, 0, 0}), E::Apart},
        // Capsules against boxes.
        PoseCase{"CapsuleAboveFace", Capsule(0.45f, 1), Pose({0.3f, 2.5f, 0.2f}), Box({2, 1, 2}),
                 Pose({0, 0, 0}), E::Apart},
        PoseCase{"CapsuleLyingAlongFace", Capsule(0.45f, 3, 0), Pose({0.5f, 1.8f, 0.2f}),
                 Box({2, 1, 2}), Pose({0, 0, 0}), E::Apart},
        PoseCase{"CapsuleLyingPastFaceEdge", Capsule(0.45f, 3, 0), Pose({3.5f, 1.8f, 0.2f}),
                 Box({2, 1, 2}), Pose({0, 0, 0}), E::Apart},
        PoseCase{"CapsuleNearEdge", Capsule(0.3f, 2), Pose({2.6f, 0.5f, 2.4f}, X, 40),
                 Box({2, 1, 2}), Pose({0, 0, 0}), E::Apart},
        PoseCase{"CapsuleNearCorner", Capsule(0.3f, 2), Pose({2.6f, 2.5f, 2.4f}, Z, 60),
                 Box({2, 1, 2}), Pose({0, 0, 0}), E::Apart},
        PoseCase{"CapsuleAcrossEdgeOfRotatedBox", Capsule(0.3f, 4, 2), Pose({1.9f, 1.9f, 0.5f}),
                 Box({1, 1, 1}), Pose({0, 0, 0}, Z, 45), E::Apart},
        PoseCase{"CapsuleSkewToRotatedBox", Capsule(0.3f, 3),
                 Pose({3, 1, -1}, btVector3(1, 2, 3), 70), Box({1, 0.5f, 2}),
                 Pose({0.2f, 0, 0}, btVector3(1, 1, 0), 35), E::Apart},
        PoseCase{"CapsuleStandingOnBox", Capsule(0.45f, 0.9f), Pose({0.5f, 1.04f + 0.9f, 0}),
                 Box({2, 1, 2}), Pose({0, 0.04f, 0}), E::Touching},
        PoseCase{"CapsuleStandingOnGround", Capsule(0.45f, 0.9f), Pose({-40.8f, 0.9f, -10.6f}),
                 Box({300, 0.5f, 300}), Pose({0, -0.5f, 0}), E::Touching},
        PoseCase{"CapsuleSunkIntoBoxMargin", Capsule(0.45f, 0.9f), Pose({0.5f, 1.85f, 0}),
                 Box({2, 1, 2}), Pose({0, 0, 0}), E::MarginsOverlap},
        PoseCase{"CapsulePiercingBox", Capsule(0.3f, 6, 0), Pose({0, 0.5f, 0.5f}, Y, 20),
                 Box({1, 1, 1}), Pose({0, 0, 0}), E::CoresMeet},
        PoseCase{"CapsuleEndInsideBox", Capsule(0.3f, 2), Pose({0.5f, 1.6f, 0.5f}), Box({1, 1, 1}),
                 Pose({0, 0, 0}, X, 10), E::CoresMeet},
        PoseCase{"CapsuleAndBoxScaled", Capsule(0.3f, 2, 1, {1, 1.5f, 1}),
                 Pose({2, 2, 0.5f}, Z, 30), Box({1, 1, 1}, 0.04f, {2, 0.5f, 1}),
                 Pose({0, 0, 0}, Y, 25), E::Apart},
        PoseCase{"CapsuleAndThinBox", Capsule(0.3f, 2), Pose({0.2f, 0.1f, 1.9f}, X, 80),
                 Box({1, 1, 0.02f}, 0.005f), Pose({0, 0, 0}), E::Apart},
        PoseCase{"CapsuleFarFromTheOrigin", Capsule(0.45f, 1), Pose({310.3f, 2.6f, -205.2f}),
                 Box({3, 1, 3}), Pose({310, 0, -205}, Y, 12), E::Apart}),
    Named);

// Box against box keeps GJK: no closed form, and the gap is GJK's own.
TEST(ConvexGap, BoxAgainstBoxIsGjksOwn) {
    const auto a = Box({1, 1, 1})();
    const auto b = Box({0.5f, 2, 0.5f})();
    const btTransform ta = Pose({0, 0, 0}, Y, 30), tb = Pose({2, 0.5f, 0.3f}, X, 20);
    EXPECT_FALSE(CoreDistance(a.get(), ta, b.get(), tb).has_value());
    const Gap gap = ConvexGap(a.get(), ta, b.get(), tb);
    // Slack is how far a gap may lie from GJK's, so with zero slack the distance below can be
    // compared exactly.
    EXPECT_EQ(gap.slack, 0.f);
    EXPECT_EQ(gap.distance, ConvexGapByGjk(a.get(), ta, b.get(), tb));
}

// The core of a sphere or capsule as a segment in world space.
struct Segment {
    btVector3 p0, p1;
};
Segment SegmentOf(const btConvexShape* s, const btTransform& t) {
    // A sphere becomes a segment of no length, which PointToSegment has to allow for.
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return {t.getOrigin(), t.getOrigin()};
    // Whatever is not a sphere is taken for a capsule, so a box must not be passed in.
    const auto* c = static_cast<const btCapsuleShape*>(s);
    btVector3 half(0, 0, 0);
    // Bullet's half height has the scaling in it and the caps left out: length 3 scaled by 0.5
    // along its axis gives 0.75.
    half[c->getUpAxis()] = c->getHalfHeight();
    return {t * -half, t * half};
}

double PointToSegment(const btVector3& p, const Segment& s) {
    const btVector3 d = s.p1 - s.p0;
    const double len2 = d.length2();
    // Projects the point on the segment's line and clamps it to the ends; a segment of no length
    // uses p0 and avoids dividing by zero. For p (3, 5, 0) and a segment from (0, -1, 0) to (0, 1,
    // 0), t is 12 / 4 = 3, clamped to 1, and the distance from (0, 1, 0) is 5.
    const double t = len2 > 0 ? std::clamp(double((p - s.p0).dot(d)) / len2, 0.0, 1.0) : 0.0;
    return (p - (s.p0 + d * btScalar(t))).length();
}

double PointToBox(const btVector3& p, const btBoxShape* box, const btTransform& t) {
    const btVector3 local = t.invXform(p);
    // The extents without margin are the core's, with scaling included, so this measures the same
    // box as CoreDistance.
    const btVector3& h = box->getHalfExtentsWithoutMargin();
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        // In the box's own frame only the part beyond a face counts on each axis, so a point
        // inside gives 0. With h (1.46, 0.46, 1.96), the point (4.46, 4.46, 0) is 3 and 4 outside,
        // hence 5 away.
        const double out = std::abs(double(local[i])) - h[i];
        if (out > 0) sum += out * out;
    }
    return std::sqrt(sum);
}

// The cores' distance by walking the first side's segment in fine steps: off
// by at most half a step from the true one, whatever the shapes.
double Sampled(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
               const btTransform& tb, int steps, double* within) {
    // The first side must be a sphere or capsule; the second may also be a box. A distance changes
    // no faster than the point moves, so half a step bounds the error: a length of 1.5 in 4000
    // steps gives 1.9e-4, and the 1e-5 added covers rounding.
    const Segment s = SegmentOf(a, ta);
    *within = 0.5 * (s.p1 - s.p0).length() / steps + 1e-5;
    double best = 1e9;
    for (int i = 0; i <= steps; ++i) {
        const btVector3 p = s.p0.lerp(s.p1, btScalar(double(i) / steps));
        best = std::min(best, b->getShapeType() == BOX_SHAPE_PROXYTYPE
                                  ? PointToBox(p, static_cast<const btBoxShape*>(b), tb)
                                  : PointToSegment(p, SegmentOf(b, tb)));
    }
    return best;
}

// Random poses of each closed-form pair, near enough for the cores to come
// close, meet and cross. GJK's distance is that of two points of the cores,
// so the closed form is never above it; and it is the sampled distance.
TEST(ConvexGap, RandomPosesMatchTheSampledDistanceAndNeverExceedGjk) {
    const std::vector<std::pair<ShapeMaker, ShapeMaker>> pairs = {
        {Capsule(0.4f, 1.5f), Capsule(0.3f, 2, 0)},
        {Capsule(0.45f, 0.9f), Box({1.5f, 0.5f, 2})},
        {Capsule(0.2f, 3, 2, {1, 1, 0.5f}), Box({0.5f, 0.5f, 0.5f}, 0.04f, {1, 3, 1})},
        {Sphere(0.5f), Box({1, 2, 0.3f})},
        {Sphere(0.5f), Capsule(0.3f, 2)},
        {Sphere(0.5f), Sphere(0.7f)},
    };
    // The fixed seed makes a run of the same build repeat its poses, so the pair and pose numbers
    // in a failure's trace lead back to the same case.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> place(-3, 3), unit(-1, 1), angle(0, 360);
    auto randomPose = [&] {
        btVector3 axis(unit(rng), unit(rng), unit(rng));
        // A very short axis has no dependable direction once normalized, so it is replaced.
        if (axis.length2() < 1e-4f) axis = Y;
        const btVector3 origin(place(rng), place(rng), place(rng));
        return Pose(origin, axis, angle(rng));
    };
    for (size_t p = 0; p < pairs.size(); ++p) {
        const auto a = pairs[p].first();
        const auto b = pairs[p].second();
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE("pair " + std::to_string(p) + " pose " + std::to_string(i));
            const btTransform ta = randomPose();
            const btTransform tb = randomPose();
            double within = 0;
            // Sampled once, outside the loop over the orders: it needs the segment's side first,
            // and a distance is the same both ways round.
            const double sampled = Sampled(a.get(), ta, b.get(), tb, 4000, &within);
            for (int order = 0; order < 2; ++order) {
                const std::optional<float> closed = order ? CoreDistance(b.get(), tb, a.get(), ta)
                                                          : CoreDistance(a.get(), ta, b.get(), tb);
                ASSERT_TRUE(closed.has_value());
                EXPECT_NEAR(*closed, sampled, within);
                const std::optional<float> gjk = order ? GjkCoreDistance(b.get(), tb, a.get(), ta)
                                                       : GjkCoreDistance(a.get(), ta, b.get(), tb);
                if (gjk) {
                    // This bound is one-sided and much tighter than the sampled one, so it catches
                    // a closed form slightly too large that the sampling error would hide.
                    EXPECT_LE(*closed, *gjk + 1e-5f);
                }
            }
            // One bad formula would fail at hundreds of poses, so the test ends after the first
            // that does.
            if (HasFailure()) return;
        }
    }
}

// Kept GJK gaps: the same shapes at the same poses give the kept gap, which
// is the one GJK gives; a moved or reshaped side is measured again; what a
// step does not look up is gone after the next.
TEST(GjkGaps, KeepsAGapOnlyForTheSameShapesAndPoses) {
    auto box = Box({3, 0.5f, 3})();
    auto capsule = Capsule(0.45f, 0.9f)();
    const btTransform ground = Pose({0, -0.5f, 0});
    // The capsule's lowest point is 1.2 - 0.45 - 0.45 = 0.3 and the ground's top is 0, so the
    // first gap is about 0.3 and the cores are well apart.
    btTransform walker = Pose({1.3f, 1.2f, -0.7f});
    GjkGaps gaps;
    const float first = gaps.Gap(box.get(), ground, capsule.get(), walker);
    EXPECT_EQ(first, ConvexGapByGjk(box.get(), ground, capsule.get(), walker));
    EXPECT_EQ(gaps.Gap(box.get(), ground, capsule.get(), walker), first);
    // The repeated call must not have added a second entry.
    EXPECT_EQ(gaps.size(), 1u);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up, each made on top of the ones before. The last two rescale a shape in
    // place: its address and pose stay the same, so a lookup by those alone would return the old
    // gap.
    const std::vector<Change> changes = {
        {"walker moves up", [&] { walker.getOrigin() += btVector3(0, 0.1f, 0); }},
        {"walker tilts", [&] { walker.setRotation(btQuaternion(X, 0.3f)); }},
        {"capsule grows",
         [&] {
             capsule->setLocalScaling({1, 1.5f, 1});
         }},
        {"box thickens",
         [&] {
             box->setLocalScaling({1, 1.5f, 1});
         }},
    };
    // A stale entry would return the gap of the round before, so each new gap must differ from
    // that one for the comparison to prove anything.
    float before = first;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        const float fresh = ConvexGapByGjk(box.get(), ground, capsule.get(), walker);
        ASSERT_NE(fresh, before);  // the change is one the gap sees
        EXPECT_EQ(gaps.Gap(box.get(), ground, capsule.get(), walker), fresh);
        before = fresh;
    }

    gaps.NextStep();
    // Five different gaps were asked for within one step, yet one entry is left: a new measurement
    // replaces the pair's old one.
    EXPECT_EQ(gaps.size(), 1u);  // used in the step before
    gaps.NextStep();
    // Nothing was looked up between the two calls, so the entry is dropped.
    EXPECT_EQ(gaps.size(), 0u);
}

}  // namespace
}  // namespace cd::test
