/*
 * Builds a flat list of draw instances, each a mesh kind, a model matrix and a colour, that a
 * renderer can draw without knowing what the pieces stand for. DemoCity is the entry point: it
 * lays the ground and streets, then fills the blocks between them, then adds the cars and the
 * marker. Put places single pieces in world space, and AddCar places parts relative to a car. Both
 * just append to the caller's list. Nothing is random, so each call gives the same city and
 * pictures stay comparable.
 */
#pragma once
// A small city block built in code: streets with markings and pavements,
// buildings with window bands and roofs, trees, lamps, a car and a translucent
// pickup marker with a guiding arrow. The drawing tests judge the look and the
// speed of the renderer on it.
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/DrawInstance.h"

namespace cd::test {

// Scales 0..255 channels to 0..1, so 51 becomes 0.2. Alpha is already in 0..1 and passes through
// unchanged.
inline glm::vec4 Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Applies the size first, then the tilt about z, the tilt about x, the yaw and last the move, so a
// piece turns about its own origin. The y part of the tilt is not read; yaw takes its place.
inline void Put(std::vector<DrawInstance>& out, MeshKind mesh, glm::vec3 at, glm::vec3 size,
                glm::vec4 colour, float yawDegrees = 0, glm::vec3 tilt = {0, 0, 0}) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(yawDegrees), {0, 1, 0});
    if (tilt.x != 0) m = glm::rotate(m, glm::radians(tilt.x), {1, 0, 0});
    if (tilt.z != 0) m = glm::rotate(m, glm::radians(tilt.z), {0, 0, 1});
    out.push_back({mesh, glm::scale(m, size), colour});
}

inline void AddCar(std::vector<DrawInstance>& out, glm::vec3 at, float yaw, glm::vec4 paint) {
    // The car's frame without any scale. Parts hang from it by local offsets, with the front
    // towards +z, so a yaw of 180 puts the headlights at -2.1 instead of 2.1.
    glm::mat4 base = glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(yaw), {0, 1, 0});
    auto part = [&](MeshKind mesh, glm::vec3 local, glm::vec3 size, glm::vec4 colour,
                    bool wheel = false) {
        glm::mat4 m = glm::translate(base, local);
        // The turn about z lays the cylinder's y axis along the axle. The scale is applied before
        // it, so 0.14 becomes the wheel's extent across the car.
        if (wheel) m = glm::rotate(m, glm::radians(90.0f), {0, 0, 1});
        out.push_back({mesh, glm::scale(m, size), colour});
    };
    part(MeshKind::Box, {0, 0.55f, 0}, {1.8f, 0.6f, 4.2f}, paint);
    part(MeshKind::Box, {0, 1.1f, -0.3f}, {1.55f, 0.55f, 2.2f}, Rgb(245, 245, 250));
    // Slightly wider than the pale cabin but lower and shorter, so the dark glass shows on the
    // sides while roof, front and back stay pale.
    part(MeshKind::Box, {0, 1.1f, -0.3f}, {1.6f, 0.42f, 2.0f}, Rgb(60, 80, 110));
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            part(MeshKind::Cylinder, {x, 0.38f, z}, {0.76f, 0.14f, 0.76f}, Rgb(40, 40, 45), true);
    for (float x : {-0.6f, 0.6f})
        part(MeshKind::Box, {x, 0.65f, 2.1f}, {0.4f, 0.18f, 0.05f}, Rgb(255, 250, 220));
    for (float x : {-0.6f, 0.6f})
        part(MeshKind::Box, {x, 0.65f, -2.1f}, {0.4f, 0.15f, 0.05f}, Rgb(220, 40, 40));
}

inline std::vector<DrawInstance> DemoCity() {
    std::vector<DrawInstance> c;
    const glm::vec4 asphalt = Rgb(88, 92, 100), pavement = Rgb(196, 192, 184),
                    grass = Rgb(126, 186, 96), marking = Rgb(248, 248, 240);
    Put(c, MeshKind::Plane, {0, -0.02f, 0}, {60, 1, 60}, grass);
    const float block = 40, road = 10;
    // Streets along x and z every `block` metres, with dashes and pavements.
    for (int i = -4; i <= 4; ++i) {
        // Nine streets each way, from -160 to 160.
        float p = i * block;
        Put(c, MeshKind::Box, {p, 0, 0}, {road, 0.04f, 360}, asphalt);
        // Lifted by 0.005 so that crossing streets do not share one surface height, which would
        // flicker at the junctions.
        Put(c, MeshKind::Box, {0, 0.005f, p}, {360, 0.04f, road}, asphalt);
        for (int d = -44; d <= 44; ++d) {
            float q = d * 4.0f + 2.0f;
            if (std::fmod(std::fabs(q - p), block) < road) continue;  // not across junctions
            // The dash reaches from y = 0.02 to 0.04, above both street surfaces.
            Put(c, MeshKind::Box, {p, 0.03f, q}, {0.18f, 0.02f, 2.0f}, marking);
            Put(c, MeshKind::Box, {q, 0.03f, p}, {2.0f, 0.02f, 0.18f}, marking);
        }
    }
    // Blocks: a raised pavement and four buildings each.
    const glm::vec4 facades[] = {Rgb(240, 214, 170), Rgb(180, 210, 230), Rgb(236, 176, 160),
                                 Rgb(210, 220, 190), Rgb(250, 236, 210), Rgb(200, 190, 220),
                                 Rgb(170, 200, 200), Rgb(230, 200, 140)};
    const glm::vec4 glass = Rgb(92, 126, 160), roof = Rgb(150, 150, 156);
    int n = 0;
    for (int bx = -4; bx < 4; ++bx)
        for (int bz = -4; bz < 4; ++bz) {
            // The middle between two streets: bx = 0 gives 20, between those at 0 and 40.
            glm::vec3 centre((bx + 0.5f) * block, 0, (bz + 0.5f) * block);
            Put(c, MeshKind::Box, centre + glm::vec3(0, 0.08f, 0),
                {block - road, 0.16f, block - road}, pavement);
            bool park = (bx == 0 && bz == 0);
            if (park) {
                // Stands 0.04 above the pavement and leaves a rim of it 2 units wide.
                Put(c, MeshKind::Box, centre + glm::vec3(0, 0.1f, 0),
                    {block - road - 4, 0.2f, block - road - 4}, grass);
                for (int t = 0; t < 9; ++t) {
                    // The remainder picks the column and the quotient the row: t = 5 gives column
                    // 1 and row 0, so an offset of (8, 0).
                    glm::vec3 at = centre + glm::vec3((t % 3 - 1) * 8.0f, 0, (t / 3 - 1) * 8.0f);
                    Put(c, MeshKind::Cylinder, at + glm::vec3(0, 1.0f, 0), {0.35f, 1.0f, 0.35f},
                        Rgb(120, 84, 60));
                    Put(c, MeshKind::Sphere, at + glm::vec3(0, 3.0f, 0), {3.2f, 3.0f, 3.2f},
                        t % 2 ? Rgb(88, 160, 80) : Rgb(104, 176, 84));
                }
                // Skips the lamps as well as the buildings, and leaves the building counter as it
                // is.
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                ++n;
                // The low bit of k picks the side in x and the high bit the side in z. Buildings
                // 12 wide at 7.5 span 1.5 to 13.5, inside the pavement's half width of 15.
                float sx = (k % 2 ? 1.0f : -1.0f) * 7.5f, sz = (k / 2 ? 1.0f : -1.0f) * 7.5f;
                // Varied but repeatable heights from 8 to 30: n = 1 gives 37 % 23 = 14, so 22.
                float height = 8.0f + static_cast<float>((n * 37) % 23);
                glm::vec3 at = centre + glm::vec3(sx, height / 2 + 0.16f, sz);
                glm::vec4 facade = facades[n % 8];
                Put(c, MeshKind::Box, at, {12, height, 12}, facade);
                Put(c, MeshKind::Box, at + glm::vec3(0, height / 2 + 0.25f, 0),
                    {12.6f, 0.5f, 12.6f}, roof);
                // Window bands on every face, one per storey.
                for (float y = 3.0f; y < height - 1.0f; y += 3.2f) {
                    // Measured from the building's foot at 0.16, so the first band is centred at
                    // 3.16.
                    float wy = at.y - height / 2 + y;
                    // Sticks out 0.06 on the two x faces and stops a unit short of each corner;
                    // the next box does the same for the z faces.
                    Put(c, MeshKind::Box, {at.x, wy, at.z}, {12.12f, 1.3f, 10.0f}, glass);
                    Put(c, MeshKind::Box, {at.x, wy, at.z}, {10.0f, 1.3f, 12.12f}, glass);
                }
            }
            // Lamps at the block corners.
            for (int k = 0; k < 4; ++k) {
                // At 14.2 the lamps stand between the building walls at 13.5 and the kerb at 15.
                glm::vec3 at =
                    centre + glm::vec3((k % 2 ? 1 : -1) * 14.2f, 0, (k / 2 ? 1 : -1) * 14.2f);
                Put(c, MeshKind::Cylinder, at + glm::vec3(0, 2.2f, 0), {0.16f, 2.2f, 0.16f},
                    Rgb(70, 74, 80));
                Put(c, MeshKind::Sphere, at + glm::vec3(0, 4.5f, 0), {0.5f, 0.5f, 0.5f},
                    Rgb(255, 240, 200));
            }
        }
    // The player's car, two parked cars, and a pickup zone ahead with its arrow.
    AddCar(c, {2.5f, 0, -6}, 0, Rgb(230, 70, 60));
    AddCar(c, {-2.5f, 0, 30}, 180, Rgb(70, 130, 220));
    AddCar(c, {-2.5f, 0, 60}, 180, Rgb(250, 200, 60));
    Put(c, MeshKind::Cylinder, {2.5f, 0.6f, 22}, {5, 0.6f, 5}, Rgb(90, 230, 120, 0.35f));
    // Half a turn about x flips the arrow upside down above the marker.
    Put(c, MeshKind::Arrow, {2.5f, 3.2f, 22}, {1.6f, 1.6f, 1.6f}, Rgb(255, 210, 40), 0,
        {180, 0, 0});
    Put(c, MeshKind::Cone, {5.5f, 0.4f, 8}, {0.5f, 0.8f, 0.5f}, Rgb(255, 130, 30));
    Put(c, MeshKind::Cone, {5.5f, 0.4f, 10}, {0.5f, 0.8f, 0.5f}, Rgb(255, 130, 30));
    return c;
}

}  // namespace cd::test
