#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <string>
#include <string_view>

#include "platform/render/MeshBuilder.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// Attribute slots shared by the lit shader and the mesh vertex arrays.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kModel0 = 2;  // four columns: 2, 3, 4, 5
constexpr GLuint kColour = 6;

// Lighting and surface values of one vertex, shared by the instanced and
// the baked (static) vertex shaders, so both look the same.
constexpr const char* kLitShared = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uGroundLevel;
uniform vec3 uSunDirection;  // towards the sun, unit length
uniform vec3 uSunColour;     // linear, times intensity
uniform vec3 uAmbientSky;    // linear
uniform vec3 uAmbientGround; // linear
out vec3 vAmbient;  // linear light from sky and street, before the contact shading
out vec3 vSun;      // linear sunlight on this face
out vec4 vColour;
out vec4 vSurface;  // x depth ahead of the camera, y height above the street, z and w per surface
// x the surface kind, y 1 on a vertical face and 0 on a flat one, z (windows)
// the height of the building's roof above the street: one flat varying
// instead of three, as a software rasteriser sets up each varying of each
// triangle on its own.
flat out vec3 vFlat;
// `world` and the unit normal `n` in the world; `top` the world height of the
// primitive's top; `dash` metres along a dashed mark's long side.
void Shade(vec3 world, vec3 n, vec4 colour, float kind, float top, float dash) {
    // Every primitive is lit per vertex: flat faces get the same light in
    // every pixel anyway, and the rasteriser pays for each pixel's work.
    // Both sides are lit as seen (the camera may look at a face's back).
    if (dot(n, world - uCameraPosition) > 0.0) n = -n;
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vSun = uSunColour * max(dot(n, uSunDirection), 0.0);
    vFlat.xy = vec2(kind, 1.0 - abs(n.y));
    vColour = colour;
    // Depth and height are linear in the world position, so they interpolate
    // exactly even across a road a hundred metres long.
    vSurface.x = dot(world - uCameraPosition, uCameraForward);
    vSurface.y = world.y - uGroundLevel;
    // Windows: metres along the wall and up from the street; dashes: metres
    // along the mark's long side.
    vec3 along = abs(n.x) > abs(n.z) ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vSurface.z = dot(world, along);
    vSurface.w = dash;
    vFlat.z = top - uGroundLevel;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
void main() {
    // Row 3 of an affine model matrix is (0, 0, 0, 1); its first element
    // carries the surface kind (DrawInstance.h).
    mat4 model = mat4(vec4(aModel0.xyz, 0.0), vec4(aModel1.xyz, 0.0), vec4(aModel2.xyz, 0.0),
                      aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For rotation times scale, the inverse transpose is the matrix itself
    // with each column divided by its squared length.
    mat3 m = mat3(model);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vec3 n = normalize(m * (aNormal / s2));
    float dash = length(m[0]) >= length(m[2]) ? aPosition.x * length(m[0])
                                              : aPosition.z * length(m[2]);
    Shade(world.xyz, n, aColour, aModel0.w, aModel3.y + 0.5 * length(m[1]), dash);
}
)";

// Baked static geometry (StaticGeometry.h): already in the world.
constexpr const char* kStaticVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aSurface;  // kind, top, dash
void main() {
    Shade(aPosition, aNormal, aColour, aSurface.x, aSurface.y, aSurface.z);
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vAmbient;
in vec3 vSun;
in vec4 vColour;
in vec4 vSurface;
flat in vec3 vFlat;  // kind, wall, top
uniform vec3 uFogColour;     // linear
uniform vec2 uFogRange;      // start, end in metres
uniform vec3 uWindowColour;  // linear: glass with the sky in it
out vec4 fragColour;
void main() {
    // Gamma 2 instead of 2.2: a square and a square root cost far less than pow
    // per pixel on a software rasteriser, and look the same here.
    vec3 base = vColour.rgb * vColour.rgb;
    vec3 light = vSun;
    float kind = vFlat.x, wall = vFlat.y, top = vFlat.z;
    if (kind > 1.5) {
        // Dashed: 3 m of paint, 3 m gap.
        if (fract(vSurface.w / 6.0) > 0.5) discard;
    } else if (kind > 0.5 && wall > 0.5) {
        // Windows: a pane 1.8 m wide and 1.7 m high in every 3.2 m by 3.4 m
        // of wall, from the first floor up to a floor below the roof.
        vec2 cell = vec2(fract(vSurface.z / 3.2), fract(vSurface.y / 3.4));
        float pane = step(0.22, cell.x) * step(cell.x, 0.78) * step(0.25, cell.y) *
                     step(cell.y, 0.75) * step(3.0, vSurface.y) * step(vSurface.y, top - 1.2);
        base = mix(base, uWindowColour, pane);
        light *= 1.0 - 0.6 * pane;
    }
    // Walls darken a little towards the street: cheap contact shading.
    float occlusion = 1.0 - wall * 0.32 * (1.0 - clamp(vSurface.y / 2.5, 0.0, 1.0));
    vec3 colour = base * (vAmbient * occlusion + light);
    float fog = clamp((vSurface.x - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    colour = mix(colour, uFogColour, fog * fog * (3.0 - 2.0 * fog));
    fragColour = vec4(sqrt(colour), vColour.a);
}
)";

// The sky is a dome of a few hundred vertices around the camera, drawn at the
// far plane where nothing else was: its colour is worked out per vertex, so
// the pixels it covers only pass on an interpolated colour. The dome stands
// upright with rings packed close above the horizon, where the gradient
// bends most (and no triangle spans the horizon); a small cap of close rings
// round the sun, in the same draw, carries the disc and the inner glow
// (which depend only on the angle to the sun).
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec4 aDirection;  // xyz unit; w 0 dome (world), 1 cap (pole +z)
uniform mat4 uViewProjection;  // without the camera's position
uniform mat3 uSunFrame;        // the cap's pole to the way towards the sun
uniform vec3 uSunDirection;    // towards the sun
uniform vec3 uSkyTop;       // linear
uniform vec3 uSkyHorizon;   // linear
uniform vec3 uSunColour;    // linear
uniform float uSunDisc;     // 1 draws the sun's glow
out vec3 vColour;  // display colour
void main() {
    vec3 dir = aDirection.w > 0.5 ? uSunFrame * aDirection.xyz : aDirection.xyz;
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uSkyHorizon, uSkyTop, sqrt(up));
    float toSun = max(dot(dir, uSunDirection), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    glow *= glow;  // toSun^16: a wide soft glow
    float disc = smoothstep(0.9985, 0.9993, toSun);
    colour += uSunDisc * uSunColour * (0.25 * glow + 0.8 * disc);
    vColour = sqrt(colour);
    gl_Position = (uViewProjection * vec4(dir, 0.0)).xyww;  // on the far plane
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

// Elevations of the dome's rings in degrees, from straight down to straight up.
constexpr float kDomeRings[] = {-90, -45, -20, -10, -5, -2, 0,  1,  2,  3.5f, 5.5f,
                                8,   11,  15,  20,  27, 35, 45, 57, 70, 82,   90};
constexpr int kDomeSegments = 48;
// Angles from the sun of the cap's rings: close about the disc's edge (2.1
// to 3.1 degrees).
constexpr float kCapRings[] = {0, 1.2f, 2.0f, 2.4f, 2.8f, 3.3f, 4.5f, 7, 10, 14};
constexpr int kCapSegments = 24;

glm::vec3 Linear(const glm::vec3& srgb) {
    auto c = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v * v;
    };
    return {c(srgb.x), c(srgb.y), c(srgb.z)};
}

// Radius of each mesh's bounding sphere about its origin (sizes in DrawInstance.h).
constexpr float kBoundRadius[] = {
    0.8661f,  // Box: half the diagonal of the unit cube
    0.5f,     // Sphere
    1.1181f,  // Cylinder: sqrt(0.5^2 + 1^2)
    1.0f,     // Capsule
    7.0711f,  // Plane: half the diagonal of 10 x 10
    0.7072f,  // Cone: sqrt(0.5^2 + 0.5^2)
    0.7141f,  // Arrow: sqrt(0.5^2 + 0.5^2 + 0.1^2)
};
static_assert(std::size(kBoundRadius) == static_cast<size_t>(MeshKind::Count));

// Draw order of the opaque kinds: big occluders first, the ground last.
constexpr MeshKind kDrawOrder[] = {MeshKind::Box,     MeshKind::Cylinder, MeshKind::Cone,
                                   MeshKind::Capsule, MeshKind::Sphere,   MeshKind::Arrow,
                                   MeshKind::Plane};
static_assert(std::size(kDrawOrder) == static_cast<size_t>(MeshKind::Count));

constexpr uint64_t OrderOf(MeshKind kind) {
    for (uint64_t i = 0; i < std::size(kDrawOrder); ++i)
        if (kDrawOrder[i] == kind) return i;
    return 0;
}

// The six planes of the view volume, pointing inwards (xyz normal, w offset).
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float len = glm::length(glm::vec3(raw[i]));
            planes[i] = len > 0 ? raw[i] / len : raw[i];
        }
    }

    bool Touches(const glm::vec3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// World direction of a camera axis (0 right, 1 up, 2 forward): the rows of
// the view matrix's rotation.
glm::vec3 CameraAxis(const RenderCamera& c, int axis) {
    const glm::mat4& v = c.view;
    return glm::normalize(glm::vec3(v[0][axis], v[1][axis], v[2][axis]));
}

// Below this width on screen (pixels) a sphere or capsule (the people, the
// round crowns and clouds: the meshes of the most vertices) is drawn with its
// far mesh of a few segments.
constexpr float kFarPixels = 14.0f;
// Below this, the distant mesh of four sides: a head or a limb a few pixels
// across shows no facets either way.
constexpr float kDistantPixels = 5.0f;

bool IsRound(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Capsule;
}

// Below this width on screen (pixels) a thing is left out: it would only
// flicker in and out between pixels (in a 720-pixel view: a lamp post 270 m
// away, a pedestrian's arm across two blocks).
constexpr float kMinPixels = 0.35f;

// The city's own small pieces (lamp posts, trunks, kerb marks) go when under
// a pixel wide: a block away they are a broken line in the fog at most, and
// they are the most of what a distant block would send.
constexpr float kChunkMinPixels = 1.0f;

// Turns +z onto `pole` (unit length).
glm::mat3 FrameWithPole(const glm::vec3& pole) {
    const glm::vec3 helper = std::abs(pole.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, pole));
    const glm::vec3 y = glm::cross(pole, x);
    return glm::mat3(x, y, pole);
}

glm::vec3 TowardsSun(const RenderEnvironment& env) {
    glm::vec3 d = -env.sunDirection;
    float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a);
    s.append(b);
    return s;
}

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

}  // namespace

Renderer::LitUniforms Renderer::LitUniformsOf(const ShaderProgram& p) {
    return {.viewProjection = p.Uniform("uViewProjection"),
            .cameraPosition = p.Uniform("uCameraPosition"),
            .cameraForward = p.Uniform("uCameraForward"),
            .sunDirection = p.Uniform("uSunDirection"),
            .sunColour = p.Uniform("uSunColour"),
            .ambientSky = p.Uniform("uAmbientSky"),
            .ambientGround = p.Uniform("uAmbientGround"),
            .fogColour = p.Uniform("uFogColour"),
            .fogRange = p.Uniform("uFogRange"),
            .groundLevel = p.Uniform("uGroundLevel"),
            .windowColour = p.Uniform("uWindowColour")};
}

bool Renderer::Init(bool gles) {
    Shutdown();
    gles_ = gles;
    if (!lit_.Build("lit", Joined(kLitShared, kLitVertex), kLitFragment, gles) ||
        !static_.Build("static", Joined(kLitShared, kStaticVertex), kLitFragment, gles) ||
        !sky_.Build("sky", kSkyVertex, kSkyFragment, gles)) {
        Shutdown();
        return false;
    }
    litU_ = LitUniformsOf(lit_);
    staticU_ = LitUniformsOf(static_);
    skyU_ = {.viewProjection = sky_.Uniform("uViewProjection"),
             .sunFrame = sky_.Uniform("uSunFrame"),
             .sunDirection = sky_.Uniform("uSunDirection"),
             .skyTop = sky_.Uniform("uSkyTop"),
             .skyHorizon = sky_.Uniform("uSkyHorizon"),
             .sunColour = sky_.Uniform("uSunColour"),
             .sunDisc = sky_.Uniform("uSunDisc")};

    glGenBuffers(static_cast<GLsizei>(kRing), instanceBuffers_.data());
    for (size_t i = 0; i < kRing; ++i) {
        instanceCapacity_[i] = 256;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[i]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_[i] * sizeof(GpuInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    instanceBuffer_ = instanceBuffers_[0];
    glGenBuffers(static_cast<GLsizei>(kRing), staticIndexBuffers_.data());
    staticIndexCapacity_.fill(0);

    for (size_t k = 0; k < meshes_.size(); ++k) {
        const auto kind = static_cast<MeshKind>(k % kKinds);
        const size_t detail = k / kKinds;
        MeshData data = detail == 0   ? MeshBuilder::Build(kind)
                        : detail == 1 ? MeshBuilder::Build(kind, MeshBuilder::kFarSegments,
                                                           MeshBuilder::kFarRings)
                                      : MeshBuilder::Build(kind, MeshBuilder::kDistantSegments,
                                                           MeshBuilder::kDistantRings);
        GpuMesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glGenBuffers(1, &m.indexBuffer);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint a = kModel0; a <= kColour; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    BuildSkyDome();
    glBindVertexArray(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        DevLog::Error("Renderer: GL error " + std::to_string(e) + " while creating meshes");
        Shutdown();
        return false;
    }
    ready_ = true;
    return true;
}

void Renderer::Shutdown() {
    for (auto& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
        if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
        m = GpuMesh{};
    }
    for (auto& b : instanceBuffers_)
        if (b) glDeleteBuffers(1, &b);
    instanceBuffers_.fill(0);
    instanceCapacity_.fill(0);
    instanceBuffer_ = 0;
    for (auto& b : staticIndexBuffers_)
        if (b) glDeleteBuffers(1, &b);
    staticIndexBuffers_.fill(0);
    staticIndexCapacity_.fill(0);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyVertexBuffer_) glDeleteBuffers(1, &skyVertexBuffer_);
    if (skyIndexBuffer_) glDeleteBuffers(1, &skyIndexBuffer_);
    skyVao_ = skyVertexBuffer_ = skyIndexBuffer_ = 0;
    skyIndexCount_ = 0;
    for (auto& g : statics_)
        g.used = false;
    FreeUnusedStatics();
    lit_.Destroy();
    static_.Destroy();
    sky_.Destroy();
    ready_ = false;
}

void Renderer::BeginFrame(int width, int height, const RenderEnvironment& env) {
    viewportHeight_ = std::max(1, height);
    glViewport(0, 0, std::max(1, width), std::max(1, height));
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.x, env.skyHorizon.y, env.skyHorizon.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::SetViewport(int x, int y, int width, int height, bool clearDepth) {
    width = std::max(1, width);
    height = std::max(1, height);
    glViewport(x, y, width, height);
    viewportHeight_ = height;
    if (!clearDepth) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::UploadInstances() {
    ringSlot_ = (ringSlot_ + 1) % kRing;
    instanceBuffer_ = instanceBuffers_[ringSlot_];
    size_t& capacity = instanceCapacity_[ringSlot_];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t count = staging_.size();
    if (count > capacity) {
        while (capacity < count)
            capacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(GpuInstance)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    if (count)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(GpuInstance)),
                        staging_.data());
}

void Renderer::DrawBatch(MeshKind mesh, int detail, size_t first, size_t count) {
    if (!count) return;
    const GpuMesh& m = meshes_[static_cast<size_t>(mesh) + static_cast<size_t>(detail) * kKinds];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // GL 3.3 / GLES 3.0 have no base instance, so the batch start moves the pointers.
    const size_t base = first * sizeof(GpuInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          reinterpret_cast<const void*>(base + offsetof(GpuInstance, colour)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long long>(m.indexCount / 3) * static_cast<long long>(count);
}

void Renderer::SetLitUniforms(const ShaderProgram& program, const LitUniforms& u,
                              const RenderCamera& camera, const RenderEnvironment& env) {
    glUseProgram(program.id());
    glm::mat4 vp = camera.projection * camera.view;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(camera.position));
    const glm::vec3 forward = CameraAxis(camera, 2);
    glUniform3fv(u.cameraForward, 1, glm::value_ptr(forward));
    glm::vec3 sun = TowardsSun(env);
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sun));
    glm::vec3 sunColour = Linear(env.sunColour) * std::max(0.0f, env.sunIntensity);
    glUniform3fv(u.sunColour, 1, glm::value_ptr(sunColour));
    glm::vec3 sky = Linear(env.ambientSky), ground = Linear(env.ambientGround);
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(ground));
    glm::vec3 fog = Linear(env.skyHorizon);
    glUniform3fv(u.fogColour, 1, glm::value_ptr(fog));
    float start = env.fog ? std::max(0.0f, env.fogStart) : 1e30f;
    float end = env.fog ? std::max(start + 0.01f, env.fogEnd) : 2e30f;
    glUniform2f(u.fogRange, start, end);
    glUniform1f(u.groundLevel, env.groundLevel);
    // Glass shows the sky, dimmed: darker than the wall by day, and with it
    // in a storm.
    glm::vec3 glass = glm::mix(Linear(env.skyTop), glm::vec3(0.02f, 0.03f, 0.05f), 0.55f);
    glUniform3fv(u.windowColour, 1, glm::value_ptr(glass));
}

const Renderer::GpuStatic& Renderer::UploadStatic(const StaticGeometry& g) {
    for (GpuStatic& s : statics_)
        if (s.id == g.id) {
            s.used = true;
            return s;
        }
    GpuStatic s;
    s.id = g.id;
    s.used = true;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vertexBuffer);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(StaticVertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(StaticVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StaticVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StaticVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(StaticVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StaticVertex, surface)));
    glBindVertexArray(0);
    statics_.push_back(s);
    return statics_.back();
}

void Renderer::FreeUnusedStatics() {
    for (auto it = statics_.begin(); it != statics_.end();) {
        if (it->used) {
            it->used = false;
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->vao);
        glDeleteBuffers(1, &it->vertexBuffer);
        it = statics_.erase(it);
    }
}

void Renderer::DrawStatics(const RenderCamera& camera,
                           std::span<const StaticGeometry* const> statics, float fogLimit,
                           float pixelsPerMetre, const RenderEnvironment& env) {
    // Upload first: the draws below keep pointers into statics_.
    for (const StaticGeometry* g : statics)
        if (g) UploadStatic(*g);
    FreeUnusedStatics();  // marks what stays as unused again, for the next frame
    const Frustum frustum(camera.projection * camera.view);
    staticDraws_.clear();
    for (const StaticGeometry* g : statics) {
        if (!g) continue;
        const GpuStatic* gpu = nullptr;
        for (const GpuStatic& s : statics_)
            if (s.id == g->id) gpu = &s;
        for (const StaticChunk& c : g->chunks) {
            const glm::vec3 centre = (c.min + c.max) * 0.5f;
            const float radius = glm::length(c.max - c.min) * 0.5f;
            const glm::vec3 nearest = glm::clamp(camera.position, c.min, c.max);
            const float distance = glm::length(nearest - camera.position);
            if (distance > fogLimit || !frustum.Touches(centre, radius)) {
                stats_.culled += static_cast<int>(c.widths.size());
                continue;
            }
            // What is narrower than kChunkMinPixels even at the chunk's
            // nearest point is left out.
            const float width = kChunkMinPixels * distance / pixelsPerMetre;
            const uint32_t count = c.IndexCountWiderThan(width);
            const auto pieces = static_cast<uint32_t>(
                std::upper_bound(c.widths.begin(), c.widths.end(), width, std::greater<float>()) -
                c.widths.begin());
            stats_.culled += static_cast<int>(c.widths.size() - pieces);
            if (count) staticDraws_.push_back({distance, gpu, g, c.firstIndex, count, pieces});
        }
    }
    if (staticDraws_.empty()) return;
    std::sort(staticDraws_.begin(), staticDraws_.end(),
              [](const StaticDraw& a, const StaticDraw& b) { return a.distance < b.distance; });
    // A triangle the camera stands behind is turned away and would be culled
    // anyway; the slack keeps any the rasteriser might still find facing it
    // (edge on, or rounding in the world positions).
    constexpr float kBackSlack = 0.01f;  // metres
    const glm::vec3 eye(glm::inverse(camera.view)[3]);
    size_t most = 0;
    for (const StaticDraw& d : staticDraws_)
        most += d.count;
    staticIndices_.resize(most);
    uint32_t* out = staticIndices_.data();
    for (StaticDraw& d : staticDraws_) {
        const auto first = static_cast<uint32_t>(out - staticIndices_.data());
        const uint32_t* index = d.geometry->indices.data() + d.firstIndex;
        const glm::vec4* plane = d.geometry->planes.data() + d.firstIndex / 3;
        for (uint32_t t = 0; t < d.count; t += 3, ++plane)
            if (plane->x * eye.x + plane->y * eye.y + plane->z * eye.z + plane->w > -kBackSlack) {
                out[0] = index[t];
                out[1] = index[t + 1];
                out[2] = index[t + 2];
                out += 3;
            }
        d.firstIndex = first;
        d.count = static_cast<uint32_t>(out - staticIndices_.data()) - first;
    }
    staticIndices_.resize(static_cast<size_t>(out - staticIndices_.data()));
    const GLuint indexBuffer = staticIndexBuffers_[ringSlot_];
    size_t& capacity = staticIndexCapacity_[ringSlot_];
    glBindBuffer(GL_COPY_WRITE_BUFFER, indexBuffer);
    if (staticIndices_.size() > capacity) {
        capacity = std::max(staticIndices_.size(), 2 * capacity);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(uint32_t)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    if (!staticIndices_.empty())
        glBufferSubData(GL_COPY_WRITE_BUFFER, 0,
                        static_cast<GLsizeiptr>(staticIndices_.size() * sizeof(uint32_t)),
                        staticIndices_.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    SetLitUniforms(static_, staticU_, camera, env);
    const GpuStatic* bound = nullptr;
    for (const StaticDraw& d : staticDraws_) {
        if (!d.count) continue;
        if (d.gpu != bound) {
            glBindVertexArray(d.gpu->vao);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            bound = d.gpu;
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(d.pieces);
        stats_.triangles += d.count / 3;
    }
    SetLitUniforms(lit_, litU_, camera, env);
}

void Renderer::BuildSkyDome() {
    std::vector<glm::vec4> vertices;
    std::vector<uint16_t> indices;
    // Rings of `segments` vertices each; `at` gives a ring's direction at an angle round it.
    // The bands next to the poles come first, all round; then the other
    // bands column by column (all of one segment, then the next), so the
    // columns in view are a few ranges of indices. (Every column meets the
    // poles, which lie on the sides of a level view.)
    auto rings = [&](std::span<const float> angles, int segments, auto&& at) {
        const auto first = static_cast<int>(vertices.size());
        for (float angle : angles)
            for (int k = 0; k < segments; ++k)
                vertices.push_back(
                    at(glm::radians(angle), 2.0f * glm::pi<float>() * static_cast<float>(k) /
                                                static_cast<float>(segments)));
        const int bands = static_cast<int>(angles.size()) - 1;
        auto quad = [&](int r, int k) {
            const auto i = [&](int ring, int seg) {
                return static_cast<uint16_t>(first + ring * segments + seg % segments);
            };
            indices.insert(indices.end(), {i(r, k), i(r + 1, k), i(r + 1, k + 1), i(r, k),
                                           i(r + 1, k + 1), i(r, k + 1)});
        };
        for (int r : {0, bands - 1})
            for (int k = 0; k < segments; ++k)
                quad(r, k);
        for (int k = 0; k < segments; ++k)
            for (int r = 1; r + 1 < bands; ++r)
                quad(r, k);
    };
    rings(kDomeRings, kDomeSegments, [](float elevation, float phi) {
        return glm::vec4(std::cos(elevation) * std::cos(phi), std::sin(elevation),
                         std::cos(elevation) * std::sin(phi), 0.0f);
    });
    rings(kCapRings, kCapSegments, [](float theta, float phi) {
        return glm::vec4(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta), 1.0f);
    });
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVertexBuffer_);
    glGenBuffers(1, &skyIndexBuffer_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec4)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    skyDirections_ = std::move(vertices);
}

void Renderer::DrawSky(const RenderCamera& camera, const RenderEnvironment& env) {
    glUseProgram(sky_.id());
    // The dome stays round the camera: its view has no translation.
    const glm::mat4 vp = camera.projection * glm::mat4(glm::mat3(camera.view));
    glUniformMatrix4fv(skyU_.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    const glm::vec3 sun = TowardsSun(env);
    const glm::mat3 frame = FrameWithPole(sun);
    glUniformMatrix3fv(skyU_.sunFrame, 1, GL_FALSE, glm::value_ptr(frame));
    glUniform3fv(skyU_.sunDirection, 1, glm::value_ptr(sun));
    glm::vec3 top = Linear(env.skyTop), horizon = Linear(env.skyHorizon);
    glUniform3fv(skyU_.skyTop, 1, glm::value_ptr(top));
    glUniform3fv(skyU_.skyHorizon, 1, glm::value_ptr(horizon));
    glm::vec3 sunColour = Linear(env.sunColour) * std::max(0.0f, env.sunIntensity);
    glUniform3fv(skyU_.sunColour, 1, glm::value_ptr(sunColour));
    glUniform1f(skyU_.sunDisc, env.sunDisc ? 1.0f : 0.0f);
    glBindVertexArray(skyVao_);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // A column of the dome (or the cap) whose every direction lies outside
    // one side of the view has no pixel on screen: each triangle lies within
    // its corners in clip space. The driver would still shade and clip those
    // triangles, two thirds of the sky's, on the drawing thread. The dome's
    // triangles do not overlap, so drawing fewer of them in another order
    // leaves every pixel as it was; the cap still comes last, over the dome.
    glm::vec4 sides[4];
    {
        auto row = [&](int i) { return glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
        const glm::vec4 x = row(0), y = row(1), w = row(3);
        const glm::vec4 raw[4] = {w + x, w - x, w + y, w - y};
        for (int i = 0; i < 4; ++i) {
            const float len = glm::length(glm::vec3(raw[i]));
            sides[i] = len > 0 ? raw[i] / len : raw[i];
        }
    }
    // Some slack for the GPU's rounding of the same products (unit directions).
    constexpr float kSlack = 1e-3f;
    auto outside = [&](auto&& direction, int count) {
        for (const glm::vec4& p : sides) {
            bool all = true;
            for (int i = 0; i < count && all; ++i)
                all = glm::dot(glm::vec3(p), direction(i)) < -kSlack;
            if (all) return true;
        }
        return false;
    };
    constexpr int kDomeRingCount = static_cast<int>(std::size(kDomeRings));
    // Indices of the two bands at the poles, then of each column between.
    constexpr int kPoleIndices = 2 * 6 * kDomeSegments;
    constexpr int kColumnIndices = 6 * (kDomeRingCount - 3);
    // The ranges in view go to the driver as one draw.
    std::array<GLsizei, kDomeSegments / 2 + 3> counts{};
    std::array<const void*, counts.size()> offsets{};
    size_t ranges = 0;
    auto add = [&](int firstIndex, int count) {
        counts[ranges] = count;
        offsets[ranges] =
            reinterpret_cast<const void*>(static_cast<size_t>(firstIndex) * sizeof(uint16_t));
        ++ranges;
        stats_.triangles += count / 3;
    };
    add(0, kPoleIndices);
    int runStart = -1;  // first column of the run in view
    for (int k = 0; k <= kDomeSegments; ++k) {
        // The column's corners: rings 1 to the one before the last.
        const bool seen = k < kDomeSegments &&
                          !outside(
                              [&](int i) {
                                  const int ring = 1 + i / 2;
                                  const int seg = (k + i % 2) % kDomeSegments;
                                  return glm::vec3(skyDirections_[ring * kDomeSegments + seg]);
                              },
                              2 * (kDomeRingCount - 2));
        if (seen && runStart < 0) runStart = k;
        if (!seen && runStart >= 0) {
            add(kPoleIndices + runStart * kColumnIndices, (k - runStart) * kColumnIndices);
            runStart = -1;
        }
    }
    const int capFirstVertex = kDomeRingCount * kDomeSegments;
    const int capFirstIndex = kPoleIndices + kDomeSegments * kColumnIndices;
    const bool capSeen =
        !outside([&](int i) { return frame * glm::vec3(skyDirections_[capFirstVertex + i]); },
                 static_cast<int>(skyDirections_.size()) - capFirstVertex);
    if (capSeen) add(capFirstIndex, skyIndexCount_ - capFirstIndex);
    if (!ranges) return;
    if (gles_) {
        for (size_t r = 0; r < ranges; ++r)
            glDrawElements(GL_TRIANGLES, counts[r], GL_UNSIGNED_SHORT, offsets[r]);
    } else {
        glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_SHORT, offsets.data(),
                            static_cast<GLsizei>(ranges));
    }
    ++stats_.drawCalls;
}

void Renderer::DrawScene(const RenderCamera& camera, std::span<const DrawInstance> instances,
                         const RenderEnvironment& env,
                         std::span<const StaticGeometry* const> statics) {
    stats_ = RenderStats{};
    if (!ready_) return;

    // 1. Cull, then sort: opaque by draw order and nearest first, translucent
    //    farthest first.
    const Frustum frustum(camera.projection * camera.view);
    // Whatever lies wholly beyond the end of the fog is horizon colour anyway.
    const float fogLimit =
        env.fog ? std::max(env.fogEnd, env.fogStart) : std::numeric_limits<float>::infinity();
    // Pixels a metre covers at one metre's distance, across the viewport's height.
    const float pixelsPerMetre =
        0.5f * static_cast<float>(viewportHeight_) * camera.projection[1][1];
    opaqueKeys_.clear();
    translucent_.clear();
    for (size_t i = 0; i < instances.size(); ++i) {
        const DrawInstance& inst = instances[i];
        if (inst.mesh >= MeshKind::Count || !Finite(inst.model) || !(inst.colour.w > 0)) continue;
        const glm::vec3 centre(inst.model[3]);
        const Stretch stretch = StretchOf(inst.model);
        const float radius = kBoundRadius[static_cast<size_t>(inst.mesh)] * stretch.largest;
        const glm::vec3 d = centre - camera.position;
        const float distance2 = glm::dot(d, d);
        // Detail by distance: what would be narrower than kMinPixels is not drawn.
        const float width = stretch.middle * (inst.mesh == MeshKind::Plane ? 10.0f : 1.0f);
        const float near = width * pixelsPerMetre;
        if (!frustum.Touches(centre, radius) ||
            (distance2 > (fogLimit + radius) * (fogLimit + radius)) ||
            near * near < kMinPixels * kMinPixels * distance2) {
            ++stats_.culled;
            continue;
        }
        if (inst.colour.w < 1) {
            translucent_.push_back({distance2, &inst});
            continue;
        }
        // A positive float's bits sort like the float. The draw slot (order
        // of the kind, then the full before the far and the distant mesh)
        // goes in the top five bits; 27 bits of depth are plenty for the order.
        uint32_t bits = 0;
        std::memcpy(&bits, &distance2, sizeof bits);
        uint64_t detail = 0;
        if (IsRound(inst.mesh) && near * near < kFarPixels * kFarPixels * distance2)
            detail = near * near < kDistantPixels * kDistantPixels * distance2 ? 2 : 1;
        opaqueKeys_.push_back((OrderOf(inst.mesh) * kDetails + detail) << 59 |
                              static_cast<uint64_t>(bits >> 5) << 32 | static_cast<uint64_t>(i));
    }
    std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
    const size_t opaque = opaqueKeys_.size();
    staging_.resize(opaque + translucent_.size());
    auto put = [&](size_t slot, const DrawInstance& inst) {
        GpuInstance& g = staging_[slot];
        std::memcpy(g.model, glm::value_ptr(inst.model), sizeof(g.model));
        g.model[3] = static_cast<float>(inst.surface);  // row 3 of column 0, see the shader
        g.colour[0] = inst.colour.x;
        g.colour[1] = inst.colour.y;
        g.colour[2] = inst.colour.z;
        g.colour[3] = std::min(inst.colour.w, 1.0f);
    };
    for (size_t i = 0; i < opaque; ++i)
        put(i, instances[static_cast<size_t>(opaqueKeys_[i] & 0xffffffffu)]);
    for (size_t i = 0; i < translucent_.size(); ++i)
        put(opaque + i, *translucent_[i].instance);
    stats_.instances = static_cast<int>(staging_.size());
    stats_.translucentInstances = static_cast<int>(translucent_.size());
    UploadInstances();

    // 2. Opaque.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see MeshBuilder: outward triangles are clockwise on screen
    SetLitUniforms(lit_, litU_, camera, env);
    bool staticsDrawn = false;
    for (size_t runStart = 0, i = 1; i <= opaque; ++i) {
        if (i < opaque && opaqueKeys_[i] >> 59 == opaqueKeys_[runStart] >> 59) continue;
        const uint64_t slot = opaqueKeys_[runStart] >> 59;
        const MeshKind kind = kDrawOrder[slot / kDetails];
        if (kind == MeshKind::Plane && !staticsDrawn) {
            DrawStatics(camera, statics, fogLimit, pixelsPerMetre, env);
            staticsDrawn = true;
        }
        DrawBatch(kind, static_cast<int>(slot % kDetails), runStart, i - runStart);
        runStart = i;
    }
    if (!staticsDrawn) DrawStatics(camera, statics, fogLimit, pixelsPerMetre, env);

    // 3. Sky where nothing opaque was drawn.
    DrawSky(camera, env);

    // 4. Translucent, in runs of the same mesh kind.
    if (!translucent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        SetLitUniforms(lit_, litU_, camera, env);
        size_t runStart = 0;
        for (size_t i = 1; i <= translucent_.size(); ++i) {
            if (i < translucent_.size() &&
                translucent_[i].instance->mesh == translucent_[runStart].instance->mesh)
                continue;
            DrawBatch(translucent_[runStart].instance->mesh, 0, opaque + runStart, i - runStart);
            runStart = i;
        }
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace cd
