#pragma once
// DrawInstance: one primitive to draw this frame. The renderer takes a list of
// them and draws all instances of a mesh kind in one instanced call.
//
// Mesh sizes follow the usual primitives of the editor world (units are metres):
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Cylinder  diameter 1, height 2 along y, centred
//   Capsule   diameter 1, height 2 along y (end caps included), centred
//   Plane     10 x 10 in x/z, facing +y, centred
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5
//   Arrow     a flat arrow 1 wide (x), 1 long pointing +z, 0.2 thick (y), centred
#include "platform/render/GlmConfig.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace cd {

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Plane, Cone, Arrow, Count };

// Lower-case name of a mesh kind ("box", "sphere", ...).
std::string_view MeshKindName(MeshKind kind);
// Mesh kind by its name, case-insensitive; false when unknown.
bool MeshKindFromName(std::string_view name, MeshKind& out);

// What the lit shader paints on a primitive besides its colour.
//   Plain    the colour alone
//   Windows  rows of glass panes on the vertical faces, from the first floor
//            to a floor below the top (building walls)
//   Dashed   paint along the long side, 3 m on and 3 m off (lane markings)
enum class SurfaceKind : uint8_t { Plain, Windows, Dashed, Count };

struct DrawInstance {
    MeshKind mesh = MeshKind::Box;
    glm::mat4 model{1.0f};         // local to world
    glm::vec4 colour{1, 1, 1, 1};  // sRGB with alpha; alpha < 1 draws translucent
    SurfaceKind surface = SurfaceKind::Plain;
};

// Largest and middle stretch of a model matrix along its axes. Every mesh
// is about a metre across in each direction it has (the Plane ten), so the
// middle stretch is how wide a thing looks from most sides: a lamp post's
// thickness, not its height.
struct Stretch {
    float largest, middle;
};
Stretch StretchOf(const glm::mat4& model);

}  // namespace cd
