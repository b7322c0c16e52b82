#pragma once
// ConvexGap: how far apart two convex parts are, for the near phase's
// trigger overlaps. Each part is a core shape grown by its margin: a sphere
// is a point grown by its radius, a capsule its segment grown by its radius,
// a box its half extents without margin grown by the margin. The gap is the
// distance between the cores less both margins, so it is at most zero when
// the volumes overlap; cores that meet give -1 (how deep does not matter to
// a zone). Distances are in metres, in world space.
#include <cstdint>
#include <optional>
#include <unordered_map>

class btConvexShape;
class btTransform;

namespace cd {

// Cores closer than this count as meeting (the same touching distance as
// Bullet's GJK uses, so both ways settle a pair alike).
inline constexpr float kCoresMeet = 1e-4f;

// Distance between the cores in closed form, for pairs of spheres, capsules
// and boxes with at least one side a sphere or a capsule; nullopt for the
// rest (box against box, other shapes).
std::optional<float> CoreDistance(const btConvexShape* a, const btTransform& ta,
                                  const btConvexShape* b, const btTransform& tb);

// The gap from one GJK run on the core shapes; works for any convex pair.
float ConvexGapByGjk(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                     const btTransform& tb);

// A gap with the most it may differ from the GJK run's (0 for a GJK result).
// GJK works in floats on the pair's offset and stops within a ten-thousandth
// of the distance: where a decision turns on less than the slack (a resting
// contact sits at zero), the caller asks ConvexGapByGjk, so pairs start and
// end on the same steps whichever way a gap was found.
struct Gap {
    float distance;
    float slack;
};

// The gap in closed form where CoreDistance has one, else by GJK; by GJK
// too when the cores are about the meeting distance apart.
Gap ConvexGap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
              const btTransform& tb);

// The GJK gaps of part pairs, kept from one step to the next: a part pair
// that rests where it rested (a walker standing on a zone, which sits right
// at a threshold) is not measured again. A kept gap is used only for the
// very same shapes and poses, so it is the one a new GJK run would give.
class GjkGaps {
  public:
    float Gap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
              const btTransform& tb);
    // Drops what the step before this one did not look up.
    void NextStep();
    std::size_t size() const { return kept_.size(); }

  private:
    struct Key {
        const btConvexShape* a;
        const btConvexShape* b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        float pose[2][12];  // basis rows and origin of each side
        float shape[2][9];  // type, margin, dimensions, scaling, capsule axis
        float gap;
        std::uint64_t step;  // when last used
    };
    std::unordered_map<Key, Entry, KeyHash> kept_;
    std::uint64_t step_ = 0;
};

}  // namespace cd
