#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "platform/render/MeshBuilder.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// Attribute slots shared by the lit shader and the mesh vertex arrays.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kModel0 = 2;  // four columns: 2, 3, 4, 5
constexpr GLuint kColour = 6;

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uGroundLevel;
out vec3 vNormal;
out vec4 vColour;
out float vDepth;   // metres ahead of the camera, for the fog
out float vHeight;  // metres above the street, for the contact shading
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For rotation times scale, the inverse transpose is the matrix itself
    // with each column divided by its squared length.
    mat3 m = mat3(model);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal / s2);
    vColour = aColour;
    // Both are linear in the world position, so they interpolate exactly even
    // across a road a hundred metres long.
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
    vHeight = world.y - uGroundLevel;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColour;
in float vDepth;
in float vHeight;
uniform vec3 uSunDirection;  // towards the sun, unit length
uniform vec3 uSunColour;     // linear, times intensity
uniform vec3 uAmbientSky;    // linear
uniform vec3 uAmbientGround; // linear
uniform vec3 uFogColour;     // linear
uniform vec2 uFogRange;      // start, end in metres
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Gamma 2 instead of 2.2: a square and a square root cost far less than pow
    // per pixel on a software rasteriser, and look the same here.
    vec3 base = vColour.rgb * vColour.rgb;
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // Walls darken a little towards the street: cheap contact shading.
    float wall = 1.0 - abs(n.y);
    float occlusion = 1.0 - wall * 0.32 * (1.0 - clamp(vHeight / 2.5, 0.0, 1.0));
    vec3 colour = base * (ambient * occlusion + uSunColour * sun);
    float fog = clamp((vDepth - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    colour = mix(colour, uFogColour, fog * fog * (3.0 - 2.0 * fog));
    fragColour = vec4(sqrt(colour), vColour.a);
}
)";

constexpr const char* kSkyVertex = R"(
uniform vec3 uViewRight;    // camera right times tan(horizontal half field of view)
uniform vec3 uViewUp;       // camera up times tan(vertical half field of view)
uniform vec3 uViewForward;  // camera forward
out vec3 vDirection;
void main() {
    // One triangle over the whole screen, at the far plane. The view ray is
    // linear across the screen, so the vertices can hand it over.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uViewForward + uViewRight * p.x + uViewUp * p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;       // linear
uniform vec3 uSkyHorizon;   // linear
uniform vec3 uSunDirection; // towards the sun
uniform vec3 uSunColour;    // linear
uniform float uSunDisc;     // 1 draws the sun's glow
out vec4 fragColour;
void main() {
    vec3 dir = normalize(vDirection);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uSkyHorizon, uSkyTop, sqrt(up));
    float toSun = max(dot(dir, uSunDirection), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    glow *= glow;  // toSun^16: a wide soft glow
    float disc = smoothstep(0.9985, 0.9993, toSun);
    colour += uSunDisc * uSunColour * (0.25 * glow + 0.8 * disc);
    fragColour = vec4(sqrt(colour), 1.0);
}
)";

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

// Largest stretch of a model matrix along any axis.
float MaxScale(const glm::mat4& m) {
    float a = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    float b = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    float c = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({a, b, c}));
}

glm::vec3 TowardsSun(const RenderEnvironment& env) {
    glm::vec3 d = -env.sunDirection;
    float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
}

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

}  // namespace

bool Renderer::Init(bool gles) {
    Shutdown();
    if (!lit_.Build("lit", kLitVertex, kLitFragment, gles) ||
        !sky_.Build("sky", kSkyVertex, kSkyFragment, gles)) {
        Shutdown();
        return false;
    }
    litU_ = {.viewProjection = lit_.Uniform("uViewProjection"),
             .cameraPosition = lit_.Uniform("uCameraPosition"),
             .cameraForward = lit_.Uniform("uCameraForward"),
             .sunDirection = lit_.Uniform("uSunDirection"),
             .sunColour = lit_.Uniform("uSunColour"),
             .ambientSky = lit_.Uniform("uAmbientSky"),
             .ambientGround = lit_.Uniform("uAmbientGround"),
             .fogColour = lit_.Uniform("uFogColour"),
             .fogRange = lit_.Uniform("uFogRange"),
             .groundLevel = lit_.Uniform("uGroundLevel")};
    skyU_ = {.viewRight = sky_.Uniform("uViewRight"),
             .viewUp = sky_.Uniform("uViewUp"),
             .viewForward = sky_.Uniform("uViewForward"),
             .skyTop = sky_.Uniform("uSkyTop"),
             .skyHorizon = sky_.Uniform("uSkyHorizon"),
             .sunDirection = sky_.Uniform("uSunDirection"),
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

    for (size_t k = 0; k < meshes_.size(); ++k) {
        MeshData data = MeshBuilder::Build(static_cast<MeshKind>(k));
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
    glGenVertexArrays(1, &skyVao_);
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
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    skyVao_ = 0;
    lit_.Destroy();
    sky_.Destroy();
    ready_ = false;
}

void Renderer::BeginFrame(int width, int height, const RenderEnvironment& env) {
    glViewport(0, 0, std::max(1, width), std::max(1, height));
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.x, env.skyHorizon.y, env.skyHorizon.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::SetViewport(int x, int y, int width, int height, bool clearDepth) {
    width = std::max(1, width);
    height = std::max(1, height);
    glViewport(x, y, width, height);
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

void Renderer::DrawBatch(MeshKind mesh, size_t first, size_t count) {
    if (!count) return;
    const GpuMesh& m = meshes_[static_cast<size_t>(mesh)];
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

void Renderer::SetLitUniforms(const RenderCamera& camera, const RenderEnvironment& env) {
    glUseProgram(lit_.id());
    glm::mat4 vp = camera.projection * camera.view;
    glUniformMatrix4fv(litU_.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(litU_.cameraPosition, 1, glm::value_ptr(camera.position));
    const glm::vec3 forward = CameraAxis(camera, 2);
    glUniform3fv(litU_.cameraForward, 1, glm::value_ptr(forward));
    glm::vec3 sun = TowardsSun(env);
    glUniform3fv(litU_.sunDirection, 1, glm::value_ptr(sun));
    glm::vec3 sunColour = Linear(env.sunColour) * std::max(0.0f, env.sunIntensity);
    glUniform3fv(litU_.sunColour, 1, glm::value_ptr(sunColour));
    glm::vec3 sky = Linear(env.ambientSky), ground = Linear(env.ambientGround);
    glUniform3fv(litU_.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(litU_.ambientGround, 1, glm::value_ptr(ground));
    glm::vec3 fog = Linear(env.skyHorizon);
    glUniform3fv(litU_.fogColour, 1, glm::value_ptr(fog));
    float start = env.fog ? std::max(0.0f, env.fogStart) : 1e30f;
    float end = env.fog ? std::max(start + 0.01f, env.fogEnd) : 2e30f;
    glUniform2f(litU_.fogRange, start, end);
    glUniform1f(litU_.groundLevel, env.groundLevel);
}

void Renderer::DrawSky(const RenderCamera& camera, const RenderEnvironment& env) {
    glUseProgram(sky_.id());
    // The projection's diagonal holds 1 / tan of the half fields of view.
    const float tanX = camera.projection[0][0] != 0 ? 1.0f / camera.projection[0][0] : 1.0f;
    const float tanY = camera.projection[1][1] != 0 ? 1.0f / camera.projection[1][1] : 1.0f;
    const glm::vec3 right = CameraAxis(camera, 0) * tanX, up = CameraAxis(camera, 1) * tanY,
                    forward = CameraAxis(camera, 2);
    glUniform3fv(skyU_.viewRight, 1, glm::value_ptr(right));
    glUniform3fv(skyU_.viewUp, 1, glm::value_ptr(up));
    glUniform3fv(skyU_.viewForward, 1, glm::value_ptr(forward));
    glm::vec3 top = Linear(env.skyTop), horizon = Linear(env.skyHorizon);
    glUniform3fv(skyU_.skyTop, 1, glm::value_ptr(top));
    glUniform3fv(skyU_.skyHorizon, 1, glm::value_ptr(horizon));
    glm::vec3 sun = TowardsSun(env);
    glUniform3fv(skyU_.sunDirection, 1, glm::value_ptr(sun));
    glm::vec3 sunColour = Linear(env.sunColour) * std::max(0.0f, env.sunIntensity);
    glUniform3fv(skyU_.sunColour, 1, glm::value_ptr(sunColour));
    glUniform1f(skyU_.sunDisc, env.sunDisc ? 1.0f : 0.0f);
    glBindVertexArray(skyVao_);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void Renderer::DrawScene(const RenderCamera& camera, std::span<const DrawInstance> instances,
                         const RenderEnvironment& env) {
    stats_ = RenderStats{};
    if (!ready_) return;

    // 1. Cull, then sort: opaque by draw order and nearest first, translucent
    //    farthest first.
    const Frustum frustum(camera.projection * camera.view);
    // Whatever lies wholly beyond the end of the fog is horizon colour anyway.
    const float fogLimit =
        env.fog ? std::max(env.fogEnd, env.fogStart) : std::numeric_limits<float>::infinity();
    opaqueKeys_.clear();
    translucent_.clear();
    for (size_t i = 0; i < instances.size(); ++i) {
        const DrawInstance& inst = instances[i];
        if (inst.mesh >= MeshKind::Count || !Finite(inst.model) || !(inst.colour.w > 0)) continue;
        const glm::vec3 centre(inst.model[3]);
        const float radius = kBoundRadius[static_cast<size_t>(inst.mesh)] * MaxScale(inst.model);
        const glm::vec3 d = centre - camera.position;
        const float distance2 = glm::dot(d, d);
        if (!frustum.Touches(centre, radius) ||
            (distance2 > (fogLimit + radius) * (fogLimit + radius))) {
            ++stats_.culled;
            continue;
        }
        if (inst.colour.w < 1) {
            translucent_.push_back({distance2, &inst});
            continue;
        }
        // A positive float's bits sort like the float; 29 of them are plenty for order.
        uint32_t bits = 0;
        std::memcpy(&bits, &distance2, sizeof bits);
        opaqueKeys_.push_back(OrderOf(inst.mesh) << 61 | static_cast<uint64_t>(bits >> 2) << 32 |
                              static_cast<uint64_t>(i));
    }
    std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
    const size_t opaque = opaqueKeys_.size();
    staging_.resize(opaque + translucent_.size());
    auto put = [&](size_t slot, const DrawInstance& inst) {
        GpuInstance& g = staging_[slot];
        std::memcpy(g.model, glm::value_ptr(inst.model), sizeof(g.model));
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
    SetLitUniforms(camera, env);
    for (size_t runStart = 0, i = 1; i <= opaque; ++i) {
        if (i < opaque && opaqueKeys_[i] >> 61 == opaqueKeys_[runStart] >> 61) continue;
        DrawBatch(kDrawOrder[opaqueKeys_[runStart] >> 61], runStart, i - runStart);
        runStart = i;
    }

    // 3. Sky where nothing opaque was drawn.
    DrawSky(camera, env);

    // 4. Translucent, in runs of the same mesh kind.
    if (!translucent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        SetLitUniforms(camera, env);
        size_t runStart = 0;
        for (size_t i = 1; i <= translucent_.size(); ++i) {
            if (i < translucent_.size() &&
                translucent_[i].instance->mesh == translucent_[runStart].instance->mesh)
                continue;
            DrawBatch(translucent_[runStart].instance->mesh, opaque + runStart, i - runStart);
            runStart = i;
        }
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace cd
