/*
 * Converts between mesh kinds and names through one table indexed by enum value, so the table must
 * keep the order of MeshKind.
 */
#include "platform/render/DrawInstance.h"

#include <array>
#include <cctype>

namespace cd {
namespace {
constexpr std::array<std::string_view, static_cast<size_t>(MeshKind::Count)> kNames = {
    "box", "sphere", "cylinder", "capsule", "plane", "cone", "arrow"};
}

std::string_view MeshKindName(MeshKind kind) {
    auto i = static_cast<size_t>(kind);
    return i < kNames.size() ? kNames[i] : std::string_view("box");
}

bool MeshKindFromName(std::string_view name, MeshKind& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].size() != name.size()) continue;
        bool same = true;
        // Only the input is lowered, so table entries must be lower case. The cast matters because
        // tolower is undefined for negative char values.
        for (size_t c = 0; c < name.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(name[c])) == kNames[i][c];
        if (same) {
            out = static_cast<MeshKind>(i);
            return true;
        }
    }
    return false;
}

}  // namespace cd
