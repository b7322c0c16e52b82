/*
 * Maps mesh kinds to names and back through one table indexed by the enum, and measures a matrix's
 * stretch from its column lengths.
 */
#include "platform/render/DrawInstance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>

namespace cd {
namespace {
// Same order as MeshKind, and lower case because MeshKindFromName lowers only its input.
constexpr std::array<std::string_view, static_cast<size_t>(MeshKind::Count)> kNames = {
    "box", "sphere", "cylinder", "capsule", "plane", "cone", "arrow"};
}

std::string_view MeshKindName(MeshKind kind) {
    auto i = static_cast<size_t>(kind);
    // Count or a value outside the enum reads as "box".
    return i < kNames.size() ? kNames[i] : std::string_view("box");
}

bool MeshKindFromName(std::string_view name, MeshKind& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < name.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(name[c])) == kNames[i][c];
        if (same) {
            out = static_cast<MeshKind>(i);
            return true;
        }
    }
    return false;
}

Stretch StretchOf(const glm::mat4& m) {
    float a = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    float b = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    float c = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    const float hi = std::max({a, b, c}), lo = std::min({a, b, c});
    // Sum less largest and smallest leaves the middle square: scales 1, 2, 3 give 14 - 9 - 1 = 4,
    // so 2.
    return {std::sqrt(hi), std::sqrt(a + b + c - hi - lo)};
}

}  // namespace cd
